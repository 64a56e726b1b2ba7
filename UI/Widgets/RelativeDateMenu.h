// The drop-down of named dates relative to today ("Yesterday", "1 Week Ago", "Last Monday",
// "1st of This Month" ...). A choice computes its date from the clock at that moment, so a menu
// left open across midnight gives the new day's dates.
#pragma once

#include <QDate>
#include <QMenu>

#include <map>
#include <memory>

namespace detail_RelativeDateMenu {

struct DaysAgoCalculator {
    int days;
    QDate operator()(const QDate& today) const { return today.addDays(-days); }
};

// Into a shorter month, its last day.
struct MonthsAgoCalculator {
    int months;
    QDate operator()(const QDate& today) const { return today.addMonths(-months); }
};

// Strictly before today: on that weekday itself, a full week back. 1 is Monday, 7 Sunday.
struct LastDayOfWeekCalculator {
    int weekday;
    QDate operator()(const QDate& today) const
    {
        QDate day = today.addDays(-1);
        while (day.dayOfWeek() != weekday)
            day = day.addDays(-1);
        return day;
    }
};

struct FirstOfThisMonthCalculator {
    QDate operator()(const QDate& today) const { return QDate(today.year(), today.month(), 1); }
};

struct FirstOfLastMonthCalculator {
    QDate operator()(const QDate& today) const { return QDate(today.year(), today.month(), 1).addMonths(-1); }
};

} // namespace detail_RelativeDateMenu

class RelativeDateMenu : public QMenu {
    Q_OBJECT

public:
    class RelativeDateBase {
    public:
        virtual ~RelativeDateBase() = default;
        virtual QString name() const = 0;
        virtual QDate dateFrom(const QDate& today) const = 0;
    };

    template <class Calculator>
    class RelativeDate : public RelativeDateBase {
    public:
        RelativeDate(const QString& name, Calculator calculator) : text(name), calculator(calculator) { }
        QString name() const override { return text; }
        QDate dateFrom(const QDate& today) const override { return calculator(today); }

    private:
        QString text;
        Calculator calculator;
    };

    explicit RelativeDateMenu(QWidget* parent = nullptr);

    void addRelativeDate(std::unique_ptr<RelativeDateBase> entry);
    // Null for an action that is not one of the menu's entries.
    const RelativeDateBase* entryFor(QAction* action) const;

signals:
    void dateSelected(const QDate& date);

public slots:
    void handleQAction(QAction* action);

private:
    std::map<QAction*, std::unique_ptr<RelativeDateBase>> entries;
};
