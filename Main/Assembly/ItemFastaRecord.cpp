/*
 * Cuts a range of shared base codes to the buffer on construction and turns it into a single
 * unwrapped sequence line when streamed; ForItem and the letter table only prepare what Write
 * reads later.
 */
#include "Main/Assembly/ItemFastaRecord.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"

#include <algorithm>

ItemFastaRecord::ItemFastaRecord(std::string name, std::shared_ptr<const std::vector<std::uint8_t>> bases, std::size_t start,
                                 std::size_t end, std::string lineEnding, const LetterTable& letters)
    : fName(std::move(name)), fBases(std::move(bases)), fStart(start), fEnd(end), fLineEnding(std::move(lineEnding)),
      fLetters(letters)
{
    const std::size_t size = fBases ? fBases->size() : 0;
    // The end is cut before the start, so start <= end holds and Write's fEnd - fStart cannot
    // wrap: 8 to 20 over 5 bases becomes 5 to 5, an empty sequence line.
    fEnd = std::min(fEnd, size);
    fStart = std::min(fStart, fEnd);
}

ItemFastaRecord ItemFastaRecord::ForItem(CPersistentAlignment& item, const std::string& lineEnding, const LetterTable& letters)
{
    auto bases = std::make_shared<const std::vector<std::uint8_t>>(item.GetData()->GetKeptBases());
    // Read before the call, because the pointer is moved into an argument there and the order in
    // which arguments are evaluated is not fixed.
    const std::size_t count = bases->size();
    return ItemFastaRecord(item.GetName(), std::move(bases), 0, count, lineEnding, letters);
}

ItemFastaRecord::LetterTable ItemFastaRecord::MakeLetterTable(const CAmbiguityMgr& codes, char gapLetter)
{
    LetterTable table{};
    for (std::size_t code = 0; code < table.size(); ++code) {
        const char letter = char(codes.GetLetterForCode(std::uint8_t(code), true));
        table[code] = letter == ':' ? gapLetter : letter;
    }
    return table;
}

void ItemFastaRecord::Write(std::ostream& stream) const
{
    stream << '>' << fName << fLineEnding;
    std::string letters;
    letters.reserve(fEnd - fStart);
    for (std::size_t i = fStart; i < fEnd; ++i)
        letters.push_back(fLetters[(*fBases)[i] & 0x1F]);
    stream << letters << fLineEnding;
}

std::ostream& operator<<(std::ostream& stream, const ItemFastaRecord& record)
{
    record.Write(stream);
    return stream;
}
