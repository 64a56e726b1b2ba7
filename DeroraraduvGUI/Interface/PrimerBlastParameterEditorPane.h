// The option pane of a Primer-BLAST channel and the widgets it is built from: the primer design
// values in the pane, the primer-pair specificity check in a dialog of its own. The pane edits a
// working copy; the specificity dialog edits a second copy that reaches the working copy only on OK,
// and the channel's parameters change only in acceptChanges. Every widget fills its controls before
// it connects them, so filling writes nothing back.
#pragma once

#include "DeroraraduvGUI/Sessions/ServiceParameters.h"

#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QWidget>

// Builds the editor as a tree of small widgets, in which the widgets below the pane keep the raw
// pointer to the PrimerBlastServiceParameters object they were constructed with. A change in a
// control goes to a slot of the widget that holds it, and from there to the object behind that
// pointer. The pane owns its working object by value, so a widget built on it must not use the
// pointer once the pane is gone. The getters return the live controls, not copies of their values.
class ColorfidePushButton;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The two bounds arrive through separate slots, so moving both takes two steps with a mixed pair
// in between. Going from 70-1000 to 1200-1500 with the minimum first passes through 1200 against a
// maximum of 1000, unless the other bound is moved along.
class PcrProductSizeWidget : public QWidget {
    Q_OBJECT
public:
    PcrProductSizeWidget(PrimerBlastServiceParameters* parameters, QWidget* parent = nullptr);
    QSpinBox* minimumBox() const { return minimum; }
    QSpinBox* maximumBox() const { return maximum; }
private slots:
    void minValueChanged(int value);
    void maxValueChanged(int value);
private:
    PrimerBlastServiceParameters* parameters;
    QSpinBox* minimum;
    QSpinBox* maximum;
};

// Three temperatures are fractional and use double boxes, while the largest allowed difference is
// a whole number in a QSpinBox. The slot argument types follow from that: maxDeltaValueChanged
// takes an int and the other three a double, and a string-based connect needs the matching
// signature.
class PrimerMeltingTempsWidget : public QWidget {
    Q_OBJECT
public:
    PrimerMeltingTempsWidget(PrimerBlastServiceParameters* parameters, QWidget* parent = nullptr);
    QDoubleSpinBox* minimumBox() const { return minimum; }
    QDoubleSpinBox* optimumBox() const { return optimum; }
    QDoubleSpinBox* maximumBox() const { return maximum; }
    QSpinBox* maximumDifferenceBox() const { return maximumDifference; }
private slots:
    void minValueChanged(double value);
    void optimumValueChanged(double value);
    void maxValueChanged(double value);
    void maxDeltaValueChanged(int value);
private:
    PrimerBlastServiceParameters* parameters;
    QDoubleSpinBox* minimum;
    QDoubleSpinBox* optimum;
    QDoubleSpinBox* maximum;
    QSpinBox* maximumDifference;
};

// The two percentages bound the GC share of a primer and may be fractional; the clamp is a whole
// number, hence its int box and int slot.
class GcParamsWidget : public QWidget {
    Q_OBJECT
public:
    GcParamsWidget(PrimerBlastServiceParameters* parameters, QWidget* parent = nullptr);
    QDoubleSpinBox* minimumBox() const { return minimum; }
    QDoubleSpinBox* maximumBox() const { return maximum; }
    QSpinBox* clampBox() const { return clamp; }
private slots:
    void gcContentMinPercentValueChanged(double value);
    void gcContentMaxPercentValueChanged(double value);
    void gcClampValueChanged(int value);
private:
    PrimerBlastServiceParameters* parameters;
    QDoubleSpinBox* minimum;
    QDoubleSpinBox* maximum;
    QSpinBox* clamp;
};

// Groups the design values on a single parameters pointer. Of the controls held here, only
// numberToReturn has a slot in this class; the product size, melting temperature and GC widgets
// handle their own changes, so a new value in one of those belongs in that widget.
class PrimerParameters : public QGroupBox {
    Q_OBJECT
public:
    PrimerParameters(PrimerBlastServiceParameters* parameters, QWidget* parent = nullptr);
    QLineEdit* serverField() const { return server; }
    PcrProductSizeWidget* productSize() const { return product; }
    QSpinBox* numberToReturnBox() const { return numberToReturn; }
    PrimerMeltingTempsWidget* meltingTemperatures() const { return melting; }
    GcParamsWidget* gcContent() const { return gc; }
private slots:
    void numPrimersToReturnValueChanged(int value);
private:
    PrimerBlastServiceParameters* parameters;
    QLineEdit* server;
    PcrProductSizeWidget* product;
    QSpinBox* numberToReturn;
    PrimerMeltingTempsWidget* melting;
    GcParamsWidget* gc;
};

class PrimerSpecificityDatabaseWidget : public QWidget {
    Q_OBJECT
public:
    PrimerSpecificityDatabaseWidget(PrimerBlastServiceParameters* parameters, QWidget* parent = nullptr);
    QComboBox* databaseBox() const { return database; }
    QLineEdit* organismField() const { return organism; }
private slots:
    // Receives the position in the list, unlike the mismatch boxes below, whose slots receive the
    // entry's text. Reordering the entries therefore changes the number that arrives here for a
    // given database.
    void databaseIndexChanged(int index);
    void organismEdited(const QString& text);
private:
    PrimerBlastServiceParameters* parameters;
    QComboBox* database;
    QLineEdit* organism;
};

class TotalPrimerSpecificityMismatchWidget : public QWidget {
    Q_OBJECT
public:
    TotalPrimerSpecificityMismatchWidget(PrimerBlastServiceParameters* parameters, QWidget* parent = nullptr);
    QComboBox* mismatchBox() const { return mismatches; }
private slots:
    // Despite the name, the argument is the text of the chosen entry, not its index. Rewording an
    // entry changes what this slot has to interpret, while reordering the entries does not.
    void totalPrimerSpecificityMismatchIndexChanged(const QString& text);
private:
    PrimerBlastServiceParameters* parameters;
    QComboBox* mismatches;
};

// Primer-BLAST reads the two choices as one rule, for example at least 2 mismatches within the
// last 5 bases at the 3' end. Each has its own slot, so changing one leaves the other half of the
// rule as it was.
class MismatchOn3pEndWidget : public QWidget {
    Q_OBJECT
public:
    MismatchOn3pEndWidget(PrimerBlastServiceParameters* parameters, QWidget* parent = nullptr);
    QComboBox* mismatchBox() const { return mismatches; }
    QComboBox* regionLengthBox() const { return regionLength; }
private slots:
    void primer3EndSpecificityMismatchIndexChanged(const QString& text);
    void mismatchRegionLengthIndexChanged(const QString& text);
private:
    PrimerBlastServiceParameters* parameters;
    QComboBox* mismatches;
    QComboBox* regionLength;
};

// Primer-BLAST ignores targets with this many mismatches or more, so a lower number leaves fewer
// targets to be reported as unintended.
class TotalMismatchIgnoreWidget : public QWidget {
    Q_OBJECT
public:
    TotalMismatchIgnoreWidget(PrimerBlastServiceParameters* parameters, QWidget* parent = nullptr);
    QComboBox* mismatchBox() const { return mismatches; }
private slots:
    void totalMismatchIgnoreIndexChanged(const QString& text);
private:
    PrimerBlastServiceParameters* parameters;
    QComboBox* mismatches;
};

class MisprimedProductSizeDeviationWidget : public QWidget {
    Q_OBJECT
public:
    MisprimedProductSizeDeviationWidget(PrimerBlastServiceParameters* parameters, QWidget* parent = nullptr);
    QLineEdit* deviationField() const { return deviation; }
private slots:
    // A line edit delivers text rather than a number, so the argument can be empty while the user
    // is retyping the value.
    void misprimedProductSizeDeviationEdited(const QString& text);
private:
    PrimerBlastServiceParameters* parameters;
    QLineEdit* deviation;
};

class SpecificityCheckingParameters : public QDialog {
    Q_OBJECT
public:
    SpecificityCheckingParameters(PrimerBlastServiceParameters* parameters, QWidget* parent = nullptr);
    QCheckBox* enableBox() const { return enable; }
    PrimerSpecificityDatabaseWidget* databaseWidget() const { return database; }
    TotalPrimerSpecificityMismatchWidget* totalMismatchWidget() const { return totalMismatch; }
    MismatchOn3pEndWidget* threePrimeWidget() const { return threePrime; }
    TotalMismatchIgnoreWidget* ignoreWidget() const { return ignore; }
    MisprimedProductSizeDeviationWidget* deviationWidget() const { return deviation; }
public slots:
    // Takes no argument, so the state has to be read from the enable box. Qt still allows a
    // connection from a signal that carries the checked state, because a slot may accept fewer
    // arguments than the signal sends.
    void enableSpecificity();
private:
    PrimerBlastServiceParameters* parameters;
    QCheckBox* enable;
    PrimerSpecificityDatabaseWidget* database;
    TotalPrimerSpecificityMismatchWidget* totalMismatch;
    MismatchOn3pEndWidget* threePrime;
    TotalMismatchIgnoreWidget* ignore;
    MisprimedProductSizeDeviationWidget* deviation;
};

class PrimerBlastParameterEditorPane : public QFrame {
    Q_OBJECT
public:
    PrimerBlastParameterEditorPane(PrimerBlastServiceParameters* channelParameters, QWidget* parent = nullptr);

    // A reference to the live copy, not a snapshot: later edits show through it, and it is valid
    // only as long as the pane exists.
    const PrimerBlastServiceParameters& workingCopy() const { return copy; }
    QLineEdit* nameField() const { return nameEdit; }
    PrimerParameters* primerParameters() const { return primers; }
    QPushButton* specificityButton() const { return specificity; }
    ColorfidePushButton* colorButton() const { return colourButton; }

public slots:
    // A QFrame has no accept step of its own, so the code that hosts the pane triggers this public
    // slot. Edits that are never accepted disappear with the pane's copy.
    void acceptChanges();
    void pickSchematicGraphicColor();
    void channelNameChanged();
    void setSpecificityParameters();

private:
    // Held by value, which needs the full type from the include. It is declared before channel and
    // so initialised first: an initialiser for it must read the constructor argument, not channel.
    // It is also destroyed before the QWidget base deletes child widgets, so a child's destructor
    // must not touch its parameters.
    PrimerBlastServiceParameters copy;
    // Not owned by the raw pointer; the channel's parameters must stay alive for as long as
    // acceptChanges can be called.
    PrimerBlastServiceParameters* channel;
    QGridLayout* grid;
    QLabel* title;
    QLabel* appliesToLabel;
    QLabel* appliesToValue;
    QLabel* colourLabel;
    ColorfidePushButton* colourButton;
    QLabel* nameLabel;
    QLineEdit* nameEdit;
    PrimerParameters* primers;
    QPushButton* specificity;
    QPushButton* advancedButton;
    QLabel* extendedLabel;
};
