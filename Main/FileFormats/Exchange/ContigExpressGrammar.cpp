// ContigExpress project files: records, edit operations and the grammar (see the header).
#include "Main/FileFormats/Exchange/ContigExpressGrammar.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace ContigExpress {

namespace {

// An index formed from a file's numbers, checked against the buffer it addresses; atEnd allows
// the place just past the last entry (for insertions).
std::size_t Checked(std::int64_t index, std::size_t size, bool atEnd)
{
    // The sign is tested before the cast, which would turn a negative index into a huge one. With
    // size 5, index 5 passes only when atEnd is set, and 6 never does.
    if (index < 0 || std::uint64_t(index) > size || (!atEnd && std::uint64_t(index) == size))
        throw std::out_of_range("ContigExpress edit outside its fragment");
    return std::size_t(index);
}

template <typename Buffer>
void EraseAt(Buffer& buffer, std::int64_t index)
{
    buffer.erase(buffer.begin() + std::ptrdiff_t(Checked(index, buffer.size(), false)));
}

} // namespace

// A qualifier starts with '/'; other lines continue the one before and are joined to it with a
// space. "/note=a", "b", "/gene=x" becomes "/note=a b", "/gene=x". The first line opens an entry
// whatever it starts with, so joined.back() exists from the start.
void Feature::JoinQualifierContinuations()
{
    if (qualifiers.empty())
        return;
    std::vector<std::string> joined{qualifiers.front()};
    for (std::size_t i = 1; i < qualifiers.size(); ++i) {
        const std::string& text = qualifiers[i];
        if (!text.empty() && text.front() == '/')
            joined.push_back(text);
        else
            joined.back() += " " + text;
    }
    qualifiers = std::move(joined);
}

bool ChromatogramValues::IsEmpty() const
{
    return basePositions.empty() && channel1.empty() && channel2.empty() && channel3.empty() && channel4.empty();
}

// Needs at least one peak and four channels of one equal, non-zero length. It does not test that
// the peak positions fall inside the channels; the operations that index by them check that
// themselves.
bool ChromatogramValues::HasValidTrace() const
{
    return !basePositions.empty() && !channel1.empty() && channel2.size() == channel1.size() &&
           channel3.size() == channel1.size() && channel4.size() == channel1.size();
}

// An index other than 0, 1 or 2 gives the fourth channel, so callers must stay within 0 to 3.
const std::vector<std::uint16_t>& ChromatogramValues::Channel(int index) const
{
    switch (index) {
    case 0: return channel1;
    case 1: return channel2;
    case 2: return channel3;
    default: return channel4;
    }
}

std::vector<std::uint16_t>& ChromatogramValues::Channel(int index)
{
    // Casting const away is allowed because this overload runs only on a non-const object.
    return const_cast<std::vector<std::uint16_t>&>(std::as_const(*this).Channel(index));
}

// ---- edit operations ----

void EditOperation::UndoInBases(std::string& letters) const
{
    // Undoing in delivery order, earlier insertions are already out of the letters and earlier
    // deletions back in, so only the insertions are subtracted: position 12 after two insertions
    // is letter 10.
    letters[Checked(std::int64_t(position) - insertedBefore, letters.size(), false)] = originalBase;
}

void EditOperation::MarkInBases(std::vector<std::uint8_t>& codes) const
{
    // The counterpart for the edited sequence: earlier deletions are gone from it and earlier
    // insertions present, so deletedBefore is subtracted instead. Setting the top bit keeps the
    // lower seven bits of the code and may be repeated without effect.
    codes[Checked(std::int64_t(position) - deletedBefore, codes.size(), false)] |= 0x80;
}

void InsertOperation::UndoInTrace(ChromatogramValues& trace) const
{
    // The peak's entry gives s, its sample index in the channels. s must be tested before
    // channel1[s] is read, since the positions come from the file.
    const std::size_t i = Checked(std::int64_t(position) - insertedBefore, trace.basePositions.size(), false);
    const std::size_t s = trace.basePositions[i];
    if (s >= trace.channel1.size())
        throw std::out_of_range("ContigExpress inserted peak outside the trace");
    // Only a peak whose first-channel sample is 0x8000 brought samples of its own; for other
    // values just the entry in the peak list goes.
    if (trace.channel1[s] == 0x8000) {
        // The inserted base's nine made-up samples around its peak.
        for (int c = 0; c < 4; ++c) {
            std::vector<std::uint16_t>& channel = trace.Channel(c);
            if (s < 4 || s + 5 > channel.size())
                throw std::out_of_range("ContigExpress inserted samples outside the trace");
            // The end is exclusive: a peak at sample 100 removes samples 96 to 104, nine in each
            // channel.
            channel.erase(channel.begin() + std::ptrdiff_t(s - 4), channel.begin() + std::ptrdiff_t(s + 5));
        }
        // Later peaks follow their samples nine places down. The inserted peak is shifted along
        // with them, which does not matter because its entry is erased below.
        for (std::size_t j = i; j < trace.basePositions.size(); ++j)
            trace.basePositions[j] = std::uint16_t(trace.basePositions[j] - 9);
        // Kept in the trace for the deletions undone after this one: their stored sample positions
        // still count these nine samples and are corrected by this total.
        trace.samplesRemoved += 9;
    }
    trace.basePositions.erase(trace.basePositions.begin() + std::ptrdiff_t(i));
}

void InsertOperation::RedoInBasePositions(ChromatogramValues& trace) const
{
    std::vector<std::uint16_t>& positions = trace.basePositions;
    if (positions.empty())
        throw std::out_of_range("ContigExpress insertion into a trace without peaks");
    // peaksRemoved is the total that the deletions redone so far on this trace have added up, so
    // the operations must be applied in their order.
    const std::int64_t i = std::int64_t(position) - trace.peaksRemoved;
    // Before the first peak at half its position, past the last ten samples on, else midway
    // between its neighbours.
    const std::size_t at = i == 0 ? 0 : std::size_t(std::min<std::uint64_t>(std::uint64_t(i), positions.size()));
    std::uint16_t peak = 0;
    // With peaks at 100 and 112, an insertion before both lands at 50, one between them at 106 and
    // one after them at 122. The neighbours are read before the new peak enters the list. Only
    // peak positions change here; no samples are added to the channels.
    if (at == 0)
        peak = std::uint16_t(positions[0] / 2);
    else if (at == positions.size())
        peak = std::uint16_t(positions.back() + 10);
    else
        peak = std::uint16_t((unsigned(positions[at - 1]) + positions[at]) / 2);
    // Appended and turned into its place: g++ 12 warns, falsely, of an overflow in the
    // reallocation of vector::insert here.
    positions.push_back(peak);
    // Moves the last element to index at and shifts those from there on one place right, which has
    // the effect of an insertion.
    std::rotate(positions.begin() + std::ptrdiff_t(at), positions.end() - 1, positions.end());
}

void InsertOperation::UndoInConfidences(std::vector<std::uint8_t>& confidences) const
{
    // Without a stored confidence for the inserted base there is no entry to take out, and erasing
    // one would remove a neighbour's value.
    if (hasConfidence)
        EraseAt(confidences, std::int64_t(position) - insertedBefore);
}

void InsertOperation::MarkInConfidences(std::vector<std::uint8_t>& confidences) const
{
    // Overwrites the entry rather than adding one, so the vector must already have a place for the
    // inserted base.
    confidences[Checked(std::int64_t(position) - deletedBefore, confidences.size(), false)] = 0;
}

void InsertOperation::UndoInBases(std::string& letters) const
{
    // Erases the inserted letter. As each insertion undone shortens the string by one, the next
    // one's insertedBefore is one higher.
    EraseAt(letters, std::int64_t(position) - insertedBefore);
}

void InsertOperation::MarkInBases(std::vector<std::uint8_t>& codes) const
{
    codes[Checked(std::int64_t(position) - deletedBefore, codes.size(), false)] |= 0x80;
}

void InsertOperation::RedoInSpans(const std::function<void(std::int64_t, std::int64_t)>& edit) const
{
    // The callback takes an index in the edited sequence and a signed length change: 1 here for
    // the base added, a negative number for a deletion.
    edit(std::int64_t(position) - deletedBefore, 1);
}

void DeleteOperation::UndoInTrace(ChromatogramValues& trace) const
{
    // The end is allowed, since the deleted bases may have been the last ones of the fragment.
    const std::size_t i = Checked(range.begin - insertedBefore, trace.basePositions.size(), true);
    const std::size_t n = deletedTrace.channel4.size();
    // The removed samples go back in from the first deleted peak's stored position, corrected for
    // the made-up samples already taken out. With a first peak of 200 and samplesRemoved 9, they
    // start at sample 191.
    const std::int64_t first = deletedTrace.basePositions.empty() ? 0 : deletedTrace.basePositions.front();
    const std::int64_t at = first - trace.samplesRemoved;
    // The four channels are checked before the first change, so an index out of range leaves the
    // trace untouched.
    for (int c = 0; c < 4; ++c)
        (void)Checked(at, trace.Channel(c).size(), true);
    // The peaks after the gap move up by the number of samples coming back. This must precede the
    // insertion of the restored peaks, which are already at their final positions and must not be
    // shifted.
    for (std::size_t j = i; j < trace.basePositions.size(); ++j)
        trace.basePositions[j] = std::uint16_t(trace.basePositions[j] + n);
    std::vector<std::uint16_t> restored;
    for (std::uint16_t value : deletedTrace.basePositions)
        restored.push_back(std::uint16_t(value - trace.samplesRemoved));
    trace.basePositions.insert(trace.basePositions.begin() + std::ptrdiff_t(i), restored.begin(), restored.end());
    for (int c = 0; c < 4; ++c) {
        std::vector<std::uint16_t>& channel = trace.Channel(c);
        const std::vector<std::uint16_t>& removed = deletedTrace.Channel(c);
        channel.insert(channel.begin() + std::ptrdiff_t(at), removed.begin(), removed.end());
    }
}

void DeleteOperation::RedoInBasePositions(ChromatogramValues& trace) const
{
    // The range is half-open and both of its ends may equal the size. With range 4 to 7 and two
    // bases deleted before, entries 2 to 4 go and peaksRemoved grows by 3.
    const std::size_t from = Checked(range.begin - deletedBefore, trace.basePositions.size(), true);
    const std::size_t to = Checked(range.end - deletedBefore, trace.basePositions.size(), true);
    // Each end may pass its own check while the pair is reversed, and erasing such a range would
    // be undefined.
    if (to < from)
        throw std::out_of_range("ContigExpress deletion with its end before its start");
    trace.basePositions.erase(trace.basePositions.begin() + std::ptrdiff_t(from),
                              trace.basePositions.begin() + std::ptrdiff_t(to));
    // Later insertions on the same trace subtract this total to find their index.
    trace.peaksRemoved += int(range.Length());
}

void DeleteOperation::UndoInConfidences(std::vector<std::uint8_t>& confidences) const
{
    // A deletion may come without stored confidences; the vector is then left as it is.
    if (deletedConfidences.empty())
        return;
    const std::size_t at = Checked(range.begin - insertedBefore, confidences.size(), true);
    confidences.insert(confidences.begin() + std::ptrdiff_t(at), deletedConfidences.begin(), deletedConfidences.end());
}

void DeleteOperation::UndoInBases(std::string& letters) const
{
    // Puts the letters back as one block; the end is allowed so that a deletion at the tail of the
    // fragment can be undone.
    letters.insert(Checked(range.begin - insertedBefore, letters.size(), true), deletedBases);
}

void DeleteOperation::RedoInSpans(const std::function<void(std::int64_t, std::int64_t)>& edit) const
{
    // A negative length tells the callback that the bases from this index on are removed: range 4
    // to 7 after two deleted bases gives index 2 and length -3.
    edit(range.begin - deletedBefore, -range.Length());
}

// ---- the grammar ----

namespace {

// Marks a failed place in the memo. It cannot be confused with a position, since no text is that
// long.
constexpr std::size_t kFailed = std::string_view::npos;

// A recursive-descent reader with backtracking. A rule that returns false leaves p where it was,
// so the caller can try the next alternative from there; its output arguments may then be partly
// filled and must not be used. Callbacks fire while reading, some before the enclosing record is
// known to be whole, and are not taken back when it fails.
class Reader {
public:
    Reader(std::string_view text, const Callbacks& callbacks) : t(text), cb(callbacks) {}

    ParseResult Run()
    {
        std::size_t p = 0;
        SkipSpace(p);
        std::size_t records = 0;
        // A matched record consumes at least its "obj" and "end", so p moves on in every round and
        // the loop ends.
        while (Record(p, 0))
            ++records;
        if (records > 0)
            SkipSpace(p);
        ParseResult result;
        // Text left over after the last record, or no record at all, makes the result not whole.
        // White space around the records does not count.
        result.whole = records > 0 && p == t.size();
        result.stoppedAt = records > 0 ? p : 0;
        result.furthest = std::max(furthest, result.stoppedAt);
        return result;
    }

private:
    using Values16 = std::vector<std::uint16_t>;

    // Records the furthest place matched, including by attempts that were given up later, so it
    // can lie beyond stoppedAt.
    void Reach(std::size_t p) { furthest = std::max(furthest, p); }

    void SkipSpace(std::size_t& p) const
    {
        while (p < t.size() && (t[p] == ' ' || (t[p] >= '\t' && t[p] <= '\r')))
            ++p;
    }

    bool Lit(std::size_t& p, std::string_view literal)
    {
        // A prefix test: "obj|Fragment" also matches the start of "obj|FragmentOperation". Rules
        // that need the complete type name require a line end or a "|" next. At the end of the
        // text substr gives an empty view and the test fails.
        if (t.substr(p, literal.size()) != literal)
            return false;
        p += literal.size();
        Reach(p);
        return true;
    }

    // Takes one line end: CR LF counts as one, and a lone CR or a lone LF is accepted too.
    bool LineEnd(std::size_t& p) const
    {
        if (p >= t.size())
            return false;
        if (t[p] == '\r') {
            ++p;
            if (p < t.size() && t[p] == '\n')
                ++p;
            return true;
        }
        if (t[p] == '\n') {
            ++p;
            return true;
        }
        return false;
    }

    // Needs at least one line end and swallows the blank lines after it, so the next rule starts
    // on a line with content.
    bool LineEnds(std::size_t& p)
    {
        if (!LineEnd(p))
            return false;
        while (LineEnd(p)) {
        }
        Reach(p);
        return true;
    }

    // For places where the text may stop without a final line break.
    void OptionalLineEnds(std::size_t& p)
    {
        while (LineEnd(p)) {
        }
        Reach(p);
    }

    // Digits below 2^32; a longer value does not match at all.
    bool Number(std::size_t& p, std::uint32_t& value) const
    {
        std::size_t q = p;
        std::uint64_t v = 0;
        while (q < t.size() && t[q] >= '0' && t[q] <= '9') {
            v = v * 10 + std::uint64_t(t[q] - '0');
            // Tested after each digit, so v is below 2^32 before it is multiplied and cannot
            // overflow 64 bits. 4294967295 is read, 4294967296 is refused.
            if (v > 0xFFFFFFFFu)
                return false;
            ++q;
        }
        if (q == p)
            return false;
        value = std::uint32_t(v);
        p = q;
        return true;
    }

    // The value after a "|": "\n:" and n characters of anything, else a run up to "|" or a line end.
    void Field(std::size_t& p, std::string* value)
    {
        // The counted form lets a value contain "|" and line ends: \3:a|b gives a|b. The count
        // must fit in the text that is left; otherwise the backslash is taken as an ordinary first
        // character of a plain run.
        if (p < t.size() && t[p] == '\\') {
            std::size_t q = p + 1;
            std::uint32_t n = 0;
            if (Number(q, n) && q < t.size() && t[q] == ':' && n <= t.size() - (q + 1)) {
                if (value)
                    value->assign(t.substr(q + 1, n));
                p = q + 1 + n;
                Reach(p);
                return;
            }
        }
        std::size_t q = p;
        while (q < t.size() && t[q] != '|' && t[q] != '\r' && t[q] != '\n')
            ++q;
        if (value)
            value->assign(t.substr(p, q - p));
        p = q;
        Reach(p);
    }

    bool TextField(std::size_t& p, std::string* value)
    {
        if (!Lit(p, "|"))
            return false;
        Field(p, value);
        return true;
    }

    bool SkipFields(std::size_t& p, int count)
    {
        std::size_t q = p;
        for (int i = 0; i < count; ++i)
            if (!TextField(q, nullptr))
                return false;
        p = q;
        return true;
    }

    // Skips field by field instead of searching for the line break, because a counted field may
    // contain line breaks itself.
    void RestOfLine(std::size_t& p)
    {
        while (TextField(p, nullptr)) {
        }
    }

    bool NumberField(std::size_t& p, std::uint32_t& value)
    {
        // What follows the digits is not examined: "|12x" gives 12 and leaves the x, on which the
        // next rule then fails.
        std::size_t q = p;
        if (!Lit(q, "|") || !Number(q, value))
            return false;
        Reach(q);
        p = q;
        return true;
    }

    // Reads the header line of a record of whatever type; its body and its "end" are left to the
    // caller.
    bool IgnoredObj(std::size_t& p)
    {
        std::size_t q = p;
        if (!Lit(q, "obj"))
            return false;
        RestOfLine(q);
        if (!LineEnds(q))
            return false;
        p = q;
        return true;
    }

    // Line breaks are optional here because the last "end" may close the text.
    bool IgnoredEnd(std::size_t& p)
    {
        std::size_t q = p;
        if (!Lit(q, "end"))
            return false;
        RestOfLine(q);
        OptionalLineEnds(q);
        p = q;
        return true;
    }

    // Reads one balanced record, nested ones included, without calling back. It serves the places
    // whose content is passed over; Record is the rule that delivers.
    bool AnyRecord(std::size_t& p, int depth)
    {
        // Bounds the recursion, and with it the stack, for files with deep nesting. A record
        // nested too deep fails, and the ones around it fail with it for lack of their "end".
        if (depth > kMaxDepth)
            return false;
        std::size_t q = p;
        if (!IgnoredObj(q))
            return false;
        while (AnyRecord(q, depth + 1)) {
        }
        if (!IgnoredEnd(q))
            return false;
        p = q;
        return true;
    }

    bool AnyRecords(std::size_t& p, int depth, int count)
    {
        std::size_t q = p;
        for (int i = 0; i < count; ++i)
            if (!AnyRecord(q, depth))
                return false;
        p = q;
        return true;
    }

    // The record rule, read once per place: a later attempt at the same place takes the answer of
    // the first, so nothing is delivered twice and a chain of broken fragments costs no more than
    // one pass.
    bool Record(std::size_t& p, int depth)
    {
        // Tested ahead of the memo, so a refusal for depth is not stored for this place and an
        // attempt from a shallower level can still succeed.
        if (depth > kMaxDepth)
            return false;
        if (const auto known = memo.find(p); known != memo.end()) {
            if (known->second == kFailed)
                return false;
            p = known->second;
            return true;
        }
        const std::size_t start = p;
        std::size_t q = start;
        bool matched = false;
        // The specific rules come first because the plain record matches any "obj" header. A
        // fragment or contig that breaks its own rule falls through to that plain form, where the
        // records nested in it are still tried one by one.
        if (FragmentRule(q, depth, "obj|LiteFragment") || (q = start, FragmentRule(q, depth, "obj|Fragment"))) {
            // Tells the receiver that the parts delivered so far make up a whole fragment; for a
            // fragment that breaks off this call does not come.
            if (cb.fragmentComplete)
                cb.fragmentComplete();
            matched = true;
        } else {
            q = start;
            // Filled locally and handed over only when the whole contig has matched, so a broken
            // contig delivers nothing.
            Contig contig;
            if (ContigRule(q, depth, contig)) {
                if (cb.contig)
                    cb.contig(contig);
                matched = true;
            } else {
                q = start;
                if (IgnoredObj(q)) {
                    while (Record(q, depth + 1)) {
                    }
                    if (IgnoredEnd(q)) {
                        matched = true;
                        if (cb.cancelCheck)
                            cb.cancelCheck();
                    }
                }
            }
        }
        // Failures are stored too, so a fragment that broke off is not tried again when an
        // enclosing rule backtracks over it.
        memo[start] = matched ? q : kFailed;
        if (matched)
            p = q;
        return matched;
    }

    // The parts come in fixed order: molecule, one record, the operations, then two records for
    // the lite form or the chromatogram pair and one record for the full form, and last the
    // confidences.
    bool FragmentRule(std::size_t& p, int depth, std::string_view header)
    {
        const bool lite = header == "obj|LiteFragment";
        std::size_t q = p;
        if (!Lit(q, header))
            return false;
        // The running counts belong to one fragment and must be zero before its operation list is
        // read.
        deletedSoFar = 0;
        insertedSoFar = 0;
        const int d = depth + 1;
        if (!LineEnds(q) || !Molecule(q, d) || !Record(q, d) || !OperationList(q, d))
            return false;
        if (lite) {
            if (!Record(q, d) || !Record(q, d))
                return false;
        } else if (!ChromatogramPair(q, d) || !Record(q, d)) {
            return false;
        }
        Values16 confidences;
        if (!IntegerBlock(q, 0xFF, confidences))
            return false;
        // The mask has already cut the values to eight bits, so the narrowing copy loses nothing.
        if (cb.confidences)
            cb.confidences(std::vector<std::uint8_t>(confidences.begin(), confidences.end()));
        if (!IgnoredEnd(q))
            return false;
        p = q;
        return true;
    }

    bool Molecule(std::size_t& p, int depth)
    {
        std::size_t q = p;
        // The molecule's name, topology, features and bases are called back from within these two
        // rules, ahead of the molecule's own "end".
        if (!Lit(q, "obj|Molecule") || !LineEnds(q) || !BioObject(q, depth + 1) || !FeaturesAndBases(q, depth + 1))
            return false;
        while (Record(q, depth + 1)) {
        }
        if (!IgnoredEnd(q))
            return false;
        p = q;
        return true;
    }

    bool BioObject(std::size_t& p, int depth)
    {
        std::size_t q = p;
        // The identity must come first; the records after it are read until one fails to match,
        // which should leave the "end" line.
        if (!Lit(q, "obj|BioObject") || !LineEnds(q) || !Identity(q))
            return false;
        while (Record(q, depth + 1)) {
        }
        // The topology end line.
        if (!Lit(q, "end|"))
            return false;
        // The first field of the "end" line decides: "end|0" is circular and "end|1" linear.
        // Another value fails the molecule instead of falling back to a default.
        Topology topology;
        if (Lit(q, "0"))
            topology = kCircular;
        else if (Lit(q, "1"))
            topology = kLinear;
        else
            return false;
        if (cb.topology)
            cb.topology(topology);
        RestOfLine(q);
        if (!LineEnds(q))
            return false;
        p = q;
        return true;
    }

    bool Identity(std::size_t& p)
    {
        std::size_t q = p;
        IdNameAndComment identity;
        // On the DBObj line the id and the name come first, six fields are passed over, the
        // comment follows and one more field is dropped. A line with more or fewer fields does not
        // match.
        if (!Lit(q, "obj|DBObj|") || !Number(q, identity.id) || !TextField(q, &identity.name) || !SkipFields(q, 6) ||
            !TextField(q, &identity.comment) || !SkipFields(q, 1) || !LineEnds(q) || !IgnoredEnd(q))
            return false;
        if (cb.identity)
            cb.identity(identity);
        p = q;
        return true;
    }

    bool FeaturesAndBases(std::size_t& p, int depth)
    {
        std::size_t q = p;
        if (!IgnoredObj(q))
            return false;
        // Each round starts with a fresh Feature, as a failed attempt may leave part of its values
        // behind. A broken feature ends the loop, and the "end" expected next is then missing, so
        // the molecule fails too.
        for (;;) {
            Feature feature;
            if (!FeatureRule(q, depth + 1, feature))
                break;
            if (cb.feature)
                cb.feature(feature);
        }
        std::string bases;
        // The bases are the first field of the list's "end" line; later fields on it are skipped.
        if (!Lit(q, "end") || !TextField(q, &bases))
            return false;
        if (cb.bases)
            cb.bases(bases);
        RestOfLine(q);
        if (!LineEnds(q))
            return false;
        p = q;
        return true;
    }

    bool FeatureRule(std::size_t& p, int depth, Feature& feature)
    {
        std::size_t q = p;
        // The note is the ninth field after "obj|DBObj". The key code and the location are the
        // first and twelfth fields of the "end" line that closes that record. The qualifier
        // strings follow in a block of their own, then one record that is passed over.
        if (!Lit(q, "obj|Feature") || !LineEnds(q) || !Lit(q, "obj|DBObj") || !SkipFields(q, 8) ||
            !TextField(q, &feature.note) || !SkipFields(q, 1) || !LineEnds(q) || !Lit(q, "end") ||
            !NumberField(q, feature.keyCode) || !SkipFields(q, 10) || !TextField(q, &feature.location) ||
            !LineEnds(q) || !StringArray(q, feature.qualifiers) || !AnyRecord(q, depth + 1) || !IgnoredEnd(q))
            return false;
        p = q;
        return true;
    }

    // Operations are delivered as they are read. One that matches none of the three kinds stops
    // the loop, and since the "end" is then missing the fragment fails.
    bool OperationList(std::size_t& p, int depth)
    {
        std::size_t q = p;
        if (!IgnoredObj(q))
            return false;
        while (Operation(q, depth + 1)) {
        }
        if (!IgnoredEnd(q))
            return false;
        p = q;
        return true;
    }

    // Stamps the operation with the counts from before it; the caller adds the operation's own
    // effect afterwards. After a deletion of three bases and one insertion, the next operation
    // gets deletedBefore 3 and insertedBefore 1.
    template <typename Op>
    void Deliver(Op& operation, const std::function<void(const Op&)>& callback)
    {
        operation.deletedBefore = deletedSoFar;
        operation.insertedBefore = insertedSoFar;
        if (callback)
            callback(operation);
    }

    bool Operation(std::size_t& p, int depth)
    {
        std::size_t q = p;
        if (!Lit(q, "obj|FragmentOperation"))
            return false;
        // The three alternatives, told apart by the digit in the first field, each start again
        // from here.
        const std::size_t after = q;
        const int d = depth + 1;
        DeleteOperation deletion;
        std::uint32_t first = 0, last = 0;
        // The fields hold the deleted bases and the first and last position; the blocks after them
        // hold the four channels, the peak positions and, past one more record, the confidences.
        // The operation is delivered only once all of it has matched.
        if (Lit(q, "|0") && TextField(q, &deletion.deletedBases) && SkipFields(q, 1) && NumberField(q, first) &&
            NumberField(q, last) && LineEnds(q) && AnyRecord(q, d) && IntegerBlock(q, 0xFFFF, deletion.deletedTrace.channel1) &&
            IntegerBlock(q, 0xFFFF, deletion.deletedTrace.channel2) &&
            IntegerBlock(q, 0xFFFF, deletion.deletedTrace.channel3) &&
            IntegerBlock(q, 0xFFFF, deletion.deletedTrace.channel4) &&
            IntegerBlock(q, 0xFFFF, deletion.deletedTrace.basePositions) && AnyRecord(q, d)) {
            Values16 confidences;
            if (IntegerBlock(q, 0xFF, confidences) && IgnoredEnd(q)) {
                deletion.deletedConfidences.assign(confidences.begin(), confidences.end());
                // The file's last position is inclusive and the range is half-open: 4 and 6 become
                // {4, 7}, of length 3. Widening before adding 1 keeps the largest 32-bit value
                // from wrapping.
                deletion.range = {first, std::int64_t(last) + 1};
                Deliver(deletion, cb.deleteOperation);
                deletedSoFar += deletion.range.Length();
                p = q;
                return true;
            }
        }
        q = after;
        InsertOperation insertion;
        std::uint32_t dropped = 0, count = 0;
        // Seven records are passed over and the eighth is the confidence block, of which only the
        // count is used. Its one value is optional and dropped; the two "end" lines close the
        // block and then the operation.
        if (Lit(q, "|1") && SkipFields(q, 2) && NumberField(q, insertion.position) && NumberField(q, dropped) &&
            LineEnds(q) && AnyRecords(q, d, 7) && Lit(q, "obj|Integer*") && NumberField(q, count)) {
            (void)NumberField(q, dropped);
            if (LineEnds(q) && IgnoredEnd(q) && IgnoredEnd(q)) {
                insertion.hasConfidence = count != 0;
                Deliver(insertion, cb.insertOperation);
                // Raised after the delivery, so the insertion does not count itself.
                ++insertedSoFar;
                p = q;
                return true;
            }
        }
        q = after;
        EditOperation edit;
        // The replaced base is taken as one raw character, hence the check that the text has not
        // ended. A replacement changes no length, so neither running count moves.
        if (Lit(q, "|2|") && q < t.size()) {
            edit.originalBase = t[q++];
            if (SkipFields(q, 1) && NumberField(q, edit.position) && NumberField(q, dropped) && LineEnds(q) &&
                AnyRecords(q, d, 8) && IgnoredEnd(q)) {
                Deliver(edit, cb.editOperation);
                p = q;
                return true;
            }
        }
        return false;
    }

    // Reads the chromatogram and its view settings. When they do not match or hold no valid trace,
    // two records of any kind are accepted in their place and empty values are delivered, so a
    // fragment without a usable trace can still be read.
    bool ChromatogramPair(std::size_t& p, int depth)
    {
        std::size_t q = p;
        ChromatogramValues values;
        if (!Chromatogram(q, depth, values)) {
            q = p;
            if (!AnyRecords(q, depth, 2))
                return false;
            // The failed attempt may have filled some of the channels, which must not reach the
            // callback.
            values = ChromatogramValues();
        }
        if (cb.chromatogram)
            cb.chromatogram(values);
        p = q;
        return true;
    }

    bool Chromatogram(std::size_t& p, int depth, ChromatogramValues& values)
    {
        std::size_t q = p;
        // The peak positions come first, then a record that is passed over, then the four channels
        // in the order of Channel's index.
        if (!Lit(q, "obj|Chromotogram") || !LineEnds(q) || !IntegerBlock(q, 0xFFFF, values.basePositions) ||
            !AnyRecord(q, depth + 1))
            return false;
        for (int c = 0; c < 4; ++c)
            if (!IntegerBlock(q, 0xFFFF, values.Channel(c)))
                return false;
        if (!IgnoredEnd(q) || !Lit(q, "obj|FragViewSettings") || !SkipFields(q, 8) || !Lit(q, "|") ||
            !(Lit(q, "0") || Lit(q, "1")) || !SkipFields(q, 5) || !LineEnds(q) || !IgnoredEnd(q))
            return false;
        // A well-formed chromatogram with empty or unequal channels is refused here, which sends
        // ChromatogramPair to its fallback.
        if (!values.HasValidTrace())
            return false;
        p = q;
        return true;
    }

    // "obj|Integer*|n" and exactly n numbers, each cut to the mask's width.
    bool IntegerBlock(std::size_t& p, std::uint32_t mask, Values16& values)
    {
        std::size_t q = p;
        std::uint32_t count = 0;
        if (!Lit(q, "obj|Integer*") || !NumberField(q, count))
            return false;
        Values16 read;
        // Nothing is reserved from the count, so a huge count in a short text fails at the first
        // missing number without a large allocation.
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint32_t value = 0;
            if (!NumberField(q, value))
                return false;
            // Wider values are cut, not refused: under mask 0xFF, 300 becomes 44.
            read.push_back(std::uint16_t(value & mask));
        }
        if (!LineEnds(q) || !IgnoredEnd(q))
            return false;
        // The caller's vector is replaced only when the whole block has matched, closing "end"
        // included.
        values = std::move(read);
        p = q;
        return true;
    }

    // Counted like IntegerBlock: fewer strings than the count fail in the loop, more fail at the
    // line end. An empty field is a valid string.
    bool StringArray(std::size_t& p, std::vector<std::string>& values)
    {
        std::size_t q = p;
        std::uint32_t count = 0;
        if (!Lit(q, "obj|String*") || !NumberField(q, count))
            return false;
        std::vector<std::string> read;
        for (std::uint32_t i = 0; i < count; ++i) {
            std::string value;
            if (!TextField(q, &value))
                return false;
            read.push_back(std::move(value));
        }
        if (!LineEnds(q) || !IgnoredEnd(q))
            return false;
        values = std::move(read);
        p = q;
        return true;
    }

    bool ContigRule(std::size_t& p, int depth, Contig& contig)
    {
        // "Lite" is optional, so both header forms share this rule. The string block's count is
        // skipped and its text may be missing; a second string would make the line end fail. The
        // placements follow inside a record of their own.
        std::size_t q = p;
        if (!Lit(q, "obj|"))
            return false;
        (void)Lit(q, "Lite");
        if (!Lit(q, "Contig") || !TextField(q, &contig.name))
            return false;
        RestOfLine(q);
        if (!LineEnds(q) || !Lit(q, "obj|String*") || !SkipFields(q, 1))
            return false;
        (void)TextField(q, &contig.text);
        if (!LineEnds(q) || !IgnoredEnd(q) || !IgnoredObj(q))
            return false;
        for (;;) {
            FragmentPosition placement;
            if (!Placement(q, placement))
                break;
            contig.placements.push_back(std::move(placement));
        }
        if (!IgnoredEnd(q))
            return false;
        // AnyRecord rather than Record: what else the contig contains is passed over without
        // callbacks.
        while (AnyRecord(q, depth + 1)) {
        }
        if (!IgnoredEnd(q))
            return false;
        p = q;
        return true;
    }

    bool Placement(std::size_t& p, FragmentPosition& placement)
    {
        // The fragment id is the first field of the header line and the offset the sixth.
        std::size_t q = p;
        std::uint32_t dropped = 0, reversed = 0;
        if (!Lit(q, "obj|FragmentPosition") || !NumberField(q, placement.fragmentId) || !SkipFields(q, 4) ||
            !NumberField(q, placement.offset) || !SkipFields(q, 1) || !LineEnds(q) || !IgnoredObj(q))
            return false;
        for (;;) {
            // Each gap is read on a position of its own, so a partly matched one leaves q at the
            // last complete gap.
            std::size_t r = q;
            std::uint32_t gap = 0;
            if (!Lit(r, "obj|SymbolOffset") || !NumberField(r, gap) || !NumberField(r, dropped) || !LineEnds(r) ||
                !IgnoredEnd(r))
                break;
            // A gap covers one place, written half-open: 15 becomes {15, 16}.
            placement.gaps.push_back({gap, std::int64_t(gap) + 1});
            q = r;
        }
        if (!Lit(q, "end") || !NumberField(q, reversed) || !SkipFields(q, 1) || !LineEnds(q) || !IgnoredEnd(q))
            return false;
        // The direction stands on the "end" line, after the gaps; any non-zero number means
        // reversed.
        placement.reversed = reversed != 0;
        p = q;
        return true;
    }

    // A view, not a copy: the text must outlive the reader. Values handed to callbacks are copied
    // out of it into strings and vectors.
    std::string_view t;
    const Callbacks& cb;
    std::size_t furthest = 0;
    // Bases deleted and inserted by the operations of the current fragment read so far; Deliver
    // copies both into the next operation.
    std::int64_t deletedSoFar = 0;
    std::int64_t insertedSoFar = 0;
    // Start of a record to the position just after it, or kFailed.
    std::unordered_map<std::size_t, std::size_t> memo;
};

} // namespace

std::size_t ParseResult::Line(std::string_view text, std::size_t at) const
{
    std::size_t line = 1;
    for (std::size_t i = 0; i < at && i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
            ++line;
    return line;
}

ParseResult Parse(std::string_view text, const Callbacks& callbacks)
{
    return Reader(text, callbacks).Run();
}

bool LooksLikeProject(const std::uint8_t* bytes, std::size_t length)
{
    static constexpr char kHeader[] = "obj|SequencingProject";
    // The 21 letters are expected after two leading bytes whose values are not examined, hence the
    // minimum of 23. The length is tested first, so a short buffer is not read past its end.
    return length >= 23 && std::memcmp(bytes + 2, kHeader, 21) == 0;
}

} // namespace ContigExpress
