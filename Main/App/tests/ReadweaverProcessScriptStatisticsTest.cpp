// A script reads the base statistics of a project's items over the socket (rwscript, Readweaver
// unseen): counts of ambiguous, gap, unknown and edited bases over the kept bases only, the three
// confidence classes by the default thresholds (20 and 40), a contig's coverage and flag marks, the
// confidence values, the offset, the reference flag and the label colour, which it also sets; read-only statistics
// take a write and stay. It writes difference reports of reads against the consensus and the
// reference, and is told in words when there is no reference or no contig. It then exports an item's bases to files, unformatted by default and as
// FASTA, and saves; the reference flag is in the file.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Features/CFeature.h"
#include "Main/Features/CFeatureList.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CProjectFactory.h"
#include "Platform/Files.h"

#include <fstream>
#include <iterator>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

// A project of a contig (two reads, the second with confidences) and a lone read whose trimmed
// ends hold bases no statistic may count.
void makeStatisticsProject(const fs::path& path)
{
    CProjectFactory factory;
    HXCounted<CProject> project;
    NewProject(factory, project, -1);
    CPersistentAlignment* root = project->GetRootFolder();
    auto add = [&](CPersistentAlignment& parent, const char* name, std::vector<std::uint8_t> codes, std::int32_t trimStart,
                   std::int32_t kept, std::int32_t offset, const std::vector<std::uint8_t>& confidences) {
        HXCounted<CPersistentAlignment> fragment = project->NewFragmentHandle();
        fragment->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
        fragment->GetRecord()->SetTrimStart(trimStart);
        fragment->GetRecord()->SetTrimmedLength(kept);
        fragment->GetRecord()->SetContigOffset(offset);
        if (!confidences.empty())
            fragment->GetRecord()->SetConfidences(confidences.data(), std::int32_t(confidences.size()));
        fragment->Rename(name, false);
        parent.AppendChild(fragment.Get(), false, true);
    };
    HXCounted<CPersistentAlignment> contig = project->NewContigHandle();
    contig->Rename("Contig[0001]", false);
    root->AppendChild(contig.Get(), false, true);
    add(*contig, "read-1", ContigTest::Encode("ACGTACGTAC"), 0, 10, 0, {});
    {
        HXCounted<CFeature> feature = contig->GetChild(1)->GetFeatureList()->NewFeature();
        feature->SetName("exon one");
        feature->SetStart(2, false);
        feature->SetEnd(6, false);
        feature->SetColor(3);
        feature->SetShown(true);
    }
    // Confidences 10 20 21 39 40 41 255 30: low 10 and 20, medium 21 39 and the edited 30 (no
    // class), high 40 41; 255 none.
    std::vector<std::uint8_t> second = ContigTest::Encode("GTACGTAC");
    second[7] |= 0x80; // edited
    add(*contig, "read-2", second, 0, 8, 2, {10, 20, 21, 39, 40, 41, 255, 30});
    (void)contig->GetChildExtent();
    // N, R, a gap, an edited A and a flagged C in the kept stretch (N and R the ambiguous ones);
    // N's in the trimmed ends.
    std::vector<std::uint8_t> lone = ContigTest::Encode("NNACNRNACGTNN");
    lone[6] = 16; // the gap
    lone[7] |= 0x80;
    lone[8] |= 0x40;
    add(*root, "lone read", lone, 2, 9, 0, {});
    FSSpec spec{};
    (void)FSSpecFromPOSIXPath(path.string(), &spec);
    ASSERT_TRUE(project->GetDatabase()->Save(&spec));
}

std::string fileText(const fs::path& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(ReadweaverProcess, AScriptReadsItemStatisticsAndExportsBases)
{
    makeStatisticsProject(project_);
    const fs::path runtime = privateRuntime();
    launch({"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + runtime.string()});
    ASSERT_TRUE(waitForText(log_, "shown \"sample.rwp\"")) << readFile(log_);
    for (int tries = 0; tries < 100 && !fs::exists(runtime / "Readweaver.sock"); ++tries)
        std::this_thread::sleep_for(100ms);

    struct Row {
        const char* property;
        std::vector<std::string> object;
        const char* answer;
    };
    const std::vector<std::string> lone = {"fragment", "lone read"};
    const std::vector<std::string> read2 = {"fragment", "read-2", "of", "contig", "1"};
    const std::vector<std::string> contig = {"contig", "1"};
    const Row rows[] = {
        {"pLen", lone, "9"},       {"pASC", lone, "ACNR:ACGT"}, {"pACt", lone, "2"}, {"pGps", lone, "1"},
        {"pUkn", lone, "1"},       {"pECt", lone, "1"},         {"pAvg", lone, "0"}, {"pOff", read2, "2"},
        {"pNLC", read2, "2"},      {"pNMC", read2, "2"},        {"pNHC", read2, "2"}, {"pECt", read2, "1"},
        {"pNLC", lone, "0"},       {"pCnf", read2, "10 20 21 39 40 41 255 30"}, {"pCnf", lone, ""},
        {"pRef", read2, "false"},  {"pLen", contig, "10"},      {"pAvg", contig, "1.8"}, {"pGps", contig, "0"},
        {"pOln", lone, "9"},       {"pCmo", lone, "false"},
    };
    for (const Row& row : rows) {
        std::vector<std::string> words = {"get", row.property};
        words.insert(words.end(), row.object.begin(), row.object.end());
        EXPECT_EQ(scriptClient(runtime, words), row.answer) << row.property << " of " << row.object[1];
    }
    // read-1's feature as the feature list writes it; none on the lone read, no answer.
    const std::string features = scriptClient(runtime, {"get", "pFea", "fragment", "1", "of", "contig", "1"});
    EXPECT_NE(features.find("Name : exon one"), std::string::npos) << features;
    EXPECT_EQ(scriptClient(runtime, {"get", "pFea", "fragment", "lone read"}), "");
    // The trace information text names its lines even for a read without a trace.
    EXPECT_FALSE(scriptClient(runtime, {"get", "pADS", "fragment", "lone read"}).empty());

    // The flag marks of the contig's own row: its consensus carries no flags here.
    const std::string marks = scriptClient(runtime, {"get", "pBul", "contig", "1"});
    EXPECT_EQ(marks, std::string(10, ' ')) << "no flags: a blank per base";

    // Difference reports: a fragment outside a contig and a contig without a reference are told
    // in words and write nothing; against the consensus a report names the read.
    const fs::path noReference = folder_ / "no-reference.txt", outside = folder_ / "outside.txt",
                   consensus = folder_ / "consensus.txt", reference = folder_ / "reference.txt";
    EXPECT_EQ(scriptClient(runtime, {"compare-report", noReference.string(), "RSeq", "fragment", "1", "of", "contig", "1"}),
              "The contig has no reference sequence.");
    EXPECT_EQ(scriptClient(runtime, {"compare-report", outside.string(), "Cons", "fragment", "lone read"}),
              "The fragment is not in a contig.");
    EXPECT_EQ(scriptClient(runtime, {"compare-report", consensus.string(), "Cons", "fragment", "2", "of", "contig", "1"}), "");
    EXPECT_FALSE(fs::exists(noReference));
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_NE(fileText(consensus).find("differences between"), std::string::npos) << fileText(consensus);
    EXPECT_NE(fileText(consensus).find("read-2"), std::string::npos) << fileText(consensus);

    // A read-only statistic takes a write and keeps its value; the reference flag is written.
    EXPECT_EQ(scriptClient(runtime, {"set", "pLen", "5", "fragment", "lone read"}), "");
    EXPECT_EQ(scriptClient(runtime, {"get", "pLen", "fragment", "lone read"}), "9");
    // A boolean goes as the text "true", which the platform's coercion reads.
    EXPECT_EQ(scriptClient(runtime, {"set", "pRef", "true", "fragment", "read-2", "of", "contig", "1"}), "");
    EXPECT_EQ(scriptClient(runtime, {"get", "pRef", "fragment", "read-2", "of", "contig", "1"}), "true");

    // Label colours by their enumerators; one the program does not know is none.
    for (const auto& [set, read] : {std::pair<const char*, const char*>{"LRed", "LRed"}, {"Lxyz", "LNon"}, {"LBlu", "LBlu"}}) {
        EXPECT_EQ(scriptClient(runtime, {"set-enum", "pLCl", set, "fragment", "lone read"}), "") << set;
        EXPECT_EQ(scriptClient(runtime, {"get", "pLCl", "fragment", "lone read"}), read) << set;
    }

    // With read-2 the reference, read-1 is compared with it.
    EXPECT_EQ(scriptClient(runtime, {"compare-report", reference.string(), "RSeq", "fragment", "1", "of", "contig", "1"}), "");
    EXPECT_NE(fileText(reference).find("read-1"), std::string::npos) << fileText(reference);
    EXPECT_NE(fileText(reference).find("read-2"), std::string::npos) << fileText(reference);

    // The kept bases of the lone read: unformatted without a format, as FASTA (Pearson) with one.
    const fs::path bare = folder_ / "lone.txt", fasta = folder_ / "lone.fasta";
    EXPECT_EQ(scriptClient(runtime, {"export-data", bare.string(), "fragment", "lone read"}), "");
    EXPECT_EQ(scriptClient(runtime, {"export-data", fasta.string(), "PRSN", "fragment", "lone read"}), "");
    const std::string written = fileText(bare);
    EXPECT_EQ(written.substr(0, 9), "ACNR:ACGT") << "only the kept bases, nothing before them: " << written;
    EXPECT_EQ(written.find("NNAC"), std::string::npos) << written;
    EXPECT_EQ(fileText(fasta).rfind(">lone_read", 0), 0u) << fileText(fasta);
    EXPECT_NE(fileText(fasta).find("ACNR"), std::string::npos) << fileText(fasta);
    const fs::path again = folder_ / "again.txt";
    EXPECT_EQ(scriptClient(runtime, {"export-data", again.string(), "fragment", "lone read"}), "");
    EXPECT_EQ(fileText(again), written) << "the format of the export before does not stay";
    // The two NEXUS forms: a data block of the one read, interleaved or not as the form says
    // (the sequential one has no export code of its own and was written as bare bases).
    for (const auto& [form, interleave] : {std::pair<const char*, const char*>{"pENI", "yes"}, {"pENS", "no"}}) {
        const fs::path nexus = folder_ / (std::string("lone-") + form + ".nex");
        EXPECT_EQ(scriptClient(runtime, {"export-data", nexus.string(), form, "fragment", "lone read"}), "") << form;
        const std::string text = fileText(nexus);
        EXPECT_EQ(text.rfind("#NEXUS", 0), 0u) << form << ": " << text;
        EXPECT_NE(text.find(std::string("interleave=") + interleave), std::string::npos) << form << ": " << text;
        EXPECT_NE(text.find("ACNR"), std::string::npos) << form << ": " << text;
    }
    EXPECT_EQ(scriptClient(runtime, {"export-data", again.string(), "fragment", "lone read"}), "");
    EXPECT_EQ(fileText(again), written) << "a NEXUS export leaves the format setting as it was";

    EXPECT_EQ(scriptClient(runtime, {"quit", "save"}), "");
    expectCleanExit();
    HXCounted<CProject> saved = savedProject();
    ASSERT_TRUE(saved && saved->GetRootFolder());
    CPersistentAlignment* savedContig = saved->GetRootFolder()->GetChild(1);
    ASSERT_TRUE(savedContig && savedContig->IsContig());
    EXPECT_TRUE(savedContig->GetChild(2)->GetData()->IsReferenceSequence()) << "read-2 is the reference in the file";
    EXPECT_FALSE(savedContig->GetChild(1)->GetData()->IsReferenceSequence());
    std::string label;
    std::int16_t colour = 0;
    saved->GetRootFolder()->GetChild(2)->GetLabel(&label, &colour);
    EXPECT_EQ(colour, 4) << "the lone read's blue label";
}

} // namespace
