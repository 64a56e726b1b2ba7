// The contig editor against a real alignment: simulated reads aligned by `bwa mem`, made into a
// contig (the reference as its reference row, insertions padded in every read), opened in the
// editor; the letters that the base rows paint, row by row and column by column, must be what
// `samtools tview -d T` shows for the same region.
//
// The letters are taken from the painting itself: the scene is rendered onto a paint device that
// records each text item and where it lands. tview packs several reads into one line and the
// editor gives each read its own row, so each editor row is matched to the tview line that shows
// it (a search over the lines, every tview letter claimed exactly once).
#include "UI/ContigEditor/ContigEditorWindow.h"

#include "Model/Contig.h"
#include "Model/Fragment.h"
#include "Model/ProjectContents.h"
#include "UI/Application/PathSettings.h"
#include "UI/Application/RwQActions.h"
#include "UI_Common/tests/QtTestEnvironment.h"
#include "TestSupport/ProgramRun.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

namespace fs = boost::filesystem;

// Every text item painted, at the device point of its baseline start.
class TextRecordingEngine : public QPaintEngine {
public:
    TextRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) { }
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform)
            transform = state.transform();
    }
    void drawTextItem(const QPointF& point, const QTextItem& item) override
    {
        texts.push_back({transform.map(point), item.text()});
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { }
    void drawPath(const QPainterPath&) override { }
    void drawRects(const QRectF*, int) override { }
    void drawLines(const QLineF*, int) override { }
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { }
    Type type() const override { return QPaintEngine::User; }

    std::vector<std::pair<QPointF, QString>> texts;

private:
    QTransform transform;
};

class TextRecordingDevice : public QPaintDevice {
public:
    explicit TextRecordingDevice(QSize size) : size(size) { }
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable TextRecordingEngine engine;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return size.width();
        case PdmHeight: return size.height();
        case PdmWidthMM: return size.width() * 254 / 960;
        case PdmHeightMM: return size.height() * 254 / 960;
        case PdmNumColors: return 1 << 24;
        case PdmDepth: return 24;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize size;
};

std::string run(const std::string& program, const std::vector<std::string>& arguments)
{
    const std::string path = TestSupport::FindProgram(program);
    if (path.empty()) {
        ADD_FAILURE() << program << " must be installed (scripts/install-deps.sh)";
        return {};
    }
    std::vector<std::string> command{path};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const TestSupport::ProgramRun run = TestSupport::RunProgram(command);
    EXPECT_EQ(run.status, 0) << program << ": " << run.errors;
    return run.output;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        result.push_back(line);
    return result;
}

struct AlignedRead {
    std::string name;
    int column;          // first contig column
    std::string letters; // with "-" for deletions and for insertion columns the read lacks
};

// The reference padded with "-" in the columns of every insertion, and each primary alignment of
// the SAM text in those columns. Soft-clipped bases are not shown, as tview does not show them.
struct PaddedAlignment {
    std::string reference;
    std::vector<AlignedRead> reads;
    std::vector<int> columnOf; // contig column of each reference position
};

PaddedAlignment padAlignment(const std::string& reference, const std::string& sam)
{
    struct Record {
        std::string name;
        int position;
        std::vector<std::pair<int, char>> operations;
        std::string sequence;
    };
    std::vector<Record> records;
    const std::regex operation("([0-9]+)([MIDNSHP=X])");
    for (const std::string& line : lines(sam)) {
        if (line.empty() || line[0] == '@')
            continue;
        std::istringstream fields(line);
        Record record;
        int flag = 0;
        std::string referenceName, quality, cigar;
        fields >> record.name >> flag >> referenceName >> record.position >> quality >> cigar;
        for (int skip = 0; skip < 3; ++skip)
            fields >> quality;
        fields >> record.sequence;
        if (flag & (0x4 | 0x100 | 0x800))
            continue;
        --record.position;
        for (std::sregex_iterator match(cigar.begin(), cigar.end(), operation), end; match != end; ++match)
            record.operations.emplace_back(std::stoi((*match)[1]), (*match)[2].str()[0]);
        records.push_back(record);
    }
    // The widest insertion after each reference position.
    std::map<int, int> insertion;
    for (const Record& record : records) {
        int position = record.position;
        for (auto [length, kind] : record.operations) {
            if (std::string("MDN=X").find(kind) != std::string::npos)
                position += length;
            else if (kind == 'I')
                insertion[position - 1] = std::max(insertion[position - 1], length);
        }
    }
    const auto widest = [&](int position) {
        const auto found = insertion.find(position);
        return found == insertion.end() ? 0 : found->second;
    };
    PaddedAlignment padded;
    for (int position = 0; position < int(reference.size()); ++position) {
        padded.columnOf.push_back(int(padded.reference.size()));
        padded.reference += reference[std::size_t(position)] + std::string(std::size_t(widest(position)), '-');
    }
    for (const Record& record : records) {
        std::size_t base = 0;
        std::vector<std::pair<int, char>> operations;
        for (std::size_t index = 0; index < record.operations.size(); ++index) {
            const auto [length, kind] = record.operations[index];
            if (kind == 'S' && operations.empty())
                base += std::size_t(length);
            else if (kind != 'S' && kind != 'H')
                operations.push_back(record.operations[index]);
        }
        EXPECT_NE(operations.front().second, 'I') << record.name << " starts with an insertion";
        std::string letters;
        int position = record.position;
        for (std::size_t index = 0; index < operations.size(); ++index) {
            const auto [length, kind] = operations[index];
            const bool lastOperation = index + 1 == operations.size();
            const bool insertionFollows = !lastOperation && operations[index + 1].second == 'I';
            if (kind == 'M' || kind == '=' || kind == 'X' || kind == 'D') {
                for (int step = 0; step < length; ++step, ++position) {
                    letters += kind == 'D' ? '-' : record.sequence.at(base++);
                    const bool lastOfOperation = step + 1 == length;
                    if (!(lastOfOperation && (lastOperation || insertionFollows)))
                        letters += std::string(std::size_t(widest(position)), '-');
                }
            } else if (kind == 'I') {
                letters += record.sequence.substr(base, std::size_t(length));
                base += std::size_t(length);
                if (!lastOperation)
                    letters += std::string(std::size_t(widest(position - 1) - length), '-');
            }
        }
        padded.reads.push_back({record.name, padded.columnOf[std::size_t(record.position)], letters});
    }
    return padded;
}

// What one painted row shows in the compared columns, " " where it shows nothing.
struct PaintedRow {
    std::string name;
    int first; // contig columns of the read, whole
    int last;
    std::string cells;
};

// tview's letter in its own terms: "." and "," are the reference base, "*" a gap, lower case the
// reverse strand.
char tviewLetter(char shown, char referenceLetter)
{
    if (shown == '.' || shown == ',')
        return referenceLetter;
    if (shown == '*')
        return '-';
    return char(std::toupper(static_cast<unsigned char>(shown)));
}

class ContigEditorTviewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = new fs::path(fs::temp_directory_path() / fs::unique_path("editor-tview-%%%%-%%%%"));
        fs::create_directories(*folder);
        const std::string reference = (*folder / "reference.fasta").string();
        fs::copy_file(fs::path(RW_SOURCE_DIR) / "samples" / "reference.fasta", reference);
        const std::string reads = (*folder / "reads.fastq").string();
        // About thirty reads deep, with the sample's own substitutions and indels and read errors,
        // so the region has insertions, deletions, mismatches and reads of both strands.
        run("python3", {std::string(RW_SOURCE_DIR) + "/samples/simulate_reads.py", "--reference", reference,
                        "--reads", "1500", "--length", "100", "--seed", "5", "--substitution-rate", "0.01",
                        "--indel-rate", "0.01", "--error-rate", "0.01", "--out", reads});
        run("bwa", {"index", reference});
        const std::string unsorted = (*folder / "unsorted.sam").string();
        {
            std::ofstream(unsorted) << run("bwa", {"mem", reference, reads});
        }
        *bam() = (*folder / "aligned.bam").string();
        run("samtools", {"sort", "-O", "BAM", "-o", *bam(), unsorted});
        run("samtools", {"index", *bam()});
    }
    static void TearDownTestSuite()
    {
        fs::remove_all(*folder);
        delete folder;
    }
    static std::string* bam()
    {
        static std::string path;
        return &path;
    }
    static std::string referencePath() { return (*folder / "reference.fasta").string(); }

    static std::string referenceLetters()
    {
        std::ifstream file(referencePath());
        std::string line, letters;
        while (std::getline(file, line))
            if (!line.empty() && line[0] != '>')
                letters += line;
        return letters;
    }

    static fs::path* folder;

    RwQActions actions;
    PathSettings paths;
    ActivePathRoot root;
};
fs::path* ContigEditorTviewTest::folder = nullptr;

// The letters the base rows paint in columns [first, first + width): one row per fragment.
std::vector<PaintedRow> paintedRows(ContigFragmentsBasesScene& scene, const HXModel::Contig& contig, int first, int width)
{
    const CellSize cell = scene.cellSize();
    const QRectF source(first * cell.first, 0, width * cell.first, scene.sceneRect().height());
    TextRecordingDevice device(source.size().toSize());
    {
        QPainter painter(&device);
        scene.render(&painter, QRectF(QPointF(0, 0), source.size()), source);
    }
    std::vector<PaintedRow> rows;
    std::map<const GraphicFragment*, std::size_t> rowOf;
    for (HXModel::Fragment* fragment : contig.fragments()) {
        const GraphicFragment* item = scene.fragmentItem(fragment);
        rowOf[item] = rows.size();
        const auto interval = fragment->contigInterval();
        rows.push_back({fragment->name(), interval.beginIndex(), interval.endIndex() - 1,
                        std::string(std::size_t(width), ' ')});
    }
    for (const auto& [point, text] : device.engine.texts) {
        const QPointF scenePoint(point.x() + source.x(), point.y() + source.y());
        const int column = int(std::floor(scenePoint.x() / cell.first));
        const GraphicFragment* row = nullptr;
        for (QGraphicsItem* item : scene.items(scenePoint))
            if (rowOf.count(static_cast<GraphicFragment*>(item)))
                row = static_cast<GraphicFragment*>(item);
        EXPECT_TRUE(row) << "letter " << text.toStdString() << " painted outside every row";
        EXPECT_EQ(text.size(), 1);
        if (!row || column < first || column >= first + width || text.isEmpty())
            continue;
        std::string& cells = rows[rowOf[row]].cells;
        EXPECT_EQ(cells[std::size_t(column - first)], ' ') << "two letters in one cell";
        cells[std::size_t(column - first)] = text.toStdString()[0];
    }
    return rows;
}

// Finds for every painted read row a tview line that shows exactly its letters in its columns,
// no tview letter shown for two reads and none left over. tview draws a read that ends just
// before an insertion on through the insertion's columns with "*"; those cells go with the read.
// Answers what could not be matched, empty when everything was.
std::string matchRows(const std::vector<PaintedRow>& rows, const std::vector<std::string>& tview,
                      const std::string& tviewReference, int first, int width)
{
    std::set<int> starts, ends;
    for (const PaintedRow& row : rows) {
        starts.insert(row.first - first);
        ends.insert(row.last - first);
    }
    const auto insertionColumn = [&](int x) { return tviewReference[std::size_t(x)] == '*'; };
    struct Placement {
        std::size_t line;
        int from;
        int to;
    };
    std::vector<std::vector<Placement>> candidates;
    std::string unmatched;
    for (const PaintedRow& row : rows) {
        const std::size_t from = row.cells.find_first_not_of(' ');
        if (from == std::string::npos)
            continue;
        const std::size_t to = row.cells.find_last_not_of(' ') + 1;
        std::vector<Placement> places;
        for (std::size_t line = 0; line < tview.size(); ++line) {
            const std::string& shown = tview[line];
            bool same = true;
            for (std::size_t x = from; x < to && same; ++x)
                same = row.cells[x] == ' ' ? shown[x] == ' '
                                            : shown[x] != ' ' && tviewLetter(shown[x], tviewReference[x]) == row.cells[x];
            if (!same)
                continue;
            if (from > 0 && shown[from - 1] != ' ' && !ends.count(int(from) - 1) && !insertionColumn(int(from) - 1))
                continue;
            std::size_t end = to;
            if (row.last - first < width) {
                while (end < std::size_t(width) && shown[end] == '*' && insertionColumn(int(end)))
                    ++end;
                if (end < std::size_t(width) && shown[end] != ' ' && !starts.count(int(end)))
                    continue;
            }
            places.push_back({line, int(from), int(end)});
        }
        if (places.empty())
            unmatched += row.name + " (" + row.cells.substr(from, to - from) + ") in no tview line\n";
        candidates.push_back(places);
    }
    if (!unmatched.empty())
        return unmatched;
    std::vector<std::string> claimed(tview.size(), std::string(std::size_t(width), ' '));
    std::function<bool(std::size_t)> place = [&](std::size_t index) {
        if (index == candidates.size())
            return true;
        for (const Placement& candidate : candidates[index]) {
            std::string& cells = claimed[candidate.line];
            if (cells.find_first_not_of(' ', std::size_t(candidate.from)) < std::size_t(candidate.to))
                continue;
            cells.replace(std::size_t(candidate.from), std::size_t(candidate.to - candidate.from),
                          std::size_t(candidate.to - candidate.from), 'x');
            if (place(index + 1))
                return true;
            cells.replace(std::size_t(candidate.from), std::size_t(candidate.to - candidate.from),
                          std::size_t(candidate.to - candidate.from), ' ');
        }
        return false;
    };
    if (!place(0))
        return "the rows cannot share out the tview lines without overlap\n";
    for (std::size_t line = 0; line < tview.size(); ++line)
        for (int x = 0; x < width; ++x)
            if (tview[line][std::size_t(x)] != ' ' && claimed[line][std::size_t(x)] == ' ')
                unmatched += "tview line " + std::to_string(line) + " column " + std::to_string(x) + " shows "
                             + tview[line][std::size_t(x)] + ", no row does\n";
    return unmatched;
}

TEST_F(ContigEditorTviewTest, BaseRowsShowWhatTviewShows)
{
    const std::string reference = referenceLetters();
    ASSERT_EQ(reference.size(), 5000u);
    const PaddedAlignment padded = padAlignment(reference, run("samtools", {"view", *bam()}));
    ASSERT_GT(padded.reads.size(), 1400u);

    HXModel::ProjectContents contents;
    auto* contig = new HXModel::Contig();
    contig->setName("bwa mem", true);
    auto* referenceRow = new HXModel::Fragment(padded.reference, true, 0, false);
    referenceRow->setName("reference", true);
    contig->push_back(*referenceRow, 0);
    for (const AlignedRead& read : padded.reads) {
        auto* fragment = new HXModel::Fragment(read.letters, true, read.column, false);
        fragment->setName(read.name, true);
        contig->push_back(*fragment, read.column);
    }
    contig->setReferenceSequence(*referenceRow);
    contig->calculateConsensus();
    contents.addContig(contig);
    const ContigProjectItemPtr item = ContigProjectItem::create(contig, &contents);
    ContigEditorWindow window(item, actions, paths, &root, [](const AlignedFragmentProjectItemPtr&) { },
                              [](QCloseEvent*) { });

    // Regions with insertions (of one to four bases, in some reads and not others), deletions,
    // reads ending and starting inside, and reads running past both edges.
    const struct {
        int position; // 1-based, as tview takes it
        int width;
    } regions[] = {{240, 300}, {700, 400}, {2000, 1000}, {4500, 500}};
    for (const auto& region : regions) {
        SCOPED_TRACE("region at " + std::to_string(region.position));
        std::vector<std::string> tview = lines(run(
            "samtools", {"tview", "-d", "T", "-p", "reference:" + std::to_string(region.position), "-w",
                         std::to_string(region.width), *bam(), referencePath()}));
        ASSERT_GT(tview.size(), 4u);
        for (std::string& line : tview)
            line.resize(std::size_t(region.width), ' ');
        const int first = padded.columnOf[std::size_t(region.position - 1)];

        std::vector<PaintedRow> rows = paintedRows(window.bases(), *contig, first, region.width);
        // The reference row: it is tview's reference line, "*" where reads have insertions.
        std::string tviewReference = tview[1];
        std::string shownReference = tviewReference;
        for (char& letter : shownReference)
            letter = tviewLetter(letter, letter);
        const auto referenceRow = std::find_if(rows.begin(), rows.end(),
                                               [](const PaintedRow& row) { return row.name == "reference"; });
        ASSERT_NE(referenceRow, rows.end());
        EXPECT_EQ(referenceRow->cells, shownReference);
        EXPECT_NE(tviewReference.find('*'), std::string::npos) << "a region without insertions proves less";
        rows.erase(referenceRow);

        // Lines 0 and 2 are the ruler and tview's own consensus; the reads follow.
        const std::vector<std::string> readLines(tview.begin() + 3, tview.end());
        EXPECT_EQ(matchRows(rows, readLines, tviewReference, first, region.width), "");
    }
}

} // namespace
