// The option pane of a MUSCLE channel: colour, the iteration limit (1 to 5) and diagonals. Edits a
// working copy; the channel's parameters change only in acceptChanges.
#pragma once

#include "DeroraraduvGUI/Sessions/ServiceParameters.h"

#include <QFrame>
#include <QGroupBox>

class ColorfidePushButton;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

class UseDiagonalsWidget : public QGroupBox {
    Q_OBJECT
public:
    UseDiagonalsWidget(bool initial, QWidget* parent = nullptr);
    bool useDiagonals() const;
    QRadioButton* yesButton() const { return yes; }
    QRadioButton* noButton() const { return no; }

signals:
    void useDiagonalsChanged();

private:
    QRadioButton* yes;
    QRadioButton* no;
};

class MuscleParameterEditorPane : public QFrame {
    Q_OBJECT
public:
    MuscleParameterEditorPane(MuscleServiceParameters* channelParameters, QWidget* parent = nullptr);

    const MuscleServiceParameters& workingCopy() const { return copy; }
    QSpinBox* iterationsBox() const { return iterations; }
    UseDiagonalsWidget* diagonalsGroup() const { return diagonals; }
    QLineEdit* locationField() const { return location; }
    ColorfidePushButton* colorButton() const { return colourButton; }

public slots:
    void acceptChanges();

private slots:
    void pickSchematicGraphicColor();
    void maxIterationsChanged(int value);
    void useDiagonalsChanged();

private:
    MuscleServiceParameters* channel;
    MuscleServiceParameters copy;
    QGridLayout* grid;
    QLabel* title;
    QLabel* appliesToLabel;
    QLabel* appliesToValue;
    QLabel* colourLabel;
    ColorfidePushButton* colourButton;
    QLabel* locationLabel;
    QLineEdit* location;
    QLabel* iterationsLabel;
    QSpinBox* iterations;
    UseDiagonalsWidget* diagonals;
    QPushButton* advancedButton;
    QLabel* extendedLabel;
};
