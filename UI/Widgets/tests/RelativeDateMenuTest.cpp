/*
 * Tests the menu's date arithmetic, the order of its entries and its response to a triggered
 * action. The arithmetic goes through entryFor with a fixed "today", so those results do not
 * depend on the clock; only the last test uses the current date.
 */
#include "UI/Widgets/RelativeDateMenu.h"

#include "UI_Common/tests/QtTestEnvironment.h"

#include <QSignalSpy>

namespace {

class RelativeDateMenuTest : public ::testing::Test {
protected:
    // Finds an entry by its visible text and asks it for the date. The text is compared first
    // because entryFor gives null for separators, which would then be dereferenced. An unknown
    // text fails the test and returns an invalid date, so the remaining rows still run.
    QDate dateOf(const QString& text, const QDate& today)
    {
        for (QAction* action : menu.actions())
            if (action->text() == text)
                return menu.entryFor(action)->dateFrom(today);
        ADD_FAILURE() << "no entry " << text.toStdString();
        return QDate();
    }

    RelativeDateMenu menu;
};

TEST_F(RelativeDateMenuTest, EntriesCountBackFromToday)
{
    // March 31, 2016 is a Thursday at the end of a long month in a leap year. One month back is
    // therefore clamped to February 29, "Last Thursday" goes back seven days to the 24th, and
    // "Last Wednesday" is just the day before. The January rows cross into the previous year, such
    // as 21 days back from January 15 to December 25.
    const struct {
        QDate today;
        const char* entry;
        QDate expected;
    } rows[] = {
        {QDate(2016, 3, 31), "Today", QDate(2016, 3, 31)},
        {QDate(2016, 3, 31), "Yesterday", QDate(2016, 3, 30)},
        {QDate(2016, 3, 31), "5 Days Ago", QDate(2016, 3, 26)},
        {QDate(2016, 3, 31), "3 Weeks Ago", QDate(2016, 3, 10)},
        {QDate(2016, 3, 31), "1 Month Ago", QDate(2016, 2, 29)},
        {QDate(2016, 3, 31), "2 Months Ago", QDate(2016, 1, 31)},
        {QDate(2016, 3, 31), "Last Thursday", QDate(2016, 3, 24)},
        {QDate(2016, 3, 31), "Last Wednesday", QDate(2016, 3, 30)},
        {QDate(2016, 3, 31), "Last Friday", QDate(2016, 3, 25)},
        {QDate(2016, 3, 31), "1st of This Month", QDate(2016, 3, 1)},
        {QDate(2016, 3, 31), "1st of Last Month", QDate(2016, 2, 1)},
        {QDate(2016, 1, 15), "1st of Last Month", QDate(2015, 12, 1)},
        {QDate(2016, 1, 15), "1 Month Ago", QDate(2015, 12, 15)},
        {QDate(2016, 1, 15), "3 Weeks Ago", QDate(2015, 12, 25)},
    };
    // The message names the entry and the day, since a failure in a loop would not otherwise tell
    // which row it was.
    for (const auto& row : rows)
        EXPECT_EQ(dateOf(row.entry, row.today), row.expected) << row.entry << " from " << row.today.toString().toStdString();
}

TEST_F(RelativeDateMenuTest, EntriesComeInTheirGroupsWithoutSixDaysAgo)
{
    QStringList texts;
    // Separators are written as "-", so that the grouping is compared along with the order.
    for (QAction* action : menu.actions())
        texts << (action->isSeparator() ? QString("-") : action->text());
    EXPECT_EQ(texts, QStringList({"Today", "Yesterday", "2 Days Ago", "3 Days Ago", "4 Days Ago", "5 Days Ago", "-",
                                  "1 Week Ago", "2 Weeks Ago", "3 Weeks Ago", "1 Month Ago", "2 Months Ago", "-",
                                  "Last Monday", "Last Tuesday", "Last Wednesday", "Last Thursday", "Last Friday",
                                  "Last Saturday", "Last Sunday", "-", "1st of This Month", "1st of Last Month"}));
}

TEST_F(RelativeDateMenuTest, AChoiceEmitsTheDateOfTodayAndAForeignActionIsReported)
{
    QSignalSpy chosen(&menu, &RelativeDateMenu::dateSelected);
    // Index 1 is "Yesterday". Triggering the action, rather than calling the slot, also checks the
    // connection made in the constructor.
    menu.actions()[1]->trigger();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen[0][0].toDate(), QDate::currentDate().addDays(-1));

    RecordingAssertReporter::install();
    QAction foreign("Elsewhere", nullptr);
    // Called directly, because an action that was never added to the menu would not reach the slot
    // through its signal.
    menu.handleQAction(&foreign);
    // Still one: the unknown action leaves the slot before anything is emitted.
    EXPECT_EQ(chosen.count(), 1);
    ASSERT_EQ(RecordingAssertReporter::messages().size(), 1u);
    EXPECT_EQ(RecordingAssertReporter::messages()[0], "handling action not associated with the menu");
    HXUtilities::AssertFailureReporter::instance().setReporter(nullptr);
}

} // namespace
