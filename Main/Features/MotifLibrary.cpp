// The motif manager's work on its record.
#include "Main/Features/MotifLibrary.h"

#include "Main/Translation/Translate.h"

#include <algorithm>

// Fills and reads the fixed slots of a motif record, where a length of 0 marks a slot as free.
// Adding a pattern and applying the default style both rely on that test, so slots in use keep
// their pattern and style. Collecting from the dialog instead rewrites the pattern of every slot,
// and a blank field gives length 0. The record is the only state, and the caller owns it.
std::int32_t AddMotifPattern(MotifDefinitionRecord& record, const std::uint8_t* codes, std::int32_t count)
{
    for (std::int32_t entry = 0; entry < kMotifEntryCount; ++entry) {
        if (record.GetLength(entry) != 0)
            continue;
        // The count is clamped to 0 through 50 first, so 70 stores 50 codes and -3 stores none.
        record.SetPattern(entry, codes, std::min(std::max(count, 0), kMotifMaxBases));
        return entry;
    }
    return -1;
}

void ApplyDefaultStyleToEmptyEntries(MotifDefinitionRecord& record, const MotifDefaultStyle& defaults)
{
    for (std::int32_t entry = 0; entry < kMotifEntryCount; ++entry) {
        if (record.GetLength(entry) != 0)
            continue;
        record.SetColorCommand(entry, defaults.colorCommand);
        record.SetLowerCase(entry, defaults.lowerCase);
        record.SetUnderline(entry, defaults.underline);
    }
}

bool AnyMotifDefined(const MotifDefinitionRecord& record)
{
    for (std::int32_t entry = 0; entry < kMotifEntryCount; ++entry)
        if (record.GetLength(entry) > 0)
            return true;
    return false;
}

void CollectMotifEntries(MotifDefinitionRecord& record, const std::array<MotifEntryFields, kMotifEntryCount>& fields)
{
    for (std::int32_t entry = 0; entry < kMotifEntryCount; ++entry) {
        const MotifEntryFields& field = fields[std::size_t(entry)];
        std::uint8_t codes[kMotifMaxBases];
        // 15 has all four base bits set, which is N.
        std::fill(std::begin(codes), std::end(codes), std::uint8_t(15));
        const std::int32_t length = std::min<std::int32_t>(std::int32_t(field.letters.size()), kMotifMaxBases);
        for (std::int32_t i = 0; i < length; ++i)
            codes[i] = MotifCodeForLetter(field.letters[std::size_t(i)]);
        // The first call hands over all fifty codes so the N padding is stored too; the second
        // then sets the real length. Swapping them would leave the length at 50.
        record.SetPattern(entry, codes, kMotifMaxBases);
        record.SetPattern(entry, codes, length);
        record.SetExact(entry, field.exact);
        record.SetBothStrands(entry, field.bothStrands);
    }
}

std::string ReverseComplementLetters(const std::string& letters)
{
    std::string reversed;
    for (auto letter = letters.rbegin(); letter != letters.rend(); ++letter)
        reversed += MotifLetterForCode(ComplementBaseCode(MotifCodeForLetter(*letter)));
    return reversed;
}
