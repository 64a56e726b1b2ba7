/*
 * Turns ClustalW argument text into parameter values and back again. Reading goes top down:
 * ParseClulstalWArguments runs group functions, these run one item function per key, and each item
 * pulls tokens from one shared Scanner and calls a setter as soon as its value is read. A failed
 * item rewinds the scanner to where the item began, but setters already called stay in effect.
 * Writing emits the items in the order the groups expect, so a change of order on one side needs
 * the same change on the other.
 */
#include "Main/ToolFrontEnds/Services/ClustalWParameters.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace {

// A scanner over the text that skips white space before every token; each Match either consumes
// its token and answers true, or leaves the position and answers false.
class Scanner {
public:
    // Keeps a reference to the text, not a copy, so the string has to outlive the scanner.
    explicit Scanner(const std::string& text) : fText(text) {}
    std::size_t Position() const { return fAt; }
    void Reset(std::size_t at) { fAt = at; }

    // Matches a prefix, not a whole word: what follows the literal is left for the next token to
    // accept or refuse. compare() clips at the end of the text, so a literal longer than the rest
    // simply differs.
    bool Literal(const char* literal)
    {
        Skip();
        const std::string_view wanted(literal);
        if (fText.compare(fAt, wanted.size(), wanted) != 0)
            return false;
        fAt += wanted.size();
        return true;
    }
    bool Integer(std::int32_t& value)
    {
        Skip();
        // Works on a local position and commits it to fAt only on success, so a refused number is
        // still there for another attempt.
        std::size_t at = fAt;
        bool negative = false;
        if (at < fText.size() && (fText[at] == '+' || fText[at] == '-'))
            negative = fText[at++] == '-';
        if (at >= fText.size() || !std::isdigit(static_cast<unsigned char>(fText[at])))
            return false;
        long long number = 0;
        while (at < fText.size() && std::isdigit(static_cast<unsigned char>(fText[at]))) {
            number = number * 10 + (fText[at++] - '0');
            // Tested after each digit, so the 64-bit accumulator stays far from overflowing
            // however long the digit run. A negative number gets one more: -2147483648 is read,
            // 2147483648 is refused.
            if (number > std::int64_t(INT_MAX) + (negative ? 1 : 0))
                return false;
        }
        value = std::int32_t(negative ? -number : number);
        fAt = at;
        return true;
    }
    // Finds the extent of the number by hand and leaves the conversion to strtod, which thus sees
    // only characters accepted here. Forms such as "inf", "nan" or hexadecimal are therefore not
    // read.
    bool Real(double& value)
    {
        Skip();
        std::size_t at = fAt;
        if (at < fText.size() && (fText[at] == '+' || fText[at] == '-'))
            ++at;
        const auto digits = [&](std::size_t& where) {
            const std::size_t start = where;
            while (where < fText.size() && std::isdigit(static_cast<unsigned char>(fText[where])))
                ++where;
            return where - start;
        };
        const std::size_t whole = digits(at);
        std::size_t fraction = 0;
        if (at < fText.size() && fText[at] == '.') {
            std::size_t after = at + 1;
            fraction = digits(after);
            // Digits on either side of the point are enough: "10." and ".5" are numbers, a lone
            // "." is not.
            if (whole > 0 || fraction > 0)
                at = after;
        }
        if (whole == 0 && fraction == 0)
            return false;
        if (at < fText.size() && (fText[at] == 'e' || fText[at] == 'E')) {
            std::size_t exponent = at + 1;
            if (exponent < fText.size() && (fText[exponent] == '+' || fText[exponent] == '-'))
                ++exponent;
            // An exponent counts only when it has digits. In "1e+" the number is 1 and the scanner
            // stops before the "e".
            if (digits(exponent) > 0)
                at = exponent;
        }
        value = std::strtod(fText.substr(fAt, at - fAt).c_str(), nullptr);
        fAt = at;
        return true;
    }
    // The longest of the names that the text starts with.
    template <std::size_t N>
    bool Symbol(const char* const (&names)[N], std::int32_t& value)
    {
        Skip();
        std::size_t best = 0;
        for (std::size_t i = 0; i < N; ++i) {
            const std::string_view name(names[i]);
            // Only a strictly longer match replaces the best one, so the order of the names does
            // not decide between a name and its own prefix. With no match, value is untouched and
            // fAt moves by 0.
            if (name.size() > best && fText.compare(fAt, name.size(), name) == 0) {
                best = name.size();
                value = std::int32_t(i);
            }
        }
        fAt += best;
        return best > 0;
    }

private:
    void Skip()
    {
        while (fAt < fText.size() && std::isspace(static_cast<unsigned char>(fText[fAt])))
            ++fAt;
    }
    const std::string& fText;
    std::size_t fAt = 0;
};

// A name's index is cast straight to MatrixTypes, and for the next table to ScoreFormats, so the
// order here must follow the enum values.
const char* const kMatrixNames[] = {"IUB", "CLUSTALW"};
const char* const kScoreNames[] = {"ABSOLUTE", "PERCENT"};

// Consumes "-" and the keyword together or restores the position, so that a missing optional flag
// does not swallow the dash of the next item.
bool Flag(Scanner& in, const char* keyword)
{
    const std::size_t at = in.Position();
    if (in.Literal("-") && in.Literal(keyword))
        return true;
    in.Reset(at);
    return false;
}

// The frame of a "-KEY=value" item: read runs only after the "=" has matched, and its refusal
// rewinds the whole item, dash included.
template <class Read>
bool Valued(Scanner& in, const char* keyword, Read read)
{
    const std::size_t at = in.Position();
    if (in.Literal("-") && in.Literal(keyword) && in.Literal("=") && read())
        return true;
    in.Reset(at);
    return false;
}

bool IntegerItem(Scanner& in, const char* keyword, void (ClustalWParameters::*set)(std::int32_t), ClustalWParameters& p)
{
    std::int32_t value = 0;
    return Valued(in, keyword, [&] {
        if (!in.Integer(value))
            return false;
        (p.*set)(value);
        return true;
    });
}

// Range is checked on the double, before narrowing: 1e38 is stored, 1e39 is refused.
bool RealItem(Scanner& in, const char* keyword, void (ClustalWParameters::*set)(float), ClustalWParameters& p)
{
    double value = 0;
    return Valued(in, keyword, [&] {
        // A value past a float's range would be stored as infinity and written as "inf", which no
        // reader takes back: such an item is not one of ours.
        if (!in.Real(value) || !(std::fabs(value) <= double(std::numeric_limits<float>::max())))
            return false;
        (p.*set)(float(value));
        return true;
    });
}

bool MatrixItem(Scanner& in, const char* keyword, void (ClustalWParameters::*set)(MatrixTypes), ClustalWParameters& p)
{
    std::int32_t value = 0;
    return Valued(in, keyword, [&] {
        if (!in.Symbol(kMatrixNames, value))
            return false;
        (p.*set)(MatrixTypes(value));
        return true;
    });
}

// The && chain fixes the order of the items and stops at the first one missing. SCORE and the
// numbers before that point have then already been set.
bool FastGroup(Scanner& in, ClustalWParameters& p)
{
    std::int32_t score = 0;
    return Flag(in, "QUICKTREE") && Valued(in, "SCORE", [&] {
               if (!in.Symbol(kScoreNames, score))
                   return false;
               p.SetScore(ScoreFormats(score));
               return true;
           }) &&
           IntegerItem(in, "KTUPLE", &ClustalWParameters::SetKtuple, p) &&
           IntegerItem(in, "TOPDIAGS", &ClustalWParameters::SetTopDiagonals, p) &&
           IntegerItem(in, "WINDOW", &ClustalWParameters::SetWindow, p) &&
           IntegerItem(in, "PAIRGAP", &ClustalWParameters::SetPairGap, p);
}

bool SlowGroup(Scanner& in, ClustalWParameters& p)
{
    return MatrixItem(in, "PWDNAMATRIX", &ClustalWParameters::SetPairwiseDnaMatrix, p) &&
           RealItem(in, "PWGAPOPEN", &ClustalWParameters::SetPairwiseGapOpening, p) &&
           RealItem(in, "PWGAPEXT", &ClustalWParameters::SetPairwiseGapExtension, p);
}

bool MultipleGroup(Scanner& in, ClustalWParameters& p)
{
    if (!RealItem(in, "GAPOPEN", &ClustalWParameters::SetGapOpening, p) || !RealItem(in, "GAPEXT", &ClustalWParameters::SetGapExtension, p))
        return false;
    // The flag is optional, and its absence changes nothing: the parser can turn end gaps on but
    // not off.
    if (Flag(in, "ENDGAPS"))
        p.SetEndGaps(true);
    return MatrixItem(in, "DNAMATRIX", &ClustalWParameters::SetDnaMatrix, p);
}

} // namespace

ClustalWParameters::ClustalWParameters(const std::string& argumentText)
{
    // The member default is true and the parser only ever sets true, so text without -ENDGAPS
    // could not yield false unless the field is cleared first.
    fEndGaps = false;
    ParseClustalWArguments(argumentText, *this);
}

bool ClustalWParameters::operator==(const ClustalWParameters& other) const
{
    // Compares the fields of both pairwise modes, whichever is in use, and floats exactly. Two
    // sets that differ only in Ktuple are unequal even when both are slow and write the same text.
    return fQuickTree == other.fQuickTree && fKtuple == other.fKtuple && fTopDiagonals == other.fTopDiagonals &&
           fWindow == other.fWindow && fPairGap == other.fPairGap && fPairwiseDnaMatrix == other.fPairwiseDnaMatrix &&
           fPairwiseGapOpening == other.fPairwiseGapOpening && fPairwiseGapExtension == other.fPairwiseGapExtension &&
           fGapOpening == other.fGapOpening && fGapExtension == other.fGapExtension && fEndGaps == other.fEndGaps &&
           fScore == other.fScore && fDnaMatrix == other.fDnaMatrix;
}

void ParseClustalWArguments(const std::string& text, ClustalWParameters& parameters)
{
    Scanner in(text);
    const std::size_t start = in.Position();
    if (FastGroup(in, parameters)) {
        parameters.SetQuickTree(true);
    } else {
        // The fast attempt may have consumed several items before failing, so the slow one starts
        // again from the beginning. If neither matches, QuickTree and the multiple alignment
        // fields keep their values.
        in.Reset(start);
        if (!SlowGroup(in, parameters))
            return;
        parameters.SetQuickTree(false);
    }
    (void)MultipleGroup(in, parameters);
}

std::string ClustalWArgumentText(const ClustalWParameters& p)
{
    std::ostringstream text;
    const auto real = [](float value) {
        std::ostringstream number;
        // The stream's default precision gives six significant digits, so 0.2f is written as "0.2"
        // rather than 0.200000003; digits beyond the sixth do not survive a round trip.
        number << double(value);
        return number.str();
    };
    const auto matrix = [](MatrixTypes value) { return value == kMatrixCLUSTALW ? "CLUSTALW" : "IUB"; };
    // Only the active mode's group is written; the other group's values are not in the text and
    // come back as defaults when it is read into a new object.
    if (p.QuickTree()) {
        text << " -QUICKTREE -SCORE=" << (p.Score() == kScoreAbsolute ? "ABSOLUTE" : "PERCENT") << " -KTUPLE=" << p.Ktuple()
             << " -TOPDIAGS=" << p.TopDiagonals() << " -WINDOW=" << p.Window() << " -PAIRGAP=" << p.PairGap();
    } else {
        text << " -PWDNAMATRIX=" << matrix(p.PairwiseDnaMatrix()) << " -PWGAPOPEN=" << real(p.PairwiseGapOpening())
             << " -PWGAPEXT=" << real(p.PairwiseGapExtension());
    }
    text << " -GAPOPEN=" << real(p.GapOpening()) << " -GAPEXT=" << real(p.GapExtension());
    if (p.EndGaps())
        text << " -ENDGAPS";
    text << " -DNAMATRIX=" << matrix(p.DnaMatrix());
    return text.str();
}

std::string ClustalArgsLine(const std::string& jobId, const std::string& argumentText)
{
    // Text from ClustalWArgumentText starts with a space of its own, so two spaces then follow the
    // job id. Job "7" reads ClustalInput7.txt and writes ClustalOutput7.txt.
    return jobId + " " + argumentText + " -batch -infile=ClustalInput" + jobId + ".txt -outfile=ClustalOutput" + jobId +
           ".txt -output=fasta -numiter=3";
}
