// "Advanced Expression for Name Parsing": the modal dialog in which the user types a regular
// expression (Perl syntax) that cuts sequence names into assemble-by-name handles, says whether
// it is a delimiter, and previews how the open project's names split. OK stores the expression
// as the advanced expression (delimiter 11) of the parameters it edits; an empty or malformed
// expression is refused by Preview and by OK alike.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>

namespace HXModel {
class ABNParams;
class ProjectContents;
}

class ABNAdvExprDialog : public QDialog {
    Q_OBJECT

public:
    // The preview shows at most this many rows, and at most one column per handle.
    static constexpr int previewRowLimit = 500;

    // `project` may be null (no names to preview); `parameters` is written only by OK.
    ABNAdvExprDialog(HXModel::ProjectContents* project, HXModel::ABNParams* parameters, QWidget* parent);

    const QStringList& sampleNames() const { return names; }
    QLineEdit& expressionField() { return expression; }
    QCheckBox& delimiterBox() { return asDelimiter; }
    QPushButton& previewButton() { return preview; }
    QTreeWidget& previewTree() { return tree; }
    QPushButton* okButton() const { return ok; }

public slots:
    void onPreview();
    void accept() override;

private:
    // Shows the refusal and answers false when the typed text is no usable expression.
    bool validate();
    void setColumnTitles(int count);

    HXModel::ABNParams* parameters;
    QStringList names;
    QStringList handleTitles;
    QLineEdit expression;
    QCheckBox asDelimiter;
    QPushButton preview;
    QTreeWidget tree;
    QPushButton* ok = nullptr;
};
