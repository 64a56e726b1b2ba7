// libFuzzer target over what arrives from a packet client: the frame's length field, the load packet's
// INI text and its item archive. Every input must end in a value or one of the readers' own errors.
#include "DeroraraduvGUI/Packets/DeroraraduvLoadPacket.h"
#include "DeroraraduvGUI/Packets/PacketFrame.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    if (size >= 4) {
        try {
            DeroraraduvPacket::decodeLength(data);
        } catch (const DeroraraduvPacket::PacketLengthError&) {
        }
    }
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        const auto items = readItemArchive(bytes);
        // What was read must write and read back to the same items.
        if (readItemArchive(writeItemArchive(items)) != items)
            __builtin_trap();
    } catch (const ItemArchiveError&) {
    }
    try {
        const DeroraraduvLoadPacketReader reader(DeroraraduvPacket::widen(bytes));
        reader.sessionIds();
        reader.isLoadDataCommand();
        reader.selectedItems();
    } catch (const LoadPacketFormatError&) {
    } catch (const ItemArchiveError&) {
    }
    return 0;
}
