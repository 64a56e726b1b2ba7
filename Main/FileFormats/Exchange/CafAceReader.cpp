// The CAF and ACE scanner and line grammar. The scanner works in modes, as a table-driven scanner
// would: it always takes the longest match, and the pattern listed first wins a tie. Record bodies
// (bases, qualities, positions) run over several lines and are handed to the grammar as one token
// when the next record header of any kind, or the end of the text, ends them.
#include "Main/FileFormats/Exchange/CafAceReader.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>

namespace {

// Each line starts in Header, because LineEnd resets the mode. The After modes cover the gap
// between a record header and its first blank, and the modes from Name on read the rest of the
// line. What must outlast a line end is kept in Body, not here.
enum class Mode {
    Header, AfterSequence, AfterDna, AfterBaseQuality, AfterBasePosition, AfterOther, AfterDs, AfterQa,
    Name, Tag, Arguments, Bases, Qualities, Positions, Text, QaNumbers,
};

// Which body the scanner is collecting.
enum class Body { None = 1, Tags = 2, Bases = 3, Qualities = 4, Positions = 5 };

struct Token {
    // Holds either a CafToken value or, for a lone character in an argument list, that character's
    // own code. This is why the grammar can test for 'C' and 'U'.
    int kind = CafToken::End;
    std::int32_t integer = 0;
    std::string text;                    // STRING, WORD, DATE, DNA_DATA
    std::vector<std::uint8_t> qualities; // QUALITY_DATA: the values themselves (0 to 100)
    std::vector<std::uint16_t> positions; // POSITION_DATA
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text-to-integer conversion of the C library, kept inside 32 bits.
std::int32_t ToInteger(std::string_view digits)
{
    // The copy supplies the terminating zero that strtoll needs, since a view into the text has
    // none.
    std::string text(digits);
    errno = 0;
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    // strtoll itself stops at the 64-bit limits, so a number of any length ends at a 32-bit limit:
    // 99999999999 gives 2147483647.
    return std::int32_t(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// The word is compared with the whole run up to the next blank, so the forms with and without
// asterisk are separate entries and neither hides the other.
struct TagKeyword {
    const char* word;
    int token;
    bool cafOnly; // without asterisk these two are CAF's; ACE skips the line
};
// The order of the entries does not matter, as the match is exact and no word occurs twice. A new
// token also needs a case in Parser::TagLine, whose default branch rejects the line.
const TagKeyword kTagKeywords[] = {
    {"Align_to_SCF", CafToken::AlignToScf, false}, {"Asped", CafToken::Asped, false},
    {"Assembled_from", CafToken::AssembledFrom, true}, {"Assembled_from*", CafToken::AssembledFrom, false},
    {"Clipping", CafToken::Clipping, true}, {"Clipping*", CafToken::Clipping, false},
    {"Clone_vec", CafToken::CloneVec, false}, {"Contig_order", CafToken::ContigOrder, false},
    {"Dye", CafToken::Dye, false}, {"Group_order", CafToken::GroupOrder, false},
    {"Insert_size", CafToken::InsertSize, false}, {"Is_assembly", CafToken::IsAssembly, false},
    {"Is_contig", CafToken::IsContig, false}, {"Is_group", CafToken::IsGroup, false},
    {"Is_read", CafToken::IsRead, false}, {"Is_vector", CafToken::IsVector, false},
    {"Ligation_no", CafToken::LigationNo, false}, {"Padded", CafToken::Padded, false},
    {"Primer", CafToken::Primer, false}, {"ProcessStatus", CafToken::ProcessStatus, false},
    {"SCF_File", CafToken::ScfFile, false}, {"Seq_vec", CafToken::SeqVec, false},
    {"Sequencing_vector", CafToken::SequencingVector, false}, {"Strand", CafToken::Strand, false},
    {"Tag", CafToken::Tag, false}, {"Template", CafToken::Template, false},
    {"Unpadded", CafToken::Unpadded, false}, {"Stolen", CafToken::Stolen, false},
    {"Staden_id", CafToken::StadenId, false}, {"Base_caller", CafToken::BaseCaller, false},
    {"X-ReadweaverComment", CafToken::Comment, false}, {"X-ReadweaverOrigin", CafToken::Origin, false},
    {"X-ReadweaverNumbering", CafToken::Numbering, false},
    {"X-ReadweaverIsReferenceSequence", CafToken::IsReference, false},
};

// Turns the text into tokens on demand. fMode says how to read the current line, while fBody
// remembers the record across lines. Bases, qualities and positions pile up in buffers until Flush
// hands them out. The text is only viewed, so it must outlive the scanner.
class Scanner {
public:
    Scanner(std::string_view text, bool caf) : fText(text), fCaf(caf) {}

    // Many matches (blanks, comments, body lines) yield nothing, so steps are repeated until one
    // fills the token. At the end of the text, further calls keep returning End.
    Token Next()
    {
        Token token;
        while (!Step(token)) {
        }
        return token;
    }

private:
    // One match; true when it produced a token.
    bool Step(Token& token)
    {
        if (fPos >= fText.size()) {
            // The last record has no following header to end it, so its body is handed out here
            // first, and the End token comes with the next call.
            if ((fCharsPending || fPositionsPending) && !fEndOfInput) {
                fEndOfInput = true; // as if one line end followed, so that the body is flushed
                return LineEnd(token, true);
            }
            token.kind = CafToken::End;
            return true;
        }
        char c = fText[fPos];
        // Line ends are taken before the mode is looked at, so no mode function ever starts on
        // one. A carriage return with its line feed counts as a single end and gives one Eol, not
        // two.
        if (IsLineEnd(c)) {
            fPos += (c == '\r' && fPos + 1 < fText.size() && fText[fPos + 1] == '\n') ? 2 : 1;
            return LineEnd(token, false);
        }
        switch (fMode) {
        case Mode::Header: return HeaderStep(token);
        case Mode::AfterSequence: case Mode::AfterDna: case Mode::AfterBaseQuality: case Mode::AfterBasePosition:
        case Mode::AfterOther: case Mode::AfterDs: case Mode::AfterQa: return AfterHeaderStep(token);
        case Mode::Name: return NameStep(token);
        case Mode::Tag: return TagStep(token);
        case Mode::Arguments: return ArgumentsStep(token);
        case Mode::Bases: return BasesStep();
        case Mode::Qualities: case Mode::Positions: return NumbersStep();
        case Mode::Text: return TextStep(token);
        case Mode::QaNumbers: return QaStep(token);
        }
        return false;
    }

    bool LineEnd(Token& token, bool atEnd)
    {
        fMode = Mode::Header;
        if (atEnd)
            return Flush(token);
        // Line ends within a collected body are silent, and the body stays open. The grammar
        // therefore expects DnaData directly after the name of a Dna record, with no Eol between
        // them.
        if (fBody == Body::Bases || fBody == Body::Qualities || fBody == Body::Positions)
            return false;
        token.kind = CafToken::Eol;
        return true;
    }

    // Called when a header is recognised, before that header's own token is made. For DNA : a,
    // then ACGT, then BaseQuality : a, the order is Dna, Word, DnaData, BaseQuality. False means
    // that nothing was pending and scanning simply goes on.
    bool Flush(Token& token)
    {
        fBody = Body::None;
        if (fCharsPending) {
            fCharsPending = false;
            // Bases and qualities share one pending flag, and fBaseFlag tells which of the two
            // buffers is meant.
            if (fBaseFlag) {
                token.kind = CafToken::DnaData;
                token.text = std::move(fChars);
            } else {
                token.kind = CafToken::QualityData;
                token.qualities = std::move(fQualities);
            }
            // A moved-from container has an unspecified content, so both buffers are emptied
            // explicitly before the next record fills them.
            fChars.clear();
            fQualities.clear();
            return true;
        }
        if (fPositionsPending) {
            fPositionsPending = false;
            token.kind = CafToken::PositionData;
            token.positions = std::move(fPositions);
            fPositions.clear();
            return true;
        }
        return false;
    }

    // Returns the position of the line end itself, not the one after it, so the next step still
    // sees it and can make the Eol that closes the line for the grammar.
    std::size_t LineEndFrom(std::size_t pos) const
    {
        while (pos < fText.size() && !IsLineEnd(fText[pos]))
            ++pos;
        return pos;
    }
    void SkipLine() { fPos = LineEndFrom(fPos); }

    // Length of the text up to the next blank or line end. Quotes and colons count as part of the
    // run. It is 0 on a blank, on a line end and at the end of the text.
    std::size_t RunLength(std::size_t pos) const
    {
        std::size_t end = pos;
        while (end < fText.size() && !IsBlank(fText[end]) && !IsLineEnd(fText[end]))
            ++end;
        return end - pos;
    }
    std::size_t BlanksFrom(std::size_t pos) const
    {
        std::size_t end = pos;
        while (end < fText.size() && IsBlank(fText[end]))
            ++end;
        return end - pos;
    }
    bool StartsWith(std::size_t pos, std::string_view word) const
    {
        // The position may equal the text size but not exceed it, or substr throws. A remainder
        // shorter than the word just compares unequal.
        return fText.substr(pos, word.size()) == word;
    }
    // A keyword, optional blanks and a colon: the match length, or 0.
    std::size_t ColonForm(std::size_t pos, std::string_view word) const
    {
        if (!StartsWith(pos, word))
            return 0;
        std::size_t end = pos + word.size();
        end += BlanksFrom(end);
        // The length includes the colon: DNA : x gives 3 + 1 + 1 = 5.
        return end < fText.size() && fText[end] == ':' ? end + 1 - pos : 0;
    }
    // A quoted text of at least one character: the match length, or 0.
    std::size_t QuotedLength(std::size_t pos) const
    {
        if (pos >= fText.size() || fText[pos] != '"')
            return 0;
        std::size_t end = pos + 1;
        while (end < fText.size() && fText[end] != '"' && !IsLineEnd(fText[end]))
            ++end;
        // An unclosed quote, a quote that closes only on a later line and an empty pair of quotes
        // all count as no match. The returned length includes both quotes, so callers take length
        // - 2 characters from the second one on.
        if (end >= fText.size() || fText[end] != '"' || end == pos + 1)
            return 0;
        return end + 1 - pos;
    }
    // Two slashes standing alone (followed by a blank, the line end or the end of the text).
    bool LoneComment(std::size_t pos) const
    {
        return StartsWith(pos, "//") && (pos + 2 >= fText.size() || IsBlank(fText[pos + 2]) || IsLineEnd(fText[pos + 2]));
    }
    // An ACE line start counts only when a blank or the line end follows it.
    bool AceStart(std::size_t pos, std::string_view word) const
    {
        // In CAF mode these two-letter line starts do not exist, so a base line beginning with
        // such letters remains body text.
        if (fCaf || !StartsWith(pos, word))
            return false;
        std::size_t after = pos + word.size();
        return after >= fText.size() || IsBlank(fText[after]) || IsLineEnd(fText[after]);
    }
    bool InBody() const { return fBody == Body::Bases || fBody == Body::Qualities || fBody == Body::Positions; }

    // Tries the start of a line as a record header. This also happens for each line of a running
    // body, since only a header tells where the body ends. If just the single character matches,
    // the line goes to the mode of the current body.
    bool HeaderStep(Token& token)
    {
        std::size_t p = fPos + BlanksFrom(fPos);
        if (p >= fText.size() || IsLineEnd(fText[p])) {
            fPos = p;
            return false;
        }
        // A comment line is skipped whatever the body is, and the body continues after it.
        if (StartsWith(p, "//")) {
            fPos = LineEndFrom(p);
            return false;
        }
        // The patterns in their order, each with its match length (0: no match).
        enum Pattern { SequenceColon, SequenceWord, Ds, Qa, RdCo, Af, DnaColon, DnaWord, BqColon, BqWord,
                       BpColon, OtherColon, Quoted, Single, kPatternCount };
        std::size_t length[kPatternCount] = {};
        // In CAF mode a keyword without colon only skips a line outside a body; inside one it is
        // body text (a base line may begin with the letters D N A).
        const bool wordForms = !fCaf || !InBody();
        length[SequenceColon] = ColonForm(p, "Sequence");
        length[SequenceWord] = wordForms && StartsWith(p, "Sequence") ? 8 : 0;
        length[Ds] = AceStart(p, "DS") ? 2 : 0;
        length[Qa] = AceStart(p, "QA") ? 2 : 0;
        length[RdCo] = AceStart(p, "RD") || AceStart(p, "CO") ? 2 : 0;
        length[Af] = AceStart(p, "AF") ? 2 : 0;
        length[DnaColon] = ColonForm(p, "DNA");
        length[DnaWord] = wordForms && StartsWith(p, "DNA") ? 3 : 0;
        length[BqColon] = ColonForm(p, "BaseQuality");
        length[BqWord] = wordForms && StartsWith(p, "BaseQuality") ? 11 : (AceStart(p, "BQ") ? 2 : 0);
        length[BpColon] = ColonForm(p, "BasePosition");
        {
            // A run, optional blanks and a colon match as a whole, so ab : gives 4. Otherwise the
            // last colon inside the run counts, as the longest match demands: a:b:c gives 4. Index
            // 0 is not tried, so a colon at the very start of a run makes no header there.
            std::size_t run = RunLength(p);
            std::size_t afterBlanks = p + run + BlanksFrom(p + run);
            if (afterBlanks < fText.size() && fText[afterBlanks] == ':' && run > 0)
                length[OtherColon] = afterBlanks + 1 - p;
            else
                for (std::size_t k = run; k-- > 1;)
                    if (fText[p + k] == ':') {
                        length[OtherColon] = k + 1;
                        break;
                    }
        }
        length[Quoted] = QuotedLength(p);
        // Matches any character, so some pattern always has a length above 0 and the search below
        // cannot end without a match.
        length[Single] = 1;
        int best = 0;
        // The strict comparison keeps the earlier pattern on a tie.
        for (int pattern = 1; pattern < kPatternCount; ++pattern)
            if (length[pattern] > length[best])
                best = pattern;

        std::size_t end = p + length[best];
        // Mode and position are set before Flush, because Flush may return the previous record's
        // data as this step's token. The next step then continues behind the header. Flush also
        // sets the body to None, and AfterHeaderStep opens the new one.
        auto toMode = [&](Mode mode) {
            fMode = mode;
            fPos = end;
            return Flush(token);
        };
        switch (best) {
        case SequenceColon: return toMode(Mode::AfterSequence);
        case SequenceWord: if (fCaf) { SkipLine(); return false; } return toMode(Mode::AfterSequence);
        case Ds: return toMode(Mode::AfterDs);
        case Qa: return toMode(Mode::AfterQa);
        case RdCo: return toMode(Mode::AfterDna);
        // Yields the same token as the Assembled_from tag, so the grammar treats both alike. The
        // name, letter and number after it are read as ordinary arguments.
        case Af:
            fMode = Mode::Arguments;
            fPos = end;
            token.kind = CafToken::AssembledFrom;
            return true;
        case DnaColon: return toMode(Mode::AfterDna);
        case DnaWord: if (fCaf) { SkipLine(); return false; } return toMode(Mode::AfterDna);
        case BqColon: return toMode(Mode::AfterBaseQuality);
        case BqWord: if (fCaf) { SkipLine(); return false; } return toMode(Mode::AfterBaseQuality);
        case BpColon: return toMode(Mode::AfterBasePosition);
        case OtherColon: return toMode(Mode::AfterOther);
        case Quoted:
            fPos = end;
            token.kind = CafToken::String;
            token.text = std::string(fText.substr(p + 1, length[Quoted] - 2));
            return true;
        default:
            fPos = p; // the character is scanned again in the body's mode
            switch (fBody) {
            // Covers text before the first record and the lines of records of an unknown kind.
            case Body::None: SkipLine(); break;
            case Body::Tags: fMode = Mode::Tag; break;
            case Body::Bases: fMode = Mode::Bases; break;
            case Body::Qualities: fMode = Mode::Qualities; break;
            case Body::Positions: fMode = Mode::Positions; break;
            }
            return false;
        }
    }

    // Runs after a header until a blank is found, and only then opens the body and makes the
    // record's token. If the line ends first, Step sees the line end, the body stays None as Flush
    // left it, and the lines below are skipped.
    bool AfterHeaderStep(Token& token)
    {
        std::size_t blanks = BlanksFrom(fPos);
        if (blanks == 0) {
            // Nothing else matches here: the character is dropped.
            if (StartsWith(fPos, "//"))
                SkipLine();
            else
                ++fPos;
            return false;
        }
        fPos += blanks;
        switch (fMode) {
        case Mode::AfterSequence:
            fBody = Body::Tags;
            fMode = Mode::Name;
            token.kind = CafToken::Sequence;
            return true;
        case Mode::AfterDna:
            fBody = Body::Bases;
            fBaseFlag = true;
            // Set at the header rather than at the first base, so that a record without bases
            // still gives a DnaData token with empty text. The grammar requires that token.
            fCharsPending = true;
            fChars.clear();
            fMode = Mode::Name;
            token.kind = CafToken::Dna;
            return true;
        case Mode::AfterBaseQuality:
        case Mode::AfterBasePosition:
            fBody = fMode == Mode::AfterBaseQuality ? Body::Qualities : Body::Positions;
            fBaseFlag = false;
            token.kind = fMode == Mode::AfterBaseQuality ? CafToken::BaseQuality : CafToken::BasePosition;
            // Assigned last, because the statements above still read fMode to tell qualities from
            // positions.
            fMode = Mode::Name;
            return true;
        // A record of an unknown kind gives no token of its own. With the body set to None, its
        // lines are skipped until the next known header.
        case Mode::AfterOther:
            fBody = Body::None;
            SkipLine();
            return false;
        // Description and QA lines open no body, so their line end gives an Eol and the grammar
        // can treat them like tag lines.
        case Mode::AfterDs:
            fMode = Mode::Text;
            token.kind = CafToken::Description;
            return true;
        default:
            fMode = Mode::QaNumbers;
            token.kind = CafToken::Qa;
            return true;
        }
    }

    // Reads the one name of a record header, then drops the rest of the line, so further fields
    // there never reach the grammar.
    bool NameStep(Token& token)
    {
        if (LoneComment(fPos)) {
            SkipLine();
            return false;
        }
        std::size_t quoted = QuotedLength(fPos), run = RunLength(fPos);
        if (quoted == 0 && run == 0) {
            ++fPos; // a blank: dropped
            return false;
        }
        // On a tie the quoted form wins: "ab" has length 4 either way and becomes the String ab.
        // With characters directly behind the closing quote, as in "ab"c, the run is longer (5)
        // and the Word keeps its quotes.
        if (quoted >= run) {
            token.kind = CafToken::String;
            token.text = std::string(fText.substr(fPos + 1, quoted - 2));
        } else {
            token.kind = CafToken::Word;
            token.text = std::string(fText.substr(fPos, run));
        }
        SkipLine();
        return true;
    }

    // Reads the keyword that starts a line within a Sequence record. Only the keyword is consumed,
    // and the mode then chosen reads the rest of the line.
    bool TagStep(Token& token)
    {
        std::size_t blanks = BlanksFrom(fPos);
        if (blanks) {
            fPos += blanks;
            return false;
        }
        if (LoneComment(fPos)) {
            SkipLine();
            return false;
        }
        std::size_t run = RunLength(fPos), quoted = QuotedLength(fPos);
        std::string_view word = fText.substr(fPos, run);
        for (const TagKeyword& keyword : kTagKeywords) {
            if (word != keyword.word)
                continue;
            if (keyword.cafOnly && !fCaf) {
                SkipLine();
                return false;
            }
            fPos += run;
            fMode = Mode::Arguments;
            token.kind = keyword.token;
            return true;
        }
        // Takes the rest of the line as one text, unlike the tags in the table, whose arguments
        // are split up. The blanks in front are skipped so that they do not become part of the
        // text.
        if (word == "Description" && fPos + run < fText.size() && IsBlank(fText[fPos + run])) {
            fPos += run + BlanksFrom(fPos + run);
            fMode = Mode::Text;
            token.kind = CafToken::Description;
            return true;
        }
        if (quoted > run) {
            token.kind = CafToken::String;
            token.text = std::string(fText.substr(fPos + 1, quoted - 2));
            fPos += quoted;
            return true;
        }
        // The line end is left in place, so the grammar sees an unknown tag as an empty line.
        SkipLine(); // any other tag
        return false;
    }

    // Tests the shape only: two digits with the first from 0 to 3, a hyphen, a capital and two
    // small letters, a hyphen and four digits, 11 characters in all. The month is not looked up.
    static bool IsDate(std::string_view text)
    {
        return text.size() >= 11 && text[0] >= '0' && text[0] <= '3' && IsDigit(text[1]) && text[2] == '-' &&
               text[3] >= 'A' && text[3] <= 'Z' && text[4] >= 'a' && text[4] <= 'z' && text[5] >= 'a' &&
               text[5] <= 'z' && text[6] == '-' && IsDigit(text[7]) && IsDigit(text[8]) && IsDigit(text[9]) &&
               IsDigit(text[10]);
    }
    // An optional minus sign with at least one digit. A lone minus gives 0, and -12x gives 3.
    std::size_t IntegerLength(std::size_t pos) const
    {
        std::size_t end = pos;
        if (end < fText.size() && fText[end] == '-')
            ++end;
        std::size_t digits = end;
        while (digits < fText.size() && IsDigit(fText[digits]))
            ++digits;
        return digits > end ? digits - pos : 0;
    }

    bool ArgumentsStep(Token& token)
    {
        std::size_t blanks = BlanksFrom(fPos);
        if (blanks) {
            fPos += blanks;
            return false;
        }
        if (LoneComment(fPos)) {
            SkipLine();
            return false;
        }
        std::size_t run = RunLength(fPos);
        std::size_t date = IsDate(fText.substr(fPos, 11)) ? 11 : 0;
        std::size_t integer = IntegerLength(fPos);
        std::size_t quoted = QuotedLength(fPos);
        std::string_view word = fText.substr(fPos, run);
        // The longest form wins, and on a tie date comes before integer, integer before quoted
        // text and that before a word. So 123 is an Integer, but 123abc is a Word, as the run of 6
        // beats the 3 digits. The maximum is at least 1, because blanks and line ends were handled
        // before.
        std::size_t best = std::max({date, integer, quoted, run});
        if (date == best) {
            token.kind = CafToken::Date;
            token.text = std::string(fText.substr(fPos, 11));
        } else if (integer == best) {
            token.kind = CafToken::Integer;
            token.integer = ToInteger(fText.substr(fPos, integer));
        } else if (quoted == best) {
            token.kind = CafToken::String;
            token.text = std::string(fText.substr(fPos + 1, quoted - 2));
        } else if (word == "Contig" || word == "Forward" || word == "Group" || word == "Reverse") {
            // These four words get tokens of their own and so do not count as names in the
            // grammar. Within quotes they are plain String tokens.
            token.kind = word == "Contig" ? CafToken::Contig
                       : word == "Forward" ? CafToken::Forward
                       : word == "Group"   ? CafToken::Group
                                           : CafToken::Reverse;
        } else if (run >= 2) {
            token.kind = CafToken::Word;
            token.text = std::string(word);
        } else {
            // A lone character other than a digit is its own token kind, not a Word, so it passes
            // as a name only within quotes. The cast keeps the kind from going negative for
            // characters above 127.
            token.kind = static_cast<unsigned char>(fText[fPos]);
            best = 1;
        }
        fPos += best;
        return true;
    }

    // Takes one character per step. Blanks and single slashes are left out, and all else is kept
    // as written, gap signs included. Two slashes drop the rest of the line.
    bool BasesStep()
    {
        char c = fText[fPos];
        if (StartsWith(fPos, "//")) {
            SkipLine();
            return false;
        }
        ++fPos;
        if (!IsBlank(c) && c != '/')
            fChars.push_back(c);
        return false;
    }

    // Collects one number per step for either body. Characters that start no number are passed
    // over one by one, so 12,15 gives 12 and 15.
    bool NumbersStep()
    {
        if (StartsWith(fPos, "//")) {
            SkipLine();
            return false;
        }
        std::size_t integer = IntegerLength(fPos);
        if (integer == 0) {
            ++fPos;
            return false;
        }
        std::int32_t value = ToInteger(fText.substr(fPos, integer));
        fPos += integer;
        if (fMode == Mode::Qualities) {
            fBaseFlag = false;
            // Set with the first number only, so a quality record without numbers yields no
            // QualityData token. The grammar treats that token as optional.
            fCharsPending = true;
            // A value out of range is stored as 0 instead of being dropped, so that the later
            // values keep their places: 40 250 -3 gives 40, 0, 0.
            fQualities.push_back(value < 0 || value > 100 ? 0 : std::uint8_t(value));
        } else {
            fPositionsPending = true;
            fPositions.push_back(std::uint16_t(value));
        }
        return false;
    }

    // The text is taken as it stands, quotes and trailing blanks included. It has at least one
    // character, since Step would have caught a line end here.
    bool TextStep(Token& token)
    {
        std::size_t end = LineEndFrom(fPos);
        token.kind = CafToken::String;
        token.text = std::string(fText.substr(fPos, end - fPos));
        fPos = end;
        return true;
    }

    // Reads numbers as NumbersStep does, but makes a token of each one instead of collecting them,
    // so the grammar can count its four.
    bool QaStep(Token& token)
    {
        if (StartsWith(fPos, "//")) {
            SkipLine();
            return false;
        }
        std::size_t integer = IntegerLength(fPos);
        if (integer == 0) {
            ++fPos;
            return false;
        }
        token.kind = CafToken::Integer;
        token.integer = ToInteger(fText.substr(fPos, integer));
        fPos += integer;
        return true;
    }

    std::string_view fText;
    bool fCaf;
    std::size_t fPos = 0;
    Mode fMode = Mode::Header;
    // Survives line ends. It decides how a line without a header is read and whether its line end
    // is reported.
    Body fBody = Body::None;
    // The two pending flags mean that a body waits to be handed out, even if its buffer is empty.
    bool fBaseFlag = false, fCharsPending = false, fPositionsPending = false, fEndOfInput = false;
    std::string fChars;
    std::vector<std::uint8_t> fQualities;
    std::vector<std::uint16_t> fPositions;
};

// The line grammar over the scanner's tokens, with one token of look-ahead. A line that does not
// fit any form is dropped up to and including its line end, as the error rule says.
class Parser {
public:
    Parser(std::string_view text, bool caf) : fScanner(text, caf), fAssembly(std::make_unique<CafAssembly>(caf))
    {
        // Loads the look-ahead token that all the functions below rely on.
        Advance();
    }

    // Can be called once, since the assembly is moved out. The loop ends because each turn
    // consumes at least one token, either in Line or in Recover.
    std::unique_ptr<CafAssembly> Run()
    {
        while (fToken.kind != CafToken::End) {
            if (!Line())
                Recover();
        }
        return std::move(fAssembly);
    }

private:
    // Thrown by the Take functions and TagLine, and caught in Line, so it does not leave the
    // parser.
    struct SyntaxError {};

    void Advance() { fToken = fScanner.Next(); }
    bool Is(int kind) const { return fToken.kind == kind; }
    // On a mismatch the current token stays where it is, so Recover starts from it. If that token
    // is the Eol, just this one line is lost.
    Token Take(int kind)
    {
        if (!Is(kind))
            throw SyntaxError{};
        Token taken = std::move(fToken);
        Advance();
        return taken;
    }
    bool IsName() const { return Is(CafToken::String) || Is(CafToken::Word); }
    std::string TakeName()
    {
        if (!IsName())
            throw SyntaxError{};
        return Take(fToken.kind).text;
    }
    std::int32_t TakeInteger() { return Take(CafToken::Integer).integer; }
    void EndOfLine() { Take(CafToken::Eol); }

    void Recover()
    {
        while (!Is(CafToken::End) && !Is(CafToken::Eol))
            Advance();
        if (Is(CafToken::Eol))
            Advance();
    }

    static std::string CutComp(std::string name)
    {
        // Cuts at the first occurrence, together with all that follows: both a.comp and a.comp.2
        // become a.
        std::size_t comp = name.find(".comp");
        if (comp != std::string::npos)
            name.erase(comp);
        return name;
    }

    CafKind ReadKind() const { return fAssembly->IsCaf() ? CafKind::Read : CafKind::Contig; }

    // One line; false on a syntax error (nothing of the line has been applied then).
    bool Line()
    {
        try {
            switch (fToken.kind) {
            case CafToken::Eol: Advance(); return true;
            case CafToken::Sequence: {
                Advance();
                std::string name = TakeName();
                // The line must be complete before the sequence is looked up, so that a faulty
                // line neither creates a sequence nor clears the tags of an existing one.
                EndOfLine();
                fCurrent = fAssembly->FindOrCreate(CutComp(name));
                fCurrent->ClearTags();
                fCurrent->SetKind(ReadKind());
                return true;
            }
            case CafToken::Dna: {
                Advance();
                std::string name = TakeName();
                Token data = Take(CafToken::DnaData);
                // Read from the full name, because CutComp removes the suffix before the lookup.
                bool complemented = name.find(".comp") != std::string::npos;
                // In ACE mode a contig can hold several reads of one name, as AssembledFrom
                // creates them, so the name alone would not tell which one these bases belong to.
                // The result also becomes the target of the tag lines that follow.
                fCurrent = fAssembly->IsCaf() ? fAssembly->FindOrCreate(CutComp(name))
                                              : fAssembly->FindAwaitingBasesOrCreate(CutComp(name));
                // Only ever set here, not cleared, so a direction already given by an assembly
                // line stays in force.
                if (complemented)
                    fCurrent->SetComplemented(true);
                fCurrent->SetBases(std::move(data.text));
                return true;
            }
            case CafToken::BaseQuality: {
                Advance();
                std::string name = TakeName();
                std::vector<std::uint8_t> values;
                // Without values the next token is already the next record's. The empty list is
                // still stored, whereas a position record without numbers, below, leaves the
                // sequence's positions alone.
                if (Is(CafToken::QualityData))
                    values = Take(CafToken::QualityData).qualities;
                fCurrent = fAssembly->FindOrCreate(CutComp(name));
                fCurrent->SetQualities(std::move(values));
                return true;
            }
            case CafToken::BasePosition: {
                Advance();
                std::string name = TakeName();
                std::optional<std::vector<std::uint16_t>> positions;
                if (Is(CafToken::PositionData))
                    positions = Take(CafToken::PositionData).positions;
                fCurrent = fAssembly->FindOrCreate(CutComp(name));
                if (positions)
                    fCurrent->SetBasePositions(std::move(*positions));
                return true;
            }
            default: return TagLine();
            }
        } catch (const SyntaxError&) {
            return false;
        }
    }

    // A tag's optional trailing comment: a name, or empty.
    std::string OptionalName() { return IsName() ? TakeName() : std::string(); }

    bool TagLine()
    {
        // Saved first, because Advance overwrites the token.
        const int keyword = fToken.kind;
        Advance();
        // The arguments are read first and applied only once the whole line has matched.
        std::function<void(CafSequence&)> apply;
        switch (keyword) {
        case CafToken::IsRead: apply = [this](CafSequence& s) { s.SetKind(ReadKind()); }; break;
        case CafToken::IsContig: apply = [](CafSequence& s) { s.SetKind(CafKind::Contig); }; break;
        case CafToken::IsGroup: apply = [](CafSequence& s) { s.SetKind(CafKind::Group); }; break;
        case CafToken::IsAssembly: apply = [](CafSequence& s) { s.SetKind(CafKind::Assembly); }; break;
        case CafToken::IsVector: apply = [](CafSequence& s) { s.SetKind(CafKind::Vector); }; break;
        // These lines are checked but not stored.
        case CafToken::ContigOrder: case CafToken::GroupOrder:
            TakeName();
            TakeInteger();
            apply = [](CafSequence&) {};
            break;
        case CafToken::Padded: case CafToken::Unpadded: apply = [](CafSequence&) {}; break;
        case CafToken::ProcessStatus: case CafToken::Primer: {
            std::string first = TakeName();
            // An optional second name is joined to the first in quotes: abc and x y become abc "x
            // y".
            if (IsName())
                first = JoinQuoted(first, TakeName());
            auto field = keyword == CafToken::Primer ? CafSequence::Primer : CafSequence::ProcessStatus;
            apply = [field, first](CafSequence& s) { s.SetText(field, first); };
            break;
        }
        case CafToken::Strand: {
            bool reverse = Is(CafToken::Reverse);
            if (!reverse && !Is(CafToken::Forward))
                throw SyntaxError{};
            Advance();
            apply = [reverse](CafSequence& s) { s.SetReverseStrand(reverse); };
            break;
        }
        case CafToken::Asped: {
            std::string date = Take(CafToken::Date).text;
            apply = [date](CafSequence& s) { s.SetText(CafSequence::AspedDate, date); };
            break;
        }
        case CafToken::Dye: case CafToken::Template: case CafToken::LigationNo: case CafToken::SequencingVector:
        case CafToken::Stolen: case CafToken::BaseCaller: {
            std::string text = TakeName();
            auto field = keyword == CafToken::Dye              ? CafSequence::Dye
                       : keyword == CafToken::Template         ? CafSequence::Template
                       : keyword == CafToken::LigationNo       ? CafSequence::Ligation
                       : keyword == CafToken::SequencingVector ? CafSequence::SequencingVectorName
                       : keyword == CafToken::Stolen           ? CafSequence::Stolen
                                                               : CafSequence::BaseCaller;
            apply = [field, text](CafSequence& s) { s.SetText(field, text); };
            break;
        }
        case CafToken::StadenId: {
            // An id made only of digits arrives as an Integer token, so it is turned back into
            // text.
            std::string text = Is(CafToken::Integer) ? std::to_string(TakeInteger()) : TakeName();
            apply = [text](CafSequence& s) { s.SetText(CafSequence::StadenId, text); };
            break;
        }
        case CafToken::ScfFile: {
            std::string text = TakeName();
            apply = [text](CafSequence& s) { s.SetScfFile(text); };
            break;
        }
        case CafToken::SeqVec: case CafToken::CloneVec: case CafToken::Tag: case CafToken::Clipping: {
            CafTag tag;
            // Clipping has two forms. With a number first there is no type name, so a fixed one is
            // filled in. Otherwise type, start, end and an optional comment follow, as for the
            // other three tags.
            if (keyword == CafToken::Clipping && Is(CafToken::Integer)) {
                tag.type = "Phrap";
                tag.start = TakeInteger();
                tag.end = TakeInteger();
            } else {
                tag.type = TakeName();
                tag.start = TakeInteger();
                tag.end = TakeInteger();
                tag.comment = OptionalName();
            }
            apply = [keyword, tag](CafSequence& s) {
                if (keyword == CafToken::SeqVec)
                    s.SetSequencingVectorClip(tag);
                else if (keyword == CafToken::CloneVec)
                    s.SetCloneVectorClip(tag);
                else if (keyword == CafToken::Tag)
                    s.AddTag(tag);
                else
                    s.AddClipping(tag);
            };
            break;
        }
        case CafToken::Qa: {
            // Separate declarators are evaluated from left to right, which keeps the numbers in
            // file order. As arguments of one call, their order would be unspecified.
            std::int32_t q1 = TakeInteger(), q2 = TakeInteger(), a1 = TakeInteger(), a2 = TakeInteger();
            // Stores the overlap of the two ranges: 5 400 12 390 gives 12 to 390. The last pair is
            // the one that the C and U form of an assembly line fills in, and that form in turn
            // passes -1 for the first pair.
            apply = [=](CafSequence& s) { s.AddSegment(std::max(q1, a1), std::min(q2, a2), -1, -1); };
            break;
        }
        case CafToken::AssembledFrom: apply = AssembledFrom(); break;
        case CafToken::AlignToScf: {
            std::int32_t s1 = TakeInteger(), s2 = TakeInteger(), t1 = TakeInteger(), t2 = TakeInteger();
            apply = [=](CafSequence& s) {
                // Both ranges are stored ascending, and the direction is kept apart as a flag, set
                // when exactly one of them runs downwards: 1 500 620 121 is stored as 1 to 500 and
                // 121 to 620, reversed.
                s.AddScfAlignment(std::min(s1, s2), std::max(s1, s2), std::min(t1, t2), std::max(t1, t2));
                if ((s1 > s2) != (t1 > t2))
                    s.SetScfAlignmentReversed(true);
            };
            break;
        }
        case CafToken::InsertSize: {
            std::int32_t first = TakeInteger(), second = TakeInteger();
            apply = [=](CafSequence& s) { s.SetInsertSize(first, second); };
            break;
        }
        case CafToken::Comment: {
            std::string text = TakeName();
            apply = [text](CafSequence& s) { s.SetComment(text); };
            break;
        }
        case CafToken::Origin: {
            std::int32_t origin = TakeInteger();
            apply = [origin](CafSequence& s) { s.SetOrigin(origin); };
            break;
        }
        case CafToken::Numbering: {
            std::string text = TakeName();
            apply = [text](CafSequence& s) { s.SetNumberingReversed(text); };
            break;
        }
        case CafToken::IsReference: apply = [](CafSequence& s) { s.SetReference(true); }; break;
        case CafToken::Description: {
            std::string text = TakeName();
            apply = [text](CafSequence& s) {
                s.SetComment(text);
                s.SetKind(CafKind::Read);
                static const std::string kMark = "CHROMAT_FILE: ";
                std::size_t mark = text.find(kMark);
                // The file name is taken from behind the mark up to the next blank, and only if
                // there is such a blank. Otherwise the file stays as it was.
                if (mark != std::string::npos) {
                    std::size_t start = mark + kMark.size();
                    std::size_t blank = text.find(' ', start);
                    if (blank != std::string::npos)
                        s.SetScfFile(text.substr(start, blank - start));
                }
            };
            break;
        }
        // Reached by tokens that cannot start a line, such as a quoted text. The line is then
        // dropped.
        default: throw SyntaxError{};
        }
        // Must come before the change is applied: a surplus argument throws here, and the sequence
        // remains untouched.
        EndOfLine();
        // Before the first record there is no sequence, so a valid line is read and has no effect.
        if (fCurrent)
            apply(*fCurrent);
        return true;
    }

    std::function<void(CafSequence&)> AssembledFrom()
    {
        // Reads the arguments of an assembly line and returns the change to make. The forms are
        // told apart by what follows the name: C or U with one number, two numbers, or four. The
        // returned function refers to the assembly, so it must run while the parser still owns it,
        // as it does in TagLine.
        std::string name = TakeName();
        CafAssembly& assembly = *fAssembly;
        if (Is('C') || Is('U')) {
            bool complemented = Is('C');
            Advance();
            std::int32_t padded = TakeInteger();
            return [&assembly, name, complemented, padded](CafSequence& s) {
                s.SetKind(CafKind::Contig);
                CafSequence* child = assembly.FindOrCreate(name);
                // Being attached to this contig already means that an earlier line used the same
                // name, so a second sequence is created instead of giving the first another place.
                if (child->Parent() == &s)
                    child = assembly.Create(name); // a second read of this contig by that name
                assembly.Attach(&s, child);
                child->AddSegment(-1, -1, 30000, padded);
                if (complemented)
                    child->SetComplemented(true);
            };
        }
        std::int32_t a = TakeInteger(), b = TakeInteger();
        // A third number tells the four-number form, which gives both ranges, from the two-number
        // form, which gives only the place in the contig.
        if (Is(CafToken::Integer)) {
            std::int32_t r1 = TakeInteger(), r2 = TakeInteger();
            const std::int32_t c1 = a, c2 = b;
            return [&assembly, name, c1, c2, r1, r2](CafSequence& s) {
                CafSequence* child = assembly.FindOrCreate(name);
                assembly.Attach(&s, child);
                // Ranges are stored ascending with the read's first. For 500 301 1 200 the segment
                // is read 1 to 200 on contig 301 to 500, and the read is complemented because only
                // one of the ranges runs downwards.
                child->AddSegment(std::min(r1, r2), std::max(r1, r2), std::min(c1, c2), std::max(c1, c2));
                if ((c1 > c2) != (r1 > r2))
                    child->SetComplemented(true);
            };
        }
        const std::int32_t start = a, end = b;
        return [&assembly, name, start, end](CafSequence& s) {
            // The suffix is cut so that the read is found under the name its bases are stored by.
            // The direction itself comes from the suffix in the DNA record.
            CafSequence* child = assembly.FindOrCreate(CutComp(name));
            assembly.Attach(&s, child);
            // The read is taken to begin at start, and the part before contig position 1 is left
            // out. With start -4 and end 95, read 6 to 100 lies on contig 1 to 95. With start 10
            // and end 109, read 1 to 100 lies on 10 to 109.
            child->AddSegment(start < 1 ? 2 - start : 1, end - start + 1, std::max(start, 1), end);
        };
    }

    Scanner fScanner;
    std::unique_ptr<CafAssembly> fAssembly;
    Token fToken;
    // The sequence that tag lines apply to. Each Sequence, DNA, quality or position record sets it
    // anew, and it is null until the first of them. The parser does not own it.
    CafSequence* fCurrent = nullptr;
};

} // namespace

std::string JoinQuoted(const std::string& first, const std::string& second)
{
    // Quotes inside the second text are not escaped.
    return first + " \"" + second + "\"";
}

std::unique_ptr<CafAssembly> ParseCafText(std::string_view text, bool caf)
{
    // The text has to stay valid only during this call, because tokens carry copies of what they
    // take from it. Faulty lines are dropped without notice, so the result is not null even if no
    // line could be used.
    return Parser(text, caf).Run();
}
