// Hit schematic timing: building the window's drawing for queries of 10 k, 100 k and 1 M bases with
// three channel rows of 200 hits each, then every zoom mode once (scale change, ruler rebuild and
// paint of the viewport) and a plain repaint at the same scale, which must not rebuild the ruler.
// Runs on the offscreen platform; prints one line per query length and mode.
#include "BenchSupport.h"

#include "DeroraraduvGUI/ResultViews/SchematicWindow.h"
#include "DeroraraduvGUI/Searches/BlastHit.h"
#include "UI_Common/LeakSuppressions.h"

#include <QApplication>
#include <QGraphicsView>

#include <boost/make_shared.hpp>

#include <cstdio>
#include <ostream>
#include <random>

namespace {

class GeneratedQuery : public DataSource {
public:
    explicit GeneratedQuery(std::uint64_t length) : bases(length) {}
    void writeFasta(std::ostream& stream) override
    {
        static const char letters[] = "ACGT";
        std::string text(bases, 'A');
        for (std::uint64_t index = 0; index < bases; ++index)
            text[index] = letters[(index * 2654435761u >> 7) & 3];
        stream << text;
    }
    std::uint64_t sequenceCount() const override { return bases; }
    std::string name() const override { return "generated query"; }

private:
    std::uint64_t bases;
};

SharedSchematic makeSchematic(std::uint64_t length)
{
    auto schematic = std::make_shared<Schematic>(std::make_shared<GeneratedQuery>(length));
    std::mt19937 random(7);
    for (int row = 0; row < 3; ++row) {
        SchematicChannelRow channelRow { L"BLAST-nr " + std::to_wstring(row), ServiceItemColor(), {} };
        for (int number = 1; number <= 200; ++number) {
            auto hit = boost::make_shared<BlastHit>(number, "gi|" + std::to_string(number), "AB" + std::to_string(100000 + number), "hit");
            HitStats stats;
            const int from = int(random() % length) + 1;
            stats.setQueryRange(from, std::min<int>(int(length), from + int(random() % 2000)));
            stats.setHspNumber(1);
            stats.setBitScore(50);
            hit->setStats(stats);
            channelRow.ranges.push_back(boost::make_shared<AnalysisHitRangeWrapper>(hit));
        }
        schematic->addRow(std::move(channelRow));
    }
    return schematic;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const char* modeNames[] = { "Fit", "x2", "x10", "Bases" };
    for (const std::uint64_t length : { 10'000ull, 100'000ull, 1'000'000ull }) {
        const auto built = std::chrono::steady_clock::now();
        SchematicView view(makeSchematic(length), nullptr);
        view.resize(1200, 700);
        view.show();
        QApplication::processEvents();
        std::printf("%8llu bases: view built and shown in %.3f s\n", (unsigned long long)length, secondsSince(built));
        for (int mode = SchematicView::Fit; mode <= SchematicView::Bases; ++mode) {
            const auto zoomed = std::chrono::steady_clock::now();
            view.applyZoom(mode);
            // The query row with its ruler is the lowest row; keep it in the viewport.
            view.graphicsView()->centerOn(view.rootItem()->queryItem()->sceneBoundingRect().center());
            view.graphicsView()->viewport()->grab();
            const double zoomSeconds = secondsSince(zoomed);
            const std::size_t ticks = view.rootItem()->queryItem()->ruler()->ticks().size();
            const auto repainted = std::chrono::steady_clock::now();
            view.graphicsView()->viewport()->grab();
            std::printf("%8llu bases %-5s: zoom and paint %.3f s (%zu ticks), repaint %.3f s\n", (unsigned long long)length,
                modeNames[mode], zoomSeconds, ticks, secondsSince(repainted));
        }
    }
    std::printf("peak resident memory %.1f MiB\n", peakResidentMiB());
    return 0;
}
