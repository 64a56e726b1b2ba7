/*
 * Edits a working copy of the assemble-by-name parameters and assigns it to the caller's set on OK
 * alone. The handle rows report their number and name by signal, which keeps the active-handle
 * label current, and commit() gathers the remaining widget state into the copy. The expression
 * dialog edits the same copy, so its result also waits for OK here.
 */
#include "UI/HelperDialogs/ABNParametersDialog.h"

#include "UI/HelperDialogs/ABNAdvExprDialog.h"
#include "UI/Widgets/SmallWidgets.h"
#include "UI_Common/QtConnector.h"
#include "Utilities/Assert.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

ABNHandleWidget::ABNHandleWidget(int number, const QString& handleName, QWidget* parent)
    : QWidget(parent), handleNumber(number), radio(tr("%1:").arg(number), this), name(handleName, this)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(&radio);
    row->addWidget(&name);
    // Radio buttons exclude each other by themselves only under a common parent, and here each has
    // its own row widget; the shared group makes them exclusive across rows.
    handleButtonGroup().addButton(&radio);
    checked_connect(&radio, SIGNAL(clicked()), this, SLOT(onActivated()));
    checked_connect(&name, SIGNAL(textChanged(QString)), this, SLOT(onTextChanged()));
}

QButtonGroup& ABNHandleWidget::handleButtonGroup()
{
    // One group for the program's run, kept by the application object so that it goes before
    // the toolkit does; a button leaves it when the button is destroyed.
    static QPointer<QButtonGroup> group;
    // The QPointer turns null when the application object deletes the group, so a later
    // application object gets a new one.
    if (!group) {
        group = new QButtonGroup(QCoreApplication::instance());
        group->setExclusive(true);
    }
    return *group;
}

// A click, unlike setChecked, also emits clicked(), and that signal is what fills the
// active-handle label.
void ABNHandleWidget::activate() { radio.click(); }

void ABNHandleWidget::setHandleName(const QString& text) { name.setText(text); }

// Handle 2 named Clone is described as "2 - Clone".
void ABNHandleWidget::onActivated() { emit descriptionChanged(tr("%1 - %2").arg(handleNumber).arg(name.text())); }

void ABNHandleWidget::onTextChanged()
{
    // Typing in a row that is not active must not replace the label of the active one.
    if (radio.isChecked())
        onActivated();
}

ABNParametersDialog::ABNParametersDialog(HXModel::ProjectContents* project, HXModel::ABNParams* parameters,
                                         QWidget* parent)
    : QDialog(parent), target(parameters), working(*parameters), project(project), define(tr("Define..."))
{
    setWindowTitle(tr("Assemble by Name Settings"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    for (const std::string& label : HXModel::ABNParams::delimiterLabels())
        delimiters.addItem(tr(label.c_str()));
    delimiters.setMaxVisibleItems(delimiters.count());
    delimiters.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    define.setEnabled(false);
    // Connected after the entries are added: the first addItem makes entry 0 current, and the slot
    // would then overwrite the copy's delimiter with 0 before it is shown.
    checked_connect(&delimiters, SIGNAL(currentIndexChanged(int)), this, SLOT(onDelimiterSelected(int)));
    checked_connect(&define, SIGNAL(clicked()), this, SLOT(onDefineExpression()));

    auto* delimiterGroup = new QGroupBox(tr("Name Delimiters"), this);
    auto* delimiterRow = new QHBoxLayout(delimiterGroup);
    delimiterRow->addWidget(&delimiters);
    delimiterRow->addWidget(&define);

    auto* handleGroup = new QGroupBox(tr("Assembly Handles"), this);
    auto* handleColumn = new QVBoxLayout(handleGroup);
    auto* grid = new QGridLayout;
    const std::vector<std::string>& names = working.handleNames();
    for (std::size_t index = 0; index < names.size(); ++index) {
        auto* row = new ABNHandleWidget(int(index) + 1, QString::fromUtf8(names[index].c_str()), handleGroup);
        checked_connect(row, SIGNAL(descriptionChanged(QString)), this, SLOT(updateActiveHandleLabel(QString)));
        grid->addWidget(row, int(index) / 2, int(index) % 2);
        rows.push_back(row);
    }
    handleColumn->addLayout(grid);
    activeHandle = new ElidedLabel(QString(), Qt::ElideRight);
    activeHandle->setParent(handleGroup);
    activeHandle->setAlignment(Qt::AlignHCenter);
    handleColumn->addWidget(activeHandle);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok = buttons->button(QDialogButtonBox::Ok);
    checked_connect(buttons, SIGNAL(accepted()), this, SLOT(accept()));
    checked_connect(buttons, SIGNAL(rejected()), this, SLOT(reject()));

    auto* column = new QVBoxLayout(this);
    column->addWidget(delimiterGroup);
    column->addWidget(handleGroup);
    column->addWidget(buttons);
    if (!rows.empty()) {
        rows.front()->nameField().setFocus();
        rows.front()->nameField().selectAll();
    }
    // The size is fixed while the active-handle label is still empty, so a long handle name is
    // shortened in the label and does not widen the dialog.
    setFixedSize(sizeHint());

    // A parameter set read from a damaged archive may name a handle it does not have; the first
    // one is checked then, so that a handle is always checked.
    const auto active = std::size_t(working.activeHandle());
    if (active < rows.size())
        rows[active]->activate();
    else if (!rows.empty())
        rows.front()->activate();
    // A delimiter beyond the list leaves the first entry selected. Otherwise the change runs
    // onDelimiterSelected, which also enables Define when the last entry is chosen; entry 0 is
    // already current and Define is already disabled.
    if (working.delimiter() < unsigned(delimiters.count()))
        delimiters.setCurrentIndex(int(working.delimiter()));
}

void ABNParametersDialog::updateActiveHandleLabel(const QString& description)
{
    activeHandle->setFullText(tr("Active Handle: %1").arg(description));
}

void ABNParametersDialog::onDelimiterSelected(int index)
{
    working.setDelimiter(unsigned(delimiters.currentIndex()));
    // Only the last entry takes an expression of the user's own, so Define is enabled for it
    // alone.
    define.setEnabled(index + 1 == delimiters.count());
}

// Brings the copy up to date with the widgets. It runs before the expression dialog opens and
// again on OK, so calling it repeatedly has to be harmless.
void ABNParametersDialog::commit()
{
    working.setDelimiter(unsigned(delimiters.currentIndex()));
    const auto checked =
        std::find_if(rows.begin(), rows.end(), [](ABNHandleWidget* row) { return row->isActive(); });
    HXASSERT(checked != rows.end(), "No handle selected");
    // With no row checked, the copy keeps the active handle it had.
    if (checked != rows.end())
        working.setActiveHandle(unsigned(checked - rows.begin()));
    for (std::size_t index = 0; index < rows.size(); ++index)
        working.setHandleName(int(index), rows[index]->nameField().text().toUtf8().toStdString());
}

void ABNParametersDialog::onDefineExpression()
{
    // The expression dialog takes its column titles and starting rule from the copy, so names just
    // typed and the chosen delimiter must be in it first.
    commit();
    {
        // The inner block destroys the expression dialog before the focus moves to OK.
        ABNAdvExprDialog expressionDialog(project, &working, this);
        expressionDialog.exec();
    }
    ok->setFocus();
}

void ABNParametersDialog::accept()
{
    // Everything is gathered first and then handed over in one assignment, so the caller's
    // parameters are not changed piecemeal.
    commit();
    *target = working;
    QDialog::accept();
}
