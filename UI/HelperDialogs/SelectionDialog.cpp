/*
 * Assembles the selection dialogs from a shared frame and a replaceable input widget.
 * SelectionDialog holds the buttons and the count line; a derived constructor installs a date or
 * text widget through setCriteriaWidget(). A press of a match button asks that widget for a new
 * criteria object and emits it, while counts come back through setStats(). The widget is told
 * before the dialog closes, be it through accept() or reject().
 */
#include "UI/HelperDialogs/SelectionDialog.h"

#include "UI/Widgets/RelativeDateMenu.h"
#include "UI/Widgets/SmallWidgets.h"
#include "UI_Common/QtConnector.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Holds untranslated literals; translated() turns them into the shown text.
struct LocationTexts {
    const char* title;
    const char* label;
};

// The dialog title and field label of each search location; other values have neither.
LocationTexts locationTexts(TextSelectionCriteria::TextSearchLocation location)
{
    switch (location) {
    case TextSelectionCriteria::Names: return {"All Items Whose Names Contain", "Find What:"};
    case TextSelectionCriteria::Labels: return {"All Items Whose Labels Contain", "Find What:"};
    case TextSelectionCriteria::Comments: return {"All Items Whose Comments Contain", "Find What:"};
    case TextSelectionCriteria::SequenceNamed: return {"All Items That Contain a Sequence Named", "Find Exactly:"};
    case TextSelectionCriteria::SequenceNameContaining:
        return {"All Items That Contain a Sequence Name Containing", "Find What:"};
    }
    // Empty texts rather than null pointers, because translated() reads the first character.
    return {"", ""};
}

// Uses the class name of the dialog as the translation context. An empty text skips the lookup and
// gives an empty string.
QString translated(const char* text)
{
    return *text ? QCoreApplication::translate("SelectionDialog", text) : QString();
}

QLabel* criteriaLabel(const QString& text)
{
    auto* label = new QLabel(text);
    // Keeps the label from growing past its natural width, so spare room goes to the input field.
    label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    return label;
}

} // namespace

// The labels and inputs start without a parent; adding them to the grid makes them children of
// this widget, which then deletes them. menu takes menuButton as its parent, so menuButton must
// stay declared before it.
DateSelectionCriteriaWidget::DateSelectionCriteriaWidget(QWidget* parent)
    : SelectionCriteriaWidget(parent)
    , label(criteriaLabel(QCoreApplication::translate("SelectionDialog", "Find On:")))
    , date(new QDateEdit(QDate::currentDate()))
    , since(new QCheckBox(QCoreApplication::translate("SelectionDialog", "And All Days Since")))
    , menuButton(new QToolButton_NoLilMenuArrow)
    , menu(new RelativeDateMenu(menuButton))
{
    date->setCalendarPopup(true);
    date->setAlignment(Qt::AlignCenter);
    date->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    date->setMinimumDate(QDate(1970, 1, 1));
    // Worked out once, at construction: a dialog built in May accepts days up to 31 December of
    // that year.
    date->setMaximumDate(QDate(QDate::currentDate().year(), 12, 31));
    menuButton->setArrowType(Qt::LeftArrow);
    menuButton->setMenu(menu);
    menuButton->setPopupMode(QToolButton::InstantPopup);
    // setCriteriaWidget() gives focus to the widget as a whole; the proxy passes it on to the date
    // field.
    setFocusProxy(date);
    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(date, 0, 1);
    grid->addWidget(menuButton, 0, 2);
    grid->addWidget(since, 1, 1);
    // A relative date from the menu just fills the date field; no criteria is built until a match
    // button is pressed.
    checked_connect(menu, SIGNAL(dateSelected(const QDate&)), date, SLOT(setDate(const QDate&)));
}

SelectionCriteriaPtr DateSelectionCriteriaWidget::createCriteria()
{
    return std::make_shared<DateSelectionCriteria>(date->date(), since->isChecked());
}

TextSelectionCriteriaWidget::TextSelectionCriteriaWidget(TextSelectionCriteria::TextSearchLocation location,
                                                         QWidget* parent)
    : SelectionCriteriaWidget(parent)
    , location(location)
    , caption(criteriaLabel(translated(locationTexts(location).label)))
    , text(new QLineEdit)
    , caseSensitive(new QCheckBox(QCoreApplication::translate("SelectionDialog", "Case Sensitive")))
{
    setFocusProxy(text);
    auto* grid = new QGridLayout(this);
    grid->addWidget(caption, 0, 0);
    grid->addWidget(text, 0, 1, 1, 2);
    grid->addWidget(caseSensitive, 1, 1);
}

SelectionCriteriaPtr TextSelectionCriteriaWidget::createCriteria()
{
    // Takes the input as it stands now, so later typing does not change a criteria already sent.
    return std::make_shared<TextSelectionCriteria>(location, text->text(),
                                                   caseSensitive->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

SelectionDialog::SelectionDialog(QWidget* parent)
    : QDialog(parent)
    , count(new QLabel(tr("(X items selected out of Y)")))
    , criteriaRow(new QHBoxLayout)
    , buttonRow(new QHBoxLayout)
    , selectAll(new QPushButton(tr("Select All Matches")))
    , deselectAll(new QPushButton(tr("Deselect All Matches")))
    , selectNone(new QPushButton(tr("Select None")))
    , done(new QPushButton(tr("Done")))
{
    // The type needs a registered name to travel as an argument of queued signals.
    qRegisterMetaType<SelectionCriteriaPtr>("SelectionCriteriaPtr");
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);
    setObjectName(tr("SelectionDialog"));
    count->setAlignment(Qt::AlignHCenter);
    count->setAttribute(Qt::WA_MacSmallSize);
    selectAll->setAutoDefault(true);
    // Makes Enter in the input field press Select All Matches.
    selectAll->setDefault(true);
    for (QPushButton* button : {selectAll, deselectAll, selectNone, done})
        buttonRow->addWidget(button);
    auto* column = new QVBoxLayout(this);
    column->addLayout(criteriaRow);
    column->addWidget(count);
    column->addLayout(buttonRow);
    checked_connect(selectAll, SIGNAL(clicked()), this, SLOT(selectAllMatchesClicked()));
    checked_connect(deselectAll, SIGNAL(clicked()), this, SLOT(deselectAllMatchesClicked()));
    // Forwards the click from signal to signal, as clearing needs no criteria.
    checked_connect(selectNone, SIGNAL(clicked()), this, SIGNAL(clearSelection()));
    checked_connect(done, SIGNAL(clicked()), this, SLOT(accept()));
}

// Takes ownership of the widget: the layout makes it a child of the dialog, and the former one is
// deleted here. Passing the current widget again keeps it; passing null leaves the dialog without
// input, and the match buttons then emit nothing.
void SelectionDialog::setCriteriaWidget(SelectionCriteriaWidget* widget)
{
    if (criteria && criteria != widget)
        delete criteria;
    criteria = widget;
    if (widget) {
        criteriaRow->addWidget(widget);
        widget->setFocus(Qt::OtherFocusReason);
    }
    // Fixes the size anew, since the fitting size depends on the widget just put in.
    setFixedSize(sizeHint());
}

// For example, setStats(3, 12) shows "(3 items selected out of 12)".
void SelectionDialog::setStats(int selected, int items)
{
    count->setText(tr("(%1 items selected out of %2)").arg(selected).arg(items));
}

void SelectionDialog::selectAllMatchesClicked()
{
    if (criteria)
        emit selectAllMatches(criteria->createCriteria());
}

void SelectionDialog::deselectAllMatchesClicked()
{
    if (criteria)
        emit deselectAllMatches(criteria->createCriteria());
}

void SelectionDialog::accept()
{
    if (criteria)
        criteria->aboutToClose();
    QDialog::accept();
}

// Also reached by Escape and by the window's close button, which QDialog turns into reject().
void SelectionDialog::reject()
{
    if (criteria)
        criteria->aboutToClose();
    QDialog::reject();
}

SelectWithDateDialog::SelectWithDateDialog(QWidget* parent) : SelectionDialog(parent)
{
    setWindowTitle(tr("All Items Edited On"));
    setCriteriaWidget(new DateSelectionCriteriaWidget);
}

// The location decides the field label, the test the criteria makes and the title that finally
// stands; Labels, for instance, gives "All Items Whose Labels Contain".
SelectWithTextDialog::SelectWithTextDialog(TextSelectionCriteria::TextSearchLocation location, QWidget* parent)
    : SelectionDialog(parent)
{
    setWindowTitle(tr("All Items with Text"));
    setCriteriaWidget(new TextSelectionCriteriaWidget(location));
    setWindowTitle(translated(locationTexts(location).title));
}
