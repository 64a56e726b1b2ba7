// The project window document as a person uses it: a new untitled project in its window, items
// added, saved, closed and opened again with everything there; the close question; the close box
// asking the application; a double click through the event queue opening an item; saves that
// fail or crash at any write leaving the old project or the new one; and the contig counter
// raised to the contigs' names when a project opens.
#include "Main/Reports/ReportProjectName.h"
#include "Main/Application/tests/ApplicationFixture.h"
#include "Main/Application/CGelApp.h"
#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/CWindowStagger.h"
#include "Main/Application/ProjectFiles.h"
#include "Main/Application/ProjectViews/CFinderPane.h"
#include "Main/Application/ProjectViews/CNamesPanorama.h"
#include "Main/Application/TemplateProjectFileManager.h"
#include "Main/Framework/FrameworkUtilities.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CDesktop.h"
#include "Main/Framework/CWindow.h"
#include "Main/ObjectStore/CNeoFileStream.h"
#include "Main/ObjectStore/NeoFileSystem.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/ProjectRecords/CDBProjectHeader.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CProjectFactory.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/ProjectRecords/RecordErrors.h"
#include "Main/UIExtensions/Alerts.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/Windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using ApplicationTest::Answer;

namespace fs = std::filesystem;
using Item = HXCounted<CPersistentAlignment>;

// The application object of the tests: it answers the project window's close request (10072)
// the way the application's command handling does, and notes the commands that reach it.
class TestGelApp : public CGelApp {
public:
    // The number is noted before anything acts on it, so a test can see the closing notice even
    // when the close is then cancelled. The early return keeps the base class from handling the
    // same notice a second time, and the result of CloseProject is dropped because a refused close
    // simply leaves the document open.
    void HandleCommand(long command) override
    {
        commands.push_back(command);
        if (command == CNoGoAwayDoc::kProjectClosingNotice) {
            (void)CloseProject(*this, false);
            return;
        }
        CGelApp::HandleCommand(command);
    }
    std::vector<long> commands;
};

std::string TitleOf(CWindow* window)
{
    // A Str255 is a Pascal string: byte 0 holds the length and the characters start at byte 1,
    // with no terminating zero to rely on. For "Untitled Project" title[0] is 16, and the string
    // is built from title + 1 with that count.
    Str255 title{};
    window->GetTitle(title);
    return std::string(reinterpret_cast<const char*>(title + 1), title[0]);
}

// The items as "kind:name" (a fragment with its bases, a container with its children in
// brackets), in name order at each level: the list view keeps the order it sorts by, so the
// order of children is not what a save must keep.
std::string Shape(CPersistentAlignment& container)
{
    // Each child becomes one finished string, nested children included, before this level is
    // sorted. Because whole entries are compared, the kind letter decides first and the name
    // second: contigs (C) come before fragments (F), and those before freezers (R).
    std::vector<std::string> entries;
    // Children are numbered from 1, so the loop runs up to and including the count. An empty
    // container skips it and yields an empty text.
    for (std::int32_t index = 1; index <= container.CountChildren(); ++index) {
        CPersistentAlignment* item = container.GetChild(index);
        CPersistentAlignmentData* data = item->GetData();
        std::string entry = (data->IsContig() ? "C:" : data->IsFreezer() ? "R:" : "F:") + item->GetName();
        // Bases are added for fragments alone, so a fragment whose letters or trim changed in a
        // save gives a different text. The fragment "lone" with bases TTTTGA becomes
        // "F:lone=TTTTGA".
        if (data->IsFragment())
            entry += "=" + ContigTest::Kept(*data);
        // The recursion sorts the inner level on its own. A container without children gets no
        // brackets, so an empty contig reads "C:name" rather than "C:name[]".
        if (item->CountChildren() > 0)
            entry += "[" + Shape(*item) + "]";
        entries.push_back(entry);
    }
    std::sort(entries.begin(), entries.end());
    std::string text;
    for (const std::string& entry : entries)
        text += (text.empty() ? "" : " ") + entry;
    return text;
}

// Copies every changing file operation to the platform's until the n-th, where it either fails
// once with a full disk or "crashes": that operation and every later one fail without touching
// the disk, as if the machine had stopped.
class FaultyFileSystem : public NeoFileSystem {
public:
    enum class Mode { DiskFull, Crash };
    FaultyFileSystem(std::int64_t failAt, Mode mode) : fFailAt(failAt), fMode(mode) {}

    // Each changing operation calls this once before it touches the real file system. With fFailAt
    // 3, calls one and two return 0 and the third returns the error. In DiskFull mode the fourth
    // call brings the count to 4, which no longer matches, so it goes through; in Crash mode
    // fCrashed cuts off every later call before counting.
    std::int16_t Step()
    {
        if (fCrashed)
            return -36;
        if (++fCount != fFailAt)
            return 0;
        // This flag is how a test knows that the failure really happened. If it stays false, the
        // save needed fewer changing operations than fFailAt, which is the sign that every failure
        // point has been tried.
        fInjected = true;
        if (fMode == Mode::Crash) {
            fCrashed = true;
            return -36;
        }
        return -34;
    }
    // Reads are not counted, so fFailAt numbers changing operations alone and does not shift when
    // the store reads more or less. After a crash they fail as well, because a stopped machine
    // answers nothing.
    std::int16_t ReadStep() const { return fCrashed ? -36 : 0; }

    // Wraps a file of the platform and asks the owner before each transfer. It holds the owner by
    // reference, so the FaultyFileSystem must outlive every File it handed out, including one a
    // project keeps open after the save.
    class File : public NeoFile {
    public:
        File(FaultyFileSystem& owner, std::unique_ptr<NeoFile> real) : fOwner(owner), fReal(std::move(real)) {}
        std::int16_t Read(std::uint64_t offset, void* buffer, std::size_t count) override
        {
            if (const std::int16_t error = fOwner.ReadStep())
                return error;
            return fReal->Read(offset, buffer, count);
        }
        std::int16_t Write(std::uint64_t offset, const void* buffer, std::size_t count) override
        {
            if (const std::int16_t error = fOwner.Step())
                return error;
            return fReal->Write(offset, buffer, count);
        }
        std::int16_t GetSize(std::uint64_t& size) override
        {
            if (const std::int16_t error = fOwner.ReadStep())
                return error;
            return fReal->GetSize(size);
        }
        std::int16_t SetSize(std::uint64_t size) override
        {
            if (const std::int16_t error = fOwner.Step())
                return error;
            return fReal->SetSize(size);
        }
        std::int16_t Sync() override
        {
            if (const std::int16_t error = fOwner.Step())
                return error;
            return fReal->Sync();
        }
        // This check reports a bool and has no way to return an error, so it goes straight to the
        // real file, even after a crash.
        bool IsFileAt(const std::string& path) override { return fReal->IsFileAt(path); }

    private:
        FaultyFileSystem& fOwner;
        std::unique_ptr<NeoFile> fReal;
    };

    // Opening counts as a read even when the file is opened for writing, since the writes that
    // follow are counted one by one. The error is set to 0 here when the step passes, and the
    // platform's open may then set its own.
    std::unique_ptr<NeoFile> Open(const std::string& path, bool writable, std::int16_t& error) override
    {
        if ((error = ReadStep()) != 0)
            return nullptr;
        auto real = Platform().Open(path, writable, error);
        // A null from the platform is passed on as null with the platform's error, so a File never
        // wraps nothing.
        return real ? std::make_unique<File>(*this, std::move(real)) : nullptr;
    }
    // Creating a file changes the folder, so it takes a numbered step, unlike Open. When the step
    // fails, the real file is not made at all, which lets the tests count what a failed save left
    // in the folder.
    std::unique_ptr<NeoFile> Create(const std::string& path, std::uint32_t creator, std::uint32_t type,
                                    std::int16_t& error) override
    {
        if ((error = Step()) != 0)
            return nullptr;
        auto real = Platform().Create(path, creator, type, error);
        return real ? std::make_unique<File>(*this, std::move(real)) : nullptr;
    }
    // Both questions go to the platform without a step or a crash check, so they neither use up a
    // failure point nor report a stopped disk.
    bool Exists(const std::string& path) override { return Platform().Exists(path); }
    bool IsFolder(const std::string& path) override { return Platform().IsFolder(path); }
    std::int16_t Remove(const std::string& path) override
    {
        if (const std::int16_t error = Step())
            return error;
        return Platform().Remove(path);
    }
    std::int16_t SyncFolder(const std::string& path) override
    {
        if (const std::int16_t error = Step())
            return error;
        return Platform().SyncFolder(path);
    }
    // The swap of one file for another is a single numbered step: either it is refused before
    // anything moved or it is handed whole to the platform. A half-done replacement is therefore
    // not among the states these tests produce.
    std::int16_t Replace(const std::string& path, const std::string& with) override
    {
        if (const std::int16_t error = Step())
            return error;
        return Platform().Replace(path, with);
    }
    bool Injected() const { return fInjected; }

private:
    std::int64_t fFailAt;
    Mode fMode;
    std::int64_t fCount = 0;
    bool fInjected = false;
    bool fCrashed = false;
};

class ProjectDocument : public ApplicationTest::ApplicationFixture<TestGelApp> {
protected:
    void SetUp() override { StartApplication("rw-projdoc", "always alert * -> item 1"); }

    // Builds the file's spec from its name in the test's folder. The conversion's result is
    // dropped because several tests name files that do not exist yet, such as the target of a
    // first save.
    FSSpec Spec(const std::string& name) const
    {
        FSSpec spec{};
        (void)FSSpecFromPOSIXPath((folder / name).string(), &spec);
        return spec;
    }
    // This and Root dereference what the application holds without a check, so a project must be
    // there. After SetProject with an empty handle neither may be called until a project has been
    // created or opened again.
    CProject& Project() { return *app->GetProject(); }
    CPersistentAlignment& Root() { return *Project().GetRootFolder(); }

    // Builds the fragment through its record, gives it a name and appends it to the parent. The
    // returned handle keeps a counted reference, so a test can go on using the item after the
    // call.
    Item AddFragment(CPersistentAlignment& parent, const std::string& name, const std::string& letters)
    {
        Item fragment = Project().NewFragmentHandle();
        const std::vector<std::uint8_t> codes = ContigTest::Encode(letters);
        fragment->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
        // The trim covers the whole sequence, so the kept bases that Shape prints are exactly the
        // letters passed in. "GGTACCA" gets start 0 and length 7.
        fragment->GetRecord()->SetTrimStart(0);
        fragment->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
        fragment->Rename(name, false);
        parent.AppendChild(fragment.Get(), true, true);
        // This call tells the project that there is something to save. The tests of the close
        // question and of NeedsSaving depend on it after adding a fragment.
        MarkProjectModified(fragment.Get(), 1);
        return fragment;
    }
    // Appends at the top level and, unlike AddFragment, makes no MarkProjectModified call of its
    // own. The tests here add a fragment after the contig, which does.
    Item AddContig(const std::string& name)
    {
        Item contig = Project().NewContigHandle();
        contig->Rename(name, false);
        Root().AppendChild(contig.Get(), true, true);
        return contig;
    }
    // A project of the given shape saved as `name`, its window left open.
    void MakeSavedProject(const std::string& name)
    {
        // An ASSERT in a helper ends the helper and not the test that called it, so when the save
        // below fails, the failure is recorded and the test still carries on with its next line.
        CreateUntitledProject(*app);
        Item contig = AddContig("Contig[0012]");
        AddFragment(*contig, "read-1", "ACGTACGTTT");
        AddFragment(*contig, "read-2", "GGTACCA");
        AddFragment(Root(), "lone", "TTTTGA");
        // NewRefrigerator hands back a plain pointer where the fragment and contig calls return a
        // handle, so it is put into a counted handle through Adopt before use.
        Item fridge = Item::Adopt(Project().NewRefrigerator());
        fridge->Rename("Cold", false);
        Root().AppendChild(fridge.Get(), true, true);
        AddFragment(*fridge, "kept", "CCCGGG");
        // Passing a spec makes this a save under a new name. The tests that pass null instead save
        // into the file the project already has.
        const FSSpec spec = Spec(name);
        ASSERT_TRUE(SaveProject(*app, &spec, false));
    }
    // Returns the rows in the order the list shows them, without sorting, so a test can check the
    // list's own order as well as its contents. A null row becomes "(null)" so that it shows up in
    // the comparison instead of being dereferenced.
    static std::vector<std::string> ListedNames(CProjectGelsDoc& doc)
    {
        std::vector<std::string> names;
        for (CPersistentAlignment* item : doc.GetItemPane()->GetListView()->GetRows())
            names.push_back(item ? item->GetName() : "(null)");
        return names;
    }

    // Gone only after TearDown has let the project go: files opened through them live as long.
    std::vector<std::unique_ptr<FaultyFileSystem>> keptFileSystems;
};

// This is what Shape gives for the project that MakeSavedProject builds, so the two must be
// changed together. The entries stand in sorted order: contig, loose fragment, freezer, each
// container with its children in brackets.
const char* const kSavedShape = "C:Contig[0012][F:read-1=ACGTACGTTT F:read-2=GGTACCA] F:lone=TTTTGA R:Cold[F:kept=CCCGGG]";

TEST_F(ProjectDocument, NewProjectIsUntitledInAShownWindowThatListsNothing)
{
    CreateUntitledProject(*app);
    CProjectGelsDoc* doc = TheProjectGelsDoc();
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->GetWindow(), nullptr);
    EXPECT_EQ(TitleOf(doc->GetWindow()), "Untitled Project");
    EXPECT_EQ(Root().GetName(), "Untitled Project");
    EXPECT_TRUE(doc->GetWindow()->IsShown());
    EXPECT_EQ(FrontWindow(), doc->GetWindow()->GetMacWindow());
    EXPECT_EQ(doc->GetItemPane()->GetRoot(), &Root());
    EXPECT_TRUE(ListedNames(*doc).empty());
    EXPECT_FALSE(doc->IsChanged());
    EXPECT_FALSE(doc->NeedsSaving()) << "an empty project that was never saved";

    // A second new project replaces the first document: there is only ever one.
    CreateUntitledProject(*app);
    EXPECT_NE(TheProjectGelsDoc(), nullptr);
    // Project windows are counted by type among all the windows of the desktop, whose index starts
    // at 1. Other windows may be open without upsetting the count, while a first document left
    // behind would make it 2.
    int projectWindows = 0;
    for (long index = 1; index <= gDesktop->CountWindows(); ++index)
        if (dynamic_cast<CProjectWindow*>(gDesktop->GetWindowByIndex(index)))
            ++projectWindows;
    EXPECT_EQ(projectWindows, 1);
}

TEST_F(ProjectDocument, ItemsSavedAndReopenedAreAllThere)
{
    MakeSavedProject("cloning.rwp");
    CProjectGelsDoc* doc = TheProjectGelsDoc();
    EXPECT_EQ(TitleOf(doc->GetWindow()), "cloning.rwp");
    EXPECT_FALSE(doc->IsChanged()) << "saved";
    EXPECT_EQ(Shape(Root()), kSavedShape);
    EXPECT_EQ(ListedNames(*doc), (std::vector<std::string>{"Cold", "Contig[0012]", "lone"})) << "listed by name";

    // The file is a project file of this program: its first bytes are the store's, and the file
    // is not empty nor the temporary file of the untitled project.
    const fs::path file = folder / "cloning.rwp";
    // The existence check is an ASSERT because file_size throws for a file that is not there, and
    // that would hide the plain failure message.
    ASSERT_TRUE(fs::exists(file));
    EXPECT_GT(fs::file_size(file), 512u);
    EXPECT_EQ(ProjectFilePath(*app), file.string());

    Answer("");
    ASSERT_TRUE(CloseProject(*app, false)) << "saved: no question";
    EXPECT_EQ(TheProjectGelsDoc(), nullptr);
    EXPECT_EQ(Platform::ResponderLog().size(), 0u) << "nothing was asked";

    ASSERT_EQ(OpenProjectFile(*app, Spec("cloning.rwp"), true), 0);
    doc = TheProjectGelsDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(TitleOf(doc->GetWindow()), "cloning.rwp");
    EXPECT_EQ(Root().GetName(), "cloning.rwp");
    EXPECT_EQ(Shape(Root()), kSavedShape);
    EXPECT_EQ(ListedNames(*doc), (std::vector<std::string>{"Cold", "Contig[0012]", "lone"}));
    EXPECT_FALSE(doc->IsChanged());
    EXPECT_FALSE(doc->NeedsSaving());

    // A change saved in place is there after the next open too.
    AddFragment(Root(), "late", "GATTACA");
    EXPECT_TRUE(doc->NeedsSaving());
    ASSERT_TRUE(SaveCurrentProject(*app));
    ASSERT_TRUE(CloseProject(*app, false));
    ASSERT_EQ(OpenProjectFile(*app, Spec("cloning.rwp"), false), 0);
    // "late" sorts before "lone" because the second letters differ, a before o. The new fragment
    // therefore appears ahead of the older one, whatever order the file keeps them in.
    EXPECT_EQ(Shape(Root()), "C:Contig[0012][F:read-1=ACGTACGTTT F:read-2=GGTACCA] F:late=GATTACA F:lone=TTTTGA R:Cold[F:kept=CCCGGG]");
}

// Closing a project of more than 120 top-level items shows the status notice for at least two
// seconds; a smaller one closes at once.
TEST_F(ProjectDocument, ClosingALargeProjectShowsTheStatusNoticeLongEnoughToRead)
{
    // With the virtual clock the wait is measured in simulated ticks, starting from a known value,
    // so the result does not depend on how fast the machine runs the test.
    Platform::UseVirtualClock(1000);
    // The two counts sit on either side of the limit: 120 items must still close at once, and 121
    // is the first size that waits. A tick is a sixtieth of a second, so the two seconds are 120
    // ticks.
    for (const int items : {120, 121}) {
        CreateUntitledProject(*app);
        for (int index = 0; index < items; ++index)
            AddFragment(Root(), "read" + std::to_string(index), "ACGT");
        const UInt32 before = TickCount();
        // The project has unsaved fragments, so it is closed with true, which goes ahead without
        // the save question. A question here would mix its own handling into the measured time.
        ASSERT_TRUE(CloseProject(*app, true));
        EXPECT_EQ(IsTimedNoticeOpen(), false) << items;
        if (items > 120)
            EXPECT_GE(TickCount() - before, 120u) << items;
        else
            EXPECT_LT(TickCount() - before, 120u) << items;
    }
    Platform::UseRealClock();
}

TEST_F(ProjectDocument, ReportsNameTheCurrentProjectOnceItHasAFile)
{
    CreateUntitledProject(*app);
    EXPECT_EQ(ReportProjectName(), "") << "an untitled project has no name to print";
    MakeSavedProject("named.rwp");
    EXPECT_EQ(ReportProjectName(), "named.rwp");
    ASSERT_TRUE(CloseProject(*app, false));
    EXPECT_EQ(ReportProjectName(), "");
}

TEST_F(ProjectDocument, TheListViewChoiceIsKeptWithTheProject)
{
    // The project must have a file before the view is changed, because the choice is then saved in
    // place and read back from that same file.
    MakeSavedProject("views.rwp");
    TheProjectGelsDoc()->GetItemPane()->HandleCommand(CProjectGelsDoc::kLargeIconViewCommand);
    ASSERT_EQ(TheProjectGelsDoc()->GetViewCommand(), CProjectGelsDoc::kLargeIconViewCommand);
    ASSERT_TRUE(SaveCurrentProject(*app));
    ASSERT_TRUE(CloseProject(*app, false));
    ASSERT_EQ(OpenProjectFile(*app, Spec("views.rwp"), false), 0);
    EXPECT_EQ(TheProjectGelsDoc()->GetViewCommand(), CProjectGelsDoc::kLargeIconViewCommand);
}

// The view style is the user's preference, not the project's: showing the list again sorts it in
// the order it already shows, which changes nothing saved. Only icons that never had a place take
// one when the icon view first shows them, and those places are kept in the items' records.
TEST_F(ProjectDocument, SwitchingViewsAsksToSaveOnlyForTheIconsFirstPlaces)
{
    MakeSavedProject("views-switched.rwp");
    CProjectGelsDoc* doc = TheProjectGelsDoc();
    ASSERT_FALSE(doc->NeedsSaving());
    // The window is updated right after the command because icons get their places when they are
    // shown. Without the update, NeedsSaving would be asked before any place had been given.
    const auto show = [&](long view) {
        doc->GetItemPane()->HandleCommand(view);
        doc->GetWindow()->Update();
    };
    // The second round shows a list that is certainly showing already, so a repeated sort is
    // tested as well as a possible change of view.
    for (int time = 0; time < 2; ++time) {
        show(CProjectGelsDoc::kListViewCommand);
        EXPECT_FALSE(doc->NeedsSaving()) << "the list shown again, time " << time;
    }
    show(CProjectGelsDoc::kLargeIconViewCommand);
    EXPECT_TRUE(doc->NeedsSaving()) << "the icons took their first places";
    // A top of 0 or more counts as a place. Each top-level item must have one by now, since the
    // save below has to put them all in the file.
    for (std::int32_t index = 1; index <= Root().CountChildren(); ++index)
        EXPECT_GE(Root().GetChild(index)->GetRecord()->GetIconTop(), 0) << Root().GetChild(index)->GetName();
    // Once the places are saved, the project is unchanged again, so the loop below proves that
    // later switches, back to the large icons included, give out no new places.
    ASSERT_TRUE(SaveCurrentProject(*app));
    for (long view : {CProjectGelsDoc::kSmallIconViewCommand, CProjectGelsDoc::kListViewCommand,
                      CProjectGelsDoc::kLargeIconViewCommand, CProjectGelsDoc::kListViewCommand}) {
        show(view);
        EXPECT_FALSE(doc->NeedsSaving()) << "after view " << view;
    }
    // Closing asks nothing (an unanswered save question would fail the close).
    ASSERT_TRUE(CloseProject(*app, false));
    EXPECT_TRUE(Platform::ResponderLog().empty());
}

// Opened with no project before it (as at start-up): the window made for the file goes again.
TEST_F(ProjectDocument, OpeningWhatIsNotAProjectWithNoneOpenSaysSoAndLeavesAnEmptyProject)
{
    {
        // The inner block closes the stream, and so writes its text out, before the file is opened
        // as a project.
        std::ofstream text(folder / "notes.rwp");
        text << "these are notes, not a project\n";
    }
    EXPECT_NE(OpenProjectFile(*app, Spec("notes.rwp"), true), 0);
    EXPECT_EQ(TheProjectGelsDoc(), nullptr) << "the window made for the file went again";
    // After the failed open there is no document, yet the application still holds a project. It is
    // an empty one, so code that goes through GetProject finds something valid.
    ASSERT_NE(app->GetProject(), nullptr);
    EXPECT_EQ(Root().CountChildren(), 0);
    const std::vector<std::string>& log = Platform::ResponderLog();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("notes.rwp"), std::string::npos) << log.back();
}

// Open Project and a file handed in by name, while a project is open: what is no project, or no
// file to read at all, is told by name and what it is, at once, and the open project stays with
// its window and its items.
TEST_F(ProjectDocument, OpeningWhatIsNotAProjectKeepsTheOpenProject)
{
    MakeSavedProject("open.rwp");
    CProjectGelsDoc* doc = TheProjectGelsDoc();
    ASSERT_NE(doc, nullptr);
    const std::string projectName = Project().GetProjectName();
    // Each case has a function that makes the file and a piece of the message the user must be
    // told. The lambdas capture nothing, which is what lets them convert to the plain function
    // pointer.
    struct Case {
        const char* name;
        void (*make)(const fs::path&);
        const char* told;
    };
    // Opening a pipe for reading normally blocks until something opens it for writing. That case
    // therefore also shows that the kind of file is checked before such an open; otherwise the
    // test would hang instead of failing.
    const Case cases[] = {
        {"notes.rwp", [](const fs::path& path) { std::ofstream(path) << "these are notes, not a project\n"; },
         "is not a Readweaver project, or it is damaged"},
        {"folder.rwp", [](const fs::path& path) { fs::create_directory(path); }, "is a folder, not a Readweaver project."},
        {"pipe.rwp", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         "is not a regular file, so Readweaver cannot open it as a project."},
    };
    for (const Case& c : cases) {
        c.make(folder / c.name);
        // The log is not emptied between cases, so its length is remembered and only the lines
        // added by this case are searched. Without that, the message of an earlier case could
        // satisfy a later one.
        const std::size_t asked = Platform::ResponderLog().size();
        EXPECT_EQ(app->ReplaceProjectWithFile(Spec(c.name)), 1) << c.name;
        std::string told;
        for (std::size_t line = asked; line < Platform::ResponderLog().size(); ++line)
            told += Platform::ResponderLog()[line] + "\n";
        EXPECT_NE(told.find(c.name), std::string::npos) << c.name << ": " << told;
        EXPECT_NE(told.find(c.told), std::string::npos) << c.name << ": " << told;
        // The same pointer is expected, not just some document: the window must not have been
        // closed and made again with equal contents.
        EXPECT_EQ(TheProjectGelsDoc(), doc) << c.name << ": the project window stays";
        EXPECT_EQ(Shape(Root()), kSavedShape) << c.name << ": the open project stays";
        EXPECT_EQ(Project().GetProjectName(), projectName) << c.name;
    }
}

// A save into the project's own file after another program deleted it or put another file in its
// place, with the disk failing at each changing operation in turn: a save that says yes leaves the
// whole project, changes and all, under its name; one that says no leaves it marked changed, and
// the next save on a sound disk puts it there.
TEST_F(ProjectDocument, ASaveAfterTheFileWasDeletedOrReplacedPutsTheProjectBackUnderItsName)
{
    const std::string newShape =
        "C:Contig[0012][F:read-1=ACGTACGTTT F:read-2=GGTACCA] F:added=AAAACCCC F:lone=TTTTGA R:Cold[F:kept=CCCGGG]";
    struct Case {
        const char* name;
        bool replaced;
    };
    const Case cases[] = {{"deleted", false}, {"replaced", true}};
    for (const Case& c : cases) {
        int injected = 0;
        bool finished = false;
        // Each round fails one operation later than the round before, until a round ends with no
        // failure injected. If a save took 20 changing operations, rounds 1 to 20 would each hit
        // one and round 21 would finish the loop. The limit of 400 stops a sweep that would not
        // end, and the check on finished then reports it.
        for (std::int64_t failAt = 1; failAt < 400 && !finished; ++failAt) {
            const std::string where = std::string(c.name) + ", operation " + std::to_string(failAt);
            fs::remove(folder / "own.rwp");
            MakeSavedProject("own.rwp");
            AddFragment(Root(), "added", "AAAACCCC");
            if (c.replaced) {
                // The stream is a temporary, closed at the end of its statement, so the text is on
                // file before the rename. Renaming puts a different file under the project's name,
                // where writing into own.rwp would have altered the very file the project still
                // has open.
                std::ofstream(folder / "other.rwp") << "another program's file";
                fs::rename(folder / "other.rwp", folder / "own.rwp");
            } else {
                fs::remove(folder / "own.rwp");
            }
            // The file system goes into the fixture's list because the project may keep a file
            // opened through it long after this round's save. It is created after the project was
            // built, so operation 1 is the first change made by the save under test.
            FaultyFileSystem& faulty =
                *keptFileSystems.emplace_back(std::make_unique<FaultyFileSystem>(failAt, FaultyFileSystem::Mode::DiskFull));
            NeoFileSystem* previous = NeoFileSystem::Install(&faulty);
            const bool saved = SaveProject(*app, nullptr, false);
            // New opens go to the real disk again from here on. A file still held through the
            // faulty one also works, since DiskFull fails a single time and lets everything after
            // it pass.
            NeoFileSystem::Install(previous);
            finished = !faulty.Injected();
            if (!saved) {
                // This counts failed saves, not injected errors: a save may meet the error and
                // still answer yes, and then it has to pass the same checks below as an
                // undisturbed one.
                ++injected;
                EXPECT_TRUE(TheProjectGelsDoc()->IsChanged()) << where << ": a failed save leaves the project changed";
                ASSERT_TRUE(SaveProject(*app, nullptr, false)) << where << ": the next save, on a sound disk";
            }
            EXPECT_FALSE(TheProjectGelsDoc()->IsChanged()) << where;
            ASSERT_TRUE(CloseProject(*app, true));
            // Dropping the application's handle releases the project, so the folder is counted and
            // the file reopened without the old project still in use.
            app->SetProject(HXCounted<CProject>());
            int leftovers = 0;
            // Any file whose name contains "own.rwp" is counted, so a journal or temporary file
            // named after the project is found too. Exactly one must remain, the project itself,
            // including after a failure followed by a second save.
            for (const auto& entry : fs::directory_iterator(folder))
                leftovers += entry.path().filename().string().find("own.rwp") != std::string::npos ? 1 : 0;
            EXPECT_EQ(leftovers, 1) << where << ": the project's file alone";
            ASSERT_EQ(OpenProjectFile(*app, Spec("own.rwp"), false), 0) << where;
            EXPECT_EQ(Shape(Root()), newShape) << where;
            ASSERT_TRUE(CloseProject(*app, true));
        }
        EXPECT_TRUE(finished) << c.name;
        // Guards against a sweep that proves nothing. If the save went around the installed file
        // system, no failure would be injected, the first round would finish at once and the other
        // checks would still hold.
        EXPECT_GT(injected, 2) << c.name << ": the save wrote through the seam";
    }
}

TEST_F(ProjectDocument, ClosingAsksToSaveOnlyWhatHasChanges)
{
    struct Case {
        const char* name;
        bool addItem;
        const char* answer; // the save question's answer; null: it must not be asked
        bool closes;
    };
    const Case cases[] = {
        {"empty, never saved", false, nullptr, true},
        {"items: cancel keeps it open", true, "item 2", false},
        {"items: don't save closes", true, "item 3", true},
    };
    for (const Case& c : cases) {
        CreateUntitledProject(*app);
        // Touching the root's record makes it dirty without giving the project anything to keep.
        Root().Rename("Untitled Project", true);
        if (c.addItem)
            AddFragment(Root(), "read", "ACGT");
        // The script ties an answer to alert 151, the save question: item 2 cancels and item 3
        // closes without saving.
        Answer(c.answer ? std::string("alert 151 -> ") + c.answer : std::string());
        const bool closed = CloseProject(*app, false);
        EXPECT_EQ(closed, c.closes) << c.name;
        const std::vector<std::string>& log = Platform::ResponderLog();
        if (c.answer) {
            ASSERT_EQ(log.size(), 1u) << c.name;
            // Searching with rfind from position 0 can match only at the start, so this tests that
            // the logged line begins with the alert's number.
            EXPECT_EQ(log[0].rfind("alert 151", 0), 0u) << log[0];
            EXPECT_NE(log[0].find("Untitled Project"), std::string::npos) << log[0];
        } else {
            EXPECT_TRUE(log.empty()) << c.name << ": " << (log.empty() ? "" : log[0]);
        }
        EXPECT_EQ(TheProjectGelsDoc() != nullptr, !c.closes) << c.name;
        // The cancelled case leaves its project open with changes. It is closed here without a
        // question so that the next case starts clean.
        if (TheProjectGelsDoc())
            (void)CloseProject(*app, true);
    }
}

TEST_F(ProjectDocument, AnotherWindowThatRefusesToCloseKeepsTheProjectOpen)
{
    MakeSavedProject("busy.rwp");
    // A document with unsaved changes of its own, whose user cancels its save question.
    class Stubborn : public CDocument {
    public:
        Stubborn()
        {
            // The Rect is given as top, left, bottom, right, so the window is 120 high and 220
            // wide.
            Rect bounds{80, 80, 200, 300};
            window_ = new CWindow(&bounds, true, documentProc, false, true, this);
            SetChanged(true);
        }
    };
    // The document is made with new and not deleted here, because it goes away when its window
    // closes. The second CloseProject does that, and the pointer must not be used afterwards.
    auto* other = new Stubborn;
    // The project itself is already saved, so alert 151 can come only from the other document.
    // Cancelling it must stop the whole close before the project window goes.
    Answer("alert 151 -> item 2");
    EXPECT_FALSE(CloseProject(*app, false));
    EXPECT_NE(TheProjectGelsDoc(), nullptr);
    EXPECT_EQ(TheProjectGelsDoc()->GetWindow()->IsShown(), true);
    Answer("alert 151 -> item 3");
    EXPECT_TRUE(CloseProject(*app, false));
    EXPECT_EQ(TheProjectGelsDoc(), nullptr);
    (void)other; // it closed itself
}

TEST_F(ProjectDocument, TheCloseBoxAsksTheApplicationAndTheCloseCommandOnlyHides)
{
    CreateUntitledProject(*app);
    AddFragment(Root(), "read", "ACGT");
    CProjectGelsDoc* doc = TheProjectGelsDoc();
    Answer("alert 151 -> item 2");
    // The click's path is followed to its end: the window asks its document, the document sends
    // the closing notice to the application, and HandleCommand runs CloseProject, which puts the
    // question that is cancelled here.
    doc->GetWindow()->Close();
    EXPECT_EQ(app->commands, (std::vector<long>{CNoGoAwayDoc::kProjectClosingNotice}));
    EXPECT_EQ(TheProjectGelsDoc(), doc) << "cancelled: still open";
    EXPECT_TRUE(doc->GetWindow()->IsShown());

    // Close (4) is disabled while the project window is the target; should it arrive, it hides.
    doc->EnableCommands();
    // The close command is sent to the document directly and, unlike the close box, goes no
    // further than hiding the window. The document and its project stay, as the next checks show.
    doc->HandleCommand(CNoGoAwayDoc::kCloseCommand);
    EXPECT_EQ(TheProjectGelsDoc(), doc);
    EXPECT_FALSE(doc->GetWindow()->IsShown());
    EXPECT_EQ(Root().CountChildren(), 1) << "the project stays open";
}

TEST_F(ProjectDocument, AVetoOfTheCloseNoticeKeepsTheWindow)
{
    CreateUntitledProject(*app);
    // The notice carries a pointer to a bool that an observer sets to true to refuse the close.
    // The reason is checked first because info may point to something else for other notices.
    struct Vetoer : CCollaborator {
        void OnSourceChanged(CCollaborator*, long reason, void* info) override
        {
            if (reason == CNoGoAwayDoc::kProjectClosingNotice)
                *static_cast<bool*>(info) = true;
        }
    } vetoer;
    TheProjectGelsDoc()->AddObserver(&vetoer);
    EXPECT_FALSE(CloseProject(*app, false));
    EXPECT_NE(TheProjectGelsDoc(), nullptr);
    TheProjectGelsDoc()->ForceClose();
    EXPECT_TRUE(TheProjectGelsDoc()->GetWindow()->IsShown()) << "the veto holds for a forced close too";
    // The observer is a local of this test, while the document lives on until TearDown. It has to
    // be taken off the list first, or the document would notify an object that no longer exists.
    TheProjectGelsDoc()->RemoveObserver(&vetoer);
}

TEST_F(ProjectDocument, ADoubleClickOnAnItemOpensIt)
{
    MakeSavedProject("click.rwp");
    CProjectGelsDoc* doc = TheProjectGelsDoc();
    CNamesPanorama* list = doc->GetItemPane()->GetListView();
    CPersistentAlignment* lone = nullptr;
    // The item is looked up in the list's rows because its rectangles are asked from the list
    // next, which must have a row for it.
    for (CPersistentAlignment* item : list->GetRows())
        if (item->GetName() == "lone")
            lone = item;
    ASSERT_NE(lone, nullptr);
    Rect icon{}, name{};
    list->GetItemRects(lone, &icon, &name);
    ASSERT_FALSE(EmptyRect(&name));
    // The list gives the item's rectangle in its own frame, so it is widened to long coordinates
    // and converted to the screen, where mouse events are placed.
    const LongRect nameFrame{name.top, name.left, name.bottom, name.right};
    Rect global{};
    list->FrameToGlobalRect(&nameFrame, &global);
    // The point lies halfway down the name and 3 pixels in from its left edge, so it falls on the
    // text however short the name is drawn.
    const Point where{SInt16((global.top + global.bottom) / 2), SInt16(global.left + 3)};

    // The four events are stamped one tick apart, so the second press follows the first by two
    // ticks, close enough to count as a double click.
    std::uint32_t when = TickCount();
    for (int press = 0; press < 2; ++press) {
        for (EventKind kind : {mouseDown, mouseUp}) {
            EventRecord e{};
            e.what = kind;
            e.where = where;
            e.when = when++;
            ASSERT_EQ(Platform::PostEventRecord(e), noErr);
        }
    }
    // The loop runs more turns than the four events posted, which leaves room for the updates and
    // activations that opening an editor brings about.
    for (int step = 0; step < 12; ++step)
        app->ProcessOneEvent();
    EXPECT_NE(lone->Windows().GetDocument(), nullptr) << "the double click opened the fragment's editor";
    EXPECT_GT(lone->GetSelectionStamp(), 0);
}

TEST_F(ProjectDocument, ASaveThatFailsAtAnyWriteLeavesTheOldProjectOrTheNew)
{
    MakeSavedProject("safe.rwp");
    ASSERT_TRUE(CloseProject(*app, false));
    const fs::path file = folder / "safe.rwp";
    // The bytes of the finished file are kept so that every round can start from the same project
    // without building and saving it anew. The project was closed first, so nothing is still to be
    // written when they are read.
    std::string before;
    {
        std::ifstream in(file, std::ios::binary);
        before.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string oldShape = kSavedShape;
    const std::string newShape = "C:Contig[0012][F:read-1=ACGTACGTTT F:read-2=GGTACCA] F:added=AAAACCCC F:lone=TTTTGA R:Cold[F:kept=CCCGGG]";

    for (FaultyFileSystem::Mode mode : {FaultyFileSystem::Mode::DiskFull, FaultyFileSystem::Mode::Crash}) {
        int injected = 0;
        for (std::int64_t failAt = 1; failAt < 400; ++failAt) {
            {
                // The block closes the stream before the project is opened, so the open finds the
                // restored bytes in full, not a part still held in the buffer.
                std::ofstream out(file, std::ios::binary | std::ios::trunc);
                out << before;
            }
            // A crashed round's journal would be played back onto the next round's file.
            fs::remove(CNeoFileStream::JournalPath(file.string()));
            ASSERT_EQ(OpenProjectFile(*app, Spec("safe.rwp"), false), 0);
            AddFragment(Root(), "added", "AAAACCCC");
            // This file system is a local of the round, so the project that holds files through it
            // must be released before the round ends. The SetProject call below does that, which
            // is why it is not kept in the fixture's list.
            FaultyFileSystem faulty(failAt, mode);
            NeoFileSystem* previous = NeoFileSystem::Install(&faulty);
            const bool saved = SaveProject(*app, nullptr, false);
            // This is asked only after a full disk. After a crash every read fails too, so the
            // open project is not examined until the disk is back.
            if (mode == FaultyFileSystem::Mode::DiskFull && !saved) {
                EXPECT_TRUE(TheProjectGelsDoc()->IsChanged()) << failAt << ": a failed save leaves the project modified";
                EXPECT_EQ(Shape(Root()), newShape) << "the changes are still open";
            }
            // A crashed machine writes nothing more: the project goes while the disk is dead.
            try {
                (void)CloseProject(*app, true);
            } catch (...) {
            }
            // The project is released while the faulty file system is still installed. The other
            // way round, a late write during the close could reach the real disk and repair what
            // the crash was meant to leave behind.
            app->SetProject(HXCounted<CProject>());
            NeoFileSystem::Install(previous);
            // A round without an injected failure was an ordinary save, so it must have answered
            // yes. The sweep for this mode ends there.
            if (!faulty.Injected()) {
                EXPECT_TRUE(saved);
                break;
            }
            ++injected;
            ASSERT_EQ(OpenProjectFile(*app, Spec("safe.rwp"), false), 0) << "operation " << failAt;
            // The reopened project decides the outcome. A yes must give the new shape and a
            // reported full disk the old one; a crash without a yes may give either, but nothing
            // in between.
            const std::string shape = Shape(Root());
            EXPECT_TRUE(shape == oldShape || shape == newShape) << "operation " << failAt << ": " << shape;
            if (saved) {
                EXPECT_EQ(shape, newShape) << "operation " << failAt << ": a save that said yes";
            }
            if (mode == FaultyFileSystem::Mode::DiskFull && !saved) {
                EXPECT_EQ(shape, oldShape) << "operation " << failAt << ": a reported failure";
            }
            ASSERT_TRUE(CloseProject(*app, true));
        }
        EXPECT_GT(injected, 2) << "the save wrote through the seam";
    }
}

TEST_F(ProjectDocument, SaveAsOverAnotherProjectKeepsItUntilTheNewOneIsWhole)
{
    // Save As of a new project to a file of its own or over another project, with the disk
    // failing at each changing operation in turn: a save that says yes leaves a file that opens
    // with everything in it; one that says no leaves the project that was there whole and
    // nothing of the attempt beside it.
    struct Case {
        const char* name;
        bool overAnother;
        FaultyFileSystem::Mode mode;
    };
    const Case cases[] = {
        {"new file, full disk", false, FaultyFileSystem::Mode::DiskFull},
        {"new file, stopped machine", false, FaultyFileSystem::Mode::Crash},
        {"over a project, full disk", true, FaultyFileSystem::Mode::DiskFull},
        {"over a project, stopped machine", true, FaultyFileSystem::Mode::Crash},
    };
    const std::string replaced = "F:replacement=ACACACAC";
    for (const Case& c : cases) {
        int injected = 0;
        bool finished = false;
        for (std::int64_t failAt = 1; failAt < 400 && !finished; ++failAt) {
            const std::string where = std::string(c.name) + ", operation " + std::to_string(failAt);
            // What the last round left under this name goes first, the journal as well, since a
            // leftover journal could be applied to the file this round puts there.
            fs::remove(folder / "kept.rwp");
            fs::remove(CNeoFileStream::JournalPath((folder / "kept.rwp").string()));
            if (c.overAnother) {
                MakeSavedProject("kept.rwp");
                ASSERT_TRUE(CloseProject(*app, false)) << where;
            } else {
                // The save panel makes the file under the new name before the save begins.
                std::ofstream(folder / "kept.rwp", std::ios::binary);
            }
            // The project being saved has a single fragment and shares no item with the one it may
            // overwrite, so a mixture of the two could not pass for either shape.
            CreateUntitledProject(*app);
            AddFragment(Root(), "replacement", "ACACACAC");
            // Kept to the end of the test: a save that went through holds the file it opened through it.
            FaultyFileSystem& faulty =
                *keptFileSystems.emplace_back(std::make_unique<FaultyFileSystem>(failAt, c.mode));
            NeoFileSystem* previous = NeoFileSystem::Install(&faulty);
            const FSSpec spec = Spec("kept.rwp");
            const bool saved = SaveProject(*app, &spec, false);
            finished = !faulty.Injected();
            if (c.mode == FaultyFileSystem::Mode::DiskFull && !saved) {
                EXPECT_EQ(Shape(Root()), replaced) << where << ": the open project is unchanged";
            }
            // The project goes, on a stopped machine while the disk is dead.
            try {
                (void)CloseProject(*app, true);
            } catch (...) {
            }
            // The project is let go before the real file system is put back, so a stopped machine
            // stays stopped until nothing of the project can write any more.
            app->SetProject(HXCounted<CProject>());
            NeoFileSystem::Install(previous);
            if (finished) {
                EXPECT_TRUE(saved) << where << ": a save on a sound disk";
            }
            injected += saved ? 0 : 1;

            int files = 0;
            // The files are counted before any reopening, so the number shows what the save itself
            // left and not something the open added or removed.
            for (const auto& entry : fs::directory_iterator(folder))
                files += entry.path().filename().string().find("kept.rwp") != std::string::npos ? 1 : 0;
            if (saved) {
                ASSERT_EQ(OpenProjectFile(*app, Spec("kept.rwp"), false), 0) << where << ": a save that said yes";
                EXPECT_EQ(Shape(Root()), replaced) << where << ": a save that said yes";
                ASSERT_TRUE(CloseProject(*app, true));
            } else if (!c.overAnother && c.mode == FaultyFileSystem::Mode::DiskFull) {
                // This holds for a full disk only: there the program is still running and can
                // remove what it began. For a new file on a stopped machine no claim is made about
                // what remains.
                EXPECT_EQ(files, 0) << where << ": nothing of the attempt is left, not even the empty file";
            } else if (c.overAnother) {
                // The count gives only an upper limit. That the old project is really there, and
                // whole, is shown by opening it on the next line.
                EXPECT_LE(files, 1) << where << ": nothing of the attempt is left beside the project";
                ASSERT_EQ(OpenProjectFile(*app, Spec("kept.rwp"), false), 0) << where << ": the project that was there";
                EXPECT_EQ(Shape(Root()), kSavedShape) << where << ": the project that was there";
                ASSERT_TRUE(CloseProject(*app, true));
            }
        }
        EXPECT_TRUE(finished) << c.name;
        EXPECT_GT(injected, 2) << c.name << ": the save wrote through the seam";
    }
}

TEST_F(ProjectDocument, ACopyOfTheProjectIsWholeOrAbsentAndTheOpenProjectStaysAsItIs)
{
    // A copy in each format over another project, with the disk failing at each changing operation
    // in turn: a copy that says 0 opens with the project's items, in a file of its kind; one that
    // fails leaves the project that was there whole and nothing of the attempt beside it. The open
    // project keeps its file, its title and its saved state throughout.
    MakeSavedProject("source.rwp");
    // The contig is found once and its pointer used in all rounds. That works because the source
    // project stays open throughout, which the test checks as it goes.
    CPersistentAlignment* contig = nullptr;
    for (std::int32_t index = 1; index <= Root().CountChildren(); ++index)
        if (Root().GetChild(index)->IsContig())
            contig = Root().GetChild(index);
    ASSERT_TRUE(contig);
    // A null source copies the whole project, while an item copies that item alone, with its
    // children. The last case therefore expects the contig and its two reads without "lone" or
    // "Cold".
    struct Case {
        const char* name;
        std::int32_t kind;
        CPersistentAlignment* source;
        std::uint32_t fileType;
        const char* shape;
    };
    const Case cases[] = {
        {"current format", 3, nullptr, 0xA4365072u, kSavedShape},
        {"older format", 2, nullptr, 0xA4355072u, kSavedShape},
        {"one contig", 3, contig, 0xA4365072u, "C:Contig[0012][F:read-1=ACGTACGTTT F:read-2=GGTACCA]"},
    };
    const std::string sourcePath = (folder / "source.rwp").string();
    for (const Case& c : cases) {
        int injected = 0;
        bool finished = false;
        for (std::int64_t failAt = 1; failAt < 400 && !finished; ++failAt) {
            const std::string where = std::string(c.name) + ", operation " + std::to_string(failAt);
            {
                // The target is filled with known text in each round, so after a failed copy its
                // contents can be compared exactly.
                std::ofstream other(folder / "kept.rwp", std::ios::binary | std::ios::trunc);
                other << "another program's file";
            }
            FaultyFileSystem& faulty =
                *keptFileSystems.emplace_back(std::make_unique<FaultyFileSystem>(failAt, FaultyFileSystem::Mode::DiskFull));
            NeoFileSystem* previous = NeoFileSystem::Install(&faulty);
            const std::int16_t result = WriteProjectCopy(*app, Spec("kept.rwp"), c.kind, c.source, false);
            // The real file system returns before the checks, so that reading the folder and
            // opening the copy cannot use up or meet the injected failure.
            NeoFileSystem::Install(previous);
            finished = !faulty.Injected();
            if (finished) {
                EXPECT_EQ(result, 0) << where << ": a copy on a sound disk";
            }
            injected += result != 0 ? 1 : 0;

            EXPECT_EQ(ProjectFilePath(*app), sourcePath) << where;
            EXPECT_EQ(TheProjectGelsDoc()->WindowTitle(), "source.rwp") << where;
            EXPECT_FALSE(TheProjectGelsDoc()->IsChanged()) << where;
            EXPECT_EQ(Shape(Root()), kSavedShape) << where;
            int beside = 0;
            for (const auto& entry : fs::directory_iterator(folder))
                beside += entry.path().filename().string().find("kept.rwp") != std::string::npos ? 1 : 0;
            // One file is expected either way: the finished copy after success, or the untouched
            // text file after failure.
            EXPECT_EQ(beside, 1) << where << ": nothing of the attempt is left beside the target";
            if (result != 0) {
                std::ifstream in(folder / "kept.rwp");
                EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "another program's file") << where;
                // The rest examines a finished copy, so a failed round stops here. The loop
                // condition is still tested after a continue, so the sweep goes on with the next
                // operation.
                continue;
            }
            FInfo info{};
            const FSSpec kept = Spec("kept.rwp");
            ASSERT_EQ(FSpGetFInfo(&kept, &info), noErr);
            EXPECT_EQ(info.fdType, c.fileType) << where;
            // The copy is opened through a factory of its own and not through the application, so
            // two projects are open at once and the source keeps its window and file.
            CProjectFactory factory;
            HXCounted<CProject> copy;
            bool readOnly = false;
            // Older kinds open only read-only.
            OpenProject(factory, copy, -1, kept, readOnly, c.kind != 3);
            // The open has no result to check here; it reports through the handle, so both the
            // project and its root folder are tested before they are used.
            ASSERT_TRUE(copy && copy->GetRootFolder()) << where;
            EXPECT_EQ(Shape(*copy->GetRootFolder()), c.shape) << where;
            EXPECT_EQ(copy->GetRootFolder()->GetName(), "kept.rwp") << where;
            EXPECT_EQ(copy->GetProjectHeader()->GetContigCounter(), Project().GetProjectHeader()->GetContigCounter()) << where;
            // The items are closed before the last handle is let go, and the source project is
            // then made current again, because the next round's copy is taken from it.
            copy->CloseItems();
            copy = HXCounted<CProject>();
            Project().MakeCurrent();
        }
        EXPECT_TRUE(finished) << c.name;
        EXPECT_GT(injected, 2) << c.name << ": the copy wrote through the seam";
    }
    // Two requests that must be refused before anything is written: a copy onto the project's own
    // file, and a kind that is not supported. The second must not even leave an empty file, as the
    // check after it shows.
    EXPECT_EQ(WriteProjectCopy(*app, Spec("source.rwp"), 3, nullptr, false), RecordCodes::kSaveAsOntoSelf);
    EXPECT_EQ(WriteProjectCopy(*app, Spec("other.rwp"), std::int32_t(FOUR_CHAR_CODE("PRSN")), nullptr, false), 10001);
    EXPECT_FALSE(fs::exists(folder / "other.rwp"));
    ASSERT_TRUE(CloseProject(*app, false)) << "closes without a question: nothing changed";
    ASSERT_EQ(OpenProjectFile(*app, Spec("source.rwp"), false), 0);
    EXPECT_EQ(Shape(Root()), kSavedShape);
}

TEST_F(ProjectDocument, TheWindowDrawsItsListAndStatus)
{
    MakeSavedProject("drawn.rwp");
    CWindow* window = TheProjectGelsDoc()->GetWindow();
    Rect bounds{};
    window->GetContentBounds(&bounds);
    // The Rect is top, left, bottom, right, so the picture is 800 wide and 600 high.
    std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 600, 800});
    // Everything drawn goes to both canvases: the recording one, from which the texts are read,
    // and the picture that may be written to a file.
    Platform::TeeCanvas both(screen, *image);
    Platform::SetScreenCanvas(&both);
    // Earlier drawing is cleared and the whole port invalidated, so the recorded texts come from
    // one complete redraw of the window.
    screen.clear();
    window->InvalidateRect(&GetWindowPort(window->GetMacWindow())->portRect);
    window->Update();
    // The fixture's canvas is put back before this function's own canvases are destroyed, since
    // the screen would otherwise point at a canvas that is gone.
    Platform::SetScreenCanvas(&screen);
    const std::vector<std::string> texts = screen.texts();
    // Names are cut to their column: each row's name is drawn from its start.
    for (const char* name : {"Cold", "Contig[00", "lone"})
        EXPECT_NE(std::find_if(texts.begin(), texts.end(), [&](const std::string& t) { return t.rfind(name, 0) == 0; }),
                  texts.end())
            << name;
    EXPECT_NE(std::find_if(texts.begin(), texts.end(),
                           [](const std::string& t) { return t.find("items selected out of") != std::string::npos; }),
              texts.end())
        << "the status band";
    // A person's look at the window: the test writes it where RW_SCREENSHOT_DIR says.
    if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
        EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/project-window.png"));
    }
}

TEST(ContigCounter, NumbersFollowThePattern)
{
    struct Case {
        const char* name;
        const char* pattern;
        std::int32_t number;
    };
    // The star stands for the digits and the rest must match exactly, case and ending included.
    // Leading zeros do not count, so "Contig[0012]" gives 12. The result is 0 when there is no
    // digit, a stray letter, no star in the pattern, or a number beyond 32 bits: 12345678901 is
    // above 2147483647.
    const Case cases[] = {
        {"Contig[0012]", "Contig[*]", 12}, {"Contig[7]", "Contig[*]", 7},     {"Contig[]", "Contig[*]", 0},
        {"Contig[12a]", "Contig[*]", 0},   {"contig[0012]", "Contig[*]", 0},  {"Contig[0012] copy", "Contig[*]", 0},
        {"Assembly 44", "Assembly *", 44}, {"Contig[0012]", "no star", 0},    {"Contig[12345678901]", "Contig[*]", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContigNumberFromName(c.name, c.pattern), c.number) << c.name << " in " << c.pattern;
}

TEST_F(ProjectDocument, OpeningRaisesTheContigCounterToTheContigsNumbers)
{
    struct Case {
        const char* name;
        std::vector<const char*> contigs;
        std::int32_t stored;
        std::int32_t opened;
    };
    // The opened value is the larger of the stored counter and the highest number among the contig
    // names. With 3 stored and names 12 and 7 it becomes 12, with 20 stored it stays 20, and
    // "Contig 99" lacks the brackets, so 3 remains.
    const Case cases[] = {
        {"raised", {"Contig[0012]", "Contig[0007]"}, 3, 12},
        {"higher stays", {"Contig[0012]", "Contig[0007]"}, 20, 20},
        {"other names", {"Alpha", "Contig 99"}, 3, 3},
        {"no contigs", {}, 5, 5},
    };
    for (const Case& c : cases) {
        CreateUntitledProject(*app);
        for (const char* contig : c.contigs) {
            Item item = AddContig(contig);
            AddFragment(*item, "read", "ACGT");
        }
        AddFragment(Root(), "single", "ACGT");
        // The counter is set after the items were added, so the value under test is the one the
        // save writes, whatever adding contigs may have done to it.
        Project().GetProjectHeader()->SetContigCounter(c.stored);
        const FSSpec spec = Spec(std::string(c.name) + ".rwp");
        ASSERT_TRUE(SaveProject(*app, &spec, false)) << c.name;
        ASSERT_TRUE(CloseProject(*app, false));
        ASSERT_EQ(OpenProjectFile(*app, spec, false), 0);
        EXPECT_EQ(Project().GetProjectHeader()->GetContigCounter(), c.opened) << c.name;
        ASSERT_TRUE(CloseProject(*app, true));
    }
}

TEST(ListTextSize, StepsThroughThreeSizes)
{
    struct Case {
        const char* name;
        ListTextSize from;
        ListTextSize enlarged;
        ListTextSize shrunk;
    };
    // A size is a pair of font size and row height, and the steps are 9/16, 12/17 and 17/22.
    // Enlarging the largest or shrinking the smallest changes nothing, and a pair off these steps,
    // such as 14/30, is left as it is in both directions.
    const Case cases[] = {
        {"smallest", {9, 16}, {12, 17}, {9, 16}},
        {"middle", {12, 17}, {17, 22}, {9, 16}},
        {"largest", {17, 22}, {17, 22}, {12, 17}},
        {"set elsewhere", {14, 30}, {14, 30}, {14, 30}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EnlargedListTextSize(c.from), c.enlarged) << c.name;
        EXPECT_EQ(ShrunkListTextSize(c.from), c.shrunk) << c.name;
    }
}

TEST_F(ProjectDocument, ListTextSizeButtonsReachTheList)
{
    CreateUntitledProject(*app);
    CProjectGelsDoc* doc = TheProjectGelsDoc();
    CNamesPanorama* list = doc->GetItemPane()->GetListView();
    // A preference store of the test's own, gone with the test.
    struct OwnStore {
        // Members are initialised before the constructor's body runs, so the store already exists
        // when it is handed to the preference table. In the destructor the body runs before the
        // members go, so the table lets go of the store before it is deleted.
        OwnStore() { ThePreferenceTable().SetUserStore(store.get()); }
        ~OwnStore() { ThePreferenceTable().SetUserStore(nullptr); }
        std::unique_ptr<ExtendedAttributeStore> store =
            ExtendedAttributeStore::FromText("<HXExtendedAttributes></HXExtendedAttributes>");
    } own;
    // Both values are set to the smallest step, so the result does not depend on defaults. From
    // there the list goes 9, 12, 17 and stays at 17 on the third enlargement, then 17, 12, 9 and
    // stays at 9.
    ThePreferenceTable().SetProjectWindowFontSize(9);
    ThePreferenceTable().SetInteger("ProjectWindowRowSpacing", 16);
    doc->EnlargeListFont();
    EXPECT_EQ(list->GetFontSize(), 12);
    EXPECT_EQ(list->GetRowHeight(), 17);
    doc->EnlargeListFont();
    doc->EnlargeListFont();
    EXPECT_EQ(list->GetFontSize(), 17);
    EXPECT_EQ(list->GetRowHeight(), 22);
    doc->ShrinkListFont();
    doc->ShrinkListFont();
    doc->ShrinkListFont();
    EXPECT_EQ(list->GetFontSize(), 9);
    EXPECT_EQ(list->GetRowHeight(), 16);
}

} // namespace

// Editors opened from the project cascade from (5, menu bar + 74), ten places to a cycle, at a
// usable size; before, a sequence editor took the double-clicked icon's rectangle as its frame
// and opened a few pixels wide. A remembered frame on the screen is used once and does not move
// the cascade on; one off every screen is ignored.
TEST_F(ProjectDocument, EditorsOpenedFromTheProjectCascadeAndARememberedFrameIsUsedOnce)
{
    // The cascade's position outlives a single project, so it is discarded first. Otherwise
    // editors opened by earlier tests would decide where the first window lands.
    CWindowStagger::Destroy();
    CreateUntitledProject(*app);
    // The handles are kept for the whole test, so each item stays valid while its editor is open.
    std::vector<Item> items;
    for (int index = 0; index < 13; ++index)
        items.push_back(AddFragment(Root(), "read-" + std::to_string(index), "ACGTACGTTTGACCA"));
    const Rect icon{100, 20, 116, 36};
    // Opens the editor and returns its content bounds. If no editor or window came, the Rect stays
    // all zeros and the position checks of the caller fail.
    auto open = [&](CPersistentAlignment& item) {
        CDirector* editor = nullptr;
        EXPECT_TRUE(item.OpenEditor(&icon, true, &editor));
        Rect bounds{};
        if (editor && editor->GetWindow())
            editor->GetWindow()->GetContentBounds(&bounds);
        return bounds;
    };
    const SInt16 firstTop = Platform::kMenuBarHeight + 74;
    // Each window lies 8 to the right of the one before and 16 below it. The tenth, index 9, is at
    // left 77 and 144 below the first.
    for (int index = 0; index < 10; ++index) {
        const Rect bounds = open(*items[std::size_t(index)]);
        EXPECT_EQ(bounds.left, 5 + 8 * index) << index;
        EXPECT_EQ(bounds.top, firstTop + 16 * index) << index;
        EXPECT_GE(bounds.right - bounds.left, 200) << index;
        EXPECT_GE(bounds.bottom - bounds.top, 100) << index;
    }
    // The eleventh window starts a new cycle, so it takes the first place again and leaves the
    // second as the next one due.
    Rect eleventh = open(*items[10]);
    EXPECT_EQ(eleventh.left, 5);
    EXPECT_EQ(eleventh.top, firstTop);

    // As top, left, bottom, right, this frame is 300 wide and 200 high, values that no place of
    // the cascade gives, so the window can only have come from the remembered frame.
    items[11]->SetWindowFrame(Rect{300, 400, 500, 700});
    const Rect remembered = open(*items[11]);
    EXPECT_EQ(remembered.top, 300);
    EXPECT_EQ(remembered.left, 400);
    EXPECT_EQ(remembered.right - remembered.left, 300);
    EXPECT_EQ(remembered.bottom - remembered.top, 200);

    // This frame lies beyond the screen, so the cascade is used instead. The left edge of 13 is 5
    // + 8, the second place, which shows that the remembered frame of the item before did not use
    // one up.
    items[12]->SetWindowFrame(Rect{9000, 9000, 9100, 9200});
    const Rect offScreen = open(*items[12]);
    EXPECT_EQ(offScreen.left, 13) << "the cascade place after the eleventh window";
    EXPECT_EQ(offScreen.top, firstTop + 16);
}

namespace {

// The Command key's key code, which the title bar checks is held.
constexpr UInt16 kCommandKeyCode = 55;

// What the title pop-up was shown with, as the on-screen level would be asked.
struct TitlePopupSeen {
    int calls = 0;
    short menuId = 0;
    std::vector<std::string> items;
    SInt16 commandCharacter = 0, icon = 0, top = 0, left = 0, width = 0, popUpItem = 0;
};
// The menu host takes a plain function pointer with no room for a context, so the recorder leaves
// its findings in this global. The test resets it before the click.
TitlePopupSeen gTitlePopupSeen;

// Stands in for the on-screen menu and copies everything at once, since the menu is taken out of
// the menu list again after the call and its handle is not kept.
long RecordTitlePopup(MenuHandle menu, SInt16 top, SInt16 left, SInt16 popUpItem)
{
    TitlePopupSeen& seen = gTitlePopupSeen;
    ++seen.calls;
    seen.menuId = GetMenuID(menu);
    for (short item = 1; item <= CountMenuItems(menu); ++item) {
        Str255 text{};
        GetMenuItemText(menu, item, text);
        seen.items.emplace_back(reinterpret_cast<const char*>(text + 1), text[0]);
    }
    GetItemCmd(menu, 1, &seen.commandCharacter);
    GetItemIcon(menu, 1, &seen.icon);
    seen.top = top;
    seen.left = left;
    seen.width = (**menu).menuWidth;
    seen.popUpItem = popUpItem;
    EXPECT_EQ(GetMenuHandle(CProjectGelsDoc::kTitlePopupMenuId), menu) << "in the menu list while it is up";
    // The answer has the form of a menu choice: the menu's id in the high 16 bits and the item
    // number in the low ones. An id of 2 with item 1 would give 0x20001.
    return (long(seen.menuId) << 16) | 1;
}

TEST_F(ProjectDocument, ACommandClickOnTheTitleShowsItInAPopUpUnderThePoint)
{
    MakeSavedProject("title.rwp");
    CProjectGelsDoc* doc = TheProjectGelsDoc();
    CWindow* window = doc->GetWindow();
    window->Select();
    gTitlePopupSeen = {};
    // The host is registered by address, so it is static and stays valid as long as the platform
    // may still point to it.
    static const Platform::MenuHost host{nullptr, RecordTitlePopup};
    Platform::SetMenuHost(&host);
    // The destructor removes the host and releases the key even when an ASSERT leaves the test
    // early, so neither is carried over into the next test.
    struct HostRemoved {
        ~HostRemoved()
        {
            Platform::SetMenuHost(nullptr);
            Platform::SetKeyDown(kCommandKeyCode, false);
        }
    } removed;
    // The middle of the title bar, with Command held.
    Rect structure{}, content{};
    // The structure region includes the title bar and the content bounds do not, so halfway
    // between the two tops is the middle of the bar, whatever its height.
    GetWindowBounds(window->GetMacWindow(), kWindowStructureRgn, &structure);
    window->GetContentBounds(&content);
    const SInt16 centre = SInt16((structure.left + structure.right) / 2);
    const Point where{SInt16((structure.top + content.top) / 2), centre};
    // Command is given twice: as a key held down, which the title bar looks at, and as a modifier
    // in the events themselves, as real clicks carry it.
    Platform::SetKeyDown(kCommandKeyCode, true);
    std::uint32_t when = TickCount();
    for (EventKind kind : {mouseDown, mouseUp}) {
        EventRecord e{};
        e.what = kind;
        e.where = where;
        e.when = when++;
        e.modifiers = cmdKey;
        ASSERT_EQ(Platform::PostEventRecord(e), noErr);
    }
    for (int step = 0; step < 6; ++step)
        app->ProcessOneEvent();

    const TitlePopupSeen& seen = gTitlePopupSeen;
    ASSERT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.menuId, CProjectGelsDoc::kTitlePopupMenuId);
    Str255 title{};
    window->GetTitle(title);
    EXPECT_EQ(seen.items, std::vector<std::string>{std::string(reinterpret_cast<const char*>(title + 1), title[0])});
    EXPECT_EQ(seen.commandCharacter, 0x1E) << "shown with a small icon";
    EXPECT_EQ(seen.icon, 4);
    EXPECT_EQ(seen.popUpItem, 1);
    EXPECT_EQ(seen.top, SInt16(structure.top + 3)) << "its top at the point the window hands over";
    EXPECT_GT(seen.width, 0);
    // The menu is moved left by half its width. With a centre at 300 and a width of 120, its left
    // edge would be at 240.
    EXPECT_EQ(seen.left, SInt16(centre - seen.width / 2)) << "centred on the point";
    EXPECT_EQ(GetMenuHandle(CProjectGelsDoc::kTitlePopupMenuId), nullptr) << "removed afterwards";
    EXPECT_EQ(window->GetMacWindow(), FrontWindow()) << "the window did not move or close";
}

TEST_F(ProjectDocument, TheFindRequestsReachTheItemList)
{
    MakeSavedProject("find.rwp");
    CProjectGelsDoc* doc = TheProjectGelsDoc();
    constexpr long kFind = FOUR_CHAR_CODE("Find"), kName = FOUR_CHAR_CODE("NAME");
    EXPECT_TRUE(doc->FindItemByName(kFind, kName, "lone"));
    std::vector<std::string> selected;
    // An item counts as selected when its selection stamp is above 0. The items themselves are
    // asked, so the test shows that the request went through the document and changed the item.
    for (std::int32_t index = 1; index <= Root().CountChildren(); ++index)
        if (Root().GetChild(index)->GetSelectionStamp() > 0)
            selected.push_back(Root().GetChild(index)->GetName());
    EXPECT_EQ(selected, std::vector<std::string>{"lone"});
    EXPECT_FALSE(doc->FindItemByName(kFind, kName, "no such item"));
    EXPECT_EQ(doc->FindAndReplaceItemName(FOUR_CHAR_CODE("CntI"), 0, "", 0, ""), 3) << "the top-level items";
    // The count is still 1 after the search that found nothing, so a failed search leaves the
    // earlier selection of "lone" in place.
    EXPECT_EQ(doc->FindAndReplaceItemName(FOUR_CHAR_CODE("CntS"), 0, "", 0, ""), 1);
}

TEST(TemplateManagerHolder, ANewManagerReplacesTheHeldOneAndTheSameOneStays)
{
    std::unique_ptr<TemplateProjectFileManager> holder;
    // The manager is made with new and handed over to the holder, which owns it from then on; the
    // test does not delete it.
    auto* first = new TemplateProjectFileManager(167, 10068);
    ReplaceTemplateManager(holder, first);
    EXPECT_EQ(holder.get(), first);
    // The same again must not delete what is held (the sanitizer would see the use after).
    ReplaceTemplateManager(holder, first);
    ASSERT_EQ(holder.get(), first);
    EXPECT_EQ(holder->PathAt(0), std::string());
    auto* second = new TemplateProjectFileManager(168, 10086);
    // Replacing the held manager deletes it, so first must not be used after this line.
    ReplaceTemplateManager(holder, second);
    EXPECT_EQ(holder.get(), second);
}

} // namespace
