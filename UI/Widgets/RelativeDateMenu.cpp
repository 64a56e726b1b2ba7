/*
 * Fills a menu whose actions are each paired with an object that can compute a date. The
 * constructor adds the entries group by group, and a triggered action comes back to handleQAction,
 * which finds its entry by pointer and emits the resulting date.
 */
#include "UI/Widgets/RelativeDateMenu.h"

#include "Utilities/Assert.h"

using namespace detail_RelativeDateMenu;

namespace {

// Deduces the calculator's type, so that calculators with no common base can be stored behind one
// RelativeDateBase pointer.
template <class Calculator>
std::unique_ptr<RelativeDateMenu::RelativeDateBase> relativeDate(const QString& name, Calculator calculator)
{
    return std::make_unique<RelativeDateMenu::RelativeDate<Calculator>>(name, calculator);
}

} // namespace

RelativeDateMenu::RelativeDateMenu(QWidget* parent) : QMenu(parent)
{
    addRelativeDate(relativeDate(tr("Today"), DaysAgoCalculator {0}));
    addRelativeDate(relativeDate(tr("Yesterday"), DaysAgoCalculator {1}));
    for (int days = 2; days <= 5; ++days)
        addRelativeDate(relativeDate(tr("%1 Days Ago").arg(days), DaysAgoCalculator {days}));
    addSeparator();
    addRelativeDate(relativeDate(tr("1 Week Ago"), DaysAgoCalculator {7}));
    addRelativeDate(relativeDate(tr("2 Weeks Ago"), DaysAgoCalculator {14}));
    addRelativeDate(relativeDate(tr("3 Weeks Ago"), DaysAgoCalculator {21}));
    addRelativeDate(relativeDate(tr("1 Month Ago"), MonthsAgoCalculator {1}));
    addRelativeDate(relativeDate(tr("2 Months Ago"), MonthsAgoCalculator {2}));
    addSeparator();
    // Monday comes first to match QDate's numbering from 1 to 7: weekday 4 reads index 3, "Last
    // Thursday", and must keep doing so if the list changes.
    const QString weekdays[] = {tr("Last Monday"),   tr("Last Tuesday"), tr("Last Wednesday"), tr("Last Thursday"),
                                tr("Last Friday"),   tr("Last Saturday"), tr("Last Sunday")};
    for (int weekday = 1; weekday <= 7; ++weekday)
        addRelativeDate(relativeDate(weekdays[weekday - 1], LastDayOfWeekCalculator {weekday}));
    addSeparator();
    addRelativeDate(relativeDate(tr("1st of This Month"), FirstOfThisMonthCalculator {}));
    addRelativeDate(relativeDate(tr("1st of Last Month"), FirstOfLastMonthCalculator {}));
    connect(this, &QMenu::triggered, this, &RelativeDateMenu::handleQAction);
}

void RelativeDateMenu::addRelativeDate(std::unique_ptr<RelativeDateBase> entry)
{
    // The name has to be read before the entry is moved into the map. The menu is the action's
    // parent, while the map owns the entry.
    auto* action = new QAction(entry->name(), this);
    addAction(action);
    entries[action] = std::move(entry);
}

const RelativeDateMenu::RelativeDateBase* RelativeDateMenu::entryFor(QAction* action) const
{
    // A lookup with find adds nothing to the map; separators are never entered there, so they give
    // null as well.
    const auto found = entries.find(action);
    return found == entries.end() ? nullptr : found->second.get();
}

void RelativeDateMenu::handleQAction(QAction* action)
{
    const RelativeDateBase* entry = entryFor(action);
    if (!entry) {
        HXASSERT(false, "handling action not associated with the menu");
        return;
    }
    emit dateSelected(entry->dateFrom(QDate::currentDate()));
}
