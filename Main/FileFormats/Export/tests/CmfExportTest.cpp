// The CMF 4.1 export: typed dates and times, the metadata record's checks, and the metadata
// dialog over a validation double, from its checks before it opens to the XML file it leaves.
#include "Main/FileFormats/Export/CExportCMF41MetaData.h"

#include "ExportTestSupport.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/FileFormats/Export/CMFExportValidation.h"
#include "Main/FileFormats/Export/DateTimeFields.h"
#include "Main/Framework/CText.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/UIExtensions/DialogKit.h"
#include "Main/UIExtensions/EnhancedControls.h"
#include "Main/UIExtensions/TextUtilities.h"
#include "Platform/Events.h"
#include "Platform/UI/Help.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/Windows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Takes the date as people write it and stores it the way struct tm counts: years from 1900 and
// months from 0, so 2009 and 3 become 109 and 2.
DateTimeFields At(int year, int month, int day, int hour, int minute, int second)
{
    DateTimeFields fields;
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    return fields;
}

// Tokens depend on case: MM is the month and mm the minute, HH the 24-hour and h the 12-hour
// clock.
TEST(DateTimeFields, PatternTokens)
{
    DateTimeFields march = At(2009, 3, 5, 14, 3, 7);
    EXPECT_EQ(march.FormatWithPattern("YYYY-MM-DD"), "2009-03-05");
    EXPECT_EQ(march.FormatWithPattern("HH:mm:ss"), "14:03:07");
    EXPECT_EQ(march.FormatWithPattern("YYYYMMDD_HHmm"), "20090305_1403");
    // YY gives the last two digits of the year, while a single Y is no token and is copied as it
    // stands.
    EXPECT_EQ(march.FormatWithPattern("MMMM D, YY Y"), "March 5, 09 Y");
    EXPECT_EQ(march.FormatWithPattern("MMM"), "033") << "greedy: MM then M";
    DateTimeFields midnight = At(2009, 3, 5, 0, 30, 0);
    // Hour 0 reads as 12 on the 12-hour clock, and the case of the suffix token decides the case
    // of the suffix.
    EXPECT_EQ(midnight.FormatWithPattern("h mm tt TT"), "12 30 am AM");
    EXPECT_EQ(midnight.FormatWithPattern(nullptr), "");
}

TEST(DateTimeFields, FixedFormats)
{
    DateTimeFields march = At(2009, 3, 5, 14, 3, 7);
    EXPECT_EQ(march.FormatDate(), "March 5, 2009");
    // The time part is not padded: 14:03:07 comes out as 14:3:7.
    EXPECT_EQ(march.FormatDateTime(), "March 5, 2009 14:3:7");
    // Month, day, year, each padded: 03, 05, 2009.
    EXPECT_EQ(march.FormatCompactDate(), "03052009");
    DateTimeFields cleared;
    DateTimeFields today;
    today.SetToNow();
    EXPECT_EQ(cleared.FormatDate(), today.FormatDate()) << "an unset record is today";
    EXPECT_EQ(FormatTimeWithPattern(0, nullptr), "");
    const std::time_t when = 1236261787; // 5 March 2009 UTC: March 2009 in every time zone
    // The free function takes strftime patterns with percent signs, not the letter tokens of
    // FormatWithPattern.
    EXPECT_EQ(FormatTimeWithPattern(when, "%Y-%m"), "2009-03");
    EXPECT_EQ(FormatTimeWithPattern(when, std::string(300, 'x').c_str()), "") << "longer than 255: nothing";
}

TEST(DateTimeFields, TypedDatesAndTimes)
{
    // A date that starts with the year is read as year, month, day; otherwise the month comes
    // first, so 3.5.2009 is March 5 and not May 3. Dash, slash, point and space all separate.
    for (const char* text : {"2009-3-5", "2009/03/05", "3.5.2009", "03 05 2009"}) {
        DateTimeFields fields;
        fields.ParseDate(text);
        EXPECT_EQ(fields.FormatWithPattern("YYYY-MM-DD"), "2009-03-05") << text;
    }
    // Days past the month's end used to be stored as typed and reached the exported records.
    for (const char* text : {"2008-02-29", "2000-02-29", "2009-04-30", "12/31/2009"}) {
        // These are the last valid days: 2008 and 2000 are leap years, the latter because 400
        // divides it, and April ends on the 30th.
        DateTimeFields fields;
        EXPECT_NO_THROW(fields.ParseDate(text)) << text;
    }
    // Covers a month past 12, a year before 1900, a trailing space, and days past the month's end.
    // 1900 was no leap year, since 400 does not divide it. The last text repeats the April case
    // with the month first.
    for (const char* text : {"2009-13-01", "1899-01-01", "2009-03-05 ", "2009-02-31", "2009-02-29", "1900-02-29",
                             "2009-04-31", "4/31/2009"}) {
        DateTimeFields fields;
        EXPECT_THROW(fields.ParseDate(text), DateFormatException) << text;
    }
    // With a suffix, 12 am becomes hour 0, 12 pm stays 12, and other pm hours gain 12, so 7:05 pm
    // is 19:05. Seconds left out count as 0, and the hour may have one digit.
    const struct {
        const char* text;
        const char* time;
    } times[] = {{"7:05 pm", "19:05:00"}, {"12:30 am", "00:30:00"}, {"12:00 AM", "00:00:00"},
                 {"12:30 pm", "12:30:00"}, {"11:59 pm", "23:59:00"}, {"23:59", "23:59:00"},
                 {"9:15:30", "09:15:30"}, {"00:12:43", "00:12:43"}, {"0:05", "00:05:00"}};
    for (const auto& c : times) {
        DateTimeFields fields = At(2009, 3, 5, 0, 0, 0);
        fields.ParseTime(c.text);
        EXPECT_EQ(fields.FormatWithPattern("HH:mm:ss"), c.time) << c.text;
    }
    DateTimeFields fields;
    // The minutes are required and must have two digits.
    EXPECT_THROW(fields.ParseTime("7"), TimeFormatException);
    EXPECT_THROW(fields.ParseTime("07:5"), TimeFormatException);
    // Hour 24 and a 12-hour suffix on a 24-hour time used to be stored as typed.
    for (const char* text : {"24:00", "24:30:00", "13:00 pm", "20:15 am", "00:30 am", "0:05 pm"})
        EXPECT_THROW(fields.ParseTime(text), TimeFormatException) << text;
    // Empty text has an exception type of its own, shared by dates and times, so a caller can tell
    // an empty field from a wrong one.
    EXPECT_THROW(fields.ParseTime(""), NullDateException);
    EXPECT_THROW(fields.ParseDate(""), NullDateException);
    try {
        fields.ParseDate("soon");
    } catch (const DateFormatException& failure) {
        // RefusedFieldsKeepTheDialogOpen looks for this same sentence in its alert, so a change of
        // wording affects both tests.
        EXPECT_STREQ(failure.what(), "soon is not a valid date.");
    }
}

TEST(CMF41MetaData, SettersCheckAndCut)
{
    CMF41MetaData record{};
    // Runs one setter and answers the text of its exception, or the empty string when the value
    // was accepted. Only exceptions derived from std::runtime_error are turned into text; others
    // end the test.
    const auto message = [&](auto set) -> std::string {
        try {
            set();
        } catch (const std::runtime_error& failure) {
            return failure.what();
        }
        return "";
    };
    EXPECT_EQ(message([&] { record.SetNCIC("1234567890"); }), "");
    EXPECT_EQ(CMF_FIELD(record, ncic), "1234567890");
    // An empty id is accepted, so the field can be left blank; the exact length is asked only of
    // ids that hold something.
    EXPECT_EQ(message([&] { record.SetNCIC(""); }), "");
    EXPECT_EQ(message([&] { record.SetNCIC("123456789"); }), "NCIC ID must be exactly 10 characters.");
    EXPECT_EQ(message([&] { record.SetViCAP("123456789012"); }), "");
    EXPECT_EQ(message([&] { record.SetViCAP("12345678901"); }), "ViCAP ID must be exactly 12 characters.");
    EXPECT_EQ(message([&] { record.SetSpecimenID("a:b"); }),
              "Specimen ID cannot contain the following characters: \\[]:;|=,+*?<>%");
    // Unlike the two ids above, an overlong value is no error here: of 16 letters the first 10 are
    // kept.
    record.SetDestinationLabORI("ABCDEFGHIJKLMNOP");
    EXPECT_EQ(CMF_FIELD(record, destinationLabORI), "ABCDEFGHIJ") << "cut to the field's room";
    // Typed dates and times are stored in one fixed form, year first and on the 24-hour clock,
    // whatever form the user chose.
    record.SetFragmentOwnerDate("3/5/2009");
    EXPECT_EQ(CMF_FIELD(record, fragmentOwnerDate), "2009-03-05");
    record.SetFragmentOwnerTime("7:05 pm");
    EXPECT_EQ(CMF_FIELD(record, fragmentOwnerTime), "19:05:00");

    // The destination laboratory, the owner's date and the owner's time are already set by now,
    // and the specimen id was refused. The six setters that follow supply what is still missing.
    EXPECT_FALSE(record.HasRequiredFields());
    record.SetSourceLabID("S");
    record.SetSentByUserID("U");
    record.SetSpecimenLabORI("L");
    record.SetSpecimenID("I");
    record.SetSpecimenCategory("Convicted Offender");
    record.SetFragmentOwnerUserID("O");
    EXPECT_TRUE(record.HasRequiredFields());
    // The colon, which SetSpecimenID would refuse, becomes an underscore, and the result is cut to
    // 24 characters.
    EXPECT_EQ(SpecimenIdForProfileName("profile:one and a long tail of text"), "profile_one and a long t");
}

// A validation as the export reads it: a reference with a circular genome size, two rows.
class FakeValidation : public CMFExportValidation {
public:
    // Starts in the state that passes the checks made before the dialog opens; each test then
    // spoils just what it needs.
    FakeValidation() : reference(ExportTest::Fragment("rCRS", "ACGT")) { SetReference(16569, true); }
    void SetReference(std::int32_t size, bool enabled)
    {
        reference->GetData()->SetCircularLength(size);
        reference->GetData()->GetDBRecord()->SetNumberingReference(enabled);
    }
    CPersistentAlignment* GetReferenceItem() const override { return reference.Get(); }
    // Rows 0 and 1 share the kind a test sets. Rows beyond them answer 2, the kind the refusal
    // test uses for a sequence row.
    std::int32_t GetRowKind(std::int32_t index) const override { return index < 2 ? rowKind : 2; }
    std::string GetRowName(std::int32_t index) const override
    {
        // The first name holds a colon and is longer than 24 characters, so the proposed specimen
        // id shows both the replacement and the cut.
        return index == 0 ? "Case 12:7 consensus of the left side" : index == 1 ? "Second" : "";
    }
    bool RcrsCheckPassed() const override { return rcrsPassed; }
    // A fixed time makes the prefilled date and time and the suggested file name predictable.
    DateTimeFields GetTimeStamp() const override { return At(2024, 6, 1, 9, 41, 5); }
    CMFProfile GetProfile(std::int32_t) const override
    {
        if (profileFails)
            throw std::runtime_error("The profile could not be read.");
        CMFProfile profile;
        // The differences lie inside these ranges: 16223 in the first, 263 and 315 in the second.
        profile.ranges = {{16024, 16365}, {73, 340}};
        profile.differences = {{16223, 0, "T"}, {263, 0, "G"}, {315, 1, "C"}};
        return profile;
    }
    // The import file's layout is the validation side's (tested there against an outside XML
    // reader); this one notes what the dialog handed over and writes a line the test can find.
    void WriteImportFile(std::ostream& out, std::int32_t profileIndex, const CMF41MetaData& metadata,
                         const DateTimeFields& timeStamp) const override
    {
        // Noted before anything can fail, so a write that throws is recorded as well.
        writes.push_back({profileIndex, metadata, timeStamp});
        out << "import file of profile " << profileIndex << "\n";
        if (profileFails) {
            // Flushing first hands the partial text to the file before the exception, so a failed
            // write really has something to clean up.
            out.flush();
            throw std::runtime_error("The profile could not be read.");
        }
    }
    struct Write {
        std::int32_t profileIndex;
        CMF41MetaData metadata;
        DateTimeFields timeStamp;
    };

    ExportTest::Item reference;
    std::int32_t rowKind = 0;
    bool rcrsPassed = true;
    bool profileFails = false;
    // Mutable because the overridden WriteImportFile is const.
    mutable std::vector<Write> writes;
};

class CmfDialog : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and the
        // folder's real name is known only after the call.
        std::string pattern = (fs::temp_directory_path() / "rwcmf.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        scratch = pattern;
        // The private home has to exist and be set in the environment before the application
        // starts, so that settings looked up through these variables are not the ones of whoever
        // runs the tests.
        fs::create_directories(scratch / "home" / "Documents");
        ::setenv("HOME", (scratch / "home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (scratch / "home" / ".config").c_str(), 1);
        ASSERT_TRUE(startApplication());
        gRunPhase = 1;
        app->SetRunning(true);
        // Each test gets an empty store, so no record of an earlier dialog fills the fields.
        store = ExtendedAttributeStore::FromText("");
        ThePreferenceTable().SetUserStore(store.get());
        Platform::ResetResponder();
    }
    void TearDown() override
    {
        // The preference table was given a bare pointer, while the store belongs to the fixture
        // and dies with it after this method. The table has to let go of it first.
        ThePreferenceTable().SetUserStore(nullptr);
        stopApplication();
        fs::remove_all(scratch);
    }
    // Queues a key press, which RunModal finds once it runs, so call this before it. The character
    // sits in the low byte of the message and the key code in the next: Key(27, 53) gives 0x351B.
    // The cast to unsigned char keeps characters above 127 from spreading into the higher bits.
    static void Key(char c, std::uint8_t keyCode = 0)
    {
        EventRecord e{};
        e.what = keyDown;
        e.message = UInt32(static_cast<unsigned char>(c)) | (UInt32(keyCode) << 8);
        ASSERT_EQ(Platform::PostEventRecord(e), noErr);
    }
    static std::string Text(CExportCMF41MetaDataDirector& director, std::int32_t item)
    {
        auto* pane = dynamic_cast<CAbstractText*>(director.GetDialog()->FindSubviewByID(item));
        // The marker tells a missing item, or one that is no text field, from a field that is
        // empty.
        return pane ? pane->GetTextAsString() : "<none>";
    }
    // A failed assertion here ends only this helper; the calling test goes on.
    static void Fill(CExportCMF41MetaDataDirector& director, std::int32_t item, const std::string& text)
    {
        auto* pane = dynamic_cast<CAbstractText*>(director.GetDialog()->FindSubviewByID(item));
        ASSERT_NE(pane, nullptr) << item;
        Str255 pascal;
        StringToPString(text, pascal);
        pane->SetTextString(pascal);
    }
    static CPopUpMenuExt* Popup(CExportCMF41MetaDataDirector& director, std::int32_t item)
    {
        return dynamic_cast<CPopUpMenuExt*>(director.GetDialog()->FindSubviewByID(item));
    }
    // Fills the required fields that a dialog without a stored record opens empty. The specimen
    // id, its category, the date and the time are left alone, as a new dialog already has values
    // for them. The destination text has exactly 10 characters and so is stored uncut.
    static void FillRequired(CExportCMF41MetaDataDirector& director)
    {
        Fill(director, 4, "DEST123456");
        Fill(director, 6, "SRCLAB");
        Fill(director, 8, "sender");
        Fill(director, 10, "analyst");
        Fill(director, 16, "SPECLAB");
    }
    std::vector<std::string> Log() const { return Platform::ResponderLog(); }

    fs::path scratch;
    std::unique_ptr<ExtendedAttributeStore> store;
    // As a member it is constructed before SetUp runs, so its constructor must not depend on the
    // started application.
    FakeValidation validation;
};

TEST_F(CmfDialog, ChecksBeforeTheDialogOpens)
{
    {
        // Fit for export: no question; Escape cancels the dialog itself.
        CExportCMF41MetaDataDirector director(app, nullptr, validation);
        Key(27, 53);
        EXPECT_EQ(director.RunModal(100), 101);
        EXPECT_TRUE(Log().empty());
    }
    // Each row spoils one condition and leaves the others fit. The first two cases are plain
    // refusals with a single button; the last two are questions, answered no by item 2.
    const struct {
        const char* name;
        std::int32_t size;
        bool enabled;
        std::int32_t rowKind;
        bool rcrs;
        const char* answer;
        const char* expected;
    } refusals[] = {
        {"size not enabled", 16569, false, 0, true, "alert * -> item 1", "only valid when performing a Compare Consensus"},
        {"a sequence row", 16569, true, 2, true, "alert * -> item 1", "only valid when performing a Compare Consensus"},
        {"wrong genome size, no", 16570, true, 0, true, "standard alert -> item 2", "circular genome size of 16,569"},
        {"rCRS check failed, no", 16569, true, 0, false, "standard alert -> item 2", "Do you really want to export"},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.name);
        // Clears the log and the scripted answers of the row before, so that the single entry
        // expected below belongs to this row.
        Platform::ResetResponder();
        validation.SetReference(c.size, c.enabled);
        validation.rowKind = c.rowKind;
        validation.rcrsPassed = c.rcrs;
        Platform::AddResponderLine(c.answer);
        CExportCMF41MetaDataDirector director(app, nullptr, validation);
        // No key is queued here: the refusal has to come back as Cancel without waiting for input.
        EXPECT_EQ(director.RunModal(100), 101);
        ASSERT_EQ(Log().size(), 1u);
        EXPECT_NE(Log()[0].find(c.expected), std::string::npos) << Log()[0];
    }
}

TEST_F(CmfDialog, FieldsStartFromTheRecordAndTheValidation)
{
    CExportCMF41MetaDataDirector director(app, nullptr, validation);
    // These have no source besides a stored record, and the store is empty.
    for (std::int32_t item : {4, 6, 8, 10, 16, 25, 27, 29})
        EXPECT_EQ(Text(director, item), "") << item;
    // The date and time come from the validation's time stamp, and item 18 from the name of row 0,
    // with its colon replaced and cut to 24 characters.
    EXPECT_EQ(Text(director, 12), "2024-06-01");
    EXPECT_EQ(Text(director, 14), "09:41:05");
    EXPECT_EQ(Text(director, 18), "Case 12_7 consensus of t");
    EXPECT_EQ(Popup(director, 20)->GetValue(), 1);
    EXPECT_EQ(Popup(director, 23)->GetValue(), 1);

    // Changing the profile also replaces the proposed specimen id by the name of row 1.
    director.HandleCommand(kCommandSecondProfile);
    EXPECT_EQ(director.GetProfileIndex(), 1);
    EXPECT_EQ(Text(director, 18), "Second");

    // Help tags carry the limit sentence of their kind.
    auto at = [&](std::int32_t item) {
        auto* pane = dynamic_cast<CPane*>(director.GetDialog()->FindSubviewByID(item));
        std::int32_t h = 0, v = 0;
        pane->GetPosition(&h, &v);
        // Two pixels inside the top left corner of the pane. Point takes the vertical value first.
        return Point{SInt16(v + 2), SInt16(h + 2)};
    };
    EXPECT_EQ(director.GetHelpTagText(at(25)),
              "A unique number for identification purposes assigned to each record that is accepted for storage in "
              "the NCIC system.\nExacly 10 characters.");
    EXPECT_EQ(director.GetHelpTagText(at(8)), "The user ID of the person submitting the import file.\nMaximum 20 characters.");
    // A field without a length limit has no second line.
    EXPECT_EQ(director.GetHelpTagText(at(14)), "Time the fragment owner was assigned to the fragment.");
    // A point outside the fields answers the empty text.
    EXPECT_EQ(director.GetHelpTagText(Point{0, 0}), "");

    // The population heading is no category: choosing it takes the next item.
    Popup(director, 20)->SetValue(29);
    EXPECT_EQ(Popup(director, 20)->GetValue(), 30);
}

// Asks the platform for the tag at a screen position, where the test before asked the director
// directly.
TEST_F(CmfDialog, HelpTagsReachThePlatform)
{
    CExportCMF41MetaDataDirector director(app, nullptr, validation);
    director.GetDialog()->Show();
    director.GetDialog()->Select();
    Rect content{};
    ASSERT_EQ(GetWindowBounds(director.GetDialog()->GetMacWindow(), kWindowContentRgn, &content), noErr);
    auto* field = dynamic_cast<CPane*>(director.GetDialog()->FindSubviewByID(27));
    std::int32_t h = 0, v = 0;
    field->GetPosition(&h, &v);
    // The pane's position counts from the window's content, so the content's corner is added to
    // get screen coordinates; 3 more pixels lead inside the field.
    const Point global{SInt16(content.top + v + 3), SInt16(content.left + h + 3)};
    EXPECT_EQ(Platform::HelpTagAt(global),
              "A unique number for identification purposes assigned to each record that is accepted for storage in "
              "the ViCAP system.\nExacly 12 characters.");
}

TEST_F(CmfDialog, RefusedFieldsKeepTheDialogOpen)
{
    CExportCMF41MetaDataDirector director(app, nullptr, validation);
    FillRequired(director);
    // Nine characters, one short of the exact length.
    Fill(director, 25, "123456789");
    // An "always" line keeps answering, so it also serves the two later alerts of this test.
    Platform::AddResponderLine("always alert * -> item 1");
    // Sends OK straight to the director without a modal loop. The dismiss command then shows the
    // outcome: 0 as long as the dialog is still open.
    director.HandleCommand(100);
    EXPECT_EQ(director.GetDismissCommand(), 0);
    ASSERT_FALSE(Log().empty());
    EXPECT_NE(Log().back().find("NCIC ID must be exactly 10 characters."), std::string::npos) << Log().back();
    EXPECT_EQ(Text(director, 25), "123456789") << "the user's text stays";

    // Clear, then OK: the required fields are missing and nothing is stored.
    director.HandleCommand(kCommandClearMetaData);
    EXPECT_EQ(Popup(director, 20)->GetSelectedItemText(), "Convicted Offender");
    EXPECT_EQ(Popup(director, 23)->GetSelectedItemText(), "None");
    EXPECT_EQ(Text(director, 4), "");
    director.HandleCommand(100);
    EXPECT_NE(Log().back().find("Values have not been provided for all required fields."), std::string::npos)
        << Log().back();
    // The check for required fields comes before storing, so a refused OK leaves no record behind.
    EXPECT_FALSE(store->Has("CMFmetaData"));

    // A date that is no date tells so.
    FillRequired(director);
    Fill(director, 12, "soon");
    // A valid time, so that only the date can be the cause of the refusal.
    Fill(director, 14, "10:00");
    director.HandleCommand(100);
    EXPECT_NE(Log().back().find("soon is not a valid date."), std::string::npos) << Log().back();
    EXPECT_EQ(director.GetDismissCommand(), 0);
}

TEST_F(CmfDialog, OkStoresTheRecordAndWritesTheFile)
{
    const fs::path folder = scratch / "forensic";
    fs::create_directories(folder);
    {
        CExportCMF41MetaDataDirector director(app, nullptr, validation);
        FillRequired(director);
        Fill(director, 29, "Hair & <root>");
        // The scripted answer has no extension, which lets the test see that one is added.
        Platform::AddResponderLine("save dialog -> " + (folder / "case12").string());
        // Return stands for the OK button.
        Key(13);
        EXPECT_EQ(director.RunModal(100), 100);
        // A single entry, the save dialog's, shows that no alert came up on the way.
        ASSERT_EQ(Log().size(), 1u);
        // The suggestion joins the specimen id with the time stamp, 2024-06-01 09:41 giving
        // 20240601_0941.
        EXPECT_NE(Log()[0].find("Case 12_7 consensus of t_20240601_0941.xml"), std::string::npos) << Log()[0];
    }
    ASSERT_TRUE(fs::exists(folder / "case12.xml")) << "the extension is added";
    std::ifstream in(folder / "case12.xml");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "import file of profile 0\n") << "the validation wrote the file";
    ASSERT_EQ(validation.writes.size(), 1u);
    const FakeValidation::Write& write = validation.writes[0];
    EXPECT_EQ(write.profileIndex, 0);
    EXPECT_EQ(CMF_FIELD(write.metadata, destinationLabORI), "DEST123456");
    EXPECT_EQ(CMF_FIELD(write.metadata, specimenID), "Case 12_7 consensus of t");
    EXPECT_EQ(CMF_FIELD(write.metadata, specimenCategory), "Convicted Offender");
    EXPECT_EQ(CMF_FIELD(write.metadata, profileComment), "Hair & <root>") << "user text goes to the writer unescaped";
    EXPECT_EQ(CMF_FIELD(write.metadata, fragmentOwnerDate), "2024-06-01");
    EXPECT_EQ(CMF_FIELD(write.metadata, sourceID), "None");
    DateTimeFields stamp = write.timeStamp;
    // The single T between date and time is no token and is copied, unlike the double TT.
    EXPECT_EQ(stamp.FormatWithPattern("YYYY-MM-DDTHH:mm:ss"), "2024-06-01T09:41:05") << "the validation's time stamp";
    // The folder of the saved file, not the file itself, is remembered for the next export.
    EXPECT_EQ(ThePreferenceTable().GetMRUforForensicExport().utf8(), folder.string());

    // The record was stored whole; the next dialog starts from it and suggests that folder.
    CExportCMF41MetaDataDirector next(app, nullptr, validation);
    EXPECT_EQ(Text(next, 4), "DEST123456");
    EXPECT_EQ(Text(next, 29), "Hair & <root>");
    // Removes the earlier scripted path, so the cancel is what answers the next save dialog.
    Platform::ResetResponder();
    Platform::AddResponderLine("save dialog -> cancel");
    next.HandleCommand(100);
    EXPECT_EQ(next.GetDismissCommand(), 0) << "a cancelled save keeps the dialog open";
}

// Whatever the user typed or pasted into the fields (markup characters, Mac Roman letters,
// line breaks, control characters) reaches the import file's writer as typed, for the second
// profile too; the writer's escaping is tested with an outside XML reader where it is written.
TEST_F(CmfDialog, TypedTextReachesTheImportFileWriter)
{
    // Some literals are split in two because a hex escape takes in every hex digit after it:
    // "\xA1C" would be read as one number, whereas "\xA1" "C" is a byte and a letter.
    const struct {
        const char* name;
        const char* analyst; // as typed, Mac Roman
        const char* comment; // as typed, Mac Roman
    } rows[] = {
        {"plain", "analyst", "Hair root, left side"},
        {"markup characters", "O'Brien & \"Co\"", "a & b <c> ]]> 'd' \"e\""},
        {"Mac Roman letters", "Jos\x8E", "5 \xB5l at 37\xA1" "C \xD0 \xF0"},
        {"line breaks and tabs", "analyst", "first\rsecond\r\nthird\tfourth"},
        {"control characters", "x\x07y", "a\x01" "b\x0B" "c\x1B" "d\x0C"},
    };
    const fs::path folder = scratch / "forensic";
    fs::create_directories(folder);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path file = folder / (std::string("case ") + row.name + ".xml");
        Platform::ResetResponder();
        // The path is quoted because the row names, and so the file names, contain spaces.
        Platform::AddResponderLine("save dialog -> \"" + file.string() + "\"");
        Platform::AddResponderLine("always alert * -> item 1");
        // The fixture's validation serves all rows, so its list is emptied for the count below to
        // cover this row alone.
        validation.writes.clear();
        CExportCMF41MetaDataDirector director(app, nullptr, validation);
        director.HandleCommand(kCommandSecondProfile);
        FillRequired(director);
        // Replaces the analyst that FillRequired has just set, so it has to come after it. From
        // the second row on, the dialog also opens with the record the row before stored.
        Fill(director, 10, row.analyst);
        Fill(director, 29, row.comment);
        director.HandleCommand(100);
        // On failure the log is printed, since it holds the alert that kept the dialog open.
        ASSERT_EQ(director.GetDismissCommand(), 100) << testing::PrintToString(Log());
        ASSERT_TRUE(fs::exists(file));
        ASSERT_EQ(validation.writes.size(), 1u);
        EXPECT_EQ(validation.writes[0].profileIndex, 1);
        EXPECT_EQ(CMF_FIELD(validation.writes[0].metadata, fragmentOwnerUserID), row.analyst);
        EXPECT_EQ(CMF_FIELD(validation.writes[0].metadata, profileComment), row.comment);
        std::ifstream in(file);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "import file of profile 1\n");
    }
}

// The suggested file name is made of the specimen id, which may hold a slash.
TEST_F(CmfDialog, SuggestedNameHoldsNoSlash)
{
    CExportCMF41MetaDataDirector director(app, nullptr, validation);
    FillRequired(director);
    // A slash is not among the characters a specimen id refuses, so it gets as far as the file
    // name, where it would separate folders. There it turns into an underscore.
    Fill(director, 18, "Case 3/4");
    Platform::AddResponderLine("save dialog -> cancel");
    director.HandleCommand(100);
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_NE(Log()[0].find("(Case 3_4_20240601_0941.xml)"), std::string::npos) << Log()[0];
}

// A writer that fails half-way with anything but the framework's exception left its scratch file
// beside the user's files; the file it was to replace must stay as it was.
TEST_F(CmfDialog, FailedWriteLeavesNoScratchFileAndKeepsTheOldFile)
{
    const fs::path folder = scratch / "forensic";
    fs::create_directories(folder);
    // The content is compared at the end, which shows the old file was neither replaced nor
    // emptied.
    std::ofstream(folder / "case12.xml") << "older export";
    // The writer now puts out one line, flushes it and throws a plain std::runtime_error.
    validation.profileFails = true;
    CExportCMF41MetaDataDirector director(app, nullptr, validation);
    FillRequired(director);
    Platform::AddResponderLine("save dialog -> " + (folder / "case12.xml").string());
    Platform::AddResponderLine("always alert * -> item 1");
    director.HandleCommand(100);
    EXPECT_EQ(director.GetDismissCommand(), 0) << "the dialog stays open with the user's text";
    ASSERT_FALSE(Log().empty());
    EXPECT_NE(Log().back().find("The profile could not be read."), std::string::npos) << Log().back();
    // Listing the whole folder finds a leftover under whatever name the scratch file had.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"case12.xml"});
    std::ifstream in(folder / "case12.xml");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "older export");
}

} // namespace
