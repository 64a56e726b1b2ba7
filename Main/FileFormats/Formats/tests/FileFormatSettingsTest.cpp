// The file-format settings: defaults, the setters' ranges and the export format code table.
#include "Main/FileFormats/Formats/FileFormatSettings.h"

#include "Main/FileFormats/Formats/StdFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The settings are one object shared by the process, so they are reset before a test to start from
// the defaults and after it to leave no change behind.
class FileFormatSettingsTest : public testing::Test {
protected:
    void SetUp() override { FileFormatSettings::Instance().Reset(); }
    void TearDown() override { FileFormatSettings::Instance().Reset(); }
    FileFormatSettings& settings = FileFormatSettings::Instance();
};

TEST_F(FileFormatSettingsTest, FreshRecordHasTheDefaults)
{
    // The fresh value -1 lies outside what the setter is shown to keep: -2 is stored as 0.
    EXPECT_EQ(settings.GetExportFormatCode(), -1);
    EXPECT_EQ(settings.GetScfVersion(), 3);
    EXPECT_EQ(settings.GetCustomCreator(), FourCC("????"));
    // The name is a Pascal string: the first byte holds the length and the text follows it.
    const unsigned char* name = settings.GetCustomCreatorName();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name + 1), name[0]), "Unknown Creator");
    EXPECT_FALSE(settings.GetNameItemsAfterFile() || settings.GetLowerCaseLetters() || settings.GetRemoveGaps() ||
                 settings.GetExportStrand() || settings.GetAmbiguitiesAsN() || settings.GetKeepShownOrientation());
}

TEST_F(FileFormatSettingsTest, SettersKeepOnlyValuesInRange)
{
    // A refused code is stored as 0 and does not leave the former value in place: -2 after 42
    // reads back 0. Code 18 is refused although the table below gives it for NEXS. Of 0x10000 + 5
    // the low 16 bits remain, which is 5.
    settings.SetExportFormatCode(18);
    EXPECT_EQ(settings.GetExportFormatCode(), 0);
    settings.SetExportFormatCode(42);
    EXPECT_EQ(settings.GetExportFormatCode(), 42);
    settings.SetExportFormatCode(-2);
    EXPECT_EQ(settings.GetExportFormatCode(), 0);
    settings.SetExportFormatCode(0x10000 + 5); // taken as 16 bits
    EXPECT_EQ(settings.GetExportFormatCode(), 5);
    settings.SetScfVersion(4);
    EXPECT_EQ(settings.GetScfVersion(), 3);
    settings.SetScfVersion(2);
    EXPECT_EQ(settings.GetScfVersion(), 2);
    settings.SetTextCreatorChoice(3);
    EXPECT_EQ(settings.GetTextCreatorChoice(), 0);
    settings.SetTextCreatorChoice(-1);
    EXPECT_EQ(settings.GetTextCreatorChoice(), 0);
    settings.SetPaupCreatorChoice(2);
    EXPECT_EQ(settings.GetPaupCreatorChoice(), 0);
}

TEST_F(FileFormatSettingsTest, CreatorOfTextFilesFollowsTheChoice)
{
    // Choice 0 gives the application's creator, 1 gives ttxt and 2 the custom creator. The last
    // check shows that .scf files ignore the choice.
    EXPECT_EQ(settings.CreatorForFileType(FourCC("TEXT")), kApplicationCreator);
    settings.SetTextCreatorChoice(1);
    EXPECT_EQ(settings.CreatorForFileType(FourCC("TEXT")), FourCC("ttxt"));
    settings.SetTextCreatorChoice(2);
    settings.SetCustomCreator(FourCC("ABCD"));
    EXPECT_EQ(settings.CreatorForFileType(FourCC("TEXT")), FourCC("ABCD"));
    EXPECT_EQ(settings.CreatorForFileType(FourCC(".scf")), kApplicationCreator);
}

TEST(ExportFormatTable, FirstRowWinsBothWays)
{
    // Several types can share a code: PHL4 maps to 11, but 11 maps back to PHL1, so a round trip
    // may change the type. A code or type without a row gives 0.
    EXPECT_EQ(ExportFormatCodeToType(11), FourCC("PHL1"));
    EXPECT_EQ(FileTypeToExportFormatCode(FourCC("PHL4")), 11);
    EXPECT_EQ(ExportFormatCodeToType(-1), 0u);
    EXPECT_EQ(ExportFormatCodeToType(0), 0u);
    EXPECT_EQ(ExportFormatCodeToType(16), 0u);
    EXPECT_EQ(ExportFormatCodeToType(50), FourCC("CAF3"));
    EXPECT_EQ(FileTypeToExportFormatCode(FourCC("NEXS")), 18);
    EXPECT_EQ(FileTypeToExportFormatCode(FourCC("fast")), 0);
}

} // namespace
