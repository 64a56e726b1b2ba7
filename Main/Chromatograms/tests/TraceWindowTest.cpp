// The trace window of an item read from a chromatogram and the item's trace printing: the plot's
// rows, printing through the item's open trace window or a hidden one made for it (and closed
// after), with or without the called bases, into a real PDF file.
#include "Main/Chromatograms/CTraceDoc.h"
#include "Main/Chromatograms/CWrappedABIPlot.h"
#include "Main/Chromatograms/ChromatogramWindows.h"

#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/RecordLayouts.h"
#include "Main/UIExtensions/SmarterPrinter.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Printing.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace ContigTest;
using Item = HXCounted<CPersistentAlignment>;

int PlatformWindows()
{
    int count = 0;
    for (WindowPtr w = GetWindowList(); w; w = GetNextWindow(w))
        ++count;
    return count;
}

class TraceWindow : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        InstallChromatogramWindows();
        baseline = PlatformWindows();
        std::strcpy(folder, "/tmp/rw-trace-XXXXXX");
        ASSERT_NE(mkdtemp(folder), nullptr);
    }
    void TearDown() override
    {
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
        std::filesystem::remove_all(folder);
        stopApplication();
    }
    static bool IsPdf(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        char head[5] = {};
        in.read(head, 5);
        return std::string(head, 5) == "%PDF-";
    }
    std::string printedLetters(std::size_t document)
    {
        std::string letters;
        const auto printed = Platform::PrintedDocuments();
        for (PicHandle page : printed.at(document))
            for (const std::string& text : textsOf(page))
                letters += text;
        return letters;
    }

    int baseline = 0;
    char folder[64] = {};
};

TEST_F(TraceWindow, ThePlotWrapsTheTraceIntoRowsOfTheWindowsWidth)
{
    const std::string letters = std::string(100, 'A') + std::string(100, 'C') + std::string(50, 'G');
    struct Case {
        const char* name;
        bool horizontalScroll;
        std::int32_t rowSamples, rows;
    } const cases[] = {{"wrapped", false, 600, 2}, {"one scrolling row", true, 1000, 1}};
    for (const Case& c : cases) {
        InstallChromatogramWindows(c.horizontalScroll);
        Item item = ChromatogramItem(letters);
        item->Windows().ShowTraceWindow();
        auto* trace = dynamic_cast<CTraceDoc*>(item->Windows().GetTraceWindow());
        ASSERT_NE(trace, nullptr) << c.name;
        CWrappedABIPlot* plot = trace->GetPlot();
        ASSERT_NE(plot, nullptr);
        EXPECT_EQ(plot->GetRowSamples(), c.rowSamples) << c.name;
        EXPECT_EQ(plot->CountRows(), c.rows) << c.name;
        EXPECT_EQ(plot->GetTrace().bases, letters) << c.name;
        ASSERT_EQ(plot->GetTrace().peaks.size(), letters.size());
        EXPECT_EQ(plot->GetTrace().peaks[10], 42);
        EXPECT_EQ(plot->GetTrace().channels[1][4 * 150 + 2], 1000) << "C's channel holds base 150's peak";
        trace->CloseWindow(trace->GetWindow());
        EXPECT_EQ(item->Windows().GetTraceWindow(), nullptr);
    }
}

TEST_F(TraceWindow, PrintingATraceThroughAHiddenWindowOrTheOpenOne)
{
    Item item = ChromatogramItem("ACGTTGCA");
    item->Rename("Clone7", false);

    // No trace window open: a hidden one is made, printed and closed again.
    const std::string hiddenPdf = std::string(folder) + "/hidden.pdf";
    Platform::SetResponderScript("print dialog -> " + hiddenPdf + "\n");
    EXPECT_TRUE(item->PrintTrace(1));
    EXPECT_TRUE(IsPdf(hiddenPdf));
    ASSERT_EQ(Platform::PrintedDocuments().size(), 1u);
    EXPECT_EQ(printedLetters(0), "ACGTTGCA") << "printed with the called bases";
    EXPECT_EQ(item->Windows().GetTraceWindow(), nullptr) << "the hidden window was closed";
    EXPECT_EQ(PlatformWindows(), baseline);

    // An open trace window prints itself and stays; flag 0 leaves the bases out.
    item->Windows().ShowTraceWindow();
    CDirector* open = item->Windows().GetTraceWindow();
    ASSERT_NE(open, nullptr);
    const std::string openPdf = std::string(folder) + "/open.pdf";
    Platform::SetResponderScript("print dialog -> " + openPdf + "\n");
    EXPECT_TRUE(item->PrintTrace(0));
    EXPECT_TRUE(IsPdf(openPdf));
    ASSERT_EQ(Platform::PrintedDocuments().size(), 2u);
    EXPECT_EQ(printedLetters(1), "") << "curves only";
    EXPECT_EQ(item->Windows().GetTraceWindow(), open);
    EXPECT_NE(dynamic_cast<CSmarterPrinter*>(dynamic_cast<CTraceDoc*>(open)->GetPrinter()), nullptr)
        << "traces print with the shared page set-up";
    EXPECT_TRUE(dynamic_cast<CTraceDoc*>(open)->GetPlot()->ShowsBases()) << "the window shows its bases again";
    Str255 title;
    open->GetWindow()->GetTitle(title);
    EXPECT_EQ(PascalToString(title), "Clone7");
}

TEST_F(TraceWindow, OnlyAnItemWithAChromatogramPrintsATrace)
{
    Platform::SetResponderScript("always alert * -> item 1\n");
    Item plain = ItemOf("ACGT");
    EXPECT_FALSE(plain->PrintTrace(1)) << "bases only: nothing to print";
    Item contig = Item::Adopt(CPersistentAlignment::CreateItemForData(
        HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 2, false)).Get()));
    contig->AppendChild(ChromatogramItem("ACGT").Get(), false, false);
    EXPECT_FALSE(contig->PrintTrace(1)) << "an item with members";
    EXPECT_TRUE(Platform::PrintedDocuments().empty());
    EXPECT_EQ(PlatformWindows(), baseline);

    // A trace window asked for an item without a trace fails with 10012 and leaves nothing.
    try {
        plain->Windows().ShowTraceWindow();
        ADD_FAILURE() << "no trace";
    } catch (const CException& error) {
        EXPECT_EQ(error.code, 10012);
    }
    EXPECT_EQ(plain->Windows().GetTraceWindow(), nullptr);
    EXPECT_EQ(PlatformWindows(), baseline);
}

} // namespace
