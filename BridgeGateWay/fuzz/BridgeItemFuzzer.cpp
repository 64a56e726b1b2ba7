// libFuzzer target over the bridge-item reader: arbitrary bytes as a connection's stream, read
// item by item as CorvantServer reads them; every item read must write and read back the same.
#include "BridgeGateWay/BridgeItems.h"

#include <cstdlib>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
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
    return 0;
}
