// The readseq text engine: guessing, one-pass reading and writing of the classic text formats.
#include "Main/FileFormats/Formats/ReadseqEngine.h"

#include "Main/FileFormats/Formats/StdFile.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <sstream>

namespace {

bool StartsWith(const std::string& line, const char* prefix)
{
    return line.rfind(prefix, 0) == 0;
}

bool Contains(const std::string& line, const char* text)
{
    return line.find(text) != std::string::npos;
}

bool IsBlankLine(const std::string& line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' '; });
}

std::string Trim(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Reads from the very start of the file whatever the current position, and leaves it rewound. A
// caller that skips lines therefore counts from the first line of the file.
std::vector<std::string> ReadLines(StdFile& file)
{
    file.Seek(0);
    std::vector<std::string> lines;
    while (const char* line = file.ReadLine())
        lines.emplace_back(line);
    file.Seek(0);
    return lines;
}

// Blanks, digits and commas fail the letter test, so the position numbers and column gaps of a
// sequence line fall away here: "  61 acgt ac" adds "acgtac". Case is kept.
void AppendLetters(std::string& letters, const std::string& line)
{
    for (char c : line)
        if (IsSequenceLetter(static_cast<unsigned char>(c)))
            letters.push_back(c);
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::size_t FirstNonSpace(const std::string& line)
{
    const std::size_t at = line.find_first_not_of(' ');
    return at == std::string::npos ? line.size() : at;
}

std::string From(const std::string& line, std::size_t column)
{
    return column < line.size() ? line.substr(column) : std::string();
}

// The GenBank feature table after a "FEATURES" line at index i; answers the index of the first line
// that is not part of it.
std::size_t ReadFeatureTable(const std::vector<std::string>& lines, std::size_t i, const std::string& title,
                             std::vector<FeatureImportRecord>& features)
{
    ++i;
    // A key starts at column 5 and fills the columns before 21, where locations and qualifiers
    // start (columns counted from 0). A line indented otherwise, such as ORIGIN, ends the table.
    while (i < lines.size() && FirstNonSpace(lines[i]) == 5 && lines[i].size() > 5) {
        FeatureImportRecord record;
        record.itemName = title;
        record.key = Trim(lines[i].substr(0, std::min<std::size_t>(21, lines[i].size())));
        std::string location = Trim(From(lines[i], 21));
        ++i;
        // A location goes on while its text ends in a comma: "join(1..9," takes the next line too.
        // The line feed between the pieces stays in the text given to SetLocation.
        while (!location.empty() && location.back() == ',' && i < lines.size()) {
            location += "\n" + Trim(From(lines[i], 21));
            ++i;
        }
        record.SetLocation(location);
        std::string pending;
        bool hasPending = false;
        while (i < lines.size() && FirstNonSpace(lines[i]) == 21 && lines[i].size() > 21) {
            const std::string piece = Trim(lines[i]);
            if (piece[0] == '/') {
                // A qualifier is known to be complete only when the next slash line or the end of
                // the entry is reached, so it waits in pending until then.
                if (hasPending)
                    AddQualifierText(record, pending);
                pending = piece;
                hasPending = true;
            } else if (hasPending) {
                // Continuation lines join with a blank, except inside a translation, whose letters
                // run on. (Joining without a blank whenever the previous piece filled 58 columns
                // glued the words of long notes together.)
                pending += (pending.rfind("/translation=", 0) == 0 ? "" : " ") + piece;
            }
            ++i;
        }
        if (hasPending)
            AddQualifierText(record, pending);
        features.push_back(std::move(record));
    }
    return i;
}

// Each LOCUS line opens a sequence, and the searches for FEATURES, ORIGIN and the end mark also
// stop at the next LOCUS. A record that lacks one of these parts still gives a sequence, possibly
// without letters, and does not run into the next record.
void ReadGenBank(const std::vector<std::string>& lines, std::size_t i, std::vector<ReadseqSequence>& out)
{
    bool circular = false;
    while (i < lines.size()) {
        while (i < lines.size() && !StartsWith(lines[i], "LOCUS"))
            ++i;
        if (i >= lines.size())
            break;
        ReadseqSequence sequence;
        if (lines[i].size() >= 13) {
            std::istringstream words(lines[i]);
            std::vector<std::string> parts;
            for (std::string word; words >> word;)
                parts.push_back(word);
            if (parts.size() >= 2)
                sequence.title = parts[1];
            if (parts.size() >= 6)
                circular = Lower(parts[5]) == "circular";
        }
        sequence.circular = circular;
        ++i;
        while (i < lines.size() && !StartsWith(lines[i], "FEATURES") && !StartsWith(lines[i], "ORIGIN") &&
               !StartsWith(lines[i], "LOCUS"))
            ++i;
        if (i < lines.size() && StartsWith(lines[i], "FEATURES"))
            i = ReadFeatureTable(lines, i, sequence.title, sequence.features);
        while (i < lines.size() && !StartsWith(lines[i], "ORIGIN") && !StartsWith(lines[i], "LOCUS"))
            ++i;
        if (i < lines.size() && StartsWith(lines[i], "ORIGIN"))
            ++i;
        while (i < lines.size() && (lines[i].empty() || StartsWith(lines[i], "SEQUENCE") || StartsWith(lines[i], "^^")))
            ++i;
        // The "//" line is left in place; the outer loop passes it while looking for the next
        // LOCUS. It has to be tested before the letters are taken, since '/' is a sequence letter.
        while (i < lines.size() && !Contains(lines[i], "//") && !StartsWith(lines[i], "LOCUS"))
            AppendLetters(sequence.letters, lines[i++]);
        out.push_back(std::move(sequence));
    }
}

// Works in two passes: the first collects a title and a row name from each "(name): " line above
// the data mark, the second searches the data lines for each name and gathers its letters. Without
// the mark dataStart is the line count, so the sequences stay empty.
void ReadOlsen(const std::vector<std::string>& lines, std::vector<ReadseqSequence>& out)
{
    std::size_t dataStart = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (Contains(lines[i], "identity:   Data:")) {
            dataStart = i + 1;
            break;
        }
        const std::size_t mark = lines[i].find("): ");
        if (mark == std::string::npos)
            continue;
        const std::size_t open = lines[i].find('(');
        if (open == std::string::npos || open > mark)
            continue;
        ReadseqSequence sequence;
        std::string name = lines[i].substr(open + 1, mark - open - 1);
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        std::string title = lines[i].substr(open + 1);
        const std::size_t colon = title.find(':');
        for (std::size_t c = 0; c < colon && c < title.size(); ++c)
            if (title[c] == ' ')
                title[c] = '_';
        sequence.title = title;
        // The trimmed name is parked in a feature record between the passes. The second pass must
        // take it out again, or the caller would receive a feature that is not in the file.
        sequence.features.push_back(FeatureImportRecord{name, {}, {}, false, {}, {}}); // the name to match
        out.push_back(std::move(sequence));
    }
    for (ReadseqSequence& sequence : out) {
        const std::string name = sequence.features.front().itemName;
        sequence.features.clear();
        // An empty name would be found at column 0 of each line, and letters of other rows would
        // be taken.
        if (name.empty())
            continue;
        for (std::size_t i = dataStart; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            const std::size_t at = line.find(name);
            if (at == std::string::npos)
                continue;
            // Letters begin ten columns after the start of the name. If the name is repeated
            // further on, they end two columns before it: a name at column 0 and again at 72 gives
            // columns 10 to 69.
            const std::size_t start = at + 10;
            std::size_t end = line.size();
            const std::size_t again = line.find(name, at + name.size());
            if (again != std::string::npos && again >= 2)
                end = again - 2;
            if (start >= end)
                continue;
            std::string piece = line.substr(start, end - start);
            // A blank inside the row holds a column. AppendLetters would drop it and shift the
            // rest, so it becomes '.', which passes the letter test.
            std::replace(piece.begin(), piece.end(), ' ', '.');
            AppendLetters(sequence.letters, piece);
        }
    }
}

} // namespace

bool IsSequenceLetter(unsigned char c)
{
    if (c < 128 && std::isalpha(c))
        return true;
    // strchr also finds the terminating zero, hence the test for 0. Bytes above 127 pass neither
    // test, so for them the result does not depend on the locale.
    return c != 0 && std::strchr("_.-*?<>{}[]()!@#$%^&=+;:'/|`~\"\\", c) != nullptr;
}

// Counts the kinds of characters among the first 300. The answer is 1 for nucleotides, 2 for
// nucleotides with more U than T, 3 for mostly nucleotides with some L, X or '*', 4 for protein, 5
// for digits and 0 for the rest.
int ClassifySequenceLine(const char* text, std::size_t length)
{
    length = std::min<std::size_t>(length, 300);
    int proteinOnly = 0, nucleotides = 0, uCount = 0, tCount = 0, aminoAcids = 0, ambiguities = 0, otherLetters = 0,
        digits = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char raw = static_cast<unsigned char>(text[i]);
        if (raw > 127)
            continue;
        const char c = char(std::toupper(raw));
        if (std::strchr("EFIPQZ", c) && c) {
            ++proteinOnly;
        } else if (std::strchr("ACGTU", c) && c) {
            ++nucleotides;
            uCount += c == 'U';
            tCount += c == 'T';
        } else if ((std::strchr("ABCDEFGHIKLMNPQRSTVWXYZ*", c) && c) || (std::strchr("BDHKMNRSVWY:", c) && c)) {
            // B, D, H, K, M, N, R, S, V, W and Y raise both counts; L, X and '*' raise the amino
            // acid count alone, and ':' the other one. So ambiguities fall behind aminoAcids only
            // when L, X or '*' turned up.
            aminoAcids += std::strchr("ABCDEFGHIKLMNPQRSTVWXYZ*", c) != nullptr;
            ambiguities += std::strchr("BDHKMNRSVWY:", c) != nullptr;
        } else if (IsSequenceLetter(raw) && !std::isalpha(raw)) {
            // punctuation of the letter test: ignored
        } else if (std::isalpha(raw)) {
            ++otherLetters;
        } else if (std::isdigit(raw)) {
            ++digits;
        }
    }
    const bool firstGroups = proteinOnly + nucleotides + aminoAcids + ambiguities > 0;
    // J and O belong to no group, and one of them makes a line of sequence letters class 0. Class
    // 5 needs digits and no group letter: "12 40 7" gives 5.
    if (otherLetters > 0 || !firstGroups)
        return digits > otherLetters && !firstGroups ? 5 : 0;
    if (proteinOnly > 0)
        return 4;
    // Example: ACGTN has 4 nucleotides and 1 in both other counts, giving 1. ACGTX has no
    // ambiguity code, and 4 against 1 gives 3. ACXX is 2 against 2 and gives 4.
    if (ambiguities >= aminoAcids && nucleotides > 0)
        return uCount > tCount ? 2 : 1;
    return nucleotides <= aminoAcids ? 4 : 3;
}

// Looks at up to 501 lines. A few marks settle the format at once; the others set flags, which are
// weighed in a fixed order after the scan. linesToSkip gets the number of lines up to the end of a
// mail header, or 0, in the form ReadseqReadAllSequences takes. The file is left rewound.
int GuessReadseqFormat(StdFile& file, int& linesToSkip)
{
    file.Seek(0);
    linesToSkip = 0;
    std::vector<std::string> lines;
    for (int n = 0; n < 501; ++n) {
        const char* line = file.ReadLine();
        if (!line)
            break;
        lines.emplace_back(line);
    }
    file.Seek(0);
    std::size_t i = 0;
    for (std::size_t k = 0; k < std::min<std::size_t>(3, lines.size()); ++k)
        if (StartsWith(lines[k], "From ") || StartsWith(lines[k], "Received:")) {
            i = k + 1;
            while (i < lines.size() && !IsBlankLine(lines[i]))
                ++i;
            if (i < lines.size())
                ++i;
            linesToSkip = int(i);
            break;
        }
    bool strider = false, genBank = false, embl = false, nbrf = false, ig = false, pearson = false,
         pearsonNumbers = false, zuker = false, fitch = false;
    int other = 0, nucleotideLines = 0, proteinLines = 0;
    for (; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty()) {
        } else if (Contains(line, "BEGIN_SEQUENCE ")) {
            return Readseq::kPhd;
        } else if (Contains(line, "..") && Contains(line, "Check:")) {
            // An earlier ';' line wins over the GCG divider, so the order of the lines in the file
            // matters here.
            return ig ? Readseq::kIG : Readseq::kGCG;
        } else if (Contains(line, "identity:   Data:")) {
            return Readseq::kOlsen;
        } else if (line[0] == ';') {
            (Contains(line, "Strider") ? strider : ig) = true;
        } else if (StartsWith(line, "LOCUS") || StartsWith(line, "ORIGIN")) {
            genBank = true;
        } else if (line[0] == '>') {
            (line.size() > 3 && line[3] == ';' ? nbrf : pearson) = true;
        } else if (StartsWith(line, "ID   ") || StartsWith(line, "SQ   ")) {
            embl = true;
        } else if (line[0] == '(') {
            zuker = true;
        } else {
            if (line.size() > 20) {
                bool spaced = true;
                // A Fitch line has a blank at columns 0, 4, 8 and so on and nowhere else, as in "
                // ACG ACG". WriteSequenceAsText produces this pattern for that format.
                for (std::size_t c = 0; c < line.size() && spaced; ++c)
                    spaced = (c % 4 == 0) == (line[c] == ' ');
                fitch = fitch || spaced;
            }
            switch (ClassifySequenceLine(line.data(), line.size())) {
            case 0:
                ++other;
                break;
            case 1:
            case 2:
                // Lines of 20 characters or fewer are not counted, since a short word can look
                // like sequence. Class 3 goes to the default and adds nothing.
                nucleotideLines += line.size() > 20;
                break;
            case 4:
                proteinLines += line.size() > 20;
                break;
            case 5:
                pearsonNumbers = pearsonNumbers || pearson;
                break;
            default:
                break;
            }
        }
        // Two long nucleotide lines end the scan, so marks after them are not seen.
        if (nucleotideLines > 1)
            break;
    }
    // The order decides when several marks were seen: a file with both LOCUS and '>' lines is
    // GenBank.
    if (strider)
        return Readseq::kStrider;
    if (genBank)
        return Readseq::kGenBank;
    if (embl)
        return Readseq::kEMBL;
    if (nbrf)
        return Readseq::kNBRF;
    if (ig)
        return Readseq::kIG;
    if (pearson)
        return pearsonNumbers ? Readseq::kPearsonNumbers : Readseq::kPearson;
    if (zuker)
        return Readseq::kZuker;
    if (fitch)
        return Readseq::kFitch;
    // A single line of class 0 rules out plain text, which also has to show two long lines of
    // nucleotides or two of protein.
    if (other > 0)
        return Readseq::kNone;
    if (nucleotideLines > 1 || proteinLines > 1)
        return Readseq::kPlain;
    return Readseq::kNone;
}

int GuessReadseqFormatAndRewind(StdFile& file)
{
    int skip = 0;
    return GuessReadseqFormat(file, skip);
}

namespace {

// The rows of a multiple sequence (MSF) file, from its header line on: the " Name: " lines before
// "//" give the rows and their order; after it every line that starts with one of those names
// carries letters of that row (blanks and position numbers between them are skipped). Gaps, written
// '.' or '~', are kept as '.', which the GCG letter set reads as a gap. Read as one GCG sequence,
// our own MSF export would come back as the names and letters run together.
void ReadMsfRows(const std::vector<std::string>& lines, std::size_t& i, std::vector<ReadseqSequence>& out)
{
    std::map<std::string, std::size_t> rowOfName;
    for (++i; i < lines.size() && !StartsWith(From(lines[i], FirstNonSpace(lines[i])), "//"); ++i) {
        const std::string line = From(lines[i], FirstNonSpace(lines[i]));
        if (!StartsWith(line, "Name:"))
            continue;
        const std::size_t start = line.find_first_not_of(' ', 5);
        if (start == std::string::npos)
            continue;
        const std::string name = line.substr(start, line.find_first_of(" \t", start) - start);
        // The row index is the size of out before the push, so sequences already in out keep their
        // places. A name listed twice keeps its first row, because emplace refuses the second.
        if (rowOfName.emplace(name, out.size()).second)
            out.push_back(ReadseqSequence{name, {}, {}, false});
    }
    for (; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::size_t start = FirstNonSpace(line);
        // On a blank line start and end are both the line length, which substr accepts. The min
        // does the same for a line that ends with its name, where the search gives npos.
        const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
        const auto row = rowOfName.find(line.substr(start, end - start));
        if (row == rowOfName.end())
            continue;
        std::string& letters = out[row->second].letters;
        for (std::size_t c = end; c < line.size(); ++c) {
            const unsigned char letter = static_cast<unsigned char>(line[c]);
            // '~' passes the letter test itself, so it has to be caught first to become '.'.
            if (letter == '~')
                letters.push_back('.');
            else if (IsSequenceLetter(letter))
                letters.push_back(char(letter));
        }
    }
}

} // namespace

// Appends the sequences to out and answers 0, or answers an error code and leaves out untouched.
// linesToSkip counts from the start of the file, as GuessReadseqFormat reports it. Zero does not
// promise a sequence: a GCG file without a ".." line gives 0 and adds nothing.
int ReadseqReadAllSequences(StdFile& file, int linesToSkip, int format, std::vector<ReadseqSequence>& out)
{
    if (format == Readseq::kNone || format == Readseq::kPhylip || format == Readseq::kPhylip3 || format >= 15)
        return Readseq::kErrorCannotRead;
    const std::vector<std::string> lines = ReadLines(file);
    std::size_t i = std::min<std::size_t>(std::size_t(std::max(linesToSkip, 0)), lines.size());
    while (i < lines.size() && IsBlankLine(lines[i]))
        ++i;
    if (i >= lines.size())
        return Readseq::kErrorNoData;
    // Shared by several cases: takes letters until stop is true for a line and leaves i at that
    // line, so the case decides whether to skip it or to start the next sequence there.
    auto until = [&](auto stop, ReadseqSequence& sequence) {
        while (i < lines.size() && !stop(lines[i]))
            AppendLetters(sequence.letters, lines[i++]);
    };
    switch (format) {
    case Readseq::kIG:
        for (;;) {
            while (i < lines.size() && (lines[i].empty() || lines[i][0] == ';'))
                ++i;
            if (i >= lines.size())
                break;
            ReadseqSequence sequence;
            sequence.title = lines[i++];
            while (i < lines.size()) {
                const std::string& line = lines[i++];
                // The letters are taken before the end test because the closing 1 or 2 can stand
                // on the last sequence line itself; the digit fails the letter test.
                AppendLetters(sequence.letters, line);
                if (Contains(line, "1") || Contains(line, "2"))
                    break;
            }
            out.push_back(std::move(sequence));
        }
        break;
    case Readseq::kGenBank:
        ReadGenBank(lines, i, out);
        break;
    case Readseq::kNBRF:
        while (i < lines.size()) {
            ReadseqSequence sequence;
            sequence.title = From(lines[i], 4);
            // Passes the header and the description line under it. This can step beyond the last
            // line, which the loops below check for.
            i += 2;
            while (i < lines.size() && lines[i][0] != '>') {
                // '*' is a sequence letter, so the line is cut there, or the end mark would be
                // stored. Without a star, npos takes the whole line.
                const std::size_t star = lines[i].find('*');
                AppendLetters(sequence.letters, lines[i].substr(0, star));
                ++i;
                if (star != std::string::npos)
                    break;
            }
            while (i < lines.size() && (lines[i].empty() || lines[i][0] != '>'))
                ++i;
            out.push_back(std::move(sequence));
        }
        break;
    case Readseq::kEMBL:
        while (i < lines.size()) {
            ReadseqSequence sequence;
            sequence.title = From(lines[i], 5);
            ++i;
            while (i < lines.size() && !StartsWith(lines[i], "SQ   ") && !StartsWith(lines[i], "ID   "))
                ++i;
            if (i < lines.size() && StartsWith(lines[i], "SQ   "))
                ++i;
            until([](const std::string& line) { return Contains(line, "//") || StartsWith(line, "ID   "); }, sequence);
            // What follows the end mark is skipped up to the next ID line, so each later round
            // starts on one.
            while (i < lines.size() && !StartsWith(lines[i], "ID   "))
                ++i;
            out.push_back(std::move(sequence));
        }
        break;
    case Readseq::kGCG: {
        while (i < lines.size() && !Contains(lines[i], ".."))
            ++i;
        if (i >= lines.size())
            break;
        if (Contains(lines[i], "MSF:")) {
            ReadMsfRows(lines, i, out);
            break;
        }
        ReadseqSequence sequence;
        const std::string& line = lines[i++];
        const std::size_t length = line.find("  Length: ");
        // The search above stopped on a line with "..", so the second find succeeds. "x  Length:
        // 40  .." gives the title "x".
        sequence.title = line.substr(0, length != std::string::npos ? length : line.find(".."));
        until([](const std::string&) { return false; }, sequence);
        out.push_back(std::move(sequence));
        break;
    }
    case Readseq::kStrider:
        while (i < lines.size()) {
            ReadseqSequence sequence;
            const std::string& line = lines[i++];
            sequence.title = StartsWith(line, "; DNA sequence  ") ? line.substr(16) : From(line, 1);
            while (i < lines.size() && !lines[i].empty() && lines[i][0] == ';')
                ++i;
            until([](const std::string& text) { return Contains(text, "//"); }, sequence);
            // Steps over the "//" line and the blank lines after it. Left there, they would be
            // taken as the title of a further sequence.
            if (i < lines.size())
                ++i;
            while (i < lines.size() && IsBlankLine(lines[i]))
                ++i;
            out.push_back(std::move(sequence));
        }
        break;
    case Readseq::kFitch:
        while (i < lines.size()) {
            ReadseqSequence sequence;
            sequence.title = lines[i++];
            until([](const std::string& line) { return line.empty() || line[0] != ' '; }, sequence);
            out.push_back(std::move(sequence));
        }
        break;
    case Readseq::kPearson:
        while (i < lines.size()) {
            ReadseqSequence sequence;
            sequence.title = From(lines[i++], 1);
            until([](const std::string& line) { return !line.empty() && line[0] == '>'; }, sequence);
            out.push_back(std::move(sequence));
        }
        break;
    case Readseq::kZuker:
        while (i < lines.size()) {
            ReadseqSequence sequence;
            sequence.title = From(lines[i++], 6);
            until([](const std::string& line) { return !line.empty() && line[0] == '('; }, sequence);
            out.push_back(std::move(sequence));
        }
        break;
    case Readseq::kOlsen:
        ReadOlsen(lines, out);
        break;
    case Readseq::kPlain: {
        ReadseqSequence sequence;
        until([](const std::string&) { return false; }, sequence);
        out.push_back(std::move(sequence));
        break;
    }
    case Readseq::kPearsonNumbers:
        while (i < lines.size()) {
            ReadseqSequence sequence;
            sequence.title = From(lines[i++], 1);
            while (i < lines.size() && (lines[i].empty() || lines[i][0] != '>')) {
                std::istringstream numbers(lines[i++]);
                // Extraction stops at the first word that is no number, and the rest of the line
                // is dropped. Each value from 1 to 255 becomes one character: "65 0 300 67" gives
                // "AC".
                for (int value; numbers >> value;)
                    if (value > 0 && value < 256)
                        sequence.letters.push_back(char(value));
            }
            out.push_back(std::move(sequence));
        }
        break;
    default:
        return Readseq::kErrorCannotRead;
    }
    return 0;
}

// Each upper-cased letter is weighted with its position, 1 to 57 and then from 1 again: ACG gives
// 65*1 + 67*2 + 71*3 = 412. Upper and lower case give the same sum.
std::uint16_t GcgChecksum(const char* text, std::size_t length)
{
    long sum = 0;
    for (std::size_t i = 0; i < length; ++i)
        sum += long(std::toupper(static_cast<unsigned char>(text[i]))) * long(i % 57 + 1);
    return static_cast<std::uint16_t>(sum % 10000);
}

namespace {

// Pieces of at most `first`, then `later` characters, each broken after its last space when the
// text goes on beyond it, and trimmed; joined by a line feed and 21 spaces.
std::string WrapFeatureText(const std::string& text, std::size_t first, std::size_t later)
{
    std::string out, rest = text;
    std::size_t width = first;
    bool firstPiece = true;
    while (!rest.empty()) {
        std::string piece;
        if (rest.size() <= width) {
            piece = rest;
            rest.clear();
        } else {
            // The blank is looked for at width - 1 at the latest, so a piece with its blank stays
            // within the width, which must be at least 1. With no blank, or one at position 0, the
            // text is cut hard, which keeps the loop moving. "ab cd ef" at width 5 gives "ab" and
            // "cd ef".
            std::size_t cut = rest.rfind(' ', width - 1);
            cut = cut == std::string::npos || cut == 0 ? width : cut + 1;
            piece = rest.substr(0, cut);
            rest = rest.substr(cut);
        }
        piece = Trim(piece);
        if (!firstPiece)
            out += "\n" + std::string(21, ' ');
        out += piece;
        firstPiece = false;
        width = later;
        // A rest of blanks alone is dropped, or it would add an empty indented line.
        rest = rest.empty() ? rest : (Trim(rest).empty() ? std::string() : rest);
    }
    return out;
}

// A GCG header text wrapped in lines of at most 69 characters.
std::string WrapGcgText(const std::string& text)
{
    std::string cleaned;
    for (char c : text) {
        // Breaks ".." into ". .", since the GCG reader takes the first line with ".." as the one
        // before the letters; "..." becomes ". . .".
        if (c == '.' && !cleaned.empty() && cleaned.back() == '.')
            cleaned += ' ';
        if (c == '\r')
            cleaned += '\n';
        else if (static_cast<unsigned char>(c) < 32)
            cleaned += '?';
        else
            cleaned += c;
    }
    std::string out;
    std::istringstream paragraphs(cleaned);
    for (std::string line; std::getline(paragraphs, line);) {
        while (line.size() > 69) {
            std::size_t cut = line.rfind(' ', 69);
            if (cut == std::string::npos || cut == 0)
                cut = 69;
            out += line.substr(0, cut) + "\n";
            // A blank used for the break is dropped. A cut of 69 can also be a hard cut through a
            // word, so the character there is kept.
            line = line.substr(cut == 69 ? 69 : cut + 1);
        }
        out += line + "\n";
    }
    return out;
}

// How the letter lines of a format are laid out. WriteSequenceAsText fills it by position, so
// reordering the fields would change the meaning of its initializers.
struct Layout {
    int perLine = 50;
    // One more than the group size: 11 puts a blank before every ten letters, 4 before every
    // three; 0 means no groups.
    int spacer = 0;
    bool numbered = false;
    int indent = 0;
    bool indentFirst = true;
    // Added straight after the last letter, before the line feed: "\n//" comes out on a line of
    // its own, while "1" and "*" end the letter line.
    std::string end;
};

} // namespace

void WriteFeatureTableEntry(StdFile& file, const FeatureImportRecord& record)
{
    char head[64];
    std::snprintf(head, sizeof head, "     %-16s", record.key.c_str());
    std::string text = head;
    if (record.key.size() > 16)
        text = "     " + record.key + " ";
    // The complement goes outside the join, so two ranges can give complement(join(1..9,20..30)).
    std::string location;
    if (record.complement)
        location += "complement(";
    if (record.ranges.size() > 1)
        location += "join(";
    for (std::size_t i = 0; i < record.ranges.size(); ++i)
        location += (i ? "," : "") + record.ranges[i];
    if (record.ranges.size() > 1)
        location += ")";
    if (record.complement)
        location += ")";
    text += WrapFeatureText(location, 58, 58) + "\n";
    for (const auto& [name, value] : record.qualifiers) {
        // A double quote inside the value is doubled, as the reader undoes it: written alone it
        // would end the value there for any other reader of the file.
        std::string escaped;
        for (const char c : value) {
            escaped += c;
            if (c == '"')
                escaped += '"';
        }
        // The slash, the '=' and the opening quote take 3 of the 58 columns beside the name:
        // "gene" leaves 51 for the first piece. The floor of 1 keeps the subtraction from wrapping
        // and meets what WrapFeatureText needs.
        const std::size_t first = name.size() < 55 ? 55 - name.size() : 1;
        text += std::string(21, ' ') + "/" + name + "=\"" + WrapFeatureText(escaped, first, 58) + "\"\n";
    }
    file.WriteText(text);
}

int WriteSequenceAsText(StdFile& file, const char* letters, std::int32_t count, int format, const std::string& name,
                        const std::string& description, const std::string& secondText, const std::string& dateText,
                        const std::vector<FeatureImportRecord>& features, bool circular)
{
    std::string nameText = name.substr(0, 128);
    // For Pearson the blanks become underscores first, so the cut at the first blank below leaves
    // the name whole: "my read" gives my_read there and my in the other formats.
    if (format == Readseq::kPearson)
        std::replace(nameText.begin(), nameText.end(), ' ', '_');
    nameText = nameText.substr(0, nameText.find(' '));
    const std::string identifier = nameText.substr(0, 30);
    const std::size_t bases = nameText.find("bases");
    // Removes a tail like the one some headers below add: "Seq1,_50_bases,_1234_checksum." is cut
    // at the last comma before "bases" and gives Seq1.
    if (nameText.find("checksum") != std::string::npos && bases != std::string::npos) {
        const std::size_t comma = nameText.rfind(',', bases);
        if (comma != std::string::npos && comma > 0)
            nameText.resize(comma);
    }
    const std::uint16_t checksum = GcgChecksum(letters, std::size_t(count));
    const long length = count;
    char buffer[512];
    std::string header;
    Layout layout;
    auto add = [&](const char* format, auto... values) {
        std::snprintf(buffer, sizeof buffer, format, values...);
        header += buffer;
    };
    switch (format) {
    case Readseq::kNone:
    case Readseq::kOlsen:
    case Readseq::kPlain:
        layout.end = "\n";
        break;
    case Readseq::kIG:
        add(";%s, %ld bases, %hd checksum.\n", nameText.c_str(), length, checksum);
        add("%s\n", identifier.c_str());
        layout.end = "1";
        break;
    case Readseq::kGenBank:
        if (circular)
            add("LOCUS       %s       %ld bp    DNA     circular\n", identifier.c_str(), length);
        else
            add("LOCUS       %s       %ld bp\n", identifier.c_str(), length);
        add("DEFINITION  %s, DNA %ld bases.\n", nameText.c_str(), length);
        layout = {50, 11, true, 0, true, "\n//"};
        break;
    case Readseq::kNBRF:
        add(ClassifySequenceLine(letters, std::size_t(count)) == 4 ? ">P1;%s\n" : ">DL;%s\n", identifier.c_str());
        add("%s, %ld bases, %hd checksum.\n\n", nameText.c_str(), length, checksum);
        layout = {50, 11, false, 0, true, "*"};
        break;
    case Readseq::kEMBL:
        add("ID   %s standard; DNA; %ld BP.\n", identifier.c_str(), length);
        add("DE   %s\n", nameText.c_str());
        add("SQ   Sequence %ld BP\n", length);
        layout = {50, 11, false, 4, true, "\n//"};
        break;
    case Readseq::kGCG:
        if (!description.empty())
            header += WrapGcgText(description);
        if (!secondText.empty())
            header += WrapGcgText(secondText);
        add("%s\n", nameText.c_str());
        add("    %s  Length: %ld  ", identifier.c_str(), length);
        header += dateText.empty() ? "(today)" : dateText;
        add(" Type: N   Check: %hd  ..\n", checksum);
        layout = {50, 11, true, 0, true, "\n"};
        break;
    case Readseq::kStrider:
        header += "; ### from DNA Strider ;-)\n";
        add("; DNA sequence  %s, %ld bases, %hd checksum.\n;\n", nameText.c_str(), length, checksum);
        layout.end = "\n//";
        break;
    case Readseq::kFitch:
        add("%s, %ld bases, %hd checksum.\n", nameText.c_str(), length, checksum);
        layout = {60, 4, false, 0, true, ""};
        break;
    case Readseq::kPearson:
    case Readseq::kPearson2:
        if (!description.empty())
            header += ">" + nameText + " " + description.substr(0, description.find_first_of("\r\n")) + "\n";
        else
            add(">%s\n", nameText.c_str());
        break;
    case Readseq::kZuker:
        add(">%s %ld bases, %hd checksum.\n", nameText.c_str(), length, checksum);
        break;
    case Readseq::kPhylip:
    case Readseq::kPhylip3:
        // No line feed here: the padded name and two blanks fill 12 columns and the first letters
        // follow. Later lines are indented by 12 to stand under them.
        add("%-10s  ", nameText.substr(0, 10).c_str());
        layout = {50, 11, false, 12, false, ""};
        break;
    default:
        add(">%s, %ld bases, %hd checksum.\n", nameText.c_str(), length, checksum);
        break;
    }
    if (format == Readseq::kGenBank) {
        // The header has to reach the file before the entries, which write themselves; it is
        // emptied so that it is not written again.
        if (!features.empty()) {
            header += "FEATURES             Location/Qualifiers\n";
            file.WriteText(header);
            header.clear();
            for (const FeatureImportRecord& record : features)
                WriteFeatureTableEntry(file, record);
        }
        header += "ORIGIN      \n";
    }
    std::string text = std::move(header);
    int lineCount = 0;
    for (std::int32_t at = 0; at < count; at += layout.perLine) {
        if (layout.numbered) {
            std::snprintf(buffer, sizeof buffer, "%8ld ", long(at + 1));
            text += buffer;
        }
        if (layout.indentFirst || at > 0)
            text.append(std::size_t(layout.indent), ' ');
        const std::int32_t end = std::min(count, at + layout.perLine);
        for (std::int32_t k = at; k < end; ++k) {
            // Also true for the first letter of a line, so with spacer 11 a line of 50 begins with
            // a blank and holds five groups of ten.
            if (layout.spacer > 1 && (k - at) % (layout.spacer - 1) == 0)
                text += ' ';
            text += letters[k];
        }
        ++lineCount;
        if (end == count)
            text += layout.end;
        text += "\n";
        if (text.size() > 65536) {
            file.WriteText(text);
            text.clear();
        }
    }
    // With no letters the loop never ran, so the end mark is written here, without its leading
    // line feed. An end of "\n" alone is just a blank line and is left out.
    if (count == 0 && !layout.end.empty() && layout.end != "\n")
        text += layout.end.substr(layout.end[0] == '\n' ? 1 : 0) + "\n";
    file.WriteText(text);
    // Counts letter lines; headers, features and end marks are not included.
    return lineCount;
}
