// The fixture the tool dialogs' tests share: a running application with a preference store of its
// own (empty at the start), a project sequence "Genome" to serve as the reference, and a home
// folder whose "in" holds two one-read FASTQ files and a FASTA file.
#pragma once

#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CChore.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/UIExtensions/DialogKit.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

// What a person does while a modal window waits: the step runs at every idle moment of the event
// loop until it answers true; it is taken off the application when it goes.
class WhileWaiting : public CChore {
public:
    WhileWaiting(CApplication* app, std::function<bool()> step) : fApp(app), fStep(std::move(step)) { fApp->AddIdleChore(this); }
    ~WhileWaiting() override { fApp->RemoveIdleChore(this); }
    void Perform(long* /*maxSleep*/) override
    {
        if (!fDone)
            fDone = fStep();
    }

private:
    CApplication* fApp;
    std::function<bool()> fStep;
    bool fDone = false;
};

class ToolDialogTest : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        home = std::filesystem::temp_directory_path() / ("rw-tooldialog-" + Path::uniqueName().utf8());
        std::filesystem::create_directories(home / "in");
        ASSERT_TRUE(startApplication());
        store = ExtendedAttributeStore::FromText("");
        ThePreferenceTable().SetUserStore(store.get());
        defaults = ExtendedAttributeStore::FromText(std::string(CPreferenceMgr::DefaultPreferenceDocument()));
        ThePreferenceTable().SetDefaultsStore(defaults.get());
        reference = ContigTest::ItemOf("ACGTACGTAC");
        reference->Rename("Genome", false);
        std::ofstream(home / "in" / "a.fq") << "@r\nACGT\n+\nIIII\n";
        std::ofstream(home / "in" / "b.fq") << "@s\nACGT\n+\nIIII\n";
        std::ofstream(home / "in" / "c.fasta") << ">c\nACGT\n";
    }
    void TearDown() override
    {
        reference = {};
        ThePreferenceTable().SetUserStore(nullptr);
        ThePreferenceTable().SetDefaultsStore(nullptr);
        stopApplication();
        Platform::ResetResponder();
        std::filesystem::remove_all(home);
    }
    // Dimmed or not as the control itself is, whether or not its window is in front.
    static bool Live(CControl& control) { return IsControlActive(control.GetMacControl()); }
    // The dialog as drawn, written to RW_SCREENSHOT_DIR / name when that is set, for a person to
    // look at.
    void Snapshot(Dialog& dialog, const std::string& name)
    {
        const char* where = std::getenv("RW_SCREENSHOT_DIR");
        if (!where)
            return;
        dialog.Show();
        dialog.Select();
        std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 900, 1280});
        Platform::TeeCanvas both(screen, *image);
        Platform::SetScreenCanvas(&both);
        dialog.InvalidateRect(&GetWindowPort(dialog.GetMacWindow())->portRect);
        dialog.Update();
        Platform::SetScreenCanvas(&screen);
        EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/" + name));
    }
    // A file of the input folder by name.
    std::string File(const char* name) const { return (home / "in" / name).string(); }

    std::filesystem::path home;
    std::unique_ptr<ExtendedAttributeStore> store;
    // The built-in default document, which "Restore Defaults" copies from.
    std::unique_ptr<ExtendedAttributeStore> defaults;
    HXCounted<CPersistentAlignment> reference;
};
