// The trace window's redraw of a 10,000-sample view (four channels and 2,500 called bases, in one
// scrolling row) and one key typed into a 1 Mb sequence in the sequence editor (the edit, its Undo
// record and the pane's update, and with its redraw, also over bases that each have a confidence
// and stand on its colour), each as the median and the 99th percentile of repeated runs in
// milliseconds. Drawing goes to a canvas that keeps nothing, so the figures are the program's own.
// Also a 2,500-base trace printed through the print dialog to a PDF page (recording the page's
// picture, then painting it).
//
//   build-release/bench/Chromatograms/TraceAndEditorBench
#include "Main/Chromatograms/CTraceDoc.h"
#include "Main/Chromatograms/CWrappedABIPlot.h"
#include "Main/Chromatograms/ChromatogramWindows.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CDesktop.h"
#include "Main/Framework/CWindow.h"
#include "Main/ProjectRecords/RecordLayouts.h"
#include "Main/SequenceEditor/CEdna.h"
#include "Main/SequenceEditor/CMoleculeDoc.h"
#include "Main/SequenceEditor/SequenceEditorWindows.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Responder.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using Item = HXCounted<CPersistentAlignment>;

class DiscardingCanvas : public Platform::Canvas {
public:
    void draw(const Platform::DrawOp&) override {}
};

void Report(const char* what, std::vector<double>& milliseconds)
{
    std::sort(milliseconds.begin(), milliseconds.end());
    const double median = milliseconds[milliseconds.size() / 2];
    const double p99 = milliseconds[std::min(milliseconds.size() - 1, milliseconds.size() * 99 / 100)];
    std::printf("%s: median %.3f ms, p99 %.3f ms over %zu runs\n", what, median, p99, milliseconds.size());
}

std::vector<std::uint8_t> Codes(const std::string& letters)
{
    std::vector<std::uint8_t> codes(letters.begin(), letters.end());
    (void)CAmbiguityMgr::Instance()->EncodeLetters(codes.data(), std::int32_t(codes.size()));
    return codes;
}

Item ItemOf(const std::string& letters)
{
    auto data = HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 3, false));
    const std::vector<std::uint8_t> codes = Codes(letters);
    data->GetDBRecord()->SetBases(std::int32_t(codes.size()), codes.data());
    data->GetDBRecord()->SetTrimStart(0);
    data->GetDBRecord()->SetTrimmedLength(std::int32_t(codes.size()));
    return Item::Adopt(CPersistentAlignment::CreateItemForData(data.Get()));
}

// 2,500 bases, four samples each, every channel a smooth curve with a peak per base of its letter.
Item TraceItem(std::mt19937& random)
{
    std::string letters;
    for (int i = 0; i < 2500; ++i)
        letters += "ACGT"[random() % 4];
    Item item = ItemOf(letters);
    COriginalData& original = *item->GetData()->GetOrCreateOriginalData();
    CDBOriginalData& record = *original.GetDBRecord();
    record.SetDataKind(DataKind::kChromatogram);
    const std::vector<std::uint8_t> codes = Codes(letters);
    original.WriteBases(codes.data(), std::int32_t(codes.size()));
    const std::int32_t samples = 4 * std::int32_t(letters.size());
    std::vector<std::uint16_t> positions;
    std::array<std::vector<std::uint16_t>, 4> channels;
    for (auto& channel : channels)
        channel.assign(std::size_t(samples), 0);
    for (std::size_t i = 0; i < letters.size(); ++i) {
        positions.push_back(std::uint16_t(4 * i + 2));
        const std::size_t channel = std::string("ACGT").find(letters[i]);
        for (int d = -3; d <= 3; ++d) {
            const std::int64_t s = std::int64_t(4 * i + 2) + d;
            if (s >= 0 && s < samples)
                channels[channel][std::size_t(s)] = std::max<std::uint16_t>(channels[channel][std::size_t(s)], std::uint16_t(900 - 120 * d * d));
        }
    }
    record.WritePeakPositions(positions.data(), std::int32_t(positions.size()));
    record.SetTraceByteCount(samples * 8);
    for (int channel = 0; channel < 4; ++channel)
        record.WriteTrace(channel, samples, channels[std::size_t(channel)].data());
    item->GetData()->SetTracePositions(positions.data(), std::int32_t(positions.size()), true);
    return item;
}

} // namespace

int main(int argc, char** argv)
{
    // The number of runs of each figure (200 unless given).
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    Platform::ResetPlatformForTests();
    if (Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres") == 0) {
        std::fprintf(stderr, "no resources under %s\n", RW_BINARY_DIR);
        return 1;
    }
    DiscardingCanvas canvas;
    Platform::SetScreenCanvas(&canvas);
    auto* app = new CApplication;
    app->Initialize();
    InstallChromatogramWindows(true);
    InstallSequenceEditorWindows();
    std::mt19937 random(2026);

    {
        Item item = TraceItem(random);
        item->Windows().ShowTraceWindow();
        auto* trace = dynamic_cast<CTraceDoc*>(item->Windows().GetTraceWindow());
        trace->GetWindow()->Show();
        CWrappedABIPlot* plot = trace->GetPlot();
        std::vector<double> times;
        const Rect everything{-32000, -32000, 32000, 32000};
        for (int run = 0; run < runs; ++run) {
            const auto start = Clock::now();
            plot->DrawNow(&everything);
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        Report("trace window, 10,000-sample view redrawn", times);
        // The figure depends on the row's length in pixels: say what was drawn.
        std::printf("  (%d pixels per sample, a row of %d pixels)\n", int(plot->GetHorizontalScale()),
                    int(plot->GetLinearWidth()));
        std::fflush(stdout);
        trace->CloseWindow(trace->GetWindow());
    }
    {
        Item item = TraceItem(random);
        const std::string pdf = "/tmp/rw-trace-bench-" + std::to_string(::getpid()) + ".pdf";
        std::vector<double> times;
        for (int run = 0; run < std::max(3, runs / 40); ++run) {
            Platform::SetResponderScript("print dialog -> " + pdf + "\n");
            const auto start = Clock::now();
            (void)item->PrintTrace(1);
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        std::remove(pdf.c_str());
        Report("a 2,500-base trace printed to a PDF page", times);
        std::fflush(stdout);
    }
    {
        std::string letters(1000000, 'A');
        for (auto& letter : letters)
            letter = "ACGT"[random() % 4];
        Item item = ItemOf(letters);
        CDirector* editor = nullptr;
        (void)item->Windows().OpenEditor(nullptr, true, &editor, false);
        CEdna* pane = dynamic_cast<CMoleculeDoc*>(editor)->GetSequencePane();
        pane->SelectRange(500000, 500000);
        std::vector<double> times;
        EventRecord key{};
        key.what = keyDown;
        for (int run = 0; run < runs; ++run) {
            const char letter = "acgt"[run % 4];
            const auto start = Clock::now();
            pane->HandleKeyDown(letter, 0, &key);
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        Report("sequence editor, one key typed into 1 Mb", times);
        // The key and the drawing it leads to: the pane's frame drawn again as the window would.
        times.clear();
        LongRect frame{};
        pane->GetFrame(&frame);
        const Rect area{0, 0, SInt16(frame.bottom - frame.top), SInt16(frame.right - frame.left)};
        for (int run = 0; run < runs; ++run) {
            const char letter = "acgt"[run % 4];
            const auto start = Clock::now();
            pane->HandleKeyDown(letter, 0, &key);
            pane->Prepare();
            pane->Draw(&area);
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        Report("sequence editor, one key typed into 1 Mb and the pane redrawn", times);
        // The same with a confidence for every base: the bases drawn on their confidence colours.
        {
            std::vector<std::uint8_t> confidences(std::size_t(item->GetData()->GetStoredLength(false)));
            for (auto& value : confidences)
                value = std::uint8_t(random() % 60);
            item->GetRecord()->SetConfidences(confidences.data(), std::int32_t(confidences.size()));
        }
        times.clear();
        for (int run = 0; run < runs; ++run) {
            const char letter = "acgt"[run % 4];
            const auto start = Clock::now();
            pane->HandleKeyDown(letter, 0, &key);
            pane->Prepare();
            pane->Draw(&area);
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        Report("sequence editor, one key typed into 1 Mb with confidences and the pane redrawn", times);
    }
    static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
    app->ShutDown();
    delete app;
    delete gDesktop;
    delete gBartender;
    gBartender = nullptr;
    Platform::SetScreenCanvas(nullptr);
    return 0;
}
