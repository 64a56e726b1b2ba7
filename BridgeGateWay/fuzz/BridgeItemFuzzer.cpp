// libFuzzer target over the bridge-item reader: arbitrary bytes as a connection's stream, read
// item by item as CorvantServer reads them; every item read must write and read back the same.
// Each input is also read cut off at a few points: a connection can close mid-item, and a cut
// made after a whole contig has been read must not free its fragments twice, a case which whole
// inputs alone rarely reach.
#include "BridgeGateWay/BridgeItems.h"

#include <cstdlib>
#include <sstream>

namespace {

void readItems(const std::string& bytes)
{
    std::istringstream stream(bytes);
    for (int items = 0; items < 16 && stream; ++items) {
        std::unique_ptr<BridgeItem> item;
        try {
            item = readBridgeItem(stream, 65536);
        } catch (const std::exception&) {
            break;
        }
        // A null object reads successfully; the arrival gate ends the link on it.
        if (!item)
            break;
        const std::string text = bridgeItemText(*item);
        std::istringstream again(text);
        if (bridgeItemText(*readBridgeItem(again)) != text)
            std::abort();
        if (!item->more())
            break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    readItems(bytes);
    // Cuts at a point the input's last byte chooses and at fixed fractions, so mutations of the
    // seeds' tails also explore where a read stops.
    if (size > 1) {
        readItems(bytes.substr(0, std::size_t(data[size - 1]) * (size - 1) / 255));
        for (std::size_t part = 1; part < 4; ++part)
            readItems(bytes.substr(0, size * part / 4));
    }
    return 0;
}
