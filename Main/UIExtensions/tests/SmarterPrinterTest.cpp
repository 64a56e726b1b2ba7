// Printers that start from the shared page set-up: the master's page format (and print settings)
// copied into each new printer as copies of their own, an explicit print record kept, and the
// list of live printers.
#include "Main/UIExtensions/SmarterPrinter.h"

#include "Platform/PlatformReset.h"
#include "Platform/UI/Printing.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

PrintRecord* RecordOf(CPrinter& printer) { return reinterpret_cast<PrintRecord*>(*printer.GetPrintRecord()); }

PMOrientation OrientationOf(CPrinter& printer)
{
    PMOrientation orientation = 0;
    EXPECT_EQ(PMGetOrientation(RecordOf(printer)->pageFormat, &orientation), kPMNoError);
    return orientation;
}

class SmarterPrinterTest : public testing::Test {
protected:
    void SetUp() override { Platform::ResetPlatformForTests(); }
    void TearDown() override
    {
        gSharePageSetup = false;
        gMasterPrinter = nullptr;
        Platform::ResetPlatformForTests();
    }
    // As the preference store does: sharing on, the master made, and only then named master.
    std::unique_ptr<CSmarterPrinter> MakeMaster(PMOrientation orientation)
    {
        gSharePageSetup = true;
        auto master = std::make_unique<CSmarterPrinter>(nullptr);
        EXPECT_EQ(PMSetOrientation(RecordOf(*master)->pageFormat, orientation, false), kPMNoError);
        gMasterPrinter = master.get();
        return master;
    }
};

TEST_F(SmarterPrinterTest, WithoutSharingPrintersStartFromTheDefaults)
{
    auto master = MakeMaster(kPMLandscape);
    gSharePageSetup = false;
    CSmarterPrinter printer(nullptr);
    EXPECT_EQ(OrientationOf(printer), kPMPortrait);
}

TEST_F(SmarterPrinterTest, SharedPageSetUpIsCopiedNotShared)
{
    auto master = MakeMaster(kPMLandscape);
    auto printer = std::make_unique<CSmarterPrinter>(nullptr);
    EXPECT_EQ(OrientationOf(*printer), kPMLandscape);
    EXPECT_NE(RecordOf(*printer)->pageFormat, RecordOf(*master)->pageFormat);
    ASSERT_EQ(PMSetOrientation(RecordOf(*printer)->pageFormat, kPMPortrait, false), kPMNoError);
    EXPECT_EQ(OrientationOf(*master), kPMLandscape) << "the copy is the printer's own";

    // Without a print record the master's print settings come along too, as a copy.
    PMPrintSettings settings = nullptr;
    ASSERT_EQ(PMCreatePrintSettings(&settings), kPMNoError);
    ASSERT_EQ(PMSetCopies(settings, 3, false), kPMNoError);
    ASSERT_EQ(ReplacePrintSettings(master->GetPrintRecord(), settings), kPMNoError);
    auto second = std::make_unique<CSmarterPrinter>(nullptr, nullptr);
    EXPECT_EQ(OrientationOf(*second), kPMLandscape);
    ASSERT_NE(RecordOf(*second)->printSettings, nullptr);
    EXPECT_NE(RecordOf(*second)->printSettings, RecordOf(*master)->printSettings);
    UInt32 copies = 0;
    EXPECT_EQ(PMGetCopies(RecordOf(*second)->printSettings, &copies), kPMNoError);
    EXPECT_EQ(copies, 3u);

    // Either printer can go first.
    master.reset();
    EXPECT_EQ(gMasterPrinter, nullptr);
    EXPECT_EQ(OrientationOf(*second), kPMLandscape);
    CSmarterPrinter afterMaster(nullptr);
    EXPECT_EQ(OrientationOf(afterMaster), kPMPortrait) << "no master left to share";
}

TEST_F(SmarterPrinterTest, AnExplicitPrintRecordIsKept)
{
    auto master = MakeMaster(kPMLandscape);
    CSmarterPrinter source(nullptr);
    ASSERT_EQ(PMSetOrientation(RecordOf(source)->pageFormat, kPMPortrait, false), kPMNoError);
    CSmarterPrinter printer(nullptr, source.GetPrintRecord());
    EXPECT_EQ(OrientationOf(printer), kPMPortrait);
}

TEST_F(SmarterPrinterTest, TheListHoldsLivePrintersInOrder)
{
    auto first = std::make_unique<CSmarterPrinter>(nullptr);
    auto second = std::make_unique<CSmarterPrinter>(nullptr);
    ASSERT_NE(gPrinterList, nullptr);
    const long count = gPrinterList->GetCount();
    ASSERT_GE(count, 2);
    EXPECT_EQ(gPrinterList->GetItem(count - 1), first.get());
    EXPECT_EQ(gPrinterList->GetItem(count), second.get());
    first.reset();
    EXPECT_EQ(gPrinterList->GetCount(), count - 1);
    EXPECT_EQ(gPrinterList->Last(), second.get());
}

} // namespace
