// The option panes of the two BLAST channel kinds: web BLAST (BlastParameterEditorPane) and a local
// BLAST+ installation (LocalBlastParameterEditorPane). Both edit a working copy of the channel's
// parameters; the channel's own object changes only in acceptChanges, which the channel options
// dialog calls when it is accepted. Controls are filled before their signals are connected, so
// filling writes nothing back.
#pragma once

#include "DeroraraduvGUI/Sessions/ServiceParameters.h"

#include <QFrame>

class ColorfidePushButton;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class ScientificNotationWidget;

// The controls the two panes share: title, name, colour and the BLAST search items.
class BlastSearchPane : public QFrame {
    Q_OBJECT
public:
    static const char* adjustWordSizeTitle() { return "Adjust Word Size"; }
    static const char* adjustWordSizeText();

    QLineEdit* nameField() const { return nameEdit; }
    ColorfidePushButton* colorButton() const { return colourButton; }
    QComboBox* optimizeBox() const { return optimizeCombo; }
    ScientificNotationWidget* eValueWidget() const { return eValue; }
    QSpinBox* wordSizeBox() const { return wordSize; }
    QComboBox* descriptionsBox() const { return descriptionsCombo; }
    QComboBox* alignmentsBox() const { return alignmentsCombo; }
    QCheckBox* maskingBox() const { return masking; }
    QCheckBox* lowComplexityBox() const { return lowComplexity; }
    QCheckBox* humanRepeatsBox() const { return humanRepeats; }

public slots:
    virtual void acceptChanges() = 0;

protected:
    explicit BlastSearchPane(QWidget* parent);
    // Makes the shared controls on the working copy (which the subclass owns and made first).
    void createSearchControls(ServiceParameters& namedCopy, BlastSearchAccessors& searchCopy, const QString& title);
    void connectSearchControls();
    // Title, name and colour in rows 0 and 1; the search items from firstRow down (five rows).
    void placeHeaderRows(int titleColumns);
    void placeSearchRows(int firstRow);
    virtual void storeAlignments(int count) = 0;

    ServiceParameters* named = nullptr;
    BlastSearchAccessors* search = nullptr;
    QGridLayout* grid = nullptr;
    QLabel* titleLabel = nullptr;
    QLabel* appliesToLabel = nullptr;
    QLabel* appliesToValue = nullptr;
    QLabel* colourLabel = nullptr;
    ColorfidePushButton* colourButton = nullptr;
    QLabel* nameLabel = nullptr;
    QLineEdit* nameEdit = nullptr;
    QLabel* optimizeLabel = nullptr;
    QComboBox* optimizeCombo = nullptr;
    QLabel* eValueLabel = nullptr;
    ScientificNotationWidget* eValue = nullptr;
    QLabel* wordSizeLabel = nullptr;
    QSpinBox* wordSize = nullptr;
    QLabel* descriptionsLabel = nullptr;
    QComboBox* descriptionsCombo = nullptr;
    QLabel* alignmentsLabel = nullptr;
    QComboBox* alignmentsCombo = nullptr;
    QCheckBox* masking = nullptr;
    QCheckBox* lowComplexity = nullptr;
    QCheckBox* humanRepeats = nullptr;
    QPushButton* advancedButton = nullptr;
    QLabel* extendedLabel = nullptr;

private slots:
    void pickSchematicGraphicColor();
    void channelNameChanged(const QString& text);
    void serviceOptimizationChanged(int index);
    void descriptionsChanged(const QString& text);
    void alignmentsChanged(const QString& text);
    void eValueChanged(double value);
    void wordSizeChanged(int value);
    void filterMaskingChanged(bool on);
    void filterLowComplexityChanged(bool on);
    void filterHumanRepeatsChanged(bool on);
};

class BlastParameterEditorPane : public BlastSearchPane {
    Q_OBJECT
public:
    BlastParameterEditorPane(BlastServiceParameters* channelParameters, QWidget* parent = nullptr);

    const BlastServiceParameters& workingCopy() const { return copy; }
    QComboBox* databaseBox() const { return databaseCombo; }
    QLineEdit* addressField() const { return address; }

public slots:
    void acceptChanges() override;

private slots:
    void localOrRemoteSelected();
    void dbChanged(int index);

protected:
    void storeAlignments(int count) override { copy.setAlignments(count); }

private:
    BlastServiceParameters copy;
    BlastServiceParameters* channel;
    QLabel* addressLabel;
    QLineEdit* address;
    QLabel* databaseLabel;
    QComboBox* databaseCombo;
};

// A local BLAST+ channel: the folder of the installation (with a folder browser starting at
// /usr/local and a check that runs "blastn -version" there) and the database, chosen from the
// nucleotide databases blastdbcmd lists for that folder.
class LocalBlastParameterEditorPane : public BlastSearchPane {
    Q_OBJECT
public:
    LocalBlastParameterEditorPane(LocalBlastServiceParameters* channelParameters, QWidget* parent = nullptr);

    const LocalBlastServiceParameters& workingCopy() const { return copy; }
    QLineEdit* folderField() const { return folder; }
    QComboBox* databaseBox() const { return databaseCombo; }
    QLabel* installationLabel() const { return installation; }
    // The first line blastn prints for "-version" in the folder, or the reason there is none.
    static QString installationText(const std::string& folder);

public slots:
    void acceptChanges() override;
    void validateBlastInstallation();

private slots:
    void browseForExePath();
    void localBlastExePathChanged(const QString& text);
    void localDbNameChanged(int index);

protected:
    void storeAlignments(int count) override { copy.setAlignments(count); }

private:
    void fillDatabases();

    LocalBlastServiceParameters copy;
    LocalBlastServiceParameters* channel;
    QLabel* folderLabel;
    QLineEdit* folder;
    QPushButton* browseButton;
    QPushButton* validateButton;
    QLabel* installation;
    QLabel* databaseLabel;
    QComboBox* databaseCombo;
};
