// File > Import ACE File as a person chooses it: the File menu opened with a click on its title,
// walked with the keys to the item, the ACE file (CAP3's, from Biopython's test data) typed into
// the window system's file dialog; the file's contigs stand in the project beside what it held,
// and the saved file holds them with their reads, each on its strand, each contig as long as its
// reads reach.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CProject.h"

#include <fstream>
#include <map>
#include <sstream>

namespace {

using namespace ReadweaverProcessTesting;

TEST_F(ReadweaverProcess, FileImportAceFileBringsTheAssemblersContigs)
{
    const std::string source = "/usr/share/doc/python-biopython-doc/Tests/Ace/seq.cap.ace.gz";
    ASSERT_TRUE(fs::exists(source)) << "python-biopython-doc must be installed";
    // Biopython's reading of the file (and the file unpacked beside it): the contigs the import
    // keeps with their reads.
    const std::string oracle = std::string(RW_SOURCE_DIR) + "/Main/FileFormats/Formats/tests/ace_layout_oracle.py";
    std::istringstream layout(run({"/usr/bin/python3", oracle, source, folder_.string()}));
    std::map<std::string, std::size_t> expected;
    std::map<std::string, std::int32_t> lengths;
    std::map<std::string, bool> complemented;
    std::string word, contig;
    while (layout >> word) {
        if (word == "CONTIG") {
            layout >> contig >> lengths[contig];
            expected[contig];
        } else {
            std::string name, offset, letters, strand;
            layout >> name >> offset >> letters >> strand;
            ++expected[contig];
            complemented[name] = strand == "C";
        }
    }
    ASSERT_FALSE(expected.empty());
    const fs::path ace = folder_ / "seq.cap.ace";
    ASSERT_TRUE(fs::exists(ace));

    const fs::path runtime = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime.string(), "RW_SCREENSHOT=" + screenshotPath("import-ace").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);

    // File > Import ACE File, walked to by its name.
    ASSERT_TRUE(activate(window, "sample.rwp"));
    ASSERT_NO_FATAL_FAILURE(openMenu("sample.rwp", "File"));
    std::string why;
    ASSERT_TRUE(walkMenuTo(log_, "File", "Import ACE File", &why)) << why << "\n" << readFile(log_);
    screenshot("import-ace-1.png");
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"File\" chose Import ACE File")) << readFile(log_);
    answerFileDialog(log_, "open", ace);
    for (int tries = 0; tries < 100 && scriptClient(runtime, {"count", "contigs"}, false)
                                           != std::to_string(expected.size() + 1);
         ++tries)
        std::this_thread::sleep_for(100ms); // the look period of this ten-second wait
    EXPECT_EQ(scriptClient(runtime, {"count", "contigs"}), std::to_string(expected.size() + 1))
        << "the file's contigs beside the project's own\n" << readFile(log_);
    screenshot("import-ace-2.png");

    EXPECT_EQ(scriptClient(runtime, {"quit", "save"}), "");
    expectCleanExit();
    HXCounted<CProject> project = savedProject();
    ASSERT_NE(project.Get(), nullptr);
    CPersistentAlignment* root = project->GetRootFolder();
    ASSERT_NE(root, nullptr);
    std::map<std::string, std::size_t> saved;
    for (std::int32_t k = 1; k <= root->CountChildren(); ++k) {
        CPersistentAlignment* item = root->GetChild(k);
        if (!item->IsContig() || item->GetName() == "Contig[0001]")
            continue;
        saved[item->GetName()] = std::size_t(item->CountChildren());
        // As long as its reads reach, and every read on the strand the file gives it.
        EXPECT_EQ(item->GetData()->GetLength(false), lengths[item->GetName()]) << item->GetName();
        for (std::int32_t member = 1; member <= item->CountChildren(); ++member) {
            CPersistentAlignment* read = item->GetChild(member);
            if (complemented.count(read->GetName())) {
                EXPECT_EQ(read->GetData()->IsComplemented(), complemented.at(read->GetName())) << read->GetName();
            }
        }
    }
    ASSERT_EQ(saved.size(), expected.size());
    for (const auto& [name, reads] : expected) {
        ASSERT_TRUE(saved.count(name)) << name;
        EXPECT_GE(saved.at(name), reads) << name;
    }
}

} // namespace
