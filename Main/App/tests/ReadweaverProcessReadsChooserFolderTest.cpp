// The reads file chooser of Assemble > BWA-MEM Alignment, on an installation without a folder of
// sample data and before any reads file was chosen: its first click on "Select Reads File 1" opens
// the file dialog in the person's own folder (here the case's Documents folder, which holds their
// reads), not in the program's installation folder, which is where it opened before.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

TEST_F(ReadweaverToolProcess, TheReadsChooserStartsInThePersonsOwnFolder)
{
    // Desktop and Documents both the case's folder, whichever the chooser takes as the person's.
    const fs::path documents = folder_ / "documents";
    fs::create_directories(folder_ / "config");
    fs::create_directories(documents);
    std::ofstream(folder_ / "config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"" << documents.string() << "\"\n"
                                                         << "XDG_DESKTOP_DIR=\"" << documents.string() << "\"\n";
    std::ofstream(documents / "my-run.fastq") << "@r1\nACGTACGTAC\n+\nIIIIIIIIII\n";
    // The program in a folder of the case's own: nothing named "Sample Data" lies beside it.
    programFile_ = mirrorProgram();
    ASSERT_FALSE(fs::exists(fs::path(programFile_).parent_path() / "Sample Data"));
    const fs::path genome = folder_ / "genome.fasta";
    std::ofstream(genome) << ">genome\nACGTACGTTTGACCAGGTACCAACGTACGTTTGACCAGGTACCA\n";
    ASSERT_NO_FATAL_FAILURE(launchForTools("reads-chooser-folder"));
    EXPECT_EQ(client({"open", genome.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
    selectAll();

    choose("Assemble", "BWA-MEM Alignment");
    ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose BWA-MEM Alignment")) << readFile(log_);
    const std::string dialog = "Align Using BWA-MEM";
    ASSERT_TRUE(waitForText(log_, "shown \"" + dialog + "\"", 60s)) << readFile(log_);
    const std::size_t before = logMark(log_);
    clickAt(dialog, 19 + 80, 55 + 10); // "Select Reads File 1"
    ASSERT_TRUE(waitForText(log_, "file dialog open open")) << readFile(log_);
    // What the dialog lists once its folder is read: the reads in Documents.
    bool listed = false;
    for (int tries = 0; tries < 100 && !listed; ++tries) {
        const std::string since = readFile(log_).substr(before);
        listed = since.find("file dialog lists") != std::string::npos && since.find("my-run.fastq") != std::string::npos;
        if (!listed)
            std::this_thread::sleep_for(100ms);
    }
    screenshot("reads-chooser-folder-1.png");
    EXPECT_TRUE(listed) << readFile(log_).substr(before);
    cancelFileDialog(log_, "open");
    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone(dialog)) << readFile(log_);

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
