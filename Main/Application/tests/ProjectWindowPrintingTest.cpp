// Printing the project window: File > Print (Command-P) prints the view the window shows, the
// list or the icons, page after page below the header strip of that view and under the window's
// title, read back from the PDF the print dialog was answered with.
#include "Main/Application/tests/ApplicationFixture.h"
#include "Main/Application/CGelApp.h"
#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/ProjectFiles.h"
#include "Main/Application/ProjectViews/CFinderPane.h"
#include "Main/Application/ProjectViews/CFreezerDoc.h"
#include "Main/Application/ProjectViews/CIconPanorama.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/tests/MenuBarChoice.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Reports/LayoutPrinting.h"
#include "Platform/Events.h"
#include "Platform/UI/Printing.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/Windows.h"
#include "TestSupport/ProgramRun.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Item = HXCounted<CPersistentAlignment>;

// A key as the keyboard sends it, through the platform's event queue and the application's loop.
void TypeKey(CApplication& application, char character, EventModifiers modifiers)
{
    EventRecord key{};
    key.what = keyDown;
    key.message = static_cast<unsigned char>(character);
    key.modifiers = modifiers;
    ASSERT_EQ(Platform::PostEventRecord(key), noErr);
    // Each step takes one event (updates come before keys) or idles.
    for (int step = 0; step < 20; ++step)
        application.ProcessOneEvent();
}

// A command chosen with the mouse from the menu bar, its enabling run as the click runs it.
void ChooseFromMenuBar(CApplication& application, long command)
{
    ASSERT_NO_FATAL_FAILURE(PostMenuBarChoice(command));
    for (int step = 0; step < 20; ++step)
        application.ProcessOneEvent();
}

// The text of one page of the PDF (all pages for 0); empty when no file was written.
std::string PrintedText(const fs::path& path, int page = 0)
{
    if (!fs::exists(path))
        return {};
    std::vector<std::string> arguments{"pdftotext", "-layout"};
    if (page > 0)
        arguments.insert(arguments.end(), {"-f", std::to_string(page), "-l", std::to_string(page)});
    arguments.insert(arguments.end(), {path.string(), "-"});
    const TestSupport::ProgramRun text = TestSupport::RunProgram(arguments);
    EXPECT_EQ(text.status, 0) << text.errors;
    return text.output;
}

// The figure before " bytes RAM free." on a page, as printed (thousands separators kept); empty
// when the page has none.
std::string FreeMemoryFigure(const std::string& text)
{
    const std::size_t at = text.find(" bytes RAM free.");
    if (at == std::string::npos)
        return {};
    std::size_t start = at;
    while (start > 0 && (std::isdigit(static_cast<unsigned char>(text[start - 1])) || text[start - 1] == ','))
        --start;
    return text.substr(start, at - start);
}

std::size_t Occurrences(const std::string& text, const std::string& word)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size()))
        ++count;
    return count;
}

class ProjectWindowPrinting : public ApplicationTest::ApplicationFixture<CGelApp> {
protected:
    void SetUp() override { StartApplication("rw-project-printing", ""); }

    CProject& Project() { return *app->GetProject(); }
    CPersistentAlignment& Root() { return *Project().GetRootFolder(); }

    void AddFragment(CPersistentAlignment& parent, const std::string& name, const std::string& letters)
    {
        Item fragment = Project().NewFragmentHandle();
        const std::vector<std::uint8_t> codes = ContigTest::Encode(letters);
        fragment->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
        fragment->GetRecord()->SetTrimStart(0);
        fragment->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
        fragment->Rename(name, false);
        parent.AppendChild(fragment.Get(), true, true);
    }
};

// Enough reads that the list and the large icons run over more than one page: every page starts
// with the header strip and the title, every item is printed, and in the list exactly once (a page
// whose strip were drawn over by the rows scrolled above it, or that broke through a row, would
// print rows twice).
TEST_F(ProjectWindowPrinting, PrintPrintsTheShownViewBelowItsHeaderOnEveryPage)
{
    CreateUntitledProject(*app);
    Item contig = Project().NewContigHandle();
    contig->Rename("Contig[0012]", false);
    Root().AppendChild(contig.Get(), true, true);
    AddFragment(*contig, "member-read", "ACGTACGTTT");
    std::vector<std::string> names{"Contig[0012]"};
    for (int index = 0; index < 100; ++index) {
        char name[16];
        std::snprintf(name, sizeof name, "read-%03d", index);
        AddFragment(Root(), name, "GGTACCATTGA");
        names.push_back(name);
    }
    const FSSpec spec = [&] {
        FSSpec file{};
        (void)FSSpecFromPOSIXPath((folder / "printed.rwp").string(), &file);
        return file;
    }();
    ASSERT_TRUE(SaveProject(*app, &spec, false));
    CProjectGelsDoc* doc = TheProjectGelsDoc();
    ASSERT_NE(doc, nullptr);
    CFinderPane* pane = doc->GetItemPane();
    ASSERT_NE(pane, nullptr);
    // The icons are placed across the window's width, and a page shows no more than its own
    // width of them: the window is made as narrow as the page here (it opens wider, with room for
    // its whole toolbar). Icons placed beyond a page's width are not printed at all.
    ASSERT_NE(doc->GetWindow(), nullptr);
    Rect content{};
    doc->GetWindow()->GetContentBounds(&content);
    doc->GetWindow()->ChangeSize(560, SInt16(content.bottom - content.top));

    struct PrintCase {
        const char* name;
        long view;
        CPrintLayoutSet* layout;
        std::vector<std::string> header; // on every page
        std::vector<std::string> never;  // on no page
        int leastPages;
        bool fromMenuBar; // else Command-P
        // The list's pages break between rows; a row of icons that a page break cuts shows in
        // part on both pages (and its names in both pages' text).
        bool namesOnce;
        std::vector<std::string> sizes; // somewhere in the print
        // The icons are first drawn on paper: they take their places, which the project keeps.
        bool placesIcons;
    };
    const std::vector<PrintCase> cases = {
        {"List", CProjectGelsDoc::kListViewCommand, pane->GetNamesPrintLayout(), {"Name", "Kind", "Quality"},
         {"items.", "bytes RAM free."}, 3, true, true, {"10 BPs", "11 BPs"}, false},
        {"LargeIcons", CProjectGelsDoc::kLargeIconViewCommand, pane->GetIconPrintLayout(),
         {"101 items.", "bytes RAM free."}, {"Quality"}, 2, false, false, {}, true},
        {"SmallIcons", CProjectGelsDoc::kSmallIconViewCommand, pane->GetIconPrintLayout(),
         {"101 items.", "bytes RAM free."}, {"Quality"}, 1, true, false, {}, false},
    };
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.name);
        pane->HandleCommand(c.view);
        const bool modified = Root().GetData()->IsModifiedInTree(), unsaved = doc->NeedsSaving();
        EXPECT_EQ(&doc->GetLayoutPrinting().GetLayoutSet(), c.layout) << "the shown view's layout prints";
        const fs::path printed = folder / (std::string(c.name) + ".pdf");
        ApplicationTest::Answer("print dialog -> " + printed.string());
        const std::size_t documents = Platform::PrintedDocuments().size();
        if (c.fromMenuBar)
            ChooseFromMenuBar(*app, cmdPrint);
        else
            TypeKey(*app, 'p', cmdKey);
        ASSERT_EQ(Platform::PrintedDocuments().size(), documents + 1) << "Command-P printed";
        const int pages = int(Platform::PrintedDocuments().back().size());
        EXPECT_GE(pages, c.leastPages);
        EXPECT_EQ(doc->GetLayoutPrinting().GetPrintTitle(), "printed.rwp") << "the window's title";
        for (int page = 1; page <= pages; ++page) {
            const std::string text = PrintedText(printed, page);
            EXPECT_NE(text.find("printed.rwp"), std::string::npos) << "page " << page << "\n" << text;
            for (const std::string& expected : c.header)
                EXPECT_EQ(Occurrences(text, expected), 1u) << expected << " on page " << page << "\n" << text;
            for (const std::string& absent : c.never)
                EXPECT_EQ(text.find(absent), std::string::npos) << absent << " on page " << page << "\n" << text;
            // The icons were never drawn on screen: the page measures the free memory itself.
            if (const std::string figure = FreeMemoryFigure(text); c.layout == pane->GetIconPrintLayout()) {
                EXPECT_TRUE(!figure.empty() && figure != "0") << "page " << page << "\n" << text;
            }
        }
        if (c.placesIcons) {
            EXPECT_TRUE(doc->NeedsSaving()) << "the icons' first places are the project's";
        } else {
            EXPECT_EQ(doc->NeedsSaving(), unsaved) << "printing changes nothing";
            EXPECT_EQ(Root().GetData()->IsModifiedInTree(), modified) << "printing changes nothing";
        }
        const std::string all = PrintedText(printed);
        for (const std::string& name : names) {
            if (c.namesOnce)
                EXPECT_EQ(Occurrences(all, name), 1u) << name << "\n" << all;
            else
                EXPECT_GE(Occurrences(all, name), 1u) << name << "\n" << all;
        }
        EXPECT_EQ(all.find("member-read"), std::string::npos) << "a closed contig's members are not listed";
        // The contig never had its length worked out (nothing read it yet): it is listed with the
        // length of its read all the same, and printing stores nothing (above).
        for (const std::string& size : c.sizes)
            EXPECT_NE(all.find(size), std::string::npos) << size << "\n" << all;
        if (const char* where = std::getenv("RW_SCREENSHOT_DIR"))
            fs::copy_file(printed, fs::path(where) / ("project-window-printed-" + std::string(c.name) + ".pdf"),
                          fs::copy_options::overwrite_existing);
    }

    // Page Setup is the project window's too: its dialog is asked.
    ApplicationTest::Answer("page setup -> ok");
    ChooseFromMenuBar(*app, cmdPageSetup);
    ASSERT_EQ(Platform::ResponderLog().size(), 1u);
    EXPECT_EQ(Platform::ResponderLog().front(), "page setup -> ok");
}

// A refrigerator's window prints as the project window does: File > Print in front of it prints
// the view it shows, titled with the refrigerator's name, its items below the view's header.
TEST_F(ProjectWindowPrinting, TheRefrigeratorWindowPrintsItsShownView)
{
    CreateUntitledProject(*app);
    Item fridge = Item::Adopt(Project().NewRefrigerator());
    fridge->Rename("Cold Room", false);
    Root().AppendChild(fridge.Get(), true, true);
    AddFragment(*fridge, "kept-alpha", "ACGTACGTAC");
    AddFragment(*fridge, "kept-beta", "GGTACCA");
    CDirector* editor = nullptr;
    ASSERT_TRUE(fridge->OpenEditor(nullptr, true, &editor));
    auto* doc = dynamic_cast<CFreezerDoc*>(editor);
    ASSERT_NE(doc, nullptr);
    CFinderPane* pane = doc->GetItemPane();

    struct Case {
        const char* name;
        long view;
        std::vector<std::string> expected;
    };
    for (const Case& c : {Case{"FridgeList", CProjectGelsDoc::kListViewCommand, {"Name", "Kind", "10 BPs", "7 BPs"}},
                          Case{"FridgeIcons", CProjectGelsDoc::kLargeIconViewCommand, {"2 items.", "bytes RAM free."}}}) {
        SCOPED_TRACE(c.name);
        pane->HandleCommand(c.view);
        EXPECT_EQ(&doc->GetLayoutPrinting().GetLayoutSet(),
                  c.view == CProjectGelsDoc::kListViewCommand ? pane->GetNamesPrintLayout() : pane->GetIconPrintLayout());
        doc->GetWindow()->Select();
        ASSERT_EQ(FrontWindow(), doc->GetWindow()->GetMacWindow());
        const fs::path printed = folder / (std::string(c.name) + ".pdf");
        ApplicationTest::Answer("print dialog -> " + printed.string());
        const std::size_t documents = Platform::PrintedDocuments().size();
        ChooseFromMenuBar(*app, cmdPrint);
        ASSERT_EQ(Platform::PrintedDocuments().size(), documents + 1) << "File > Print printed";
        const std::string text = PrintedText(printed);
        for (const std::string& expected : std::vector<std::string>{"Cold Room", "kept-alpha", "kept-beta"})
            EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
        for (const std::string& expected : c.expected)
            EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
        if (const char* where = std::getenv("RW_SCREENSHOT_DIR"))
            fs::copy_file(printed, fs::path(where) / ("refrigerator-window-printed-" + std::string(c.name) + ".pdf"),
                          fs::copy_options::overwrite_existing);
    }
    // The window closes cleanly with its printing (the pane lets go of it first).
    doc->GetWindow()->Close();
    EXPECT_FALSE(fridge->WasWindowOpened());
}

// A project reopened in the view it was saved in prints that view, not the other one hidden
// behind it.
TEST_F(ProjectWindowPrinting, AReopenedProjectPrintsTheViewItOpensIn)
{
    FSSpec spec{};
    (void)FSSpecFromPOSIXPath((folder / "views.rwp").string(), &spec);
    for (const long style : {CProjectGelsDoc::kLargeIconViewCommand, CProjectGelsDoc::kListViewCommand}) {
        SCOPED_TRACE(style);
        CreateUntitledProject(*app);
        AddFragment(Root(), "lone", "ACGT");
        TheProjectGelsDoc()->GetItemPane()->HandleCommand(style);
        ASSERT_TRUE(SaveProject(*app, &spec, false));
        ASSERT_TRUE(CloseProject(*app, true));
        ASSERT_EQ(OpenProjectFile(*app, spec, false), 0);
        CProjectGelsDoc* doc = TheProjectGelsDoc();
        ASSERT_NE(doc, nullptr);
        CFinderPane* pane = doc->GetItemPane();
        ASSERT_EQ(pane->GetViewCommand(), style);
        EXPECT_EQ(&doc->GetLayoutPrinting().GetLayoutSet(),
                  style == CProjectGelsDoc::kListViewCommand ? pane->GetNamesPrintLayout() : pane->GetIconPrintLayout());
        ASSERT_TRUE(CloseProject(*app, true));
    }
}

// A new user's pages, with the preferences the program keeps: the project's name is the title,
// once, with the page's number under it and the date and time at the foot (the print vocabulary's
// texts), not the project's name a second time.
TEST_F(ProjectWindowPrinting, ANewUsersPagesNameTheProjectOnce)
{
    fs::create_directories(folder / "prefs");
    CreatePreferenceManager((folder / "prefs").string());
    ASSERT_NE(ThePreferenceManager(), nullptr);
    struct Release {
        ~Release() { ReleasePreferenceManager(); }
    } release;
    CreateUntitledProject(*app);
    AddFragment(Root(), "lone read", "GGTACCATTGA");
    const FSSpec spec = [&] {
        FSSpec file{};
        (void)FSSpecFromPOSIXPath((folder / "named.rwp").string(), &file);
        return file;
    }();
    ASSERT_TRUE(SaveProject(*app, &spec, false));
    const fs::path printed = folder / "named.pdf";
    ApplicationTest::Answer("print dialog -> " + printed.string());
    ChooseFromMenuBar(*app, cmdPrint);
    const std::string text = PrintedText(printed, 1);
    EXPECT_EQ(Occurrences(text, "named.rwp"), 1u) << text;
    EXPECT_EQ(Occurrences(text, "Page 1 of 1"), 1u) << text;
    EXPECT_TRUE(CloseProject(*app, true));
}

} // namespace
