#include "UI/HelperDialogs/AdvancedOptionsEditor.h"

#include "UI_Common/QtConnector.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>

#include <boost/make_shared.hpp>

namespace {

QString formatArgs(const ExeArgs& arguments, const std::string& separator)
{
    std::string text;
    for (const CommandlineArg& argument : arguments.list()) {
        if (!argument.enabled())
            continue;
        text += argument.argument();
        if (!argument.argIsFlag())
            text += separator + argument.value();
        text += ' ';
    }
    return QString::fromUtf8(text.data(), int(text.size()));
}

QToolButton* makeToolButton(QAction& action, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setDefaultAction(&action);
    button->setFont(QFont(QStringLiteral("Courier New"), 12));
    return button;
}

} // namespace

QString formatArgsJoinedBySpace(const ExeArgs& arguments) { return formatArgs(arguments, " "); }
QString formatArgsJoinedByEquals(const ExeArgs& arguments) { return formatArgs(arguments, "="); }

void commitPendingEdit(QTableView& view)
{
    if (QItemSelectionModel* selection = view.selectionModel())
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

ArgsTableView::ArgsTableView(QWidget* parent)
    : QTableView(parent)
{
}

ArgTablePane::ArgTablePane(const ArgumentFiles& files, QWidget* parent)
    : QFrame(parent)
    , layout(this)
    , tableView(this)
    , argsModel(new ArgsTableModel(files, this))
{
    layout.setContentsMargins(0, 0, 0, 0);
    layout.addWidget(&tableView);
    tableView.setModel(argsModel);
    tableView.setSortingEnabled(false);
    tableView.setAlternatingRowColors(true);
    tableView.setSelectionBehavior(QAbstractItemView::SelectRows);
    tableView.setSelectionMode(QAbstractItemView::SingleSelection);
    tableView.setEditTriggers(QAbstractItemView::AllEditTriggers);
    tableView.horizontalHeader()->setStretchLastSection(true);
    tableView.verticalHeader()->hide();

    QStyleOptionButton checkOption;
    const int indicatorWidth = tableView.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &checkOption).width();
    const QFontMetrics metrics(tableView.font());
    tableView.setColumnWidth(ArgsTableModel::ArgumentColumn,
                             indicatorWidth + metrics.horizontalAdvance(QStringLiteral("--XXXXXXXXXXXXXXXXXXXXXXX")));
    tableView.setColumnWidth(ArgsTableModel::ValueColumn, metrics.horizontalAdvance(QStringLiteral("00000000000")));
}

void ArgTablePane::resetToDefaults()
{
    argsModel->resetToDefaults();
    tableView.reset();
}

bool ArgTablePane::saveToUserConfig()
{
    commitPendingEdit(tableView);
    return argsModel->saveToUserConfig();
}

TableEditButtonPane::TableEditButtonPane(QWidget* parent)
    : QFrame(parent)
    , add(QStringLiteral("+"), this)
    , remove(QStringLiteral("-"), this)
{
    add.setToolTip(tr("Add a new argument."));
    remove.setToolTip(tr("Remove an argument."));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(makeToolButton(add, this), 0, Qt::AlignLeft);
    row->addWidget(makeToolButton(remove, this), 0, Qt::AlignLeft);
    row->addStretch();
}

TablePane::TablePane(const ArgumentFiles& files, QWidget* parent)
    : QFrame(parent)
    , layout(this)
    , table(files, this)
    , buttons(this)
{
    layout.setContentsMargins(0, 0, 0, 0);
    layout.addWidget(&table);
    layout.addWidget(&buttons);
    checked_connect(&buttons.removeAction(), SIGNAL(triggered(bool)), this, SLOT(removeArg()));
    checked_connect(&buttons.addAction(), SIGNAL(triggered(bool)), this, SLOT(addArg()));
}

void TablePane::addArg()
{
    NewArgumentForm form(this);
    if (form.exec() != QDialog::Accepted)
        return;
    ArgsTableModel& model = table.model();
    // New arguments go on top, where the user is looking.
    if (!model.insertRows(0, 1))
        return;
    const QModelIndex argument = model.index(0, ArgsTableModel::ArgumentColumn);
    const QModelIndex value = model.index(0, ArgsTableModel::ValueColumn);
    model.setData(argument, form.enabledBox().isChecked() ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    model.setData(argument, form.argumentEdit().text(), Qt::EditRole);
    model.setData(value, form.valueEdit().text(), Qt::EditRole);
    model.setData(value, form.flagBox().isChecked() ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    model.setData(model.index(0, ArgsTableModel::DescriptionColumn), form.descriptionEdit().toPlainText(),
                  Qt::EditRole);
}

void TablePane::removeArg()
{
    QItemSelectionModel* selection = table.view().selectionModel();
    if (selection && selection->hasSelection()) {
        const QModelIndex current = selection->currentIndex();
        // A selection whose current cell was let go (commitPendingEdit) still names its row.
        const int row = current.isValid() ? current.row() : selection->selectedIndexes().value(0).row();
        table.model().removeRows(row, 1, current.parent());
        return;
    }
    QMessageBox::information(nullptr, tr("Remove Argument"), tr("Please select an argument to be removed."),
                             QMessageBox::Ok);
}

CommandlinePreview::CommandlinePreview(ArgsTableModel& model, ArgsFormatter formatter, QWidget* parent)
    : QGroupBox(tr("Current Parameters"), parent)
    , layout(this)
    , commandline(this)
    , model(model)
    , formatter(std::move(formatter))
{
    layout.addWidget(&commandline);
    commandline.setReadOnly(true);
    checked_connect(&model, SIGNAL(dataChanged(QModelIndex, QModelIndex)), this, SLOT(updateCommandline()));
    updateCommandline();
}

void CommandlinePreview::updateCommandline()
{
    commandline.setPlainText(formatter ? formatter(model.arguments()) : QString());
}

DataPane::DataPane(const ArgumentFiles& files, const ArgsFormatter& formatter, QWidget* parent)
    : QSplitter(Qt::Vertical, parent)
    , table(files, this)
    , commandlinePreview(table.argTablePane().model(), formatter, this)
{
    addWidget(&table);
    addWidget(&commandlinePreview);
    setChildrenCollapsible(false);
    setSizes({300, 3 * QFontMetrics(font()).lineSpacing()});
}

MainPane::MainPane(const ArgumentFiles& files, const ArgsFormatter& formatter, QWidget* parent)
    : QFrame(parent)
    , layout(this)
    , data(files, formatter, this)
    , buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::RestoreDefaults, Qt::Horizontal,
              this)
{
    layout.addWidget(&data);
    layout.addWidget(&buttons);
}

NewArgumentForm::NewArgumentForm(QWidget* parent)
    : QDialog(parent)
    , layout(this)
    , enabled(this)
    , flag(this)
    , argument(this)
    , value(this)
    , description(this)
    , buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this)
{
    setWindowTitle(tr("Add"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    layout.setSizeConstraint(QLayout::SetFixedSize);
    layout.addRow(tr("&Enabled:"), &enabled);
    layout.addRow(tr("Argument is &Flag:"), &flag);
    layout.addRow(tr("&Argument:"), &argument);
    layout.addRow(tr("&Value:"), &value);
    layout.addRow(tr("&Description:"), &description);
    layout.addRow(&buttons);
    checked_connect(&buttons, SIGNAL(accepted()), this, SLOT(canAccept()));
    checked_connect(&buttons, SIGNAL(rejected()), this, SLOT(reject()));
    checked_connect(&flag, SIGNAL(clicked(bool)), &value, SLOT(setDisabled(bool)));
    checked_connect(&flag, SIGNAL(clicked(bool)), this, SLOT(adjustValue(bool)));
}

void NewArgumentForm::canAccept()
{
    if (!argument.text().isEmpty()) {
        accept();
        return;
    }
    QMessageBox::critical(this, tr("Add"), tr("The Argument must not be empty."), QMessageBox::Ok);
}

void NewArgumentForm::adjustValue(bool isFlag)
{
    if (isFlag)
        value.clear();
}

AdvancedOptionsEditor::AdvancedOptionsEditor(const boost::filesystem::path& packagePath,
                                             const ArgsFormatter& formatter, ActivePathItem* parent)
    : AdvancedOptionsEditor(ArgumentFiles::forPackage(packagePath), formatter, parent)
{
}

AdvancedOptionsEditor::AdvancedOptionsEditor(const ArgumentFiles& files, const ArgsFormatter& formatter,
                                             ActivePathItem* parent)
    : AuxiliaryWindow(parent)
    , pane(files, formatter, this)
    , packageName(files.toolName)
{
    setWindowTitle(tr("%1 Advanced Options").arg(packageName));
    setCentralWidget(&pane);
    setMinimumSize(600, 400);
    // The size asked for is below the minimum, so the window opens at 600 x 400.
    setGeometry(120, 120, 120, 120);
    QDialogButtonBox& buttons = pane.buttonBox();
    checked_connect(&buttons, SIGNAL(rejected()), this, SLOT(close()));
    checked_connect(&buttons, SIGNAL(accepted()), this, SLOT(saveToUserConfigAndClose()));
    checked_connect(buttons.button(QDialogButtonBox::RestoreDefaults), SIGNAL(clicked()), this,
                    SLOT(resetToDefaults()));
}

void AdvancedOptionsEditor::resetToDefaults()
{
    tablePane().argTablePane().resetToDefaults();
    preview().updateCommandline();
}

void AdvancedOptionsEditor::saveToUserConfigAndClose()
{
    tablePane().argTablePane().saveToUserConfig();
    close();
}

boost::shared_ptr<AuxiliaryWindow> makeAdvancedOptionsEditor(const boost::filesystem::path& packagePath,
                                                             const ArgsFormatter& formatter, ActivePathItem* parent)
{
    return boost::make_shared<AdvancedOptionsEditor>(packagePath, formatter, parent);
}
