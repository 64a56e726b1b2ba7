// Scripting the object model: events sent to the running application resolve their specifiers
// through the one accessor (windows and documents by index, name, unique ID and ordinal, and
// properties), the handler families route them to the objects they name, and failures come back
// as the reply's error number and text. Also the event nesting limit, the release of temporary
// objects, tokens that name no live object, and the right to interact with the user.
#include "Main/Framework/CAppleEvent.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CClipboard.h"
#include "Main/Framework/CDesktop.h"
#include "Main/Framework/CDocument.h"
#include "Main/Framework/CFile.h"
#include "Main/Framework/CPane.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/DescriptorHelpers.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Framework/tests/ScriptingHelpers.h"
#include "Main/Framework/tests/WindowRoot.h"

#include "Platform/Files.h"
#include "Platform/MacMemory.h"
#include "Platform/Resources.h"
#include "Platform/TextUtils.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// A document reduced to its window and a save counter. The tests keep no list of their own: they
// find each one again by name through the application's directors, so the title given here is its
// handle.
class Doc : public CDocument {
public:
    explicit Doc(const char* title)
    {
        // The counter lives as long as the process, so the cascade continues from one test to the
        // next. Offsets run from 60 to 150 and wrap: with placed at 12, at is 80 and the window
        // covers top 80, left 80, bottom 280, right 380.
        static int placed = 0;
        SInt16 at = SInt16(60 + 10 * (placed++ % 10));
        Rect bounds{at, at, SInt16(at + 200), SInt16(at + 300)};
        window_ = new CWindow(&bounds, false, documentProc, false, true, this);
        window_->SetTitleFromCString(title);
        // Selecting each window as it is made leaves the last one made in front, and the index
        // cases depend on that order.
        window_->Select();
    }
    bool DoSave() override
    {
        // The count lets a test tell a save that was carried out from one refused before it
        // reached the document. Clearing the changed flag and answering true report the save as
        // done.
        ++saves;
        SetChanged(false);
        return true;
    }
    // Writes the title into the file the dialog chose.
    bool DoSaveAs(const SFReply* reply) override
    {
        // The new file is created, opened and written before the old one is given up, so file_
        // keeps its former value until the replacement is complete.
        auto* file = new CDataFile;
        file->SpecifyFromReply(reply);
        // A reply without a type falls back to TEXT, so the file gets a type either way.
        file->CreateNew(FOUR_CHAR_CODE("RWVR"), reply->fType ? reply->fType : FOUR_CHAR_CODE("TEXT"));
        file->Open(fsRdWrPerm);
        file->WriteSome("saved", 5);
        // The document owns its file object: the previous one is deleted here, and deleting null
        // is harmless for a document that had none. The new file stays open.
        delete file_;
        file_ = file;
        SetChanged(false);
        return true;
    }
    int saves = 0;
};

// A pane that is its window's selection and answers Copy.
class SelectablePane : public CPane, public CAppleEventObject {
public:
    SelectablePane(CWindow* window, CBureaucrat* supervisor) : CPane(window, supervisor, 50, 50, 0, 0, 0, 0), window_(window) {}
    // Answering itself makes the pane both the place where the selection is looked up and the
    // object the edit event is sent to.
    CAppleEventObject* GetSelection() override { return this; }
    CAppleEventObject* GetContainer() override { return window_; }
    DescType GetClass() override { return FOUR_CHAR_CODE("cpan"); }
    DescType GetDefaultType() override { return typeObjectSpecifier; }
    // Counts and leaves the reply untouched, so a script sees success with no result.
    void DoCopy(CAppleEvent*, AEDesc*) override { ++copies; }
    int copies = 0;

private:
    // Borrowed for GetContainer; the pane does not delete it.
    CWindow* window_;
};

// The application under test. Its documents are instances of Doc, which is what lets document()
// find them with a dynamic_cast.
class App : public CApplication {
public:
    // The pointer is dropped on purpose: the document is reached later through GetDirectors().
    void CreateDocument() override { new Doc(nextTitle.c_str()); }
    // The clipboard test below makes its own clipboard, after asking for one that is not there.
    void MakeClipboard() override {}
    // Read at the moment a document is made, so a test sets it before the command or event that
    // makes one. After SetUp it still says "Gamma".
    std::string nextTitle = "Untitled";
};

// Walks the chain of live scripting objects from the newest back and counts the temporary ones.
// Tests compare the number before and after an event to see that nothing it created stayed behind.
long liveTemporaries()
{
    long count = 0;
    for (CAppleEventObject* o = CAppleEventObject::Newest(); o; o = o->GetNextObject())
        count += o->IsTemporary() ? 1 : 0;
    return count;
}

// Starts a real application on a fresh platform for each test, with three documents whose windows
// stand, front to back, as Gamma, Beta, Alpha. The counts and indexes expected in the tests rest
// on that state.
class Scripting : public testing::Test {
protected:
    // The order matters: the platform is reset first, the resources are opened and the canvas is
    // set before the application exists, and the hook runs between them so that a derived fixture
    // can open a resource file of its own.
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        Platform::UseVirtualClock();
        ASSERT_NE(Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres"), 0);
        Platform::SetScreenCanvas(&screen);
        beforeApplication();
        app = new App;
        // Set before Initialize, so that the three documents made below are the only ones and the
        // tests can count from 3.
        app->SetNewDocumentAtStartup(false);
        app->Initialize();
        // Made in this order, so Alpha ends up as window 3 and Gamma as window 1.
        for (const char* title : {"Alpha", "Beta", "Gamma"}) {
            app->nextTitle = title;
            app->CreateDocument();
        }
    }
    void TearDown() override
    {
        // Documents that a test left changed are closed by Quit without a save prompt. The option
        // is static and outlives the application, so it goes back to asking at once; otherwise the
        // next test would never meet the prompt it checks for.
        CDocument::SetCloseOption(FOUR_CHAR_CODE("no  "));
        app->Quit();
        CDocument::SetCloseOption(FOUR_CHAR_CODE("ask "));
        app->ShutDown();
        delete app;
        delete gDesktop;
        delete gBartender;
        // The global outlives this test, so it must not keep pointing at the deleted object.
        gBartender = nullptr;
        // The canvas is a member of the fixture and dies with it, so the platform has to let go of
        // it first.
        Platform::SetScreenCanvas(nullptr);
        Platform::ResetPlatformForTests();
    }
    // Runs with the resources open, before the application is made.
    virtual void beforeApplication() {}
    // Asks through the same element counting that scripts use, not through the list of directors.
    long documents()
    {
        long count = 0;
        app->CountElements(cDocument, &count);
        return count;
    }
    // Looks a document up by its present name, minding case and accents. Directors that are not a
    // Doc are skipped. A closed or renamed document gives null under its old name, which the tests
    // use as evidence; one that has a file goes by the file's name.
    Doc* document(const char* name)
    {
        Str255 wanted, have;
        CStringToPString(wanted, name);
        // The list counts from 1, so the last valid index is the count itself.
        for (long i = 1; i <= app->GetDirectors()->GetCount(); ++i)
            if (auto* d = dynamic_cast<Doc*>(app->GetDirectors()->GetItem(i))) {
                d->GetName(have);
                if (EqualString(have, wanted, true, true))
                    return d;
            }
        return nullptr;
    }
    // Wraps the specifier in a get-data event and sends it the way a script's event would arrive,
    // so routing, resolving and the reply are all exercised.
    void getData(AEDesc direct, Answer* answer)
    {
        AppleEvent event = makeEvent(kAECoreSuite, kAEGetData, direct);
        send(&event, answer);
    }

    Platform::RecordingCanvas screen;
    App* app = nullptr;
};

// One table for lookups that succeed and lookups that fail. An index out of range and a missing
// name or property answer with different error numbers, and a script can tell them apart.
TEST_F(Scripting, GetDataResolvesElementsAndProperties)
{
    struct Case {
        const char* name;
        // A function rather than a descriptor, so each specifier is built inside the loop, when
        // its case runs and with the application already up.
        std::function<AEDesc()> direct;
        SInt32 error;
        // Null where an error is expected; then the error number alone is compared.
        const char* text;
    };
    // The newest window is in front: window 1 is Gamma.
    const Case cases[] = {
        {"front window's name", [] { return property(pName, byIndex(cWindow, 1)); }, 0, "Gamma"},
        {"index -1 is the last", [] { return property(pName, byIndex(cWindow, -1)); }, 0, "Alpha"},
        {"ordinal middle", [] { return property(pName, byOrdinal(cWindow, FOUR_CHAR_CODE("midd"))); }, 0, "Beta"},
        {"document by name ignoring case", [] { return property(pName, byName(cDocument, "beta")); }, 0, "Beta"},
        {"document's class", [] { return property(FOUR_CHAR_CODE("pcls"), byName(cDocument, "Alpha")); }, 0, "docu"},
        {"window's index", [] { return property(FOUR_CHAR_CODE("pidx"), byName(cWindow, "Beta")); }, 0, "2"},
        {"window has a close box", [] { return property(FOUR_CHAR_CODE("hclb"), byIndex(cWindow, 1)); }, 0, "true"},
        {"unmodified document", [] { return property(FOUR_CHAR_CODE("imod"), byIndex(cDocument, 1)); }, 0, "false"},
        {"index 0", [] { return property(pName, byIndex(cWindow, 0)); }, errAEIndexTooLarge, nullptr},
        {"index past the count", [] { return property(pName, byIndex(cWindow, 4)); }, errAEIndexTooLarge, nullptr},
        {"no such name", [] { return property(pName, byName(cDocument, "Delta")); }, -10008, nullptr},
        {"a property the window lacks", [] { return property(FOUR_CHAR_CODE("zzzz"), byIndex(cWindow, 1)); }, -10008, nullptr},
        {"an element of a property", [] { return byIndex(cWindow, 1, property(pName, byIndex(cWindow, 1))); }, -10008, nullptr},
        {"no direct object", [] { return nullDesc(); }, errAEDescNotFound, nullptr},
    };
    for (const Case& c : cases) {
        Answer answer;
        getData(c.direct(), &answer);
        EXPECT_EQ(answer.error, c.error) << c.name;
        if (c.text) {
            EXPECT_EQ(answer.text(), c.text) << c.name;
        }
    }
}

// The ordinal "all " turns one property request into a list with one entry per window. The list
// runs front to back, the reverse of the order in which the windows were made.
TEST_F(Scripting, EveryWindowAnswersInWindowOrder)
{
    Answer answer;
    getData(property(pName, byOrdinal(cWindow, FOUR_CHAR_CODE("all "))), &answer);
    ASSERT_EQ(answer.error, 0);
    ASSERT_EQ(answer.result.descriptorType, typeAEList);
    std::vector<std::string> names;
    long count = 0;
    AECountItems(&answer.result, &count);
    for (long i = 1; i <= count; ++i) {
        AEDesc item;
        AEKeyword keyword;
        // Asking for typeText has each item coerced to text on its way out. The item is a copy of
        // its own and is disposed of after reading.
        ASSERT_EQ(AEGetNthDesc(&answer.result, i, typeText, &keyword, &item), noErr);
        names.push_back(Platform::DescriptorText(item));
        AEDisposeDesc(&item);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Gamma", "Beta", "Alpha"}));
    EXPECT_EQ(liveTemporaries(), 0) << "the property objects die with the event";
}

// A window's unique ID is its serial number, which stays the same when windows change order,
// unlike an index. The second half counts elements of the application.
TEST_F(Scripting, UniqueIDsAndCounts)
{
    CWindow* beta = document("Beta")->GetWindow();
    Answer byID;
    getData(property(pName, element(cWindow, nullDesc(), formUniqueID, valueDesc<SInt32>(typeSInt32, beta->GetSerial()))), &byID);
    EXPECT_EQ(byID.error, 0);
    EXPECT_EQ(byID.text(), "Beta");

    for (DescType objectClass : {cDocument, cWindow}) {
        // The application as the direct object: a null descriptor.
        AppleEvent count = makeEvent(kAECoreSuite, kAECountElements, nullDesc());
        // The null descriptor is put in explicitly. Passing nullDesc() to makeEvent leaves the
        // event without a direct object, which get-data answers with errAEDescNotFound in the
        // table above.
        AEDesc application = nullDesc();
        ASSERT_EQ(AEPutParamDesc(&count, keyDirectObject, &application), noErr);
        putParam(&count, keyAEObjectClass, valueDesc<DescType>(typeType, objectClass));
        Answer answer;
        send(&count, &answer);
        EXPECT_EQ(answer.error, 0);
        EXPECT_EQ(answer.text(), "3");
    }
}

// Follows one window through changes that are accepted and changes that are refused. Once its name
// is set it has to be addressed as "Renamed"; the old name no longer finds it.
TEST_F(Scripting, SettingWindowAndDocumentProperties)
{
    Doc* beta = document("Beta");
    CWindow* window = beta->GetWindow();
    Rect bounds{120, 140, 320, 500};
    AppleEvent set = makeEvent(kAECoreSuite, kAESetData, property(FOUR_CHAR_CODE("pbnd"), byName(cWindow, "Beta")));
    putParam(&set, keyAEData, valueDesc<Rect>(typeQDRectangle, bounds));
    Answer moved;
    send(&set, &moved);
    EXPECT_EQ(moved.error, 0);
    Rect content{};
    window->GetContentBounds(&content);
    // The bounds set are those of the content area, 200 high and 360 wide here, not of the window
    // with its frame. A Rect is four 16-bit numbers without padding, so comparing bytes is exact.
    EXPECT_EQ(std::memcmp(&content, &bounds, sizeof bounds), 0) << content.top << "," << content.left << "," << content.bottom << "," << content.right;

    // The document has no file yet, so setting its name shows up as the window's title.
    set = makeEvent(kAECoreSuite, kAESetData, property(pName, byName(cDocument, "Beta")));
    putParam(&set, keyAEData, textDesc("Renamed"));
    Answer renamed;
    send(&set, &renamed);
    EXPECT_EQ(renamed.error, 0);
    Str255 title{};
    window->GetTitle(title);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]), "Renamed");

    // A modal window cannot be hidden by a script; a read-only property cannot be set.
    window->SetModal(true);
    set = makeEvent(kAECoreSuite, kAESetData, property(FOUR_CHAR_CODE("pvis"), byName(cWindow, "Renamed")));
    putParam(&set, keyAEData, valueDesc<Boolean>(typeBoolean, false));
    Answer refused;
    send(&set, &refused);
    EXPECT_EQ(refused.error, errAEEventNotHandled);
    // Taken back before the next event, so that the refusal below comes from the property being
    // read-only and not from the window being modal.
    window->SetModal(false);
    set = makeEvent(kAECoreSuite, kAESetData, property(FOUR_CHAR_CODE("hclb"), byName(cWindow, "Renamed")));
    putParam(&set, keyAEData, valueDesc<Boolean>(typeBoolean, false));
    Answer readOnly;
    send(&set, &readOnly);
    EXPECT_EQ(readOnly.error, errAEEventNotHandled);
}

// A create event makes the document, applies the properties that came with it and answers with a
// specifier for the result. The same event with an insertion place inside another document is
// refused and makes nothing.
TEST_F(Scripting, CreatingADocument)
{
    AppleEvent create = makeEvent(kAECoreSuite, kAECreateElement, nullDesc());
    putParam(&create, keyAEObjectClass, valueDesc<DescType>(typeType, cDocument));
    AERecord properties;
    AECreateList(nullptr, 0, true, &properties);
    // The application would title the new document "Gamma", the value left from SetUp, so finding
    // "Notes" afterwards shows that this record was applied. The 5 is the length of the text
    // without a terminator.
    AEPutKeyPtr(&properties, pName, typeText, "Notes", 5);
    putParam(&create, keyAEPropData, properties);
    Answer made;
    send(&create, &made);
    ASSERT_EQ(made.error, 0);
    EXPECT_EQ(documents(), 4);
    ASSERT_NE(document("Notes"), nullptr) << "the properties given are set";
    ASSERT_EQ(made.result.descriptorType, typeObjectSpecifier);
    Answer name;
    // A copy goes into the new specifier, so made.result stays intact whatever is done with the
    // one handed over.
    getData(property(pName, [&] {
        AEDesc copy;
        AEDuplicateDesc(&made.result, &copy);
        return copy;
    }()),
            &name);
    EXPECT_EQ(name.text(), "Notes") << "the answer names the new document";

    // Documents are made only at the application's top level.
    create = makeEvent(kAECoreSuite, kAECreateElement, nullDesc());
    putParam(&create, keyAEObjectClass, valueDesc<DescType>(typeType, cDocument));
    AERecord location;
    AECreateList(nullptr, 0, true, &location);
    AEDesc target = byName(cDocument, "Alpha");
    // The record takes its own copy of the target, so the target is disposed of right after.
    AEPutKeyDesc(&location, FOUR_CHAR_CODE("kobj"), &target);
    AEDisposeDesc(&target);
    AEDesc insl;
    // An insertion place is a record under another type. Coercion yields a new descriptor, and the
    // plain record is disposed of separately.
    ASSERT_EQ(AECoerceDesc(&location, FOUR_CHAR_CODE("insl"), &insl), noErr);
    AEDisposeDesc(&location);
    putParam(&create, keyAEInsertHere, insl);
    Answer refused;
    send(&create, &refused);
    EXPECT_EQ(refused.error, errAEEventNotHandled);
    // Still the four from the first half: the refusal came without a document being made.
    EXPECT_EQ(documents(), 4);
}

// Closes a changed document twice: first under a ban on interaction, where it must stay open, then
// with an order to save. A third close goes to the application itself.
TEST_F(Scripting, ClosingHonoursTheSaveOptionAndTheRightToInteract)
{
    // An unchanged document would close without a prompt, and the ban on interaction would never
    // come into play.
    document("Beta")->SetChanged(true);
    // Empties the log, so that finding it empty after the close says something about this close
    // alone.
    Platform::ResetResponder();

    // A script that may never interact gets an error instead of the save prompt.
    AppleEvent close = makeEvent(kAECoreSuite, kAEClose, byName(cDocument, "Beta"));
    SInt32 never = kAENeverInteract;
    // The interaction level travels as an attribute of the event, not as a parameter, and is read
    // from there.
    AEPutAttributePtr(&close, keyAEInteractLevel, typeSInt32, &never, sizeof never);
    Answer refused;
    send(&close, &refused);
    EXPECT_EQ(refused.error, errAENoUserInteraction);
    EXPECT_NE(document("Beta"), nullptr);
    EXPECT_TRUE(Platform::ResponderLog().empty()) << "no alert was shown";

    // Saving first, as the script asked.
    close = makeEvent(kAECoreSuite, kAEClose, byName(cDocument, "Beta"));
    // With the answer given in advance no prompt is needed, so the changed document closes
    // although nobody was asked.
    putParam(&close, keyAESaveOptions, valueDesc<DescType>(typeEnumerated, FOUR_CHAR_CODE("yes ")));
    Answer closed;
    send(&close, &closed);
    EXPECT_EQ(closed.error, 0);
    EXPECT_EQ(document("Beta"), nullptr);
    EXPECT_EQ(documents(), 2);

    // A direct object that is not a specifier (a list of files) goes to the application.
    AEDescList files;
    // An empty list is enough: its type, not its contents, sends the event to the application,
    // which does not handle it and leaves the two documents open.
    AECreateList(nullptr, 0, false, &files);
    close = makeEvent(kAECoreSuite, kAEClose, files);
    Answer toApplication;
    send(&close, &toApplication);
    EXPECT_EQ(toApplication.error, errAEEventNotHandled);
    EXPECT_EQ(documents(), 2);
}

// A save that names a file type is checked against the types the application declares, before the
// document is asked to save.
TEST_F(Scripting, SavingChecksTheFileType)
{
    const OSType types[] = {FOUR_CHAR_CODE("TEXT")};
    app->SetFileTypes(1, types);
    AppleEvent save = makeEvent(kAECoreSuite, kAESave, byName(cDocument, "Alpha"));
    putParam(&save, FOUR_CHAR_CODE("fltp"), valueDesc<DescType>(typeType, FOUR_CHAR_CODE("PICT")));
    Answer refused;
    send(&save, &refused);
    EXPECT_EQ(refused.error, errAEWrongDataType);
    EXPECT_EQ(refused.errorText, "That kind of document cannot be saved in this format.");
    // Still 0: the refusal happened before DoSave was called.
    EXPECT_EQ(document("Alpha")->saves, 0);

    save = makeEvent(kAECoreSuite, kAESave, byName(cDocument, "Alpha"));
    putParam(&save, FOUR_CHAR_CODE("fltp"), valueDesc<DescType>(typeType, FOUR_CHAR_CODE("TEXT")));
    Answer saved;
    send(&save, &saved);
    EXPECT_EQ(saved.error, 0);
    EXPECT_EQ(saved.errorText, "") << "a handled event carries no error text";
    EXPECT_EQ(document("Alpha")->saves, 1);
    // The type named in the accepted event becomes the document's own.
    EXPECT_EQ(document("Alpha")->GetFileType(), FOUR_CHAR_CODE("TEXT"));
}

// Once a document has a file, the file is its one "file" element, and setting the document's name
// renames the file on disk.
TEST_F(Scripting, TheDocumentsFile)
{
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folders.
    std::string folder = std::filesystem::temp_directory_path() / ("rw-om-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        std::FILE* f = std::fopen((folder + "/notes.txt").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("text", f);
        std::fclose(f);
    }
    FSSpec spec{};
    ASSERT_EQ(FSSpecFromPOSIXPath(folder + "/notes.txt", &spec), noErr);
    Doc* alpha = document("Alpha");
    // The document takes over the file object. From here on it answers to "notes.txt" and no
    // longer to "Alpha", as the specifiers below show.
    alpha->SetFile(new CDataFile(&spec));

    Answer name;
    getData(property(pName, byIndex(FOUR_CHAR_CODE("file"), 1, byName(cDocument, "notes.txt"))), &name);
    EXPECT_EQ(name.error, 0);
    EXPECT_EQ(name.text(), "notes.txt");
    Answer second;
    // A document has one file at most. The second index gives the same error as a document with no
    // file, not the index error that windows give.
    getData(property(pName, byIndex(FOUR_CHAR_CODE("file"), 2, byName(cDocument, "notes.txt"))), &second);
    EXPECT_EQ(second.error, -10008);
    Answer untitled;
    getData(property(pName, byIndex(FOUR_CHAR_CODE("file"), 1, byName(cDocument, "Beta"))), &untitled);
    EXPECT_EQ(untitled.error, -10008);

    AppleEvent rename = makeEvent(kAECoreSuite, kAESetData, property(pName, byName(cDocument, "notes.txt")));
    putParam(&rename, keyAEData, textDesc("renamed.txt"));
    Answer renamed;
    send(&rename, &renamed);
    EXPECT_EQ(renamed.error, 0);
    EXPECT_TRUE(std::filesystem::exists(folder + "/renamed.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/notes.txt"));
    EXPECT_EQ(liveTemporaries(), 0);
    std::filesystem::remove_all(folder);
}

// A document asks to be opened again by an open-documents event naming its file (what a recorded
// script replays); the event carried no file list before, so nothing could be opened from it.
TEST_F(Scripting, TheOpenEventNamesTheDocumentsFile)
{
    // Static because the handler is a lambda without captures, as a plain function pointer
    // requires, and has no other way to reach the test. Both are reset by hand, since they keep
    // their values if the test runs again in the same process.
    static std::vector<FSSpec> opened;
    static int events = 0;
    opened.clear();
    events = 0;
    AEEventHandlerUPP handler = [](const AppleEvent* event, AppleEvent*, long) -> OSErr {
        ++events;
        AEDescList files{typeNull, nullptr};
        if (OSErr err = AEGetParamDesc(event, keyDirectObject, typeAEList, &files))
            return err;
        long count = 0;
        AECountItems(&files, &count);
        for (long index = 1; index <= count; ++index) {
            FSSpec spec{};
            AEKeyword keyword = 0;
            DescType type = 0;
            Size size = 0;
            // An entry counts if it can be read as a file specification of exactly the full size;
            // others are passed over, and the size check of opened then fails.
            if (AEGetNthPtr(&files, index, typeFSS, &keyword, &type, &spec, sizeof spec, &size) == noErr &&
                size == Size(sizeof spec))
                opened.push_back(spec);
        }
        AEDisposeDesc(&files);
        return noErr;
    };
    AEEventHandlerUPP previous = nullptr;
    long previousRefCon = 0;
    // The application's own handler is kept together with its reference number, so both can be put
    // back at the end of the test.
    ASSERT_EQ(AEGetEventHandler(kCoreEventClass, kAEOpenDocuments, &previous, &previousRefCon, false), noErr);
    ASSERT_EQ(AEInstallEventHandler(kCoreEventClass, kAEOpenDocuments, handler, 0, false), noErr);

    Doc* untitled = document("Beta");
    untitled->SendOpenEvent(kAENoReply);
    EXPECT_EQ(events, 0) << "a document without a file has nothing to open";

    std::string folder = std::filesystem::temp_directory_path() / ("rw-odoc-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // An empty file will do: the handler notes the specification and never opens the file.
    std::FILE* f = std::fopen((folder + "/reads.txt").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    FSSpec spec{};
    ASSERT_EQ(FSSpecFromPOSIXPath(folder + "/reads.txt", &spec), noErr);
    Doc* alpha = document("Alpha");
    alpha->SetFile(new CDataFile(&spec));
    // One call must give one event with one file: events goes from 0 to 1 and opened holds a
    // single entry.
    alpha->SendOpenEvent(kAENoReply);
    EXPECT_EQ(events, 1);
    ASSERT_EQ(opened.size(), 1u);
    // FSSpec is packed: its directory id is read into aligned copies before comparing.
    const std::int32_t openedFolder = opened[0].parID, folderOfFile = spec.parID;
    EXPECT_EQ(openedFolder, folderOfFile);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(opened[0].name + 1), opened[0].name[0]), "reads.txt");

    ASSERT_EQ(AEInstallEventHandler(kCoreEventClass, kAEOpenDocuments, previous, previousRefCon, false), noErr);
    std::filesystem::remove_all(folder);
}

// Copy without a direct object goes to whatever the active document has selected. With nothing
// selected the event is reported as not handled, not as a silent success.
TEST_F(Scripting, EditEventsGoToTheActiveDocumentsSelection)
{
    AppleEvent copy = makeEvent(kAEMiscStandards, FOUR_CHAR_CODE("copy"), nullDesc());
    Answer none;
    send(&copy, &none);
    EXPECT_EQ(none.error, errAEEventNotHandled) << "no window has a selection";

    Doc* gamma = document("Gamma");
    auto* pane = new SelectablePane(gamma->GetWindow(), gamma);
    // The selection is found by way of the current target, so making the pane the target is what
    // changes the outcome of the same event.
    gTarget = pane;
    copy = makeEvent(kAEMiscStandards, FOUR_CHAR_CODE("copy"), nullDesc());
    Answer copied;
    send(&copy, &copied);
    EXPECT_EQ(copied.error, 0);
    EXPECT_EQ(pane->copies, 1);
    // Moves the target off the pane again before the windows are torn down.
    gTarget = gamma;
}

// The clipboard is a property of the application that can be missing, written and read. The
// missing case is possible because App makes none at startup.
TEST_F(Scripting, TheClipboardIsTheApplicationsProperty)
{
    Answer missing;
    getData(property(FOUR_CHAR_CODE("pcli"), nullDesc()), &missing);
    EXPECT_EQ(missing.error, -10008) << "no clipboard yet";

    auto* clipboard = new CClipboard(app, false);
    AppleEvent set = makeEvent(kAECoreSuite, kAESetData, property(FOUR_CHAR_CODE("pcli"), nullDesc()));
    putParam(&set, keyAEData, textDesc("from a script"));
    Answer written;
    send(&set, &written);
    EXPECT_EQ(written.error, 0);
    // Exactly the 13 characters of the text; there is no room for a terminator, so the string
    // below is built with its length.
    char back[13];
    EXPECT_TRUE(clipboard->GetText(back, 13));
    EXPECT_EQ(std::string(back, 13), "from a script");

    AppleEvent get = makeEvent(kAECoreSuite, kAEGetData, property(FOUR_CHAR_CODE("pcli"), nullDesc()));
    putParam(&get, keyAERequestedType, valueDesc<DescType>(typeType, typeText));
    Answer read;
    send(&get, &read);
    EXPECT_EQ(read.error, 0);
    EXPECT_EQ(read.text(), "from a script");

    // Its specifier is the property of the application.
    AEDesc specifier{typeNull, nullptr};
    // A full round trip: the specifier the clipboard makes for itself must resolve to the very
    // same object.
    clipboard->MakeObjectSpecifier(&specifier);
    AEDesc token;
    ResolveSpecifier(&specifier, &token);
    EXPECT_EQ(TokenToObject(&token), clipboard);
    AEDisposeDesc(&token);
    AEDisposeDesc(&specifier);
    // Made by this test, so deleted by it, while the application it was made with still exists.
    delete clipboard;
}

// At file scope because the recorder is a plain function that carries no data of its own.
std::vector<std::string> recorded;

// Reduces each recorded event to its class and ID, which is enough to compare the sequence of
// actions.
void recordEvent(const AppleEvent* event)
{
    AEEventClass eventClass = 0;
    AEEventID eventID = 0;
    DescType type;
    Size size;
    AEGetAttributePtr(event, keyEventClassAttr, typeType, &type, &eventClass, sizeof eventClass, &size);
    AEGetAttributePtr(event, keyEventIDAttr, typeType, &type, &eventID, sizeof eventID, &size);
    // Takes the four bytes from the highest down, so a code reads as it is written on any byte
    // order: 0x636F7265 gives "core".
    auto text = [](FourCharCode c) { return std::string{char(c >> 24), char(c >> 16), char(c >> 8), char(c)}; };
    recorded.push_back(text(eventClass) + "/" + text(eventID));
}

// With self-sending on, user actions leave as events and are carried out when those events come
// back. The test checks both sides: that the action happened and that the recorder saw its event.
TEST_F(Scripting, UserActionsAreSentToTheApplicationForARecorder)
{
    recorded.clear();
    Platform::SetAppleEventRecorder(recordEvent);
    // Set after SetUp has made its three documents and directly before the actions that are to be
    // recorded.
    app->SetSelfSendMode(2);

    app->nextTitle = "Delta";
    app->HandleCommand(2);
    EXPECT_EQ(documents(), 4) << "New went through a create-element event and was done";

    Doc* delta = document("Delta");
    ASSERT_NE(delta, nullptr);
    // Leaves as the aevt/pdoc entry in the list below.
    delta->HandleCommand(9);
    CWindow* window = delta->GetWindow();
    // Leaves as a set-data event; the query that follows reads the zoomed property to see that the
    // change was made.
    window->DoZoom(inZoomOut);
    Answer zoomed;
    getData(property(FOUR_CHAR_CODE("pzum"), byName(cWindow, "Delta")), &zoomed);
    EXPECT_EQ(zoomed.text(), "true") << "the zoom was done when its event was handled";

    app->HandleCommand(1);
    EXPECT_FALSE(app->IsRunning()) << "Quit went through its event";
    // The get-data sent by this test is recorded too; nothing done inside a handled event is.
    EXPECT_EQ(recorded, (std::vector<std::string>{"core/crel", "aevt/pdoc", "core/setd", "core/getd", "aevt/quit"}));
    // Removed before TearDown, which quits the application once more.
    Platform::SetAppleEventRecorder(nullptr);
}

// The same fixture under a second name, so these tests are grouped and can be selected apart from
// the scripting ones.
class Documents : public Scripting {};

// Runs Save As twice with scripted answers: a cancelled dialog must leave the document without a
// file, and a chosen path must be honoured down to its folder.
TEST_F(Documents, SaveAsWritesWhereTheDialogPointed)
{
    std::string folder = std::filesystem::temp_directory_path() / ("rw-saveas-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder + "/sub");
    Doc* beta = document("Beta");
    Platform::SetResponderScript("save dialog -> cancel\n");
    beta->HandleCommand(6);
    EXPECT_EQ(beta->GetFile(), nullptr) << "cancelled: nothing saved";

    Platform::SetResponderScript("save dialog -> " + folder + "/sub/beta.txt\n");
    beta->HandleCommand(6);
    ASSERT_NE(beta->GetFile(), nullptr);
    // Read by its full path while the document still holds the file open.
    std::ifstream in(folder + "/sub/beta.txt");
    std::stringstream contents;
    contents << in.rdbuf();
    EXPECT_EQ(contents.str(), "saved") << "written in the folder chosen, not the working folder";
    Str255 name{};
    beta->GetName(name);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "beta.txt");
    bool askedWithPrompt = false;
    // Searching backwards from position 0 can match at the start alone, so this asks whether a
    // line begins with "save dialog".
    for (const std::string& line : Platform::ResponderLog())
        askedWithPrompt = askedWithPrompt || line.rfind("save dialog", 0) == 0;
    EXPECT_TRUE(askedWithPrompt);
    std::filesystem::remove_all(folder);
}

// An application whose own resource file holds an 'aete' whose language and script (bytes 2
// to 5) are 0x00010002.
class Dictionary : public Scripting {
protected:
    // Runs before the application is made, so the resource file is already open when the
    // application starts.
    void beforeApplication() override
    {
        folder = std::filesystem::temp_directory_path() / ("rw-aete-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        FSSpec spec{};
        FSSpecFromPOSIXPath(folder + "/Scripted.rsrc", &spec);
        FSpCreateResFile(&spec, 0, FOUR_CHAR_CODE("rsrc"), smSystemScript);
        ASSERT_GT(FSpOpenResFile(&spec, fsRdWrPerm), 0);
        // AddResource hands the handle over to the resource file just opened, which is now the
        // current one, so the handle is not disposed of here.
        Handle h = NewHandle(sizeof kAete);
        std::memcpy(*h, kAete, sizeof kAete);
        AddResource(h, FOUR_CHAR_CODE("aete"), 0, nullptr);
        ASSERT_EQ(ResError(), noErr);
    }
    void TearDown() override
    {
        // The application is shut down and the platform reset first; the folder goes last, when
        // its resource file is no longer in use.
        Scripting::TearDown();
        std::filesystem::remove_all(folder);
    }
    static constexpr unsigned char kAete[] = {1, 0, 0, 1, 0, 2, 0, 0, 0, 0};
    std::string folder;
};

// The request carries a language number and is answered if it equals the stored one. Any other
// number gives an unhandled event, not the dictionary in a different language.
TEST_F(Dictionary, AnsweredForTheLanguageItIsIn)
{
    SInt32 language = 0;
    // Copied byte for byte, so the number has the machine's own byte order. The value asked for is
    // therefore those four stored bytes unchanged.
    std::memcpy(&language, kAete + 2, sizeof language);
    struct Case {
        const char* name;
        SInt32 asked;
        SInt32 error;
    } const cases[] = {{"the stored language", language, 0}, {"another language", language + 1, errAEEventNotHandled}};
    for (const Case& c : cases) {
        AppleEvent get = makeEvent(FOUR_CHAR_CODE("ascr"), FOUR_CHAR_CODE("gdte"), valueDesc<SInt32>(typeSInt32, c.asked));
        Answer answer;
        send(&get, &answer);
        EXPECT_EQ(answer.error, c.error) << c.name;
        if (c.error == 0) {
            EXPECT_EQ(answer.result.descriptorType, FOUR_CHAR_CODE("aete"));
            // The whole resource comes back, its leading bytes included.
            EXPECT_EQ(AEGetDescDataSize(&answer.result), Size(sizeof kAete));
        }
    }
}

// Resolving a property makes a temporary object that belongs to the event in progress. It has to
// outlive its token and go when the event does.
TEST_F(Scripting, TemporariesLiveUntilTheirEventEnds)
{
    AppleEvent raw = makeEvent(kAECoreSuite, kAEGetData, nullDesc());
    long before = liveTemporaries();
    std::vector<std::int32_t> serials;
    {
        // While this object exists it is the current event, and the temporaries made by the loop
        // are tied to it. The end of the block deletes them.
        CAppleEvent event(&raw, nullptr, 0);
        for (int i = 0; i < 2; ++i) {
            AEDesc spec = property(pName, byIndex(cWindow, 1));
            AEDesc token;
            ResolveSpecifier(&spec, &token);
            AEDisposeDesc(&spec);
            serials.push_back(TokenToLiveObject(&token)->GetSerial());
            // Disposing of the descriptor frees the token's bytes and leaves the object alone,
            // which is why two more temporaries are still counted below.
            AEDisposeDesc(&token);
        }
        EXPECT_EQ(liveTemporaries(), before + 2) << "each request makes its own property object";
        EXPECT_NE(serials[0], serials[1]);
    }
    EXPECT_EQ(liveTemporaries(), before);
    AEDisposeDesc(&raw);
}

// A token holds a serial number, which is looked up among the live objects each time. A stale or
// invented token therefore finds nothing and is never followed as a pointer.
TEST_F(Scripting, TokensNameOnlyLiveObjects)
{
    AEDesc token;
    // Made outside any event, so no event will delete it; ReleaseToken does.
    auto* temporary = new CProperty(app, pName, typeText);
    temporary->MakeToken(&token);
    // Kept because the object itself can no longer be asked once the token is released.
    std::int32_t serial = temporary->GetSerial();
    EXPECT_EQ(TokenToObject(&token), temporary);
    ReleaseToken(&token);
    EXPECT_EQ(CAppleEventObject::FromSerial(serial), nullptr) << "releasing deletes a temporary object";

    // A token for a dead object, or bytes a sender made up, name nothing.
    struct Case {
        const char* name;
        AEDesc token;
    };
    // The last row carries a valid serial under the wrong type: the type is checked as well as the
    // number.
    const Case cases[] = {
        {"dead object", valueDesc<std::int32_t>(typeToken, serial)},
        {"serial never given", valueDesc<std::int32_t>(typeToken, 0x7fffff00)},
        {"address-sized bytes", valueDesc<std::uint64_t>(typeToken, reinterpret_cast<std::uintptr_t>(app))},
        {"other type", valueDesc<std::int32_t>(typeSInt32, app->GetSerial())},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TokenToObject(&c.token), nullptr) << c.name;
        // The two lookups differ in how they fail: TokenToObject answers null, TokenToLiveObject
        // throws.
        try {
            TokenToLiveObject(&c.token);
            ADD_FAILURE() << c.name;
        } catch (const CException& e) {
            EXPECT_EQ(e.code, errAENoSuchObject) << c.name;
        }
        // The case is const, so a copy of the descriptor is disposed of; it refers to the same
        // data.
        AEDesc d = c.token;
        AEDisposeDesc(&d);
    }

    // Releasing a permanent object's token leaves the object alone.
    app->MakeToken(&token);
    ReleaseToken(&token);
    EXPECT_EQ(CAppleEventObject::FromSerial(app->GetSerial()), app);
    EXPECT_EQ(TokenToObject(&token), app) << "a null descriptor names the application";
}

// Events stack up to three deep. A refused fourth must leave the third as the current one, and
// leaving the block must free all the places.
TEST_F(Scripting, AtMostThreeEventsNest)
{
    AppleEvent raw = makeEvent(kAECoreSuite, kAEGetData, nullDesc());
    {
        // Constructed from left to right, so third is the innermost and the current one.
        CAppleEvent first(&raw, nullptr, 0), second(&raw, nullptr, 0), third(&raw, nullptr, 0);
        EXPECT_EQ(CAppleEvent::Current(), &third);
        try {
            // The constructor throws, so no destructor runs for this object: a refused event must
            // not have taken a place.
            CAppleEvent fourth(&raw, nullptr, 0);
            ADD_FAILURE() << "a fourth event was accepted";
        } catch (const CException& e) {
            EXPECT_EQ(e.code, errAEEventNotHandled);
        }
        EXPECT_EQ(CAppleEvent::Current(), &third);
    }
    EXPECT_EQ(CAppleEvent::Current(), nullptr);
    // Accepted again once the three are gone, so the limit is on nesting and not on the total.
    CAppleEvent again(&raw, nullptr, 0);
    EXPECT_EQ(again.GetEventID(), kAEGetData);
    AEDisposeDesc(&raw);
}

// Whether an event may interact depends on its level, and on the caller's argument where the level
// is kAECanInteract. Never stays false although the argument is true; always, and no level at all,
// stay true although it is false.
TEST_F(Scripting, TheRightToInteract)
{
    struct Case {
        const char* name;
        // False leaves the attribute out altogether, and the level in that row is not used. That
        // differs from sending a level of 0, which has a row of its own.
        bool hasLevel;
        SInt32 level;
        bool allowCanInteract;
        bool expected;
    };
    const Case cases[] = {
        {"no level given", false, 0, false, true},
        {"never interact", true, kAENeverInteract, true, false},
        {"can interact, allowed", true, kAECanInteract, true, true},
        {"can interact, not allowed", true, kAECanInteract, false, false},
        {"always interact", true, kAEAlwaysInteract, false, true},
        {"no preference", true, 0, true, true},
    };
    for (const Case& c : cases) {
        AppleEvent raw = makeEvent(kAECoreSuite, kAEGetData, nullDesc());
        if (c.hasLevel)
            AEPutAttributePtr(&raw, keyAEInteractLevel, typeSInt32, &c.level, sizeof c.level);
        {
            CAppleEvent event(&raw, nullptr, 0);
            EXPECT_EQ(event.CanInteract(c.allowCanInteract), c.expected) << c.name;
        }
        AEDisposeDesc(&raw);
    }
}

}  // namespace
