/*
 * Checks, previews and stores the expression that splits sequence names into handles. The
 * constructor copies the project's names and shows the current rule; Preview then works on those
 * copies, while OK writes to the parameters. Both pass through validate() first, and nothing is
 * written before OK, so Cancel has nothing to undo.
 */
#include "UI/HelperDialogs/ABNAdvExprDialog.h"

#include "Model/ABNHandleExtractor.h"
#include "Model/ABNParams.h"
#include "Model/ProjectContents.h"
#include "Model/Sequence.h"
#include "UI/HelperDialogs/MessageBox.h"
#include "UI_Common/QtConnector.h"
#include "Utilities/Assert.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {

// Model text is UTF-8. The length is passed along, so the text is not cut at an embedded null
// character.
QString fromModel(const std::string& text) { return QString::fromUtf8(text.data(), int(text.size())); }

std::string toModel(const QString& text) { return text.toUtf8().toStdString(); }

} // namespace

// The field, box, button and tree are members that the layouts also give a parent. Members are
// destroyed before the QWidget base deletes its children, so each one has left its parent by then
// and is not deleted twice.
ABNAdvExprDialog::ABNAdvExprDialog(HXModel::ProjectContents* project, HXModel::ABNParams* parameters,
                                   QWidget* parent)
    : QDialog(parent)
    , parameters(parameters)
    , asDelimiter(tr("Expression is a delimiter"))
    , preview(tr("Preview"))
{
    setWindowTitle(tr("Advanced Expression for Name Parsing"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setSizeGripEnabled(true);
    expression.setObjectName(QStringLiteral("expressionLineEdit"));
    asDelimiter.setObjectName(QStringLiteral("asDelimiterCheckBox"));
    preview.setObjectName(QStringLiteral("previewButton"));
    tree.setObjectName(QStringLiteral("previewTreeWidget"));

    if (project)
        for (const HXModel::Sequence* sequence : project->sequences())
            names.append(fromModel(sequence->name()));

    // The rule the parameters hold now: a table delimiter is shown as the expression it stands
    // for; an advanced expression only when it still compiles.
    QString initialText;
    // A table delimiter separates handles, so the box starts checked; only a stored advanced
    // expression brings its own setting.
    bool initialDelimiter = true;
    if (parameters->delimiter() < HXModel::ABNParams::AdvancedExpressionDelimiter) {
        const char delimiter = HXModel::ABNParams::delimiterCharacter(parameters->delimiter());
        initialText = fromModel(HXModel::escapeForRegex(delimiter));
    } else {
        initialDelimiter = parameters->expression().isDelimiter;
        // A stored expression that no longer compiles is reported and leaves the field empty,
        // while the box still takes the stored setting.
        if (HXModel::ABNHandleExtractor::isValidExpression(parameters->expression().text))
            initialText = fromModel(parameters->expression().text);
        else
            HXASSERT(false, "ABNHandleExtractor expression is not valid");
    }
    expression.setText(initialText);
    asDelimiter.setChecked(initialDelimiter);

    for (const std::string& name : parameters->handleNames())
        handleTitles.append(fromModel(name));
    tree.setRootIsDecorated(false);
    tree.setSelectionMode(QAbstractItemView::NoSelection);
    tree.setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree.setMinimumWidth(400);
    tree.header()->setStretchLastSection(false);
    tree.header()->setDefaultAlignment(Qt::AlignCenter);
    tree.header()->setSectionsClickable(true);
    // Turning sorting on sorts at once by the header's indicator, so the indicator is put on the
    // first column beforehand.
    tree.header()->setSortIndicator(0, Qt::AscendingOrder);
    tree.setSortingEnabled(true);
    // Needs the handle titles filled in above, as it takes its labels from them.
    setColumnTitles(handleTitles.size());
    for (int column = 0; column < tree.columnCount(); ++column)
        tree.resizeColumnToContents(column);
    checked_connect(tree.header(), SIGNAL(sectionClicked(int)), &tree, SLOT(resizeColumnToContents(int)));

    auto* ruleGroup = new QGroupBox(this);
    auto* ruleColumn = new QVBoxLayout(ruleGroup);
    auto* expressionRow = new QHBoxLayout;
    expressionRow->addWidget(&expression);
    expressionRow->addWidget(&preview);
    ruleColumn->addLayout(expressionRow);
    ruleColumn->addWidget(&asDelimiter);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok = buttons->button(QDialogButtonBox::Ok);

    auto* column = new QVBoxLayout(this);
    column->addWidget(ruleGroup);
    column->addWidget(&tree);
    column->addWidget(buttons);

    checked_connect(&preview, SIGNAL(clicked()), this, SLOT(onPreview()));
    checked_connect(buttons, SIGNAL(accepted()), this, SLOT(accept()));
    checked_connect(buttons, SIGNAL(rejected()), this, SLOT(reject()));
    // The whole text is selected, so typing replaces the shown rule.
    expression.setFocus();
    expression.selectAll();
}

void ABNAdvExprDialog::setColumnTitles(int count)
{
    // The count is set first because setHeaderLabels can add columns but does not remove any.
    tree.setColumnCount(count);
    // Fewer columns drop the titles of the others; more columns are titled again by handle.
    tree.setHeaderLabels(handleTitles.mid(0, count));
}

// Converts the text just as Preview and OK do, so the expression checked is the one that is later
// compiled or stored.
bool ABNAdvExprDialog::validate()
{
    if (HXModel::ABNHandleExtractor::isValidExpression(toModel(expression.text())))
        return true;
    HXMessageBox::notify(QMessageBox::Information, tr("Readweaver"),
                         tr("You have entered an invalid regular expression.  Please delete or correct it before "
                            "continuing."),
                         QString(), this);
    return false;
}

// Runs the typed rule over the copied names and shows one row for each name that yields handles. A
// refused expression leaves the previous preview standing.
void ABNAdvExprDialog::onPreview()
{
    if (validate()) {
        tree.clear();
        if (!names.isEmpty()) {
            // With sorting on, the tree would reorder itself as rows come in; it stays off until
            // all of them are there.
            tree.setSortingEnabled(false);
            int widest = 0;
            try {
                const HXModel::ABNHandleExtractor extractor(toModel(expression.text()), asDelimiter.isChecked(), 0);
                for (const QString& name : names) {
                    // Counts rows and not names, so names that yield no handles do not use up the
                    // limit.
                    if (tree.topLevelItemCount() >= previewRowLimit)
                        break;
                    const std::vector<std::string> handles = extractor.parts(toModel(name));
                    if (handles.empty())
                        continue;
                    // Handles beyond the known titles are dropped: seven parts with five titles
                    // fill five columns.
                    const int shown = std::min(int(handles.size()), int(handleTitles.size()));
                    auto* row = new QTreeWidgetItem;
                    for (int column = 0; column < shown; ++column)
                        row->setText(column, fromModel(handles[std::size_t(column)]));
                    // The tree owns the row from here on, and clear() deletes it at the next
                    // preview.
                    tree.addTopLevelItem(row);
                    widest = std::max(widest, shown);
                }
            } catch (const std::exception& error) {
                // The matcher gives up on expressions too costly for a name; what was parsed stays.
                HXMessageBox::notify(QMessageBox::Critical, tr("Readweaver Error"),
                                     tr("The names could not be parsed with this expression: %1")
                                         .arg(QString::fromLocal8Bit(error.what())),
                                     QString(), this);
            }
            // Names split into two and three handles leave three columns. With no rows at all,
            // every title is shown again.
            setColumnTitles(tree.topLevelItemCount() == 0 ? int(handleTitles.size()) : widest);
            // This also moves the header's indicator to the first column, so turning sorting back
            // on keeps this order.
            tree.sortItems(0, Qt::AscendingOrder);
            tree.setSortingEnabled(true);
        }
        for (int column = 0; column < tree.columnCount(); ++column)
            tree.resizeColumnToContents(column);
    }
    ok->setFocus();
}

// A refused expression returns before the base call, so the dialog stays open with the text as
// typed.
void ABNAdvExprDialog::accept()
{
    if (!validate())
        return;
    parameters->setExpression(HXModel::AdvancedExpression{toModel(expression.text()), asDelimiter.isChecked()});
    // Both values are needed: the constructor reads the stored expression back only when the
    // delimiter is the advanced one.
    parameters->setDelimiter(HXModel::ABNParams::AdvancedExpressionDelimiter);
    QDialog::accept();
}
