// "Assembly Parameters": the modal dialog in which the user edits a project's assembly parameters
// (algorithm, loop-out, ReAligner gap placement, minimum match and overlap, assembling by name).
// It works on a private copy: every control writes its field of the copy at once, OK copies the
// whole copy back to the caller, Cancel drops it, and "Set as Defaults" hands a copy to the
// project default settings without closing.
#pragma once

#include "Model/AssemblyParameters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

class KeyboardAwareSlider;
class SliderTracker;

namespace HXModel {
class ProjectContents;
}

// The "Assemble by Name" group: the switch, the handle the assembly groups by, and the button
// that opens the name settings. It edits the dialog's working copy in place.
class AssembleByNameWidgets : public QGroupBox {
    Q_OBJECT

public:
    // `parent` is the assembly parameters dialog; its OK button takes the focus back after the
    // name settings close.
    AssembleByNameWidgets(HXModel::ProjectContents* project, HXModel::AssemblyParameters* parameters,
                          const QString& title, QDialog* parent);

    QCheckBox& enabledBox() { return enabled; }
    QComboBox& handleBox() { return handles; }
    QPushButton& nameSettingsButton() { return nameSettings; }

public slots:
    void enabledChanged(bool checked);
    void handleIndexChanged(int index);
    void showABNParams();
    void updateHandles();

private:
    HXModel::AssemblyParameters* parameters;
    HXModel::ProjectContents* project;
    QDialog* dialog;
    QCheckBox enabled;
    QComboBox handles;
    QPushButton nameSettings;
};

class AssemblyParametersDialog : public QDialog {
    Q_OBJECT

public:
    // `parameters` is written only by OK; `project` only feeds the name previews.
    AssemblyParametersDialog(HXModel::AssemblyParameters& parameters, HXModel::ProjectContents* project);
    ~AssemblyParametersDialog() override;

    const HXModel::AssemblyParameters& workingCopy() const { return working; }
    QPushButton* okButton() const { return ok; }

    static QString dirtyDataDescription();
    static QString cleanDataDescription();
    static QString largeGapDescription();

public slots:
    void accept() override;
    void DirtyDataSelected(bool checked);
    void CleanDataSelected(bool checked);
    void LargeGapSelected(bool checked);
    void MaxLoopChanged(int value);
    void ReAlignerToggled(bool checked);
    void Pref3PGapPlacementToggled(bool checked);
    void MinMatchPercentageChanged(int value);
    void MinOverlapChanged(int value);
    void handleSetAsDefaults();

private:
    QGroupBox* buildAlgorithmGroup();
    QGroupBox* buildGapPlacementGroup();
    QGroupBox* buildSliderGroup(const QString& title, KeyboardAwareSlider* slider, SliderTracker*& tracker);
    void applyWorkingCopy();
    void connectControls();
    void showAlgorithm(const QString& description, bool maxLoopShown, bool reAlignerEnabled);

    HXModel::AssemblyParameters working;
    HXModel::AssemblyParameters& target;
    HXModel::ProjectContents* project;

    // Owned by the dialog's widget tree.
    QRadioButton* dirtyData = nullptr;
    QRadioButton* cleanData = nullptr;
    QRadioButton* largeGap = nullptr;
    QLabel* description = nullptr;
    QLabel* maxLoopLabel = nullptr;
    QSpinBox* maxLoop = nullptr;
    QCheckBox* useReAligner = nullptr;
    QLabel* reAlignerLabel = nullptr;
    QCheckBox* prefer3PrimeGaps = nullptr;
    QLabel* prefer3PrimeGapLabel = nullptr;
    KeyboardAwareSlider* matchSlider = nullptr;
    SliderTracker* matchTracker = nullptr;
    KeyboardAwareSlider* overlapSlider = nullptr;
    SliderTracker* overlapTracker = nullptr;
    AssembleByNameWidgets* assembleByName = nullptr;
    QPushButton* setAsDefaults = nullptr;
    QDialogButtonBox* buttons = nullptr;
    QPushButton* ok = nullptr;
};

// Runs the dialog on `parameters`; when it is accepted the edited parameters become the project's
// (and the project counts as modified when they differ from what it held). Returns whether the
// dialog was accepted.
bool editAssemblyParameters(HXModel::AssemblyParameters& parameters, HXModel::ProjectContents& project);
