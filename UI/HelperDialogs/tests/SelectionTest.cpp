#include "UI/HelperDialogs/SelectionCriteria.h"
#include "UI/HelperDialogs/SelectionDialog.h"

#include "ApplicationModel/ProjectItems/ContigProjectItem.h"
#include "ApplicationModel/ProjectItems/tests/ContigFixtures.h"
#include "Model/ProjectContents.h"
#include "UI/Widgets/DateTimeText.h"
#include "UI/Widgets/RelativeDateMenu.h"
#include "UI_Common/tests/QtTestEnvironment.h"

#include <QSignalSpy>
#include <QTest>

#include <boost/make_shared.hpp>

namespace {

// An item of the list with the texts, date and trace data a test gives it.
class ListedItem : public ProjectItem {
public:
    QString itemName, itemLabel, itemComment;
    // Stays an invalid date unless a test sets it; itemWithTexts leaves it that way, so its items
    // suit only criteria that ignore dates.
    QDateTime modified;
    bool chromatogram = false;

    QString name() const override { return itemName; }
    QString label() const override { return itemLabel; }
    QString comment() const override { return itemComment; }
    // Tests set a Qt date while the item interface returns a boost time, so every date check here
    // also passes through this conversion.
    boost::posix_time::ptime modifiedDate() const override { return ptimeFromQDateTime(modified); }
    bool hasExperimentalData() const override { return chromatogram; }
};

// Sets the date alone; the texts stay null and the item reports no trace data.
boost::shared_ptr<ProjectItem> itemModifiedAt(const QDateTime& when)
{
    auto item = boost::make_shared<ListedItem>();
    item->modified = when;
    return item;
}

boost::shared_ptr<ProjectItem> itemWithTexts(const char* name, const char* label, const char* comment)
{
    auto item = boost::make_shared<ListedItem>();
    item->itemName = name;
    item->itemLabel = label;
    item->itemComment = comment;
    return item;
}

TEST(SelectionCriteriaTest, DatesCountInLocalDays)
{
    const QDate march5(2016, 3, 5);
    // The rows sit on the edges of 5 March: 00:00:30 and 23:59:59 belong to the day, while
    // 23:59:59 on the 4th is one second too early for both criteria. Midnight on the 6th fails
    // "on" but passes "since", which has no upper end, as the 2017 row shows.
    const struct {
        const char* name;
        QDateTime modified;
        bool on;
        bool since;
    } rows[] = {
        {"just after midnight", QDateTime(march5, QTime(0, 0, 30), Qt::LocalTime), true, true},
        {"last second", QDateTime(march5, QTime(23, 59, 59), Qt::LocalTime), true, true},
        {"the day before", QDateTime(QDate(2016, 3, 4), QTime(23, 59, 59), Qt::LocalTime), false, false},
        {"the day after", QDateTime(QDate(2016, 3, 6), QTime(0, 0, 0), Qt::LocalTime), false, true},
        {"a year later", QDateTime(QDate(2017, 1, 1), QTime(12, 0), Qt::LocalTime), false, true},
    };
    // The flag separates the two criteria: false accepts the given day alone, true accepts that
    // day and later ones.
    const DateSelectionCriteria on(march5, false);
    const DateSelectionCriteria since(march5, true);
    for (const auto& row : rows) {
        EXPECT_EQ(on.matches(itemModifiedAt(row.modified)), row.on) << row.name;
        EXPECT_EQ(since.matches(itemModifiedAt(row.modified)), row.since) << row.name;
    }
}

TEST(SelectionCriteriaTest, DatesFollowTheLocalTimeZone)
{
    // Kept to restore the variable later. A null array means TZ was not set at all, which differs
    // from set but empty.
    const QByteArray zone = qgetenv("TZ");
    // POSIX zone strings count west of Greenwich as positive, so "UTC-1" is one hour ahead of UTC.
    // 23:30 UTC on 4 March is then 00:30 on 5 March local time, and the item has to match the 5th.
    qputenv("TZ", "UTC-1");
    // Makes the C library read the changed TZ; it is called again after the variable is restored.
    tzset();
    const QDateTime lateOnTheFourth(QDate(2016, 3, 4), QTime(23, 30), Qt::UTC);
    // An EXPECT rather than an ASSERT lets the test go on after a failure, so the time zone is
    // still restored for the tests that follow.
    EXPECT_TRUE(DateSelectionCriteria(QDate(2016, 3, 5), false).matches(itemModifiedAt(lateOnTheFourth)));
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
}

TEST(SelectionCriteriaTest, TextsOfNamesLabelsAndComments)
{
    using Location = TextSelectionCriteria::TextSearchLocation;
    const auto named = itemWithTexts("xABCy", "", "");
    const auto labelled = itemWithTexts("plain", "checked", "");
    const auto commented = itemWithTexts("plain", "", "poor trace");
    // Empty text is treated differently by location. For names it matches nothing, even on an item
    // that has a name; for labels it matches an item with a label and rejects one without; for
    // comments an item without one is rejected as well. A location outside the known values falls
    // back to searching names, and the case setting still applies: "ABC" is found in "xABCy".
    const struct {
        const char* name;
        Location location;
        const char* text;
        Qt::CaseSensitivity sensitivity;
        boost::shared_ptr<ProjectItem> item;
        bool expected;
    } rows[] = {
        {"names ignore case", TextSelectionCriteria::Names, "abc", Qt::CaseInsensitive, named, true},
        {"names by case", TextSelectionCriteria::Names, "abc", Qt::CaseSensitive, named, false},
        {"an empty name text matches nothing", TextSelectionCriteria::Names, "", Qt::CaseInsensitive, named, false},
        {"an empty label text matches a label", TextSelectionCriteria::Labels, "", Qt::CaseInsensitive, labelled, true},
        {"and no item without one", TextSelectionCriteria::Labels, "", Qt::CaseInsensitive, named, false},
        {"comments", TextSelectionCriteria::Comments, "TRACE", Qt::CaseInsensitive, commented, true},
        {"no comment", TextSelectionCriteria::Comments, "", Qt::CaseInsensitive, labelled, false},
        {"an unknown location searches names", Location(9), "ABC", Qt::CaseSensitive, named, true},
        {"a plain item holds no reads", TextSelectionCriteria::SequenceNameContaining, "", Qt::CaseInsensitive,
         named, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TextSelectionCriteria(row.location, row.text, row.sensitivity).matches(row.item), row.expected)
            << row.name;
}

TEST(SelectionCriteriaTest, ReadNamesInsideContigs)
{
    // These contigs are not added to any project contents, so the test owns them and frees them
    // through unique_ptr.
    std::unique_ptr<HXModel::Contig> withRead12(makeTestContig("c1", {"ACGT", "CGTA"}));
    withRead12->fragments()[0]->setName("read12", true);
    withRead12->fragments()[1]->setName("other", true);
    std::unique_ptr<HXModel::Contig> withRead1(makeTestContig("read1", {"ACGT"}));
    withRead1->fragments()[0]->setName("read1", true);
    std::unique_ptr<HXModel::Contig> empty(makeTestContig("empty", {}));
    const struct {
        const char* name;
        TextSelectionCriteria::TextSearchLocation location;
        const char* text;
        // A reference, so the contigs must outlive the table; they are declared before it and
        // therefore destroyed after it.
        const HXModel::Sequence& sequence;
        bool expected;
    } rows[] = {
        {"whole name", TextSelectionCriteria::SequenceNamed, "read1", *withRead1, true},
        {"not a longer name", TextSelectionCriteria::SequenceNamed, "read1", *withRead12, false},
        {"never a read itself", TextSelectionCriteria::SequenceNamed, "read1", *withRead1->fragments()[0], false},
        {"part of a name", TextSelectionCriteria::SequenceNameContaining, "read1", *withRead12, true},
        {"empty text, a contig with reads", TextSelectionCriteria::SequenceNameContaining, "", *withRead12, true},
        {"empty text, no reads", TextSelectionCriteria::SequenceNameContaining, "", *empty, false},
        {"empty whole name", TextSelectionCriteria::SequenceNamed, "", *withRead12, false},
        {"names of the sequence", TextSelectionCriteria::Names, "EAD", *withRead1, true},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TextSelectionCriteria(row.location, row.text, Qt::CaseInsensitive).matches(row.sequence), row.expected)
            << row.name;

    // The same rule seen through project items: the contig's item matches by the read it contains,
    // while the child item standing for that read does not.
    HXModel::ProjectContents contents;
    HXModel::Contig* listed = makeTestContig("listed", {"ACGT"});
    listed->fragments()[0]->setName("read1", true);
    contents.addContig(listed);
    const auto contigItem = ContigProjectItem::create(listed, &contents);
    const TextSelectionCriteria read1(TextSelectionCriteria::SequenceNamed, "read1", Qt::CaseSensitive);
    EXPECT_TRUE(read1.matches(boost::shared_ptr<ProjectItem>(contigItem)));
    EXPECT_FALSE(read1.matches(contigItem->child(0))) << "the read's own item holds no reads";
}

TEST(SelectionCriteriaTest, ChromatogramsOfItemsAndSequences)
{
    auto traced = boost::make_shared<ListedItem>();
    traced->chromatogram = true;
    const HasChromatogramSelectionCriteria criteria;
    EXPECT_TRUE(criteria.matches(boost::shared_ptr<ProjectItem>(traced)));
    EXPECT_FALSE(criteria.matches(itemWithTexts("plain", "", "")));
    // This contig has reads but no trace data, while the next has no reads at all. They are
    // separate cases because a test of the form "every read has a trace" would be true of an empty
    // list.
    std::unique_ptr<HXModel::Contig> untraced(makeTestContig("c", {"ACGT", "CGTA"}));
    EXPECT_FALSE(criteria.matches(*untraced));
    std::unique_ptr<HXModel::Contig> empty(makeTestContig("empty", {}));
    EXPECT_FALSE(criteria.matches(*empty)) << "a contig without reads never matches";
}

TEST(SelectionDialogTest, TextDialogsTakeTheirLocationsTitleAndLabel)
{
    // The location alone decides both texts. Only the whole-name search asks to "Find Exactly:",
    // and a value outside the known locations gives an empty title and label.
    const struct {
        TextSelectionCriteria::TextSearchLocation location;
        const char* title;
        const char* label;
    } rows[] = {
        {TextSelectionCriteria::Names, "All Items Whose Names Contain", "Find What:"},
        {TextSelectionCriteria::Labels, "All Items Whose Labels Contain", "Find What:"},
        {TextSelectionCriteria::Comments, "All Items Whose Comments Contain", "Find What:"},
        {TextSelectionCriteria::SequenceNamed, "All Items That Contain a Sequence Named", "Find Exactly:"},
        {TextSelectionCriteria::SequenceNameContaining, "All Items That Contain a Sequence Name Containing",
         "Find What:"},
        {TextSelectionCriteria::TextSearchLocation(7), "", ""},
    };
    for (const auto& row : rows) {
        SelectWithTextDialog dialog(row.location);
        EXPECT_EQ(dialog.windowTitle(), row.title) << row.title;
        // criteriaWidget() is cast to the concrete widget to reach its label; the ASSERT stops the
        // test before a null pointer would be used.
        auto* widget = dynamic_cast<TextSelectionCriteriaWidget*>(dialog.criteriaWidget());
        ASSERT_TRUE(widget);
        EXPECT_EQ(widget->label().text(), row.label) << row.title;
    }
}

// Presses Return with one input, changes the text and the case box, then presses Deselect All. The
// two criteria must differ, each holding what the widgets showed when its signal was sent.
TEST(SelectionDialogTest, EachPressSendsACriteriaFromTheInputOfThatMoment)
{
    SelectWithTextDialog dialog(TextSelectionCriteria::Labels);
    // Return reaches the default button only of a dialog on screen.
    dialog.show();
    // The count label shows placeholders X and Y until setStats supplies numbers.
    EXPECT_EQ(dialog.countLabel().text(), "(X items selected out of Y)");
    QSignalSpy selected(&dialog, &SelectionDialog::selectAllMatches);
    QSignalSpy deselected(&dialog, &SelectionDialog::deselectAllMatches);
    QSignalSpy cleared(&dialog, &SelectionDialog::clearSelection);
    auto* widget = dynamic_cast<TextSelectionCriteriaWidget*>(dialog.criteriaWidget());
    ASSERT_TRUE(widget);
    widget->textEdit().setText(" Checked");
    QTest::keyClick(&widget->textEdit(), Qt::Key_Return);
    widget->caseSensitiveBox().setChecked(true);
    widget->textEdit().setText("x");
    dialog.deselectAllButton().click();
    dialog.selectNoneButton().click();
    ASSERT_EQ(selected.count(), 1) << "Return presses Select All Matches";
    ASSERT_EQ(deselected.count(), 1);
    EXPECT_EQ(cleared.count(), 1);
    // The signal carries a pointer to the base criteria inside a QVariant, so it is unpacked and
    // then cast; a wrong concrete type gives null, which the ASSERT below catches.
    const auto first = std::dynamic_pointer_cast<TextSelectionCriteria>(selected[0][0].value<SelectionCriteriaPtr>());
    const auto second = std::dynamic_pointer_cast<TextSelectionCriteria>(deselected[0][0].value<SelectionCriteriaPtr>());
    ASSERT_TRUE(first && second);
    // Read after the field already holds "x" and the box is checked, so the old values here show
    // that the first criteria did not follow the widgets.
    EXPECT_EQ(first->text, " Checked") << "not trimmed";
    EXPECT_EQ(first->caseSensitivity, Qt::CaseInsensitive);
    EXPECT_EQ(first->location, TextSelectionCriteria::Labels);
    EXPECT_EQ(second->text, "x");
    EXPECT_EQ(second->caseSensitivity, Qt::CaseSensitive);

    dialog.setStats(3, 10);
    EXPECT_EQ(dialog.countLabel().text(), "(3 items selected out of 10)");
}

TEST(SelectionDialogTest, TheDateDialogKeepsItsDatesInRangeAndTakesRelativeDates)
{
    SelectWithDateDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "All Items Edited On");
    auto* widget = dynamic_cast<DateSelectionCriteriaWidget*>(dialog.criteriaWidget());
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->dateEdit().date(), QDate::currentDate());
    // Dates outside the range are moved to its nearest end. The range runs from 1 January 1970 to
    // 31 December of the current year, so 1 January of next year becomes the day before it, and 31
    // December 1969 becomes the day after it.
    widget->dateEdit().setDate(QDate(QDate::currentDate().year() + 1, 1, 1));
    EXPECT_EQ(widget->dateEdit().date(), QDate(QDate::currentDate().year(), 12, 31));
    widget->dateEdit().setDate(QDate(1969, 12, 31));
    EXPECT_EQ(widget->dateEdit().date(), QDate(1970, 1, 1));

    QSignalSpy selected(&dialog, &SelectionDialog::selectAllMatches);
    // The action at index 1 stands for yesterday, hence the expected date one day back.
    widget->relativeDates().actions()[1]->trigger();
    EXPECT_EQ(widget->dateEdit().date(), QDate::currentDate().addDays(-1));
    EXPECT_EQ(selected.count(), 0) << "a relative date only fills the field";
    widget->sinceBox().setChecked(true);
    dialog.selectAllButton().click();
    ASSERT_EQ(selected.count(), 1);
    // Both the relative date and the "since" box must reach the criteria, though the date was
    // filled in by the menu and not typed.
    const auto criteria = std::dynamic_pointer_cast<DateSelectionCriteria>(selected[0][0].value<SelectionCriteriaPtr>());
    ASSERT_TRUE(criteria);
    EXPECT_EQ(criteria->date, QDate::currentDate().addDays(-1));
    EXPECT_TRUE(criteria->andAllDaysSince);
}

} // namespace
