// Hand-written form of the SAM line grammar: it scans the line once, in place, with no copies.
#include "Calltally/SamRecordGrammar.h"

#include <cstring>

namespace Calltally {

namespace {

constexpr std::uint32_t kUnmappedFlag = 4;

// A cursor over one line that takes the grammar's pieces off its front. Every take returns false
// without a partial effect that matters, since a failed rule restarts from the line's start.
class LineCursor {
public:
    explicit LineCursor(std::string_view line) : rest_(line) {}

    // One or more characters other than the tab.
    bool takeField(std::string_view& field) noexcept
    {
        const void* tab = std::memchr(rest_.data(), '\t', rest_.size());
        std::size_t length = tab ? static_cast<const char*>(tab) - rest_.data() : rest_.size();
        if (length == 0)
            return false;
        field = rest_.substr(0, length);
        rest_.remove_prefix(length);
        return true;
    }

    bool skipField() noexcept
    {
        std::string_view ignored;
        return takeField(ignored);
    }

    bool takeTab() noexcept
    {
        if (rest_.empty() || rest_.front() != '\t')
            return false;
        rest_.remove_prefix(1);
        return true;
    }

    bool takeUnsigned(std::uint32_t& value) noexcept
    {
        std::size_t taken = parseUnsigned32(rest_, value);
        rest_.remove_prefix(taken);
        return taken != 0;
    }

private:
    std::string_view rest_;
};

bool matchRecordRule(std::string_view line, SamRecord& record) noexcept
{
    LineCursor cursor(line);
    std::uint32_t flag = 0;
    if (!(cursor.skipField() && cursor.takeTab() && cursor.takeUnsigned(flag)))
        return false;
    if (flag & kUnmappedFlag)
        return false;
    if (!(cursor.takeTab() && cursor.skipField() && cursor.takeTab() &&
          cursor.takeUnsigned(record.position) && cursor.takeTab() && cursor.skipField() &&
          cursor.takeTab() && cursor.takeField(record.cigar) && cursor.takeTab()))
        return false;
    for (int field = 0; field < 3; ++field) { // RNEXT, PNEXT, TLEN
        if (!(cursor.skipField() && cursor.takeTab()))
            return false;
    }
    return cursor.takeField(record.sequence);
}

bool matchSkipRule(std::string_view line) noexcept
{
    LineCursor cursor(line);
    for (int field = 0; field < 10; ++field) {
        if (!(cursor.skipField() && cursor.takeTab()))
            return false;
    }
    return true;
}

} // namespace

std::size_t parseUnsigned32(std::string_view text, std::uint32_t& value) noexcept
{
    std::uint64_t accumulated = 0;
    std::size_t taken = 0;
    while (taken < text.size() && text[taken] >= '0' && text[taken] <= '9') {
        accumulated = accumulated * 10 + static_cast<unsigned>(text[taken] - '0');
        if (accumulated > UINT32_MAX)
            return 0;
        ++taken;
    }
    value = static_cast<std::uint32_t>(accumulated);
    return taken;
}

SamLineMatch SamRecordGrammar::parse(std::string_view line, SamRecord& record) noexcept
{
    if (matchRecordRule(line, record))
        return SamLineMatch::MappedRecord;
    if (matchSkipRule(line))
        return SamLineMatch::Skipped;
    return SamLineMatch::NoMatch;
}

} // namespace Calltally
