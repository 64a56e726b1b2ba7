// The fixture the tool dialogs' tests share: a running application, a project sequence "Genome" to
// serve as the reference, and a home folder whose "in" holds two one-read FASTQ files and a FASTA file.
#pragma once

#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

class ToolDialogTest : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        home = std::filesystem::temp_directory_path() / ("rw-tooldialog-" + Path::uniqueName().utf8());
        std::filesystem::create_directories(home / "in");
        ASSERT_TRUE(startApplication());
        reference = ContigTest::ItemOf("ACGTACGTAC");
        reference->Rename("Genome", false);
        std::ofstream(home / "in" / "a.fq") << "@r\nACGT\n+\nIIII\n";
        std::ofstream(home / "in" / "b.fq") << "@s\nACGT\n+\nIIII\n";
        std::ofstream(home / "in" / "c.fasta") << ">c\nACGT\n";
    }
    void TearDown() override
    {
        reference = {};
        stopApplication();
        Platform::ResetResponder();
        std::filesystem::remove_all(home);
    }
    // Dimmed or not as the control itself is, whether or not its window is in front.
    static bool Live(CControl& control) { return IsControlActive(control.GetMacControl()); }
    // A file of the input folder by name.
    std::string File(const char* name) const { return (home / "in" / name).string(); }

    std::filesystem::path home;
    HXCounted<CPersistentAlignment> reference;
};
