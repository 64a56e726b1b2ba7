/*
 * Checks how a contig item orders its rows, announces and undoes edits, and takes in new reads.
 * The tests build a small contig from literal reads, act on its item, and compare mostly compact
 * strings: row names, row offsets or the recorded signals. The item and the model contig show the
 * same reads, so reads put into the contig directly need the item's rows rebuilt, while reads
 * added through the item do not.
 */
#include "ApplicationModel/ProjectItems/ContigProjectItem.h"

#include "ApplicationModel/ProjectItems/tests/ContigFixtures.h"
#include "Model/ABNParams.h"
#include "Model/ContigInsertionInterval.h"
#include "Model/ProjectContents.h"
#include "UI_Common/LeakSuppressions.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <boost/date_time/posix_time/posix_time.hpp>
#include <boost/make_shared.hpp>
#include <boost/numeric/conversion/converter_policies.hpp>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using HXUtilities::Intervals::Interval;

// Filled by position in the braced lists below, so the order of the fields matters. The name is
// what the expected strings identify a read by.
struct Read {
    const char* name;
    std::string letters;
    int offset;
    bool sequencedStrand;
    const char* label;
};

// A contig item over hand-placed reads, in the order given.
struct ContigOfReads {
    // Pointers made here are handed on and not deleted by this struct: the reads to the contig,
    // the contig to contents. The item is created last, once the reads are in place; an empty list
    // gives a contig to which a test adds reads itself.
    explicit ContigOfReads(const std::vector<Read>& reads)
    {
        contig = new HXModel::Contig();
        contig->setName("c", true);
        for (const Read& read : reads) {
            auto* fragment = new HXModel::Fragment(read.letters, read.sequencedStrand, read.offset, false);
            fragment->setName(read.name, true);
            fragment->setLabel(read.label);
            contig->push_back(*fragment, read.offset);
        }
        contig->calculateConsensus();
        contents.addContig(contig);
        item = ContigProjectItem::create(contig, &contents);
    }

    std::string order() const
    {
        std::string names;
        for (const AlignedFragmentProjectItemPtr& child : item->items())
            names += (names.empty() ? "" : " ") + child->name().toStdString();
        return names;
    }

    // Declared before item and so destroyed after it; the item was created with a pointer to these
    // contents.
    HXModel::ProjectContents contents;
    HXModel::Contig* contig = nullptr;
    ContigProjectItemPtr item;
};

// Chosen so that the sort types disagree: zed is the longest (7 letters against 5) and starts
// furthest left, while ABD and abc share offset 2 and size 5 but differ in strand and case.
// Compared with case, ABD would come before abc; ignoring case, abc comes first.
const std::vector<Read> sortingReads = {
    {"zed", "ACGTACG", 0, true, "x"},
    {"ABD", "ACGTA", 2, false, ""},
    {"mid", "ACGTA", 1, false, "a"},
    {"abc", "ACGTA", 2, true, ""},
};

TEST(FragmentOrderingTest, EachSortTypeGivesItsOrder)
{
    struct Row {
        const char* name;
        int sortType;
        std::string expected;
    };
    // Ties show the second key. By size, abc, ABD and mid are equal at 5 and follow by name,
    // although mid starts further left; by strand, zed at 0 precedes abc at 2 within the sequenced
    // strand, so there position decides.
    const Row rows[] = {
        {"don't sort falls back to names", 0, "abc ABD mid zed"},
        {"date: all stamped together, then names", 1, "abc ABD mid zed"},
        {"handle: none in these names, so position", 2, "zed mid abc ABD"},
        {"label: unlabelled first", 3, "abc ABD mid zed"},
        {"name ignores case", 4, "abc ABD mid zed"},
        {"position: equal offsets and sizes by upper-cased name", 5, "zed mid abc ABD"},
        {"size: larger first", 6, "zed abc ABD mid"},
        {"strand: sequenced strand first", 7, "zed abc mid ABD"},
        {"selection accepting all is position", 8, "zed mid abc ABD"},
        {"out of range sorts by name", 9, "abc ABD mid zed"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ContigOfReads built(sortingReads);
        QSignalSpy reordered(built.item.get(), &ContigProjectItem::orderHasChanged);
        built.item->sortFragments(row.sortType, HXModel::ABNParams());
        EXPECT_EQ(built.order(), row.expected);
        EXPECT_EQ(reordered.count(), 1);
    }
}

// The sort makes each child's key once; its order must be the comparator's, with children of equal
// keys (the same name in another case, same offset and size) kept in the order they had.
TEST(FragmentOrderingTest, KeysMadeOnceGiveTheComparatorsOrder)
{
    std::vector<Read> reads;
    const char* const names[] = {"s2_r1", "S1_R2", "s1_r2", "s10_r1", "x", "X", "s1_r10"};
    const char* const labels[] = {"", "b", "A", "a"};
    // The multipliers mix the values so that many reads are partly equal. Index 3 becomes S1_R2
    // with 4 letters at offset 4, off the sequenced strand and labelled a; index 4 becomes s1_r10
    // with 3 letters at offset 2, on it and unlabelled.
    for (int index = 0; index < 60; ++index)
        reads.push_back({names[(index * 5) % 7], std::string(3 + (index * 7) % 4, 'A'), (index * 3) % 5,
                         index % 3 != 0, labels[index % 4]});
    const auto selected = [](const AlignedFragmentProjectItemPtr& child) { return child->label() == "a"; };
    for (int sortType = 0; sortType <= 9; ++sortType) {
        SCOPED_TRACE(sortType);
        ContigOfReads built(reads);
        // Copied before the sort: stable_sort has to start from the same order as the item, or
        // rows with equal keys could end up differently.
        const AlignedProjectItems before = built.item->items();
        const AlignedItemLess less = makeFragmentComparator(sortType, HXModel::ABNParams(), selected);
        AlignedProjectItems expected = before;
        std::stable_sort(expected.begin(), expected.end(), less);
        built.item->sortFragments(sortType, HXModel::ABNParams(), selected);
        EXPECT_TRUE(built.item->items() == expected);
    }
}

TEST(FragmentOrderingTest, SelectionAndHandleKeys)
{
    ContigOfReads built(sortingReads);
    built.item->sortFragments(8, HXModel::ABNParams(), [](const AlignedFragmentProjectItemPtr& child) {
        return child->name().startsWith("a", Qt::CaseInsensitive);
    });
    EXPECT_EQ(built.order(), "zed mid abc ABD") << "unselected first, each group by position";

    // s1_r3 starts at 0 and s1_r2 at 1, so position puts r3 first where the whole name would put
    // r2 first; s2_r1, also at 0, still comes last because of its first piece.
    ContigOfReads handles({{"s2_r1", "ACGT", 0, true, ""}, {"s1_r2", "ACGT", 1, true, ""}, {"s1_r3", "ACGT", 0, true, ""}});
    handles.item->sortFragments(2, HXModel::ABNParams());
    EXPECT_EQ(handles.order(), "s1_r3 s1_r2 s2_r1") << "by the first name piece, then position";

    EXPECT_THROW(built.item->sortFragments(8, HXModel::ABNParams(), AlignedItemPredicate()), boost::bad_function_call);
    EXPECT_EQ(built.order(), "zed mid abc ABD") << "a failed sort leaves the rows as they were";
}

// A child whose modification date the test chooses, since the model stamps dates itself.
class DatedChild : public AlignedFragmentProjectItem {
public:
    DatedChild(HXModel::Fragment* fragment, const ContigProjectItemPtr& parent, boost::posix_time::ptime date)
        : AlignedFragmentProjectItem(fragment, parent, parent->displayProperties()), date(date)
    {
    }
    // The comparator gets the date through this virtual, so the chosen value takes the place of
    // the model's stamp.
    boost::posix_time::ptime modifiedDate() const override { return date; }

private:
    boost::posix_time::ptime date;
};

// Undated children used to tie with every date, which is not an ordering a sort may be given.
TEST(FragmentOrderingTest, UndatedChildrenSortConsistentlyAfterDatedOnes)
{
    ContigOfReads built({{"a", "A", 0, true, ""}, {"b", "A", 0, true, ""}, {"c", "A", 0, true, ""},
                         {"d", "A", 0, true, ""}, {"e", "A", 0, true, ""}});
    using boost::posix_time::time_from_string;
    // By index: a and c are undated (a default ptime is not_a_date_time), b is 2015, d 2020, e
    // 1999. Newest first gives d, b, e, then a and c by name.
    const boost::posix_time::ptime dates[] = {
        boost::posix_time::ptime(), time_from_string("2015-03-03 14:07:09"), boost::posix_time::ptime(),
        time_from_string("2020-01-01 00:00:00"), time_from_string("1999-12-31 23:59:59")};
    AlignedProjectItems children;
    for (std::size_t index = 0; index < 5; ++index)
        children.push_back(boost::make_shared<DatedChild>(built.contig->fragments()[index], built.item, dates[index]));
    const AlignedItemLess less = makeFragmentComparator(1, HXModel::ABNParams(), AlignedItemPredicate());
    // Goes through all 125 triples of the five children, the same child repeated included, since a
    // sort needs an ordering without a single contradiction.
    for (const auto& a : children)
        for (const auto& b : children) {
            EXPECT_FALSE(less(a, b) && less(b, a));
            for (const auto& c : children) {
                if (less(a, b) && less(b, c)) {
                    EXPECT_TRUE(less(a, c)) << "transitive";
                }
            }
        }
    // A second item over the same contig, given these children in place of rows of its own, so
    // that the sort sees the chosen dates.
    const auto item = ContigProjectItem::createWithItems(children, built.contig, &built.contents);
    item->sortFragments(less);
    std::string names;
    for (const auto& child : item->items())
        names += child->name().toStdString();
    EXPECT_EQ(names, "dbeac") << "newest first, undated last by name";
}

TEST(FragmentOrderingTest, SizeBeyondIntStopsTheSort)
{
    class HugeChild : public AlignedFragmentProjectItem {
    public:
        using AlignedFragmentProjectItem::AlignedFragmentProjectItem;
        // Above the largest 32-bit int, 2,147,483,647, so converting the size to int for the sort
        // throws instead of giving a wrong number.
        std::uint64_t size() const override { return 3'000'000'000u; }
    };
    ContigOfReads built({{"a", "A", 0, true, ""}, {"b", "A", 0, true, ""}});
    const AlignedProjectItems children = {
        boost::make_shared<HugeChild>(built.contig->fragments()[0], built.item, built.item->displayProperties()),
        boost::make_shared<HugeChild>(built.contig->fragments()[1], built.item, built.item->displayProperties())};
    const auto item = ContigProjectItem::createWithItems(children, built.contig, &built.contents);
    EXPECT_THROW(item->sortFragments(6, HXModel::ABNParams()), boost::numeric::positive_overflow);
}

// Records the item's change signals in the order they arrive.
struct SignalLog {
    // The connected lambdas keep this, so a log must stay where it was built for as long as the
    // item may send signals.
    explicit SignalLog(ContigProjectItem& item)
    {
        QObject::connect(&item, &ContigProjectItem::contigContentsChanged, [this] { lines.push_back("contents"); });
        QObject::connect(&item, &ContigProjectItem::columnsEdited, [this](const Interval& columns) {
            lines.push_back("columns " + std::to_string(columns.beginIndex()) + "-" + std::to_string(columns.endIndex()));
        });
        QObject::connect(&item, &ContigProjectItem::scrollOnInsert,
                         [this](int count) { lines.push_back("scroll " + std::to_string(count)); });
        QObject::connect(&item, &ContigProjectItem::fragmentChangedSignal,
                         [this](HXModel::Fragment& fragment) { lines.push_back("fragment " + fragment.name()); });
        QObject::connect(&item, &ContigProjectItem::fragmentBasesDeleted,
                         [this](HXModel::Fragment& fragment) { lines.push_back("deleted " + fragment.name()); });
        QObject::connect(&item, &ContigProjectItem::contigOffsetsReadjusted,
                         [this](int delta) { lines.push_back("offsets " + std::to_string(delta)); });
    }
    // Empties the log as well, so the text taken after an undo shows only what the undo sent.
    std::string take()
    {
        std::string text;
        for (const std::string& line : lines)
            text += (text.empty() ? "" : ", ") + line;
        lines.clear();
        return text;
    }
    std::vector<std::string> lines;
};

TEST(ContigEditTest, EditsAnnounceThemselvesAndUndoInReverse)
{
    struct Row {
        const char* name;
        // The lambdas in the table capture nothing, which lets them convert to this function
        // pointer.
        ContigProjectItem::UndoAction (*edit)(ContigProjectItem&, HXModel::Fragment&);
        std::string announced;
        std::string undone;
    };
    const Row rows[] = {
        {"gap columns through every fragment",
         [](ContigProjectItem& item, HXModel::Fragment&) {
             // Columns 2 up to 5 make 5 - 2 = 3 new columns, hence scroll 3, and scroll -3 when
             // undone.
             return item.insertGaps(HXModel::ContigInsertionInterval(Interval(2, 5)));
         },
         "scroll 3, contents", "scroll -3, contents"},
        {"gap columns in one fragment",
         [](ContigProjectItem& item, HXModel::Fragment& read) {
             return item.insertGaps(read, HXModel::ContigInsertionInterval(Interval(7, 10)));
         },
         "scroll 3, fragment r1", "scroll -3, fragment r1"},
        {"match bases", [](ContigProjectItem& item, HXModel::Fragment& read) { return item.matchBases(read, Interval(0, 4)); },
         "contents", "contents"},
        {"reverse complement", [](ContigProjectItem& item, HXModel::Fragment&) { return item.reverseComplement(); },
         "contents", "contents"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The reads differ in column 1 (C against G), within the columns 0 up to 4 that the match
        // edits, so there is a base to change.
        ContigOfReads built({{"r1", "ACGTACGT", 0, true, ""}, {"r2", "AGGTACGTAA", 0, true, ""}});
        HXModel::Fragment& read = *built.contig->fragments()[0];
        // The contig's half is needed too: r1, ACGTACGT, is its own reverse complement, so after
        // that edit its letters alone would show no change.
        const std::string before = lettersOf(*built.contig) + "/" + lettersOf(read);
        SignalLog log(*built.item);
        const ContigProjectItem::UndoAction undo = row.edit(*built.item, read);
        EXPECT_EQ(log.take(), row.announced);
        EXPECT_NE(lettersOf(*built.contig) + "/" + lettersOf(read), before);
        ASSERT_TRUE(undo);
        undo();
        EXPECT_EQ(log.take(), row.undone);
        EXPECT_EQ(lettersOf(*built.contig) + "/" + lettersOf(read), before);
    }
}

// A read with called bases (peaks 10, 20, ...) saved as its original data, placed at an offset.
HXModel::Fragment* calledRead(const std::string& letters, int offset, HXModel::Contig& contig)
{
    std::vector<HXModel::Base> called;
    // The peak must fit 16 bits, so letters may hold up to 6553 bases (peak 65530); the tests use
    // ten, ending at 100. A one-letter container turns the letter into its base bits.
    for (std::size_t index = 0; index < letters.size(); ++index)
        called.push_back(HXModel::Base(static_cast<std::uint16_t>(10 * (index + 1)), 30,
                                       HXModel::BaseContainer(letters.substr(index, 1), true).at(0).bitsByte()));
    HXModel::BaseContainer bases(called, true);
    auto* read = new HXModel::Fragment(bases);
    read->setName("r1", true);
    read->saveCurrentDataAsOriginal();
    // Goes to the contig directly and not through the item, so callers rebuild the item's rows
    // afterwards.
    contig.push_back(*read, offset);
    contig.calculateConsensus();
    return read;
}

TEST(ContigEditTest, RevertAnnouncesOffsetChangesOnlyWhenThereAreAny)
{
    struct Row {
        const char* name;
        int offset;
        Interval original;
        std::string announced;
        std::string undone;
    };
    // A lone read at offset 2 reverted from its first base gives an offset change of 2, and its
    // undo -2. Reverting bases 2 up to 5 of a read at offset 0 changes no offset, so no offsets
    // line is expected.
    const Row rows[] = {
        {"inside the read", 0, Interval(2, 5), "fragment r1", "fragment r1"},
        {"from the read's start", 2, Interval(0, 3), "fragment r1, offsets 2", "fragment r1, offsets -2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ContigOfReads built({});
        HXModel::Fragment* read = calledRead("ACGTACGTAC", row.offset, *built.contig);
        built.item->rebuildItems();
        SignalLog log(*built.item);
        const auto undo = built.item->revertChildsBasesToExperimental(*read, row.original);
        EXPECT_EQ(log.take(), row.announced);
        undo();
        EXPECT_EQ(log.take(), row.undone);
    }
}

TEST(ContigEditTest, FailedModelEditAnnouncesNothing)
{
    ContigOfReads built({});
    HXModel::Fragment* read = calledRead("ACGTACGTAC", 0, *built.contig);
    built.item->rebuildItems();
    SignalLog log(*built.item);
    // The original has ten bases, so an end of 11 reaches past it. The empty log shows that no
    // signal goes out ahead of a model edit that then fails.
    EXPECT_ANY_THROW(built.item->revertChildsBasesToExperimental(*read, Interval(0, 11)));
    EXPECT_EQ(log.take(), "");
}

TEST(ContigEditTest, SuppressedEditsRecalculateOnceAndAnnounce)
{
    ContigOfReads built({{"r1", "ACGT", 0, true, ""}});
    HXModel::Contig& contig = *built.contig;
    HXModel::Fragment& read = *contig.fragments()[0];
    SignalLog log(*built.item);
    bool suppressedDuringEdit = false;
    const auto edit = [&] { suppressedDuringEdit = contig.isSuppressingConsensus(); };
    built.item->editColumns(edit, Interval(0, 2));
    EXPECT_TRUE(suppressedDuringEdit);
    EXPECT_FALSE(contig.isSuppressingConsensus());
    built.item->edit(edit);
    built.item->deleteFragmentBases(edit, read);
    // With nullopt this call adds no line to the log: the three lines expected come from
    // editColumns, edit and deleteFragmentBases, in that order.
    built.item->doSuppressingConsensusTilEnd(edit, std::nullopt);
    EXPECT_EQ(log.take(), "columns 0-2, contents, deleted r1");
}

} // namespace

namespace {

// Takes the offsets from the model fragments, in row order, such as "r1@2 r2@5 r3@0".
std::string offsetsOf(const ContigProjectItem& item)
{
    std::string text;
    for (const AlignedFragmentProjectItemPtr& child : item.items())
        text += (text.empty() ? "" : " ") + child->name().toStdString() + "@" +
                std::to_string(child->fragment()->contigOffset());
    return text;
}

// The read belongs to no contig yet; the caller either adds it to one or has to delete it.
HXModel::Fragment* newRead(const char* name, const std::string& letters)
{
    auto* read = new HXModel::Fragment(letters, true, 0, false);
    read->setName(name, true);
    return read;
}

// Reads added to an open contig used to reach its editor only when the editor was opened again:
// the item made no announcement of them.
TEST(ContigEditTest, AddedReadsBecomeTheLastRowsAndAreAnnouncedOnce)
{
    ContigOfReads built({{"r1", "ACGTACGT", 0, true, ""}});
    std::vector<AlignedProjectItems> announced;
    QObject::connect(built.item.get(), &ContigProjectItem::sequencesAdded,
                     [&](const AlignedProjectItems& items) { announced.push_back(items); });
    HXModel::Fragment* r2 = newRead("r2", "GTACC");
    HXModel::Fragment* r3 = newRead("r3", "TTAC");
    // r3 reaches 2 columns left of column 0, so the reads shift by 2: r1 from 0 to 2, r2 from 3 to
    // 5, r3 from -2 to 0. The eight letters of r1 then end at column 10, which gives the size, and
    // r3 alone covers the first two columns, which gives TT.
    const AlignedProjectItems added = built.item->addSequences({{r2, 3}, {r3, -2}});
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0]->fragment(), r2);
    EXPECT_EQ(added[1]->fragment(), r3);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], added);
    EXPECT_EQ(offsetsOf(*built.item), "r1@2 r2@5 r3@0") << "the read reaching furthest left starts column 0";
    EXPECT_EQ(built.item->childCount(), 3);
    EXPECT_EQ(added[1]->parent(), built.item);
    EXPECT_EQ(built.contig->fragmentCount(), 3u);
    EXPECT_EQ(built.contig->size(), 10u) << "the consensus spans the new reads";
    EXPECT_EQ(lettersOf(*built.contig).substr(0, 2), "TT");
}

TEST(ContigEditTest, ReadsAlreadyThereOrNullAreRefusedBeforeAnyJoins)
{
    struct Row {
        const char* name;
        std::function<std::vector<std::pair<HXModel::Fragment*, int>>(HXModel::Fragment& present,
                                                                       HXModel::Fragment& fresh)>
            reads;
    };
    // The acceptable read stands first in each list, so joining the reads one by one would have
    // added r2 before the bad entry was met.
    const Row rows[] = {
        {"a read of the contig", [](HXModel::Fragment& present, HXModel::Fragment& fresh) {
             return std::vector<std::pair<HXModel::Fragment*, int>> {{&fresh, 1}, {&present, 0}};
         }},
        {"the same read twice", [](HXModel::Fragment&, HXModel::Fragment& fresh) {
             return std::vector<std::pair<HXModel::Fragment*, int>> {{&fresh, 1}, {&fresh, 2}};
         }},
        {"null", [](HXModel::Fragment&, HXModel::Fragment& fresh) {
             return std::vector<std::pair<HXModel::Fragment*, int>> {{&fresh, 1}, {nullptr, 0}};
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ContigOfReads built({{"r1", "ACGTACGT", 0, true, ""}});
        // A refused call leaves the read with the caller, so the test owns and frees it.
        const std::unique_ptr<HXModel::Fragment> fresh(newRead("r2", "GTAC"));
        int announcements = 0;
        QObject::connect(built.item.get(), &ContigProjectItem::sequencesAdded, [&] { ++announcements; });
        // Without a reporter installed a failed assertion throws, so nothing may have joined yet.
        EXPECT_THROW(built.item->addSequences(row.reads(*built.contig->fragments()[0], *fresh)), std::runtime_error);
        EXPECT_EQ(offsetsOf(*built.item), "r1@0");
        EXPECT_EQ(built.contig->fragmentCount(), 1u);
        EXPECT_EQ(announcements, 0);
    }
}

} // namespace
