/*
 * Turns sequence letters into one-byte base codes and back, using the entries of one ambiguity set
 * that the manager holds by a single reference. Lookups mask a byte to its low six bits, then ask
 * the set, so an edit made through the setters shows in the next conversion. Reload and ImportSet
 * swap the whole set and drop the reference to the old one. The complement table is separate from
 * the set: it is built at construction, or copied, and does not change when the set does. Typed
 * characters, key codes and letters share one ascending search in which code 0 means that nothing
 * matched.
 */
#include "Main/ContigModel/CAmbiguityMgr.h"

#include "Main/ContigModel/BaseCodes.h"
#include "Main/FileFormats/AmbiguitySets/BuiltInAmbiguitySets.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"

#include <array>
#include <cctype>

using namespace AmbiguityEntry;

namespace {

// Ties a code to its place in a listing and its name. Rows count from 1 and put the four bases
// first, so row order differs from code order: code 3 is row 5, while row 3 is code 4.
struct CodeRow {
    std::uint8_t code;
    std::uint8_t row;
    const char* name;
};
// The codes have gaps: 19, 21 to 23, 25 to 32, 35 and 37 to 39 have no row and therefore no name.
constexpr CodeRow kCodeRows[] = {
    {1, 1, "Adenine"},        {2, 2, "Cytosine"},        {3, 5, "A or C"},       {4, 3, "Guanine"},
    {5, 6, "A or G"},         {6, 8, "C or G"},          {7, 11, "A or C or G"}, {8, 4, "Thymine"},
    {9, 7, "A or T"},         {10, 9, "C or T"},         {11, 12, "A or C or T"}, {12, 10, "G or T"},
    {13, 13, "A or G or T"},  {14, 14, "C or G or T"},   {15, 15, "Unknown Base"}, {16, 16, "Inserted Space"},
    {17, 17, "Probably A"},   {18, 18, "Probably C"},    {20, 19, "Probably G"}, {24, 20, "Probably T"},
    {33, 21, "Maybe A"},      {34, 22, "Maybe C"},       {36, 23, "Maybe G"},    {40, 24, "Maybe T"},
};

// Position gives the function key number: 0x60 stands at index 4, so it is F5. Reordering the list
// renumbers the keys.
constexpr std::uint8_t kFunctionKeys[15] = {0x7A, 0x78, 0x63, 0x76, 0x60, 0x61, 0x62, 0x64,
                                            0x65, 0x6D, 0x67, 0x6F, 0x69, 0x6B, 0x71};

// Shifts A to Z and nothing else, so a gap sign, a zero or a byte above 127 comes back unchanged,
// whatever the locale.
std::uint8_t LowerLetter(std::uint8_t letter)
{
    return (letter >= 'A' && letter <= 'Z') ? std::uint8_t(letter + ('a' - 'A')) : letter;
}

std::uint8_t UpperLetter(std::uint8_t letter)
{
    return (letter >= 'a' && letter <= 'z') ? std::uint8_t(letter - ('a' - 'A')) : letter;
}

} // namespace

CAmbiguityMgr::CAmbiguityMgr(CHXNeoDatabase* database, std::int32_t setId)
    : fSet(new CAmbiguityData(database, setId)), fDatabase(HXCounted<CHXNeoDatabase>::Share(database))
{
    BuildComplementTable();
}

// Makes a separate set from the other manager's, so edits to the copy do not go through the
// other's fSet. It reads other.fDatabase because fDatabase is declared after fSet and is not yet
// constructed when fSet is initialised.
CAmbiguityMgr::CAmbiguityMgr(const CAmbiguityMgr& other)
    : fSet(new CAmbiguityData(other.fDatabase.Get(), *other.fSet)), fComplements(other.fComplements),
      fDatabase(other.fDatabase)
{
}

CAmbiguityMgr::~CAmbiguityMgr()
{
    if (fSet)
        fSet->Release();
}

CAmbiguityMgr* CAmbiguityMgr::Instance()
{
    // The scratch set never belongs to a project file; it lives in memory for the process.
    static CAmbiguityMgr* shared = new CAmbiguityMgr(nullptr, kFirstBuiltInAmbiguitySet);
    // Made once on the first call and not deleted, so the pointer stays valid until the process
    // ends.
    return shared;
}

// Codes 1 to 14 are sets of bases, one bit per base: A 1, C 2, G 4, T 8. Complementing swaps A
// with T and C with G, which is the same as reversing the four bits.
void CAmbiguityMgr::BuildComplementTable()
{
    // Fills with 15 first, so that codes without a rule of their own, such as 19, complement to
    // the unknown base. 15 itself needs no further entry.
    fComplements.fill(15);
    fComplements[0] = 0;
    for (std::uint16_t code = 1; code <= 14; ++code) {
        std::uint16_t reversed = 0;
        for (int bit = 0; bit < 4; ++bit)
            if (code & (1 << bit))
                reversed |= std::uint16_t(1 << (3 - bit));
        // Worked through: 3 (A or C, binary 0011) becomes 12 (1100, G or T), and 6 (C or G, 0110)
        // stays 6.
        fComplements[code] = reversed;
    }
    fComplements[16] = 16;
    // The Probably and Maybe codes are a base bit plus 16 or 32. Reversing four bits would lose
    // that addend, so the pairs are written out: 17 is 16+1 and pairs with 24, which is 16+8.
    fComplements[17] = 24;
    fComplements[24] = 17;
    fComplements[18] = 20;
    fComplements[20] = 18;
    fComplements[33] = 40;
    fComplements[40] = 33;
    fComplements[34] = 36;
    fComplements[36] = 34;
}

std::int32_t CAmbiguityMgr::Reload()
{
    // Without a database there is nothing to load from, and the current set stays.
    if (!fDatabase)
        return 0;
    // Loads before releasing, so an exception from Load leaves the current set in place. A
    // reference taken earlier from GetSet() still names the old set, so fetch it again after this
    // call.
    CAmbiguityData* loaded = CAmbiguityData::Load(*fDatabase);
    if (fSet)
        fSet->Release();
    fSet = loaded;
    return 0;
}

// Replaces the current set with a copy of the other database's set, made for this manager's own
// database. The loaded set is a temporary whose reference is given back on both the normal and the
// throwing path.
void CAmbiguityMgr::ImportSet(CHXNeoDatabase& otherDatabase)
{
    CAmbiguityData* other = CAmbiguityData::Load(otherDatabase);
    CAmbiguityData* copy = nullptr;
    try {
        copy = new CAmbiguityData(fDatabase.Get(), *other);
    } catch (...) {
        other->Release();
        throw;
    }
    other->Release();
    // Reached once the copy exists, so a failed import leaves the old set bound.
    if (fSet)
        fSet->Release();
    fSet = copy;
}

void CAmbiguityMgr::AddToDatabase(CHXNeoDatabase& database)
{
    fSet->AddToDatabase(database);
}

// Writes a length byte followed by the characters, with no terminator.
void CAmbiguityMgr::GetSetName(unsigned char* buffer256) const
{
    const std::string name = fSet->GetName();
    buffer256[0] = std::uint8_t(name.size());
    for (std::size_t i = 0; i < name.size(); ++i)
        buffer256[i + 1] = std::uint8_t(name[i]);
}

bool CAmbiguityMgr::AllowsExtendedCodes() const
{
    return !fSet->IsIupacOnly();
}

// An entry carries two separate enabled flags, and the kind of set decides which one counts. The
// same code can thus be on in an IUPAC-only set and off in an extended one.
bool CAmbiguityMgr::IsEnabled(const CAmbiguityData::Entry& entry) const
{
    return fSet->IsIupacOnly() ? entry[kEnabledIupacOnly] != 0 : entry[kEnabledExtended] != 0;
}

// Checks that the enabled codes have a letter and at least one way to be typed, and repairs while
// checking: blanks in the typing slots are cleared and written back. It does not stop at the first
// failure, so the later codes are cleaned too.
bool CAmbiguityMgr::ValidateSet()
{
    bool valid = true;
    for (std::int32_t code = 1; code < BaseCode::kCodeCount; ++code) {
        CAmbiguityData::Entry entry = fSet->ReadEntry(code);
        if (!IsEnabled(entry))
            continue;
        // A code with neither letter nor key is one the set leaves out: the built-in sets of formats
        // that cannot write a code have them (the Staden set writes blanks for four ambiguities and
        // has no letters for the Maybe calls, the ABI set has no gap letter), and the editor refused
        // those sets unchanged. The Staden set keeps a blank as such a code's typing character so
        // that its reader takes blanks; it stays. The four bases and N are never left out.
        const auto noKey = [](std::uint8_t key) { return key == 0 || key == ' '; };
        const bool leftOut = entry[kLetter] == 0 && noKey(entry[kFirstChar]) && noKey(entry[kSecondChar])
                             && noKey(entry[kFirstKey]) && noKey(entry[kSecondKey]);
        // Must come before the clearing below, or the blank kept by a left-out code would be
        // wiped. With no letter and a blank as first character, code 5 is skipped untouched, while
        // code 1 goes on, is cleared and makes the set invalid.
        if (leftOut && !IsDefiniteBase(std::uint8_t(code)) && code != BaseCode::kN)
            continue;
        if (entry[kLetter] == 0 || entry[kLetter] == ' ')
            valid = false;
        bool cleared = false;
        // Relies on the two characters and two keys having consecutive indices from kFirstChar to
        // kSecondKey.
        for (int slot = kFirstChar; slot <= kSecondKey; ++slot) {
            if (entry[std::size_t(slot)] == ' ') {
                entry[std::size_t(slot)] = 0;
                cleared = true;
            }
        }
        if (cleared)
            fSet->WriteEntry(code, entry);
        // Tested after the clearing, so a code whose sole typing character was a blank counts as
        // having none.
        if (!entry[kFirstChar] && !entry[kSecondChar] && !entry[kFirstKey] && !entry[kSecondKey])
            valid = false;
    }
    return valid;
}

bool CAmbiguityMgr::AllCodesSameColour() const
{
    // Code 1 gives the reference colour without a test of its enabled flag; later codes that are
    // disabled are ignored.
    const std::uint8_t first = fSet->ReadEntry(1)[kColour];
    for (std::int32_t code = 2; code < BaseCode::kCodeCount; ++code) {
        const auto entry = fSet->ReadEntry(code);
        if (IsEnabled(entry) && entry[kColour] != first)
            return false;
    }
    return true;
}

// Works in place, one byte per letter. An unknown letter does not end the loop, so the whole
// buffer holds codes even when the result is false.
bool CAmbiguityMgr::EncodeLetters(std::uint8_t* buffer, std::int32_t length) const
{
    std::uint8_t table[256];
    fSet->FillLetterTable(table);
    const std::uint8_t blankLetter = fSet->GetLetter(0);
    bool recognised = true;
    for (std::int32_t i = 0; i < length; ++i) {
        const std::uint8_t byte = buffer[i];
        // The order of the tests matters: blanks, and the letter the set gives code 0, become 0
        // before the table is asked, because a 0 from the table means an unknown letter.
        if (byte == ' ' || byte == 0xCA || byte == blankLetter) {
            buffer[i] = 0;
        } else if (byte == 'U' || byte == 'u') {
            buffer[i] = BaseCode::kT;
        } else if (table[byte] != 0) {
            buffer[i] = table[byte];
        } else {
            buffer[i] = BaseCode::kN;
            recognised = false;
        }
    }
    return recognised;
}

// With upperCase true the letter comes back just as the set stores it; nothing is raised to upper
// case. With false, A to Z are lowered.
std::uint8_t CAmbiguityMgr::GetLetterForCode(std::uint8_t code, bool upperCase) const
{
    const std::int32_t low = code & 0x3F;
    // Bytes above 40 are never stored; they read as N.
    const std::uint8_t letter = low < BaseCode::kCodeCount ? fSet->GetLetter(low) : fSet->GetLetter(BaseCode::kN);
    return upperCase ? letter : LowerLetter(letter);
}

void CAmbiguityMgr::DecodeToLetters(std::uint8_t* buffer, std::int32_t length, bool upperCase, bool rna) const
{
    // Six bits give 64 possible indices, so the table covers every masked byte; entries past the
    // last code hold the letter of N.
    std::uint8_t letters[64];
    for (std::int32_t code = 0; code < 64; ++code)
        letters[code] = GetLetterForCode(std::uint8_t(code), true);
    for (std::int32_t i = 0; i < length; ++i) {
        std::uint8_t letter = letters[buffer[i] & 0x3F];
        // Applied to the letter after the lookup, so the set's own entry for T is not touched.
        if (rna && (letter == 'T' || letter == 't'))
            letter = letter == 'T' ? 'U' : 'u';
        buffer[i] = upperCase ? letter : LowerLetter(letter);
    }
}

// A zero in the mask gives lower case, any other value the letter as stored. The mask runs
// parallel to the buffer and needs length entries.
void CAmbiguityMgr::DecodeWithCaseMask(std::uint8_t* buffer, const std::uint8_t* mask, std::int32_t length) const
{
    for (std::int32_t i = 0; i < length; ++i) {
        const std::uint8_t letter = GetLetterForCode(buffer[i], true);
        buffer[i] = mask[i] == 0 ? LowerLetter(letter) : letter;
    }
}

void CAmbiguityMgr::DecodeWithColours(std::uint8_t* buffer, std::uint8_t* colours, const std::uint8_t* mask, std::int32_t length) const
{
    for (std::int32_t i = 0; i < length; ++i) {
        // The colour is taken first because the next steps overwrite the code with its letter. A
        // null mask leaves the letters as the set stores them.
        colours[i] = GetColourIndex(buffer[i]);
        const std::uint8_t letter = GetLetterForCode(buffer[i], true);
        buffer[i] = (mask && mask[i] == 0) ? LowerLetter(letter) : letter;
    }
}

// Splits off the mark bits, complements the low six and joins them again: 0x81 has low part 1,
// which becomes 8, giving 0x88.
std::uint8_t CAmbiguityMgr::ComplementOf(std::uint8_t code) const
{
    const std::int32_t low = code & 0x3F;
    const std::uint8_t complement = low < BaseCode::kCodeCount ? std::uint8_t(fComplements[std::size_t(low)]) : BaseCode::kN;
    return std::uint8_t((code & BaseCode::kMarkBits) | complement);
}

// Complements in place but keeps the order of the bytes; reversing the strand is a separate step.
void CAmbiguityMgr::ComplementCodes(std::uint8_t* buffer, std::int32_t length) const
{
    // Every byte's complement looked up in a table of all 256 made from the set as it is now: a
    // reference assembly turns whole contigs of hundreds of thousands of columns at a join.
    std::array<std::uint8_t, 256> complementOf{};
    for (std::size_t code = 0; code < complementOf.size(); ++code)
        complementOf[code] = ComplementOf(std::uint8_t(code));
    for (std::int32_t i = 0; i < length; ++i)
        buffer[i] = complementOf[buffer[i]];
}

// Ignores the mark bits and gives an empty string for a code without a row, such as 0 or 19.
std::string CAmbiguityMgr::NameForCode(std::uint8_t code)
{
    for (const CodeRow& row : kCodeRows)
        if (row.code == (code & 0x3F))
            return row.name;
    return {};
}

// True for a single plain base. Probably A (17) and Maybe A (33) do not count, so IsAmbiguous is
// true for them and also for 0 and the gap code 16.
bool CAmbiguityMgr::IsDefiniteBase(std::uint8_t code)
{
    const std::uint8_t low = code & 0x3F;
    return low == 1 || low == 2 || low == 4 || low == 8;
}

std::uint8_t CAmbiguityMgr::GetColourIndex(std::uint8_t code) const
{
    const std::int32_t low = code & 0x3F;
    // Colour index 8 stands in for codes beyond the set's range.
    return low < BaseCode::kCodeCount ? fSet->ReadEntry(low)[kColour] : 8;
}

void CAmbiguityMgr::SetColourIndex(std::uint8_t code, std::uint8_t index)
{
    // The entry is a local copy, so nothing changes in the set until WriteEntry; the other fields
    // go back as they were read.
    auto entry = fSet->ReadEntry(code & 0x3F);
    entry[kColour] = index;
    fSet->WriteEntry(code & 0x3F, entry);
}

void CAmbiguityMgr::SetLetterForCode(std::uint8_t code, std::uint8_t letter)
{
    auto entry = fSet->ReadEntry(code & 0x3F);
    entry[kLetter] = letter;
    fSet->WriteEntry(code & 0x3F, entry);
}

CAmbiguityMgr::KeyAssignment CAmbiguityMgr::GetKeyAssignment(std::uint8_t code, int slot) const
{
    const auto entry = fSet->ReadEntry(code & 0x3F);
    return slot == 0 ? KeyAssignment{entry[kFirstChar], entry[kFirstKey]} : KeyAssignment{entry[kSecondChar], entry[kSecondKey]};
}

// A slot holds either a function key or a character, never both. Key code 0x7A with character 'x'
// stores character 0 and key 0x7A; a key code outside the function keys stores the character and
// key 0. Slot 0 is the first pair, any other value the second.
void CAmbiguityMgr::SetKeyAssignment(std::uint8_t code, int slot, std::uint8_t character, std::uint8_t keyCode)
{
    auto entry = fSet->ReadEntry(code & 0x3F);
    const bool functionKey = FunctionKeyNumber(keyCode) != 0;
    entry[std::size_t(slot == 0 ? kFirstChar : kSecondChar)] = functionKey ? 0 : character;
    entry[std::size_t(slot == 0 ? kFirstKey : kSecondKey)] = functionKey ? keyCode : 0;
    fSet->WriteEntry(code & 0x3F, entry);
}

std::int32_t CAmbiguityMgr::CodeForRow(std::int32_t row)
{
    for (const CodeRow& entry : kCodeRows)
        if (entry.row == row)
            return entry.code;
    // 41 lies just past the highest code and means that the row does not exist; NameForRow tests
    // for it.
    return 41;
}

std::string CAmbiguityMgr::NameForRow(std::int32_t row)
{
    const std::int32_t code = CodeForRow(row);
    return code == 41 ? std::string() : NameForCode(std::uint8_t(code));
}

// Walks the codes upwards and returns the first match, so when two enabled codes share a letter or
// key the lower one wins. In letter mode the key code is ignored.
std::uint8_t CAmbiguityMgr::FirstEnabledCodeFor(std::uint8_t character, std::uint8_t keyCode, bool byLetter) const
{
    for (std::int32_t code = 1; code < BaseCode::kCodeCount; ++code) {
        const auto entry = fSet->ReadEntry(code);
        if (!IsEnabled(entry))
            continue;
        if (byLetter) {
            if (entry[kLetter] == character)
                return std::uint8_t(code);
            continue;
        }
        // Unused slots hold 0, so a zero character or key code must not be compared, or it would
        // match the first code with an empty slot.
        if (character != 0 && (entry[kFirstChar] == character || entry[kSecondChar] == character))
            return std::uint8_t(code);
        if (keyCode != 0 && (entry[kFirstKey] == keyCode || entry[kSecondKey] == keyCode))
            return std::uint8_t(code);
    }
    return 0;
}

std::uint8_t CAmbiguityMgr::CodeForTypedChar(std::uint8_t character, std::uint8_t keyCode) const
{
    // Answered before the search because a set may store a blank as a typing character, which
    // would otherwise match here.
    if (character == ' ')
        return 0;
    // Raises a to z first, so typing is case-blind as long as the set stores its typing characters
    // in upper case. CodeForKey compares the character as given.
    return FirstEnabledCodeFor(UpperLetter(character), keyCode, false);
}

std::uint8_t CAmbiguityMgr::LetterForTypedChar(std::uint8_t character, std::uint8_t keyCode, bool upperCase) const
{
    const std::uint8_t code = CodeForTypedChar(character, keyCode);
    // Gives 0 for a blank as well as for an unassigned key, since both have code 0.
    return code == 0 ? 0 : GetLetterForCode(code, upperCase);
}

std::uint8_t CAmbiguityMgr::CodeForKey(std::uint8_t character, std::uint8_t keyCode) const
{
    return FirstEnabledCodeFor(character, keyCode, false);
}

std::uint8_t CAmbiguityMgr::CodeForLetter(std::uint8_t letter) const
{
    return FirstEnabledCodeFor(letter, 0, true);
}

std::int32_t CAmbiguityMgr::FunctionKeyNumber(std::uint8_t keyCode)
{
    for (std::int32_t i = 0; i < 15; ++i)
        if (kFunctionKeys[i] == keyCode)
            return i + 1;
    return 0;
}

std::string CAmbiguityMgr::KeyDisplayName(std::uint8_t character, std::uint8_t keyCode)
{
    // The key code is looked at first: 0x7A shows as "F1" whatever character comes with it.
    if (const std::int32_t number = FunctionKeyNumber(keyCode))
        return "F" + std::to_string(number);
    return std::string(1, char(character));
}

// Replaces a file's own gap character with the set's gap letter in lower case and passes every
// other character through.
std::uint8_t CAmbiguityMgr::MapGapChar(std::uint8_t character, std::uint8_t gapCharacter) const
{
    if (character != gapCharacter)
        return character;
    return LowerLetter(fSet->GetLetter(BaseCode::kGap));
}
