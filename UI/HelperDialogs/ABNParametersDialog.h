// "Assemble by Name Settings": the modal dialog that edits how sequence names are cut into
// handles (a delimiter from the table or an advanced expression), the names of the eight handles
// and the handle assembly groups by. It edits a private copy; OK writes the copy back, Cancel
// drops it together with anything the expression dialog changed in it.
#pragma once

#include "Model/ABNParams.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <vector>

class ElidedLabel;
class QButtonGroup;

namespace HXModel {
class ProjectContents;
}

// One handle: its radio button ("3:") and its name. The radio buttons of every handle row of the
// program share one exclusive button group, so exactly one handle is checked at a time.
class ABNHandleWidget : public QWidget {
    Q_OBJECT

public:
    // `number` counts from 1.
    ABNHandleWidget(int number, const QString& name, QWidget* parent);

    int number() const { return handleNumber; }
    QRadioButton& radioButton() { return radio; }
    QLineEdit& nameField() { return name; }
    bool isActive() const { return radio.isChecked(); }

    // The group all handle radio buttons of the program belong to.
    static QButtonGroup& handleButtonGroup();

signals:
    // "3 - Handle3": the active handle's number and name.
    void descriptionChanged(const QString& description);

public slots:
    void activate();
    void setHandleName(const QString& text);
    void onActivated();
    void onTextChanged();

private:
    int handleNumber;
    QRadioButton radio;
    QLineEdit name;
};

class ABNParametersDialog : public QDialog {
    Q_OBJECT

public:
    // `parameters` is written only by OK; `project` only feeds the expression preview.
    ABNParametersDialog(HXModel::ProjectContents* project, HXModel::ABNParams* parameters, QWidget* parent);

    const HXModel::ABNParams& workingCopy() const { return working; }
    QComboBox& delimiterBox() { return delimiters; }
    QPushButton& defineButton() { return define; }
    ElidedLabel& activeHandleLabel() { return *activeHandle; }
    QPushButton* okButton() const { return ok; }
    const std::vector<ABNHandleWidget*>& handleRows() const { return rows; }

public slots:
    void accept() override;
    void onDefineExpression();
    void onDelimiterSelected(int index);
    void updateActiveHandleLabel(const QString& description);

private:
    // Takes the delimiter choice, the checked handle and the names into the working copy.
    void commit();

    HXModel::ABNParams* target;
    HXModel::ABNParams working;
    HXModel::ProjectContents* project;
    QComboBox delimiters;
    QPushButton define;
    // Owned by the dialog's widget tree.
    ElidedLabel* activeHandle = nullptr;
    QPushButton* ok = nullptr;
    std::vector<ABNHandleWidget*> rows;
};
