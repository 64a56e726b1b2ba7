/*
 * Cuts item names into at most eight numbered handles by regular expression, and reads or writes
 * the single handle a contig carries in its record. A rule is compiled once, the name is split at
 * its matches or into its capture groups, and ParseNameHandles numbers the pieces and adds the
 * effective handle names. GetAssemblyHandle chooses the source of the answer by the kind of item.
 * A bad rule travels up as CParserException until ParseNameHandlesOnOpen replaces it with the
 * plain "_" delimiter.
 */
#include "Main/ContigModel/AssemblyHandles.h"

#include "Main/ContigModel/CPAContig.h"
#include "Main/ContigModel/CPAFragment.h"
#include "Main/ContigModel/CParameterMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"

#include <boost/regex.hpp>

#include <map>
#include <memory>

CAssemblyHandle::CAssemblyHandle(std::int32_t number, std::string value, std::string name)
    : fNumber(number), fValue(std::move(value)), fName(std::move(name))
{}

// Value and name are replaced even when the number is refused: number 9 given to handle 2 leaves
// it numbered 2 with the new text.
void CAssemblyHandle::Set(const std::string& value, std::int32_t number, const std::string& name)
{
    fValue = value;
    fName = name;
    if (number >= 0 && number <= 7)
        fNumber = number;
}

// Compares number and value only, so the unfilled entries of a NameHandles table (0 and " ") count
// as unmatched whatever their name.
bool CAssemblyHandle::IsMatched() const
{
    return !Equals(UnmatchedHandle());
}

const CAssemblyHandle& AllHandle()
{
    static const CAssemblyHandle handle(0, "All", "All");
    return handle;
}

const CAssemblyHandle& UnmatchedHandle()
{
    static const CAssemblyHandle handle(0, " ", " ");
    return handle;
}

namespace {
// Compiled once per rule text: a run parses every fragment name with the same few rules.
const boost::regex& Compiled(const std::string& rule)
{
    static std::map<std::string, std::unique_ptr<boost::regex>> cache;
    auto found = cache.find(rule);
    // The expression is built before the insertion, so a rule that throws leaves no entry and
    // throws again on the next call. Entries are not removed, which keeps the returned reference
    // valid.
    if (found == cache.end())
        found = cache.emplace(rule, std::make_unique<boost::regex>(rule)).first;
    return *found->second;
}
} // namespace

std::vector<std::string> SplitNameByDelimiter(const std::string& rule, const std::string& name)
{
    std::vector<std::string> pieces;
    try {
        // Compiling comes before the empty-name test, so an invalid rule is reported even when
        // there is nothing to split.
        const boost::regex& expression = Compiled(rule);
        if (name.empty())
            return pieces;
        // The -1 asks for the text between matches. With "_", "A_B" gives "A" and "B", "_A" gives
        // "" and "A", and "A_" gives just "A".
        boost::sregex_token_iterator it(name.begin(), name.end(), expression, -1);
        const boost::sregex_token_iterator end;
        for (; it != end; ++it)
            pieces.push_back(it->str());
        // The token iterator already drops an empty text after the last match.
    } catch (const std::exception&) {
        throw CParserException("Your delimiter " + rule + " is not valid.\n\n Please verify it and try again.");
    }
    return pieces;
}

std::vector<std::string> MatchNameExpression(const std::string& rule, const std::string& name)
{
    std::vector<std::string> pieces;
    try {
        boost::smatch match;
        // Group 0 is the whole match and is skipped, so a rule without groups yields nothing. An
        // optional group that took no part adds an empty piece, which keeps later groups at their
        // own numbers: "(a)?(b)" on "b" gives "" and "b".
        if (boost::regex_match(name, match, Compiled(rule)))
            for (std::size_t group = 1; group < match.size(); ++group)
                pieces.push_back(match[group].matched ? match[group].str() : std::string());
    } catch (const std::exception&) {
        throw CParserException("Your advanced expression " + rule + " is not valid.\n\n Please verify it and try again.");
    }
    return pieces;
}

namespace {
std::vector<std::string> Pieces(const std::string& name, const std::string& ruleText, bool expressionMode)
{
    const std::string rule = ruleText.empty() ? "_" : ruleText;
    return expressionMode ? MatchNameExpression(rule, name) : SplitNameByDelimiter(rule, name);
}
} // namespace

NameHandles ParseNameHandles(const std::string& name, const std::string& ruleText)
{
    // Expression mode needs both settings: complex rules on, and the expression not marked as a
    // delimiter.
    return ParseNameHandles(name, ruleText, GetEffectiveRuleComplex() && !GetEffectiveExprIsDelimiter());
}

NameHandles ParseNameHandles(const std::string& name, const std::string& ruleText, bool expressionMode)
{
    NameHandles handles;
    const std::vector<std::string> pieces = Pieces(name, ruleText, expressionMode);
    // With "_", "Clone7" comes back whole and counts 0, while "Clone7_" gives "Clone7", which
    // differs from the name and counts 1. Pieces past the eighth are dropped to fit the table.
    if (pieces.size() == 1)
        handles.count = pieces[0] != name ? 1 : 0;
    else
        handles.count = std::int32_t(std::min<std::size_t>(pieces.size(), 8));
    for (std::int32_t j = 0; j < handles.count; ++j)
        handles.table[std::size_t(j)] = CAssemblyHandle(j, pieces[std::size_t(j)], GetEffectiveHandleName(j));
    return handles;
}

std::vector<std::string> ParseNameHandlesForTest(const std::string& name, const std::string& ruleText, bool expressionMode,
                                                 std::int32_t& count)
{
    std::vector<std::string> pieces = Pieces(name, ruleText, expressionMode);
    // Only the count is capped; the returned vector keeps all the pieces.
    count = std::int32_t(std::min<std::size_t>(pieces.size(), 8));
    return pieces;
}

CAssemblyHandle GetAssemblyHandle(CPersistentAlignment& item, std::int32_t number)
{
    // An out-of-range number is answered as handle 0, which also keeps the table index below
    // within its eight entries.
    if (number < 0 || number > 7)
        number = 0;
    // The assembly's item classes answer through the model's virtual operation.
    if (dynamic_cast<CPAContig*>(&item) || dynamic_cast<CPAFragment*>(&item))
        return item.GetAssemblyHandle(number);
    if (item.IsContig())
        return StoredContigHandle(item);
    if (item.GetKind() != 3)
        return UnmatchedHandle();
    // Parses the name afresh on each call. Passing no notices makes the fallback for an invalid
    // rule silent here.
    const NameHandles handles = ParseNameHandlesOnOpen(item.GetName(), nullptr);
    return handles.table[std::size_t(number)];
}

CAssemblyHandle StoredContigHandle(CPersistentAlignment& contig)
{
    CDBAlignment& record = *contig.GetRecord();
    // All three or none: a handle without its user name is no handle of a run.
    for (const char* key : {"AssemblyHandle_Index", "AssemblyHandle_Name", "AssemblyHandle_Username"})
        if (!record.HasAttribute(key))
            return UnmatchedHandle();
    return CAssemblyHandle(record.GetAttributeInteger("AssemblyHandle_Index"), record.GetAttributeString("AssemblyHandle_Name"),
                           record.GetAttributeString("AssemblyHandle_Username"));
}

void SetContigAssemblyHandle(CPersistentAlignment& contig, const CAssemblyHandle& handle)
{
    // A contig of the assembly's class keeps the handle it was given, so a later question is not
    // answered from a handle loaded before this one was written.
    if (auto* assemblyContig = dynamic_cast<CPAContig*>(&contig))
        assemblyContig->SetAssemblyHandle(handle);
    else
        WriteContigHandleAttributes(contig, handle);
}

// Writes the same three keys that StoredContigHandle requires together, so a handle stored here
// can be read back.
void WriteContigHandleAttributes(CPersistentAlignment& contig, const CAssemblyHandle& handle)
{
    CDBAlignment& record = *contig.GetRecord();
    record.SetAttributeInteger("AssemblyHandle_Index", handle.GetNumber());
    record.SetAttributeString("AssemblyHandle_Name", handle.GetValue());
    record.SetAttributeString("AssemblyHandle_Username", handle.GetName());
}

NameHandles ParseNameHandlesOnOpen(const std::string& name, std::vector<std::string>* notices)
{
    try {
        return ParseNameHandles(name, GetEffectiveParseRules());
    } catch (const CParserException&) {
        if (notices) {
            notices->push_back("The current Assemble-By-Name Regular Expression is invalid");
            notices->push_back("The Assemble-by-Name naming delimiter is being reset to '_'.");
        }
        // The explicit false matters: taken as a full-match expression, "_" has no capture groups
        // and would yield no handles.
        return ParseNameHandles(name, "_", false);
    }
}
