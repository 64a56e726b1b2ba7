// Assemble-by-name handles: the value cut from a fragment's name by the user's rules (a delimiter
// expression, or an expression whose capture groups are the handles), the handle a contig keeps
// from the run that made or named it, and the two shared handles "All" (plain assembly's one group)
// and " " (items without a value).
//
// Rules are regular expressions in the default Perl syntax, case-sensitive. Each rule text is
// compiled once per process and kept; an invalid one raises CParserException with the exact
// message the settings dialog shows.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

class CPersistentAlignment;

class CAssemblyHandle {
public:
    CAssemblyHandle() = default;
    CAssemblyHandle(std::int32_t number, std::string value, std::string name);
    virtual ~CAssemblyHandle() = default;
    CAssemblyHandle(const CAssemblyHandle&) = default;
    CAssemblyHandle& operator=(const CAssemblyHandle&) = default;

    // Same number and value; the name does not count.
    bool Equals(const CAssemblyHandle& other) const { return fNumber == other.fNumber && fValue == other.fValue; }
    std::string GetShortValue() const { return fValue.substr(0, 249); }
    // The number changes only to a value in 0..7.
    void Set(const std::string& value, std::int32_t number, const std::string& name);
    bool IsMatched() const;
    std::int32_t GetNumber() const { return fNumber; }
    const std::string& GetValue() const { return fValue; }
    const std::string& GetName() const { return fName; }

private:
    std::int32_t fNumber = 0;
    std::string fValue = " ";
    std::string fName = " ";
};

const CAssemblyHandle& AllHandle();
const CAssemblyHandle& UnmatchedHandle();

class CParserException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Text before the first match (even empty), between matches, and after the last when not empty.
std::vector<std::string> SplitNameByDelimiter(const std::string& rule, const std::string& name);
// The capture groups of a full match; nothing when the name does not match whole.
std::vector<std::string> MatchNameExpression(const std::string& rule, const std::string& name);

// The eight handles of a name under the effective rules; entries past the count are the default
// handle. A single piece equal to the whole name is no handle.
struct NameHandles {
    std::vector<CAssemblyHandle> table = std::vector<CAssemblyHandle>(8);
    std::int32_t count = 0;
};
NameHandles ParseNameHandles(const std::string& name, const std::string& ruleText);
NameHandles ParseNameHandles(const std::string& name, const std::string& ruleText, bool expressionMode);
// The settings dialog's preview: the pieces, and their count (8 at most; one whole-name piece
// counts 1).
std::vector<std::string> ParseNameHandlesForTest(const std::string& name, const std::string& ruleText, bool expressionMode,
                                                 std::int32_t& count);

// A fragment: its name's handle for the number; a contig: the handle stored by the run that made
// it; anything else: the unmatched handle.
CAssemblyHandle GetAssemblyHandle(CPersistentAlignment& item, std::int32_t number);
// A contig keeps its handle in three record attributes; with any of them missing it has the
// unmatched handle.
CAssemblyHandle StoredContigHandle(CPersistentAlignment& contig);
void SetContigAssemblyHandle(CPersistentAlignment& contig, const CAssemblyHandle& handle);
// The three attributes alone (the contig class's setter keeps its own copy too).
void WriteContigHandleAttributes(CPersistentAlignment& contig, const CAssemblyHandle& handle);

// The handles of a fragment being opened from its record. Rules that do not compile give the two
// notices (appended to `notices`) and the handles of the plain "_" delimiter for this fragment;
// the stored rules are never rewritten, so one bad expression does not lose the user's settings.
NameHandles ParseNameHandlesOnOpen(const std::string& name, std::vector<std::string>* notices);
