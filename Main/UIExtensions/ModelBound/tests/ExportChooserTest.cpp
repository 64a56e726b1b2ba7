// The export chooser and the export of a base range: the export setting each popup entry stores,
// a panel that keeps the current format when the popup is not touched, a format that cannot be
// written never turning into plain text, and document recognition by type, name and content.
#include "Main/UIExtensions/ModelBound/ExportChooser.h"

#include "Main/FileFormats/Formats/FileFormatSettings.h"
#include "Main/FileFormats/Formats/FormatRegistry.h"
#include "Main/FileFormats/Formats/StdFile.h"
#include "Main/FileFormats/Formats/tests/FormatTestSupport.h"
#include "Main/UIExtensions/ModelBound/BaseRangeExport.h"
#include "Main/UIExtensions/ModelBound/ExportOptionsDialogs.h"
#include "Platform/PascalStrings.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using FormatTest::ReadFile;
using FormatTest::WriteFile;

std::string LastQuestion() { return Platform::ResponderLog().empty() ? std::string() : Platform::ResponderLog().back(); }

class ExportChooserTest : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        ASSERT_NE(Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres"), 0);
        BuildFileFormatRegistry();
        FileFormatSettings::Instance().Reset();
    }
    void TearDown() override
    {
        FileFormatSettings::Instance().Reset();
        Platform::ResetPlatformForTests();
    }
    static std::int16_t Code() { return FileFormatSettings::Instance().GetExportFormatCode(); }
    static void SetCode(std::int16_t code) { FileFormatSettings::Instance().SetExportFormatCode(code); }

    FormatTest::ScratchFolder folder;
};

TEST_F(ExportChooserTest, EachEntryStoresItsExportCode)
{
    const struct {
        OSType code;
        std::int16_t stored;
    } rows[] = {
        {FOUR_CHAR_CODE("GNBK"), 2}, {FOUR_CHAR_CODE("TEXT"), 13}, {FOUR_CHAR_CODE("GTCH"), 46},
        {FOUR_CHAR_CODE("PHL4"), 11}, {FOUR_CHAR_CODE("AFDL"), 48}, {FOUR_CHAR_CODE("SCF3"), 47},
        // Strider is filed by the registry as 'xDNA'; its entry used to end as plain text.
        {FOUR_CHAR_CODE("STRD"), 6},
    };
    for (const auto& row : rows) {
        SetCode(-1);
        EXPECT_TRUE(SetExportFormatType(row.code)) << row.code;
        EXPECT_EQ(Code(), row.stored) << row.code;
    }
    // Every entry of the panel names a format that can be written.
    for (int i = 0; i < kExportPanelEntryCount; ++i)
        EXPECT_TRUE(CanWriteExportCode(ExportCodeForEntry(ExportPanelEntries()[i].code))) << ExportPanelEntries()[i].name;
}

// A code nobody knows used to be stored as 0 and then replaced by plain text.
TEST_F(ExportChooserTest, AnUnknownFormatLeavesTheSettingAlone)
{
    SetCode(2);
    EXPECT_FALSE(SetExportFormatType(FOUR_CHAR_CODE("ZZZZ")));
    EXPECT_EQ(Code(), 2);
    EXPECT_FALSE(CanWriteExportCode(-1));
    EXPECT_FALSE(CanWriteExportCode(99));
}

TEST_F(ExportChooserTest, NormalisingAndTheFirstEntry)
{
    const struct {
        std::int16_t stored;
        std::int16_t normalised;
        const char* first;
    } rows[] = {
        {2, 2, "GenBank"}, {46, 46, "Genentech"}, {14, 13, "ASCII Plain"}, {6, 6, "Strider"}, {11, 11, "Phylip"},
        {13, 13, "ASCII Plain"},
    };
    for (const auto& row : rows) {
        SetCode(row.stored);
        EXPECT_EQ(ExportPanelEntries()[InitialExportPanelEntry()].name, std::string(row.first)) << row.stored;
        NormalizeExportFormatCode();
        EXPECT_EQ(Code(), row.normalised) << row.stored;
    }
}

TEST_F(ExportChooserTest, ThePanelStoresThePickedFormatOrKeepsTheCurrentOne)
{
    const Path target = folder / "range.gb";
    Str255 message{}, name{};
    StringToPascal("Export as:", message);
    StringToPascal("a:b-and-a-name-well-past-thirty-one-characters", name);

    SetCode(8);
    Platform::SetResponderScript("save dialog -> popup 6 " + target.utf8());
    EXPECT_EQ(ChooseExportFile(message, name), target);
    EXPECT_EQ(Code(), 2) << "GenBank picked";
    EXPECT_NE(LastQuestion().find("Export as: (a_b-and-a-name-well-past-thirty) ->"), std::string::npos) << LastQuestion();

    // Saving without touching the popup keeps GenBank; it used to turn into plain text.
    Platform::SetResponderScript("save dialog -> " + target.utf8());
    EXPECT_EQ(ChooseExportFile(message, nullptr), target);
    EXPECT_EQ(Code(), 2);

    Platform::SetResponderScript("save dialog -> popup 18 " + target.utf8());
    EXPECT_EQ(ChooseExportFile(message, nullptr), target);
    EXPECT_EQ(Code(), 6) << "Strider";

    Platform::SetResponderScript("save dialog -> cancel");
    EXPECT_TRUE(ChooseExportFile(message, nullptr).empty());
    EXPECT_EQ(Code(), 6);
}

TEST_F(ExportChooserTest, PopupPicksFromEitherKindOfEntry)
{
    OSType picked = 0;
    NavMenuItemSpec entry{};
    NavCBRec record{};
    record.eventData.eventDataParms.param = &entry;
    const struct {
        OSType creator;
        OSType type;
        OSType picked;
    } rows[] = {
        {kNavExtensionCreator, 6, FOUR_CHAR_CODE("GNBK")},
        {kNavExtensionCreator, 20, FOUR_CHAR_CODE("GNBK")}, // past the entries: unchanged
        {FOUR_CHAR_CODE("\xA4GEL"), FOUR_CHAR_CODE("ZKER"), FOUR_CHAR_CODE("ZKER")},
        {FOUR_CHAR_CODE("TEXT"), FOUR_CHAR_CODE("EMBL"), FOUR_CHAR_CODE("ZKER")}, // not ours
    };
    for (const auto& row : rows) {
        entry.menuCreator = row.creator;
        entry.menuType = row.type;
        ExportPanelEventHandler(kNavCBPopupMenuSelect, &record, &picked);
        EXPECT_EQ(picked, row.picked);
    }
}

TEST_F(ExportChooserTest, RecognizingDocuments)
{
    WriteFile(folder / "notes.RWP", "not really a project");
    WriteFile(folder / "reads.fasta", ">r1\nACGTACGT\n");
    WriteFile(folder / "empty.dat", "");
    WriteFile(folder / "binary.dat", std::string("\x00\x01\x02\xff\xfe\x00\x7f", 7));
    const struct {
        const char* name;
        OSType typeIn;
        bool recognised;
        OSType typeOut; // 0: any non-zero type
    } rows[] = {
        {"notes.RWP", FOUR_CHAR_CODE("TEXT"), true, FOUR_CHAR_CODE("\xA4" "6Pr")},
        {"empty.dat", FOUR_CHAR_CODE("\xA4Mtf"), true, FOUR_CHAR_CODE("\xA4Mtf")},
        {"reads.fasta", FOUR_CHAR_CODE("TEXT"), true, 0},
        {"binary.dat", FOUR_CHAR_CODE("BINA"), false, FOUR_CHAR_CODE("BINA")},
    };
    for (const auto& row : rows) {
        FSSpec spec{};
        ASSERT_EQ(FSSpecFromPOSIXPath(folder / row.name, &spec), noErr);
        OSType type = row.typeIn;
        EXPECT_EQ(RecognizeDocumentType(spec, &type, false), row.recognised) << row.name;
        if (row.typeOut)
            EXPECT_EQ(type, row.typeOut) << row.name;
        else
            EXPECT_NE(type, FOUR_CHAR_CODE("TEXT")) << row.name;
    }
    // A file that is gone: false, and reported only when asked.
    FSSpec gone{};
    ASSERT_EQ(FSSpecFromPOSIXPath(folder / "gone.fasta", &gone), fnfErr);
    OSType type = FOUR_CHAR_CODE("TEXT");
    EXPECT_FALSE(RecognizeDocumentType(gone, &type, false));
    EXPECT_TRUE(Platform::ResponderLog().empty());
    Platform::SetResponderScript("alert * -> item 1");
    EXPECT_FALSE(RecognizeDocumentType(gone, &type, true));
    EXPECT_FALSE(Platform::ResponderLog().empty());
}

TEST_F(ExportChooserTest, BaseRangesAreExportedInTheChosenFormatOrNotAtAll)
{
    EXPECT_EQ(BaseRangeExportName("read1", false, 10, 20), "read1 #11-30");
    EXPECT_EQ(BaseRangeExportName("read1", true, 0, 1), "read1' #1-1");

    auto data = FormatTest::Fragment("ACGTACGTAC", "read1");
    HXCounted<CPersistentAlignment> item = HXCounted<CPersistentAlignment>::Share(CPersistentAlignment::OwnerOf(data.Get()));
    const std::string fasta = folder / "range.fasta";

    // The default setting names no format: nothing is written, and the failure is a code.
    EXPECT_EQ(ExportBaseRangeTo(Path(fasta), *item, 2, 4), FormatCodes::kNoExportFormat);
    EXPECT_FALSE(std::filesystem::exists(fasta));

    ASSERT_TRUE(SetExportFormatType(FOUR_CHAR_CODE("PRSN")));
    EXPECT_EQ(ExportBaseRangeTo(Path(fasta), *item, 2, 4), 0);
    EXPECT_NE(ReadFile(fasta).find("GTAC"), std::string::npos) << ReadFile(fasta);
    EXPECT_EQ(ReadFile(fasta).find("ACGTACGTAC"), std::string::npos) << "only the range";

    // Through the chooser: the offered name names the range; a cancel is no failure.
    Platform::SetResponderScript("save dialog -> cancel");
    EXPECT_TRUE(ExportBaseRange(*item, 2, 4));
    EXPECT_NE(LastQuestion().find("(read1 #3-6)"), std::string::npos) << LastQuestion();
    const std::string chosen = folder / "chosen.fasta";
    Platform::SetResponderScript("save dialog -> " + chosen);
    EXPECT_TRUE(ExportBaseRange(*item, 0, 3));
    EXPECT_NE(ReadFile(chosen).find("ACG"), std::string::npos);
    // A folder that does not exist cannot take the file: the failure comes back.
    EXPECT_NE(ExportBaseRangeTo(Path(folder / "none/x.fasta"), *item, 0, 3), 0);
}

// A format named by its type, whatever the setting says: the NEXUS sequential format has no
// export code of its own; a type that no writer takes writes nothing.
TEST_F(ExportChooserTest, BaseRangesAreExportedInAFormatNamedByItsType)
{
    auto data = FormatTest::Fragment("ACGTACGTAC", "read1");
    HXCounted<CPersistentAlignment> item = HXCounted<CPersistentAlignment>::Share(CPersistentAlignment::OwnerOf(data.Get()));
    const struct {
        const char* name;
        OSType type;
        std::int32_t result;
        const char* holds;
    } cases[] = {
        {"NEXUS sequential", FOUR_CHAR_CODE("NEXS"), 0, "interleave=no"},
        {"NEXUS interleaved", FOUR_CHAR_CODE("PAUP"), 0, "interleave=yes"},
        {"no such format", FOUR_CHAR_CODE("Nope"), FormatCodes::kNoExportFormat, nullptr},
    };
    for (const auto& c : cases) {
        const std::string file = folder / (std::string(c.name) + ".nex");
        EXPECT_EQ(ExportBaseRangeAs(Path(file), *item, c.type, 0, 10), c.result) << c.name;
        if (!c.holds) {
            EXPECT_FALSE(std::filesystem::exists(file)) << c.name;
            continue;
        }
        const std::string text = ReadFile(file);
        EXPECT_EQ(text.rfind("#NEXUS", 0), 0u) << c.name << ": " << text;
        EXPECT_NE(text.find(c.holds), std::string::npos) << c.name << ": " << text;
        EXPECT_NE(text.find("ACGTACGTAC"), std::string::npos) << c.name << ": " << text;
    }
}

// The panel's options button runs the export options; what is set there is what the export then
// writes with (lower-case letters here).
TEST_F(ExportChooserTest, TheOptionsButtonSetsWhatTheExportWrites)
{
    auto data = FormatTest::Fragment("ACGTACGTAC", "read1");
    HXCounted<CPersistentAlignment> item = HXCounted<CPersistentAlignment>::Share(CPersistentAlignment::OwnerOf(data.Get()));
    const std::string chosen = folder / "options.fasta";
    const std::string plain = folder / "plain.fasta";

    // "Pearson / FASTA" from the popup, then the button: lower case, then OK.
    Platform::SetResponderScript("save dialog -> popup 12 click 1 " + chosen +
                                 "\ndialog 4110 -> item 3\ndialog 4110 -> item 1\n");
    EXPECT_TRUE(ExportBaseRange(*item, 2, 4));
    const auto& log = Platform::ResponderLog();
    ASSERT_EQ(log.size(), 3u) << LastQuestion();
    EXPECT_EQ(log[0].rfind("dialog 4110", 0), 0u) << log[0];
    EXPECT_TRUE(GetFileFormatFlag(1));
    EXPECT_NE(ReadFile(chosen).find("gtac"), std::string::npos) << ReadFile(chosen);
    EXPECT_EQ(ReadFile(chosen).find("GTAC"), std::string::npos) << ReadFile(chosen);

    // Upper case again through the button.
    Platform::SetResponderScript("save dialog -> click 1 " + plain + "\ndialog 4110 -> item 2\ndialog 4110 -> item 1\n");
    EXPECT_TRUE(ExportBaseRange(*item, 2, 4));
    EXPECT_FALSE(GetFileFormatFlag(1));
    EXPECT_NE(ReadFile(plain).find("GTAC"), std::string::npos) << ReadFile(plain);

    // A cancelled panel keeps the options chosen before the cancel (the dialog has no cancel of its
    // own) and writes nothing.
    Platform::SetResponderScript("save dialog -> click 1 cancel\ndialog 4110 -> item 3\ndialog 4110 -> item 1\n");
    EXPECT_TRUE(ExportBaseRange(*item, 2, 4));
    EXPECT_TRUE(GetFileFormatFlag(1));
}

} // namespace
