// Project files whose records were changed on the way (a bad disk block, a copy that went wrong)
// opened while another project is open: the records hold what no project of the program holds,
// but the file still looks like a project at first sight. Each is refused with the damaged-project
// alert and the open project stays, with its window: a consensus or read base code no project
// stores, and experimental data whose bytes would lie past the end of the file (which failed only
// once the item list drew the read, as an error about drawing, and took the project window away).
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/ProjectRecords/BaseCallPacking.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/ProjectRecords/RecordLayouts.h"

#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

// Letters no other part of the project repeats.
std::string damagedRecordsLetters(std::size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::string letters(count, 'A');
    for (char& letter : letters)
        letter = "ACGT"[random() % 4];
    return letters;
}

std::string damagedRecordsBytes(const std::vector<std::uint8_t>& codes)
{
    return std::string(codes.begin(), codes.end());
}

// Where the bytes occur in the text, once; npos when they occur never or more than once.
std::size_t damagedRecordsOnlyPlace(const std::string& text, const std::string& bytes)
{
    const std::size_t at = text.find(bytes);
    if (at == std::string::npos || text.find(bytes, at + 1) != std::string::npos)
        return std::string::npos;
    return at;
}

std::string damagedRecordsBigEndian(std::uint32_t value)
{
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

struct DamagedRecordsProject {
    std::string file;        // the saved project's bytes
    std::string consensus;   // the contig's consensus codes as saved
    std::string agreedRead;  // the codes of the contig's first read
    std::string original;    // the lone read's experimental bases as stored, which its kept bases differ from
};

// A project of one contig (two reads that disagree at one column, so that the consensus differs
// from both) and a lone read whose experimental data keeps its bases as first read, before a
// base of the read was changed.
DamagedRecordsProject damagedRecordsProject(const fs::path& path)
{
    const std::string agreed = damagedRecordsLetters(60, 131);
    std::string other = agreed;
    other[30] = other[30] == 'A' ? 'T' : 'A';
    const std::string lone = damagedRecordsLetters(80, 132);
    DamagedRecordsProject made;
    saveFilledProject(path, [&](CProject& project, CPersistentAlignment& root) {
        HXCounted<CPersistentAlignment> contig = project.NewContigHandle();
        contig->Rename("Contig[0001]", false);
        root.AppendChild(contig.Get(), false, true);
        (void)addRead(project, *contig, "read-1", agreed);
        (void)addRead(project, *contig, "read-2", other);
        (void)contig->GetChildExtent();
        (void)contig->RecomputeAll();
        std::vector<std::uint8_t> consensus(std::size_t(contig->GetRecord()->GetBaseCount()));
        contig->GetRecord()->ReadAllBases(std::int32_t(consensus.size()), consensus.data());
        made.consensus = damagedRecordsBytes(consensus);
        HXCounted<CPersistentAlignment> read = addRead(project, root, "lone read", lone);
        read->GetData()->SaveOriginalData(DataKind::kBases, *CAmbiguityMgr::Instance());
        std::string changed = lone;
        changed[10] = changed[10] == 'G' ? 'C' : 'G';
        const std::vector<std::uint8_t> codes = ContigTest::Encode(changed);
        read->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
    });
    made.file = readFile(path);
    made.agreedRead = damagedRecordsBytes(ContigTest::Encode(agreed));
    // The experimental bases as their record keeps them (packed four bits a base).
    const std::vector<std::uint8_t> loneCodes = ContigTest::Encode(lone);
    std::uint32_t kind = DataKind::kBases;
    std::int32_t baseCount = 0;
    bool hasBaseCount = false;
    StoreBaseCalls(kind, baseCount, hasBaseCount, made.original, loneCodes.data(), std::int32_t(loneCodes.size()));
    return made;
}

TEST_F(ReadweaverProcess, DamagedRecordsAreRefusedAndTheOpenProjectStays)
{
    const fs::path saved = folder_ / "made.rwp";
    const DamagedRecordsProject made = damagedRecordsProject(saved);
    ASSERT_FALSE(made.file.empty());
    const std::size_t consensusAt = damagedRecordsOnlyPlace(made.file, made.consensus);
    ASSERT_NE(consensusAt, std::string::npos) << "the consensus in the saved file";
    const std::size_t readAt = damagedRecordsOnlyPlace(made.file, made.agreedRead);
    ASSERT_NE(readAt, std::string::npos) << "the first read's bases in the saved file";
    const std::size_t originalAt = damagedRecordsOnlyPlace(made.file, made.original);
    ASSERT_NE(originalAt, std::string::npos) << "the lone read's experimental bases in the saved file";
    // The reference to the experimental bases: their place, then their size, both big-endian.
    const std::size_t referenceAt = damagedRecordsOnlyPlace(
        made.file, damagedRecordsBigEndian(std::uint32_t(originalAt)) + damagedRecordsBigEndian(std::uint32_t(made.original.size())));
    ASSERT_NE(referenceAt, std::string::npos) << "the reference to the lone read's experimental bases";

    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    const std::vector<Case> cases = {
        // The consensus's first base becomes 63, a code the program never writes.
        {"a consensus code no project stores", [&](std::string& bytes) { bytes[consensusAt] = char(0x3F); }},
        // Bits 0 and 4 of a C: 19, a code the program never writes.
        {"a base code no project stores", [&](std::string& bytes) { bytes[readAt + 5] = char(19); }},
        // The experimental bases' size reaches past the end of the file.
        {"experimental data past the file's end",
         [&](std::string& bytes) { bytes.replace(referenceAt + 4, 4, damagedRecordsBigEndian(0x00FFFFF0)); }},
    };

    const fs::path runtime = privateRuntime();
    const std::string window = launchWithSocket(runtime, "damaged-records");
    ASSERT_FALSE(window.empty()) << readFile(log_);
    const std::string keptBases = scriptClient(runtime, {"get", "bases", "fragment", "1", "of", "contig", "1"});
    ASSERT_FALSE(keptBases.empty());

    const fs::path damaged = folder_ / "damaged.rwp";
    const std::string refused = "alert says \"OK | \xE2\x80\x9C" "damaged.rwp\xE2\x80\x9D is not a Readweaver project, or it is "
                                "damaged and cannot be opened.\"";
    int shot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = made.file;
        c.damage(bytes);
        std::ofstream(damaged, std::ios::binary | std::ios::trunc) << bytes;
        const int before = occurrences(log_, refused);
        std::future<std::string> answer = scriptClientLater(runtime, {"open", damaged.string()});
        const bool told = waitForMore(log_, refused, std::size_t(before), 300);
        EXPECT_TRUE(told) << readFile(log_);
        screenshot("damaged-records-" + std::to_string(++shot) + ".png");
        if (told) {
            answerAlertWithReturn();
        } else {
            // What the program did instead: the open answers, and a window that draws the
            // damage may fail afterwards with an alert of its own, answered here so that the
            // next case finds the program waiting for input.
            (void)answer.wait_for(30s);
            for (int look = 0; look < 30 && alertOnScreen().empty(); ++look)
                std::this_thread::sleep_for(100ms);
            if (!alertOnScreen().empty())
                answerAlertWithReturn();
        }
        EXPECT_NE(answer.get(), "no answer");
        // The project that was open stays open, in its window, as it was.
        EXPECT_EQ(scriptClient(runtime, {"count", "windows"}, false), "1") << readFile(log_);
        EXPECT_EQ(scriptClient(runtime, {"get", "name", "window", "1"}, false), "sample.rwp");
        EXPECT_EQ(scriptClient(runtime, {"get", "bases", "fragment", "1", "of", "contig", "1"}, false), keptBases);
        EXPECT_EQ(occurrences(log_, "An error occurred while drawing a window"), 0) << readFile(log_);
        if (HasFailure())
            break;
    }

    // The file as it was saved opens: nothing of a sound project is taken for damage.
    std::future<std::string> answer = scriptClientLater(runtime, {"open", saved.string()});
    EXPECT_EQ(answer.get(), "");
    EXPECT_EQ(scriptClient(runtime, {"get", "name", "window", "1"}, false), "made.rwp") << readFile(log_);
    EXPECT_EQ(scriptClient(runtime, {"get", "length", "fragment", "lone read"}, false), "80");
    screenshot("damaged-records-" + std::to_string(++shot) + ".png");
    EXPECT_EQ(scriptClient(runtime, {"quit", "discard"}), "");
    expectCleanExit();
}

} // namespace
