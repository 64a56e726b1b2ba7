// AssembleReads [--algorithm dirty|clean|largegap] [--min-overlap N] [--match-percent P]
//               [--no-realign] [--consensus inclusion|plurality|strict|confidence] [--threads N]
//               [--word-filter|--all-pairs] [--padded] [--joins FILE] READS.fasta [READS.qual] OUT_DIR
//
// Imports the reads into a scratch project held in memory, assembles them in one plain group with
// the given parameters (otherwise those a new project takes from the built-in preferences, as the
// application's assembly command runs: Dirty Data, minimum overlap 20, minimum match 85 %, the
// ReAligner on with 3' gap placement; --no-realign leaves the ReAligner out), and writes OUT_DIR/contigs.fasta (one
// ungapped consensus per contig, under the engine's contig names), OUT_DIR/layout.tsv (read,
// contig, offset in the padded contig, strand, offset in the ungapped consensus of contigs.fasta;
// "*" for a read that joined nothing) and OUT_DIR/report.txt (the assembly report). Prints the seconds
// spent in each phase, the peak resident memory and the engine's notices.
// --word-filter, the default, compares only the pairs that share a word every accepted overlap is
// sure to hold, when the minimum overlap and match make that word long enough (at 85 % they do
// not, and every pair is compared); --all-pairs compares every pair.
// --padded also writes OUT_DIR/padded.txt: each contig's consensus and reads as rows of its columns
// ('-' a gap, ' ' outside the read), for looking at how the reads were laid out.
// --joins writes each join the engine makes, in order, as a tab-separated line: the two items
// joined (name, reads held, padded length, the column the join puts it at), the joined contig's
// name, the two items' padded bases ('-' a gap) and the reads each holds ("name:column:strand",
// comma-separated), for checking a misjoin against the sequences that were joined.
// --consensus sets the scratch project's consensus method (plurality, a new project's, by default);
// the quality file's values only weigh in the consensus under "confidence".
// --threads sets the threads comparing Dirty Data pairs (the processor count by default); the
// phase times then add up the threads' time.
#include "Main/Assembly/AssemblyEngine.h"
#include "Main/Assembly/AssemblyProject.h"
#include "Main/ObjectStore/NeoMemory.h"
#include "Main/Assembly/CAssembler.h"
#include "Main/Assembly/CAssemblyReport.h"
#include "Main/ContigModel/CParameterMgr.h"
#include "Main/Assembly/OverlapScoring.h"
#include "Main/ContigModel/ProjectConsensusMethod.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Record {
    std::string name;
    std::string text;
    std::size_t line = 0; // of the header, from 1
};

// Input the driver cannot take: the message says what is wrong and where.
struct InputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The lines of a text file, split at LF, CR LF or a lone CR. A file with a NUL byte or other
// control bytes is no text file.
std::vector<std::string> ReadTextLines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw InputError("cannot open " + path);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x20 && byte != '\n' && byte != '\r' && byte != '\t' && byte != '\f' && byte != '\v')
            throw InputError(path + " is not a text file (control byte " + std::to_string(byte) + " at byte " +
                             std::to_string(i + 1) + ")");
    }
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            line.push_back(c);
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

bool IsBlank(const std::string& line)
{
    return line.find_first_not_of(" \t\f\v") == std::string::npos;
}

// Records of a FASTA or quality file: the name is the header's first word. Refuses a file that is
// not FASTA (no header line, text before the first header, a FASTQ file), a header without a name
// and names that occur twice.
std::vector<Record> ReadRecords(const std::string& path)
{
    const std::vector<std::string> lines = ReadTextLines(path);
    std::vector<Record> records;
    std::map<std::string, std::size_t> seen;
    std::vector<std::string> duplicates;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        const std::string where = path + ", line " + std::to_string(n + 1);
        if (!line.empty() && line[0] == '>') {
            std::istringstream header(line.substr(1));
            Record record;
            header >> record.name;
            if (record.name.empty())
                throw InputError(where + ": a header line without a read name");
            if (seen[record.name]++ == 1)
                duplicates.push_back(record.name);
            record.line = n + 1;
            records.push_back(record);
        } else if (!records.empty()) {
            records.back().text += line + "\n";
        } else if (!IsBlank(line)) {
            if (line[0] == '@')
                throw InputError(path + " looks like a FASTQ file (its first record begins with '@'); the reads must"
                                        " be FASTA, with the quality values in a separate quality file");
            throw InputError(where + ": text before the first header line; a FASTA file begins with '>'");
        }
    }
    if (records.empty())
        throw InputError(path + " holds no FASTA header line ('>'), so no reads");
    if (!duplicates.empty()) {
        std::string names;
        for (const std::string& name : duplicates)
            names += (names.empty() ? "" : ", ") + name;
        throw InputError(path + ": read names occur more than once: " + names);
    }
    return records;
}

// A read's base codes. Letters of the ambiguity set (either case, U as T) are taken; '-' and '*',
// which aligned files hold for gaps, and spaces are left out; anything else is refused.
std::vector<std::uint8_t> ReadBases(const Record& read, const std::string& path)
{
    std::vector<std::uint8_t> codes;
    std::size_t line = read.line;
    for (char c : read.text) {
        if (c == '\n') {
            ++line;
            continue;
        }
        if (c == '-' || c == '*' || c == ' ' || c == '\t' || c == '\f' || c == '\v')
            continue;
        std::uint8_t code = std::uint8_t(c);
        const bool letter = std::isalpha(static_cast<unsigned char>(c)) != 0;
        if (!letter || !CAmbiguityMgr::Instance()->EncodeLetters(&code, 1))
            throw InputError(path + ", line " + std::to_string(line + 1) + ": '" + std::string(1, c) + "' in read " +
                             read.name + " is not a base letter (A C G T U, or an ambiguity code R Y K M S W B D H V N)");
        codes.push_back(std::uint8_t(c));
    }
    (void)CAmbiguityMgr::Instance()->EncodeLetters(codes.data(), std::int32_t(codes.size()));
    return codes;
}

int Usage()
{
    std::cerr << "usage: AssembleReads [--algorithm dirty|clean|largegap] [--min-overlap N] [--match-percent P] [--no-realign]"
                 " [--consensus inclusion|plurality|strict|confidence] [--threads N] [--word-filter|--all-pairs]"
                 " [--padded] [--joins FILE] READS.fasta [READS.qual] OUT_DIR\n";
    return 2;
}

std::string Letters(std::vector<std::uint8_t> codes)
{
    std::vector<std::uint8_t> kept;
    for (std::uint8_t code : codes)
        if ((code & 0x0F) != 0)
            kept.push_back(code);
    CAmbiguityMgr::Instance()->DecodeToLetters(kept.data(), std::int32_t(kept.size()), true, false);
    return std::string(kept.begin(), kept.end());
}

// The position in the ungapped consensus (contigs.fasta) of a padded contig column: the columns
// before it that hold a base. A column past the end counts every base.
std::int32_t UngappedPosition(const std::vector<std::uint8_t>& padded, std::int32_t column)
{
    std::int32_t bases = 0;
    for (std::int32_t c = 0; c < column && c < std::int32_t(padded.size()); ++c)
        bases += (padded[std::size_t(c)] & 0x0F) != 0 ? 1 : 0;
    return bases;
}

// One row of padded.txt: `offset` blanks, then the codes as letters with '-' for a gap.
std::string PaddedRow(const std::vector<std::uint8_t>& codes, std::int32_t offset)
{
    std::string row(std::size_t(std::max(offset, 0)), ' ');
    for (std::uint8_t code : codes) {
        if ((code & 0x0F) == 0) {
            row.push_back('-');
            continue;
        }
        std::uint8_t letter = code;
        CAmbiguityMgr::Instance()->DecodeToLetters(&letter, 1, true, false);
        row.push_back(char(letter));
    }
    return row;
}

std::ofstream& JoinLog()
{
    static std::ofstream log;
    return log;
}

std::int32_t ReadsHeld(CPersistentAlignment& item)
{
    return item.IsContig() ? item.CountChildren() : 1;
}

// The reads an item holds as "name:column:strand" items separated by commas (a read alone: at 0).
std::string ReadPlaces(CPersistentAlignment& item)
{
    const auto place = [](CPersistentAlignment& read, std::int32_t column) {
        return read.GetName() + ":" + std::to_string(column) + ":" + (read.GetData()->IsComplemented() ? "-" : "+");
    };
    if (!item.IsContig())
        return place(item, 0);
    std::string places;
    for (std::int32_t c = 1; c <= item.CountChildren(); ++c) {
        CPersistentAlignment& child = *item.GetChild(c);
        places += (c > 1 ? "," : "") + place(child, child.GetData()->GetOffset());
    }
    return places;
}

CPersistentAlignment* JoinAndLog(CPersistentAlignment& a, std::int32_t aOffset, CPersistentAlignment& b,
                                 std::int32_t bOffset)
{
    static std::size_t joins = 0;
    // Taken before the join, which changes both items.
    const std::string aRow = PaddedRow(a.GetData()->GetKeptBases(), 0);
    const std::string bRow = PaddedRow(b.GetData()->GetKeptBases(), 0);
    const std::string aLine = a.GetName() + "\t" + std::to_string(ReadsHeld(a)) + "\t" + std::to_string(aRow.size()) +
                              "\t" + std::to_string(aOffset);
    const std::string bLine = b.GetName() + "\t" + std::to_string(ReadsHeld(b)) + "\t" + std::to_string(bRow.size()) +
                              "\t" + std::to_string(bOffset);
    const std::string aPlaces = ReadPlaces(a);
    const std::string bPlaces = ReadPlaces(b);
    CPersistentAlignment* contig = GetAssemblyProjectRoot().JoinContigs(a, aOffset, b, bOffset);
    JoinLog() << ++joins << "\t" << aLine << "\t" << bLine << "\t" << (contig ? contig->GetName() : "-") << "\t" << aRow
              << "\t" << bRow << "\t" << aPlaces << "\t" << bPlaces << "\n";
    return contig;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> positional;
    bool realign = true;
    bool padded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::runtime_error(argument + " needs a value");
            return argv[++i];
        };
        try {
            if (argument == "--algorithm") {
                const std::string name = value();
                const std::int16_t algorithm = name == "dirty" ? 0 : name == "clean" ? 1 : name == "largegap" ? 2 : -1;
                if (algorithm < 0)
                    return Usage();
                SetProjectAssemblyAlgorithm(algorithm);
            } else if (argument == "--min-overlap") {
                SetProjectMinOverlap(std::int16_t(std::stoi(value())));
            } else if (argument == "--match-percent") {
                SetProjectMinMatchPercentage(std::int16_t(std::stoi(value())));
            } else if (argument == "--consensus") {
                const std::string name = value();
                const std::int16_t method = name == "inclusion"    ? ConsensusMethod::kInclusion
                                            : name == "plurality"  ? ConsensusMethod::kPlurality
                                            : name == "strict"     ? ConsensusMethod::kStrict
                                            : name == "confidence" ? ConsensusMethod::kConfidence
                                                                   : std::int16_t(-1);
                if (method < 0)
                    return Usage();
                SetProjectConsensusMethod(method);
            } else if (argument == "--realign") {
                realign = true; // the default; kept for older scripts
            } else if (argument == "--no-realign") {
                realign = false;
            } else if (argument == "--all-pairs") {
                SetSharedWordFilter(false);
            } else if (argument == "--word-filter") {
                SetSharedWordFilter(true);
            } else if (argument == "--padded") {
                padded = true;
            } else if (argument == "--joins") {
                const std::string path = value();
                JoinLog().open(path);
                if (!JoinLog())
                    throw std::runtime_error("cannot write " + path);
                SetContigJoiner(JoinAndLog);
            } else if (argument == "--threads") {
                const int threads = std::stoi(value());
                if (threads < 1)
                    return Usage();
                SetAssemblyThreads(unsigned(threads));
            } else if (argument.rfind("--", 0) == 0) {
                return Usage();
            } else {
                positional.push_back(argument);
            }
        } catch (const std::exception& error) {
            std::cerr << "AssembleReads: " << error.what() << "\n";
            return Usage();
        }
    }
    if (positional.size() < 2 || positional.size() > 3)
        return Usage();
    SetProjectUseRealigner(realign);
    AssemblyPreferences().prefer3PrimeGap = true;
    // The scratch project lives in memory with no database to purge into, so the store's budget
    // (8 MB by default, sized for a database that can page) must hold every read and its values.
    NeoSetMemoryBudget(std::size_t(768) << 20);
    const std::string outDir = positional.back();
    try {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        const std::vector<Record> reads = ReadRecords(positional[0]);
        std::vector<Record> qualities;
        if (positional.size() == 3)
            qualities = ReadRecords(positional[1]);

        auto root = HXCounted<CPersistentAlignment>::Adopt(new CPersistentAlignment(nullptr, 1, false));
        root->Rename(std::filesystem::path(positional[0]).stem().string(), false);
        SetAssemblyProjectRoot(root.Get());
        ItemList selection;
        for (std::size_t r = 0; r < reads.size(); ++r) {
            const std::vector<std::uint8_t> codes = ReadBases(reads[r], positional[0]);
            auto data = HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 3, false));
            data->GetDBRecord()->SetBases(std::int32_t(codes.size()), codes.empty() ? nullptr : codes.data());
            data->GetDBRecord()->SetTrimStart(0);
            data->GetDBRecord()->SetTrimmedLength(std::int32_t(codes.size()));
            if (r < qualities.size() && qualities[r].name == reads[r].name) {
                std::istringstream numbers(qualities[r].text);
                std::vector<std::uint8_t> values;
                int value = 0;
                while (numbers >> value)
                    values.push_back(std::uint8_t(std::clamp(value, 0, 254)));
                if (values.size() == codes.size())
                    data->GetDBRecord()->SetConfidences(values.data(), std::int32_t(values.size()));
            }
            auto item = HXCounted<CPersistentAlignment>::Adopt(CPersistentAlignment::CreateItemForData(data.Get()));
            item->Rename(reads[r].name, false);
            root->AddChild(item.Get(), 100000, false);
            selection.push_back(item);
        }
        const double importSeconds = std::chrono::duration<double>(Clock::now() - start).count();

        PhaseTimes().enabled = true;
        const auto assembleStart = Clock::now();
        auto assembler = NewAssembler(false, &selection);
        assembler->Assemble(nullptr);
        const double assembleSeconds = std::chrono::duration<double>(Clock::now() - assembleStart).count();

        std::filesystem::create_directories(outDir);
        std::ofstream contigs(outDir + "/contigs.fasta");
        std::ofstream layout(outDir + "/layout.tsv");
        std::ofstream rows;
        if (padded)
            rows.open(outDir + "/padded.txt");
        std::int32_t contigCount = 0;
        for (auto& item : selection) {
            if (!item->IsContig()) {
                layout << item->GetName() << "\t*\t0\t" << (item->GetData()->IsComplemented() ? "-" : "+") << "\t0\n";
                continue;
            }
            ++contigCount;
            const std::vector<std::uint8_t> columns = item->GetData()->GetKeptBases();
            const std::string consensus = Letters(columns);
            contigs << ">" << item->GetName() << "\n";
            for (std::size_t at = 0; at < consensus.size(); at += 70)
                contigs << consensus.substr(at, 70) << "\n";
            if (padded)
                rows << item->GetName() << "\t" << PaddedRow(columns, 0) << "\n";
            for (std::int32_t c = 1; c <= item->CountChildren(); ++c) {
                CPersistentAlignment& child = *item->GetChild(c);
                if (padded)
                    rows << child.GetName() << "\t" << PaddedRow(child.GetData()->GetKeptBases(), child.GetData()->GetOffset()) << "\n";
                const std::int32_t offset = child.GetData()->GetOffset();
                layout << child.GetName() << "\t" << item->GetName() << "\t" << offset << "\t"
                       << (child.GetData()->IsComplemented() ? "-" : "+") << "\t"
                       << UngappedPosition(columns, offset) << "\n";
            }
        }
        (void)WriteAssemblyReport(assembler, outDir + "/report.txt");

        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const AssemblyPhaseTimes& times = PhaseTimes();
        std::printf("reads %zu contigs %d singletons %zu\n", reads.size(), contigCount, selection.size() - std::size_t(contigCount));
        std::printf("import %.2f s, assemble %.2f s (index %.2f, diagonals %.2f, band %.2f, join %.2f, realign %.2f)\n",
                    importSeconds, assembleSeconds, times.index, times.diagonals, times.band, times.join, times.realign);
        std::printf("peak RSS %.1f MB\n", double(usage.ru_maxrss) / 1024.0);
        // What the application would show the user after the run.
        for (const std::string& notice : AssemblyNotices())
            if (!notice.empty())
                std::printf("notice: %s\n", notice.c_str());
        SetAssemblyProjectRoot(nullptr);
        selection.clear();
        root->ReleaseTree();
    } catch (const std::exception& error) {
        std::cerr << "AssembleReads: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
