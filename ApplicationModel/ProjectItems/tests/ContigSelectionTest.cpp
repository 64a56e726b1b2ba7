/*
 * Drives a contig selection through its kinds and range operations and compares the visit it then
 * makes with an expected text. The fixture builds a contig of two overlapping reads, puts it into
 * project contents and creates the item and the selection on top of them. Table tests prepare a
 * selection, attach signal spies, run the operation and only then visit, so the signal counts
 * leave out the preparation. The later tests cover mirroring and what becomes of a selection when
 * a read is taken out of its contig.
 */
#include "ApplicationModel/ProjectItems/ContigSelection.h"

#include "ApplicationModel/ProjectItems/ContigProjectItem.h"
#include "ApplicationModel/ProjectItems/tests/ContigFixtures.h"
#include "Model/ProjectContents.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <sstream>
#include <string>

namespace {

using HXUtilities::Intervals::Interval;

// Writes down the one visit a selection makes, as text.
class VisitRecorder : public ContigSelectionVisitor {
public:
    // Stays empty when accept() calls no method, so a missing visit differs from the explicit
    // "nothing".
    std::string seen;
    void visitFragment(HXModel::Contig&, HXModel::Fragment& fragment) override { seen = "fragment " + fragment.name(); }
    void visitFragments(HXModel::Contig&, const ContigSelection::FragmentSet& fragments) override
    {
        // Only the size is written, because the set's order is not part of what these tests
        // promise.
        seen = "fragments " + std::to_string(fragments.size());
    }
    void visitSequenceBases(HXModel::Contig&, HXModel::Sequence& sequence, const Interval& range) override
    {
        seen = "sequence " + sequence.name() + " " + text(range);
    }
    void visitFragmentBases(HXModel::Contig&, HXModel::Fragment& fragment, const Interval& range) override
    {
        seen = "fragment bases " + fragment.name() + " " + text(range);
    }
    void visitColumns(HXModel::Contig&, const Interval& range) override { seen = "columns " + text(range); }
    void visitNothing(HXModel::Contig&) override { seen = "nothing"; }

private:
    // Relies on the interval's own stream output, which gives the half-open form: Interval(2, 5)
    // reads "[2, 5)". The expected strings in the tables depend on that form.
    static std::string text(const Interval& range)
    {
        std::ostringstream out;
        out << range;
        return out.str();
    }
};

class ContigSelectionTest : public ::testing::Test {
protected:
    // The first read covers columns 0 to 9 and the second, at offset 2, columns 2 to 5. The reads
    // get their names here because the expected texts contain them and makeTestContig() sets none.
    ContigSelectionTest()
    {
        contig = makeTestContig("c", {"ACGTACGTAC", "CGTA"}, 2);
        contig->fragments()[0]->setName("r1", true);
        contig->fragments()[1]->setName("r2", true);
        contents.addContig(contig);
        item = ContigProjectItem::create(contig, &contents);
        selection = ContigSelection::create(item.get());
    }

    // A new recorder for each call keeps the text of an earlier visit from passing for the current
    // one.
    std::string visit()
    {
        VisitRecorder recorder;
        selection->accept(recorder);
        return recorder.seen;
    }

    HXModel::Fragment* first() const { return contig->fragments()[0]; }
    HXModel::Fragment* second() const { return contig->fragments()[1]; }

    // Members are destroyed in reverse order, so the selection goes first, then the item, then the
    // contents both were built on. Keep this order when adding fields.
    HXModel::ProjectContents contents;
    HXModel::Contig* contig = nullptr;
    ContigProjectItemPtr item;
    ContigSelectionPtr selection;
};

TEST_F(ContigSelectionTest, FreshSelectionVisitsNothing)
{
    EXPECT_EQ(selection->kind(), ContigSelection::None);
    EXPECT_EQ(visit(), "nothing");
}

// Each row runs one sequence of range operations on a selection of its own. The kind set by
// prepare decides whether the range is used or ignored.
TEST_F(ContigSelectionTest, RangeOperationsInEachKind)
{
    struct Row {
        const char* name;
        // Plain function pointers are enough because the lambdas capture nothing; a lambda that
        // needs a capture would not convert.
        void (*prepare)(ContigSelection&, HXModel::Fragment*);
        void (*operate)(ContigSelection&);
        std::string expected;
    };
    const auto toColumns = [](ContigSelection& s, HXModel::Fragment*) { s.toColumns(); };
    const auto toBases = [](ContigSelection& s, HXModel::Fragment* f) { s.toFragmentBases(f); };
    const auto toSequence = [](ContigSelection& s, HXModel::Fragment* f) { s.toSequenceBases(f); };
    // Does nothing on purpose, since a fresh selection already has the kind None.
    const auto toNone = [](ContigSelection&, HXModel::Fragment*) { };
    const auto toRows = [](ContigSelection& s, HXModel::Fragment*) { s.toFragments(); };
    // A range in use is never left empty: [4, 4) becomes [4, 5). The caret's own position stays
    // selected when the end moves below it, so caret 6 with end 2 gives [2, 7). Extending includes
    // the clicked column: from [4, 7), column 1 gives [1, 7) and column 9 gives [4, 10), while a
    // click inside [4, 8) at 5 shortens it to [4, 6).
    const Row rows[] = {
        {"set range", toColumns, [](ContigSelection& s) { s.setRange(Interval(2, 5)); }, "columns [2, 5)"},
        {"empty range keeps its begin", toColumns, [](ContigSelection& s) { s.setRange(Interval(4, 4)); },
         "columns [4, 5)"},
        {"caret", toBases, [](ContigSelection& s) { s.setCaret(3); }, "fragment bases r1 [3, 4)"},
        {"anchor above end", toSequence,
         [](ContigSelection& s) { s.setCaret(6); s.setEnd(2); }, "sequence r1 [2, 7)"},
        {"extend from nothing is the clicked column", toColumns, [](ContigSelection& s) { s.extendTo(5); },
         "columns [5, 6)"},
        {"extend left keeps the right side", toColumns,
         [](ContigSelection& s) { s.setRange(Interval(4, 7)); s.extendTo(1); }, "columns [1, 7)"},
        {"extend right keeps the left side", toColumns,
         [](ContigSelection& s) { s.setRange(Interval(4, 7)); s.extendTo(9); }, "columns [4, 10)"},
        {"extend inside keeps the left side", toColumns,
         [](ContigSelection& s) { s.setRange(Interval(4, 8)); s.extendTo(5); }, "columns [4, 6)"},
        {"range ignored with nothing selected", toNone, [](ContigSelection& s) { s.setRange(Interval(1, 3)); },
         "nothing"},
        {"range ignored on rows", toRows,
         [](ContigSelection& s) { s.setCaret(1); s.extendTo(3); s.setEnd(2); }, "fragments 0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto fresh = ContigSelection::create(item.get());
        row.prepare(*fresh, first());
        // The spies are attached after prepare, so a signal they count can only come from the
        // operation.
        QSignalSpy changed(fresh.get(), &ContigSelection::changed);
        QSignalSpy centred(fresh.get(), &ContigSelection::autoCenter);
        row.operate(*fresh);
        // A lower bound, because some rows call two or three operations and may announce more than
        // once. The rows whose range is ignored must announce too.
        EXPECT_GE(changed.count(), 1) << "every data operation announces itself, even when it changes nothing";
        EXPECT_EQ(centred.count(), 0);
        // visit() reads the fixture's selection, so the row's own one has to take its place first.
        selection = fresh;
        EXPECT_EQ(visit(), row.expected);
    }
}

TEST_F(ContigSelectionTest, KindSwitchesKeepOrResetTheirData)
{
    QSignalSpy changed(selection.get(), &ContigSelection::changed);
    EXPECT_EQ(selection->toSequenceBases(first()), ContigSelection::SequenceBases);
    selection->setRange(Interval(1, 4));
    // Asking again for the sequence already selected must not count as a switch, or the range set
    // just before would be lost.
    EXPECT_EQ(selection->toSequenceBases(first()), ContigSelection::SequenceBases);
    EXPECT_EQ(visit(), "sequence r1 [1, 4)") << "the same sequence keeps its range";
    selection->toSequenceBases(second());
    // extendTo() shows whether an old range survived. Had [1, 4) been kept, extending to 2 would
    // give [1, 3); with no range only the clicked base is selected.
    selection->extendTo(2);
    EXPECT_EQ(visit(), "sequence r2 [2, 3)") << "another sequence starts with no range";
    selection->toFragmentBases(second());
    selection->extendTo(0);
    EXPECT_EQ(visit(), "fragment bases r2 [0, 1)") << "another kind starts with no range";
    selection->toColumns();
    // A leftover [0, 1) would grow to [0, 9) here instead of giving [8, 9).
    selection->extendTo(8);
    EXPECT_EQ(visit(), "columns [8, 9)");
    // The four are the setRange() and the three extendTo() calls above.
    EXPECT_EQ(changed.count(), 4) << "switching kinds emits nothing";

    EXPECT_EQ(selection->toFragments(), ContigSelection::Fragments);
    EXPECT_EQ(visit(), "fragments 0") << "an empty row set is still the many-rows visit";
    // A set of one read arrives through visitFragment() with the read itself, while sets of none
    // or several go through visitFragments().
    selection->setFragments({first()});
    EXPECT_EQ(visit(), "fragment r1");
    selection->setFragments({first(), second()});
    EXPECT_EQ(visit(), "fragments 2");
    selection->toSequenceBases(first());
    selection->toFragments();
    EXPECT_EQ(visit(), "fragments 0") << "leaving the rows kind empties the set";

    selection->clear();
    EXPECT_EQ(selection->kind(), ContigSelection::None);
    EXPECT_EQ(visit(), "nothing");
}

TEST_F(ContigSelectionTest, MirrorReflectsRangesWithinTheirBases)
{
    struct Row {
        const char* name;
        void (*prepare)(ContigSelection&, HXModel::Fragment*);
        Interval range;
        std::string expected;
    };
    // Mirroring [b, e) over n bases gives [n - e, n - b). With 10 columns [0, 3) becomes [7, 10),
    // and the empty range, already widened to [2, 3), becomes [7, 8). In the read of 4 bases [1,
    // 2) becomes [2, 3), and the full range [0, 4) maps to itself.
    const Row rows[] = {
        // The contig's consensus spans 10 columns, the first fragment 10 bases, the second 4.
        {"columns", [](ContigSelection& s, HXModel::Fragment*) { s.toColumns(); }, Interval(0, 3), "columns [7, 10)"},
        {"empty range", [](ContigSelection& s, HXModel::Fragment*) { s.toColumns(); }, Interval(2, 2),
         "columns [7, 8)"},
        {"fragment bases", [](ContigSelection& s, HXModel::Fragment* f) { s.toFragmentBases(f); }, Interval(1, 2),
         "fragment bases r2 [2, 3)"},
        {"sequence bases", [](ContigSelection& s, HXModel::Fragment* f) { s.toSequenceBases(f); }, Interval(0, 4),
         "sequence r2 [0, 4)"},
    };
    // Columns are mirrored within the length of the consensus, so it has to be calculated before
    // the rows run.
    contig->calculateConsensus();
    ASSERT_EQ(contig->bases().size(), 10u);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        selection = ContigSelection::create(item.get());
        row.prepare(*selection, second());
        selection->setRange(row.range);
        const std::string original = visit();
        QSignalSpy changed(selection.get(), &ContigSelection::changed);
        QSignalSpy centred(selection.get(), &ContigSelection::autoCenter);
        selection->mirror();
        EXPECT_EQ(visit(), row.expected);
        EXPECT_EQ(changed.count(), 1);
        // Unlike the range operations, mirroring also asks the view to centre, once per call.
        EXPECT_EQ(centred.count(), 1);
        selection->mirror();
        EXPECT_EQ(visit(), original) << "mirroring twice gives the range back";
    }
    // The static function does no widening, so an empty range stays empty and only moves: 10 - 2 =
    // 8.
    EXPECT_EQ(ContigSelection::Mirror::mirrored(contig->bases(), Interval(2, 2)), Interval(8, 8));
    EXPECT_EQ(ContigSelection::Mirror::mirrored(contig->bases(), Interval(0, 3)), Interval(7, 10));
}

TEST_F(ContigSelectionTest, MirrorOfRowsOrNothingChangesNothing)
{
    // The false pass leaves the fresh selection with nothing selected; the true pass selects one
    // read as a row.
    for (bool rows : {false, true}) {
        selection = ContigSelection::create(item.get());
        if (rows) {
            selection->toFragments();
            selection->setFragments({first()});
        }
        const std::string before = visit();
        QSignalSpy changed(selection.get(), &ContigSelection::changed);
        selection->mirror();
        // Mirroring stays silent here, whereas the range operations announce themselves even when
        // ignored.
        EXPECT_EQ(changed.count(), 0);
        EXPECT_EQ(visit(), before);
    }
}

} // namespace

namespace {

// A selection of a removed read falls back to nothing, a set of rows loses just that read, and a
// selection that does not name the read stays as it was without a signal.
TEST_F(ContigSelectionTest, RemovedReadsLeaveTheSelection)
{
    const struct {
        const char* name;
        boost::function<void(ContigSelection&, HXModel::Fragment* kept, HXModel::Fragment* removed)> select;
        std::string after;
        int changes;
    } cases[] = {
        {"bases of the removed read", [](ContigSelection& s, HXModel::Fragment*, HXModel::Fragment* gone) {
             s.toFragmentBases(gone);
             s.setRange(Interval(1, 3));
         }, "nothing", 1},
        {"sequence bases of the removed read", [](ContigSelection& s, HXModel::Fragment*, HXModel::Fragment* gone) {
             s.toSequenceBases(gone);
             s.setCaret(0);
         }, "nothing", 1},
        {"rows with the removed read", [](ContigSelection& s, HXModel::Fragment* kept, HXModel::Fragment* gone) {
             // With r2 gone the set holds one read, so the visit changes from the many-rows form
             // to the single-read form.
             s.toFragments();
             s.setFragments({kept, gone});
         }, "fragment r1", 1},
        {"bases of another read", [](ContigSelection& s, HXModel::Fragment* kept, HXModel::Fragment*) {
             s.toFragmentBases(kept);
             s.setCaret(4);
         }, "fragment bases r1 [4, 5)", 0},
        {"columns", [](ContigSelection& s, HXModel::Fragment*, HXModel::Fragment*) {
             s.toColumns();
             s.setRange(Interval(2, 5));
         }, "columns [2, 5)", 0},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Removal changes the contig, so each case builds its own instead of using the fixture's.
        HXModel::Contig* own = makeTestContig("c", {"ACGTACGTAC", "CGTA"}, 2);
        own->fragments()[0]->setName("r1", true);
        own->fragments()[1]->setName("r2", true);
        HXModel::ProjectContents ownContents;
        ownContents.addContig(own);
        const ContigProjectItemPtr ownItem = ContigProjectItem::create(own, &ownContents);
        const ContigSelectionPtr chosen = ContigSelection::create(ownItem.get());
        HXModel::Fragment* kept = own->fragments()[0];
        HXModel::Fragment* removed = own->fragments()[1];
        entry.select(*chosen, kept, removed);
        QSignalSpy changed(chosen.get(), &ContigSelection::changed);

        ownItem->removeSequences({ownItem->itemFor(removed)});
        // The removal leaves the read to the caller. It is deleted before the visit, so the
        // selection must have dropped its pointer by then.
        delete removed;
        VisitRecorder recorder;
        chosen->accept(recorder);
        EXPECT_EQ(recorder.seen, entry.after);
        EXPECT_EQ(changed.count(), entry.changes);
    }
}

} // namespace
