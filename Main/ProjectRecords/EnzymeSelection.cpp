// The "_LST" form of an enzyme selection.
#include "Main/ProjectRecords/EnzymeSelection.h"

#include "Main/ProjectRecords/RecordErrors.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace {

// A slot holds 11 characters and at least one zero.
constexpr std::size_t kSlotSize = 12;
constexpr std::size_t kHeadSize = 10;
constexpr std::size_t kSlotsPerStep = 15;

void PutShort(std::string& out, std::size_t offset, std::uint16_t value)
{
    out[offset] = static_cast<char>(value >> 8);
    out[offset + 1] = static_cast<char>(value & 0xFF);
}

std::uint16_t GetShort(std::string_view in, std::size_t offset)
{
    // Each byte is made unsigned before it is shifted; a plain char above 127 could be negative
    // and would spoil the high byte.
    return static_cast<std::uint16_t>((std::uint8_t(in[offset]) << 8) | std::uint8_t(in[offset + 1]));
}

} // namespace

std::string EncodeEnzymeSelection(const EnzymeSelection& selection)
{
    if (!selection.present)
        return {};
    // There is always at least one unused slot: 0 or 14 names give 15 slots, 15 names give 30.
    const std::size_t slotCount = (selection.names.size() / kSlotsPerStep + 1) * kSlotsPerStep;
    std::string blob(kHeadSize + slotCount * kSlotSize, '\0');
    blob.replace(0, 4, "_LST");
    PutShort(blob, 4, kSlotSize);
    PutShort(blob, 6, static_cast<std::uint16_t>(slotCount));
    // For 15 slots this is 15 * 12 + 10 = 190.
    PutShort(blob, 8, static_cast<std::uint16_t>(slotCount * kSlotSize + kHeadSize));
    for (std::size_t i = 0; i < selection.names.size(); ++i) {
        const std::string& name = selection.names[i];
        const std::size_t length = std::min(name.size(), kSlotSize - 1);
        for (std::size_t k = 0; k < length; ++k)
            blob[kHeadSize + i * kSlotSize + k]
                = static_cast<char>(std::toupper(static_cast<unsigned char>(name[k])));
    }
    return blob;
}

EnzymeSelection DecodeEnzymeSelection(std::string_view blob)
{
    EnzymeSelection selection;
    if (blob.empty())
        return selection;
    if (blob.size() < kHeadSize || blob.substr(0, 4) != "_LST")
        ThrowDamagedRecord("enzyme selection: a blob of " + std::to_string(blob.size())
                           + " bytes without its \"_LST\" head");
    // The slot size is taken from the blob, not from the constant, so blobs with slots of another
    // width can be read.
    const std::size_t slotSize = GetShort(blob, 4);
    // Zero would be a divisor two lines down.
    if (slotSize == 0)
        ThrowDamagedRecord("enzyme selection: slot size 0");
    const std::size_t slotCount = GetShort(blob, 6);
    // Counts only whole slots: a blob cut to 100 bytes has 90 after its head, so 7 slots of 12 are
    // read whatever the stored count says.
    const std::size_t available = (blob.size() - kHeadSize) / slotSize;
    selection.present = true;
    for (std::size_t i = 0; i < std::min(slotCount, available); ++i) {
        const std::string_view slot = blob.substr(kHeadSize + i * slotSize, slotSize);
        // A slot without a zero byte makes find return npos, and min then takes the slot's full
        // width.
        selection.names.emplace_back(slot.substr(0, std::min(slot.find('\0'), slot.size())));
    }
    return selection;
}
