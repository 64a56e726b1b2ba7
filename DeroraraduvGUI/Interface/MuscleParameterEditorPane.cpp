// The MUSCLE option pane.
#include "DeroraraduvGUI/Interface/MuscleParameterEditorPane.h"

#include "DeroraraduvGUI/Interface/ParameterWidgets.h"
#include "DeroraraduvGUI/Searches/MuscleService.h"
#include "UI_Common/QtConnector.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

UseDiagonalsWidget::UseDiagonalsWidget(bool initial, QWidget* parent)
    : QGroupBox("Use diagonals to speed up", parent), yes(new QRadioButton("Yes", this)), no(new QRadioButton("No", this))
{
    auto* layout = new QGridLayout;
    setLayout(layout);
    layout->addWidget(yes, 0, 0);
    layout->addWidget(no, 1, 0);
    layout->addWidget(new QLabel("If you choose Yes this will reduce specificity", this), 0, 1, 2, 1, Qt::AlignLeft);
    (initial ? yes : no)->setChecked(true);
    checked_connect(yes, SIGNAL(clicked(bool)), this, SIGNAL(useDiagonalsChanged()));
    checked_connect(no, SIGNAL(clicked(bool)), this, SIGNAL(useDiagonalsChanged()));
}

bool UseDiagonalsWidget::useDiagonals() const { return yes->isChecked(); }

MuscleParameterEditorPane::MuscleParameterEditorPane(MuscleServiceParameters* channelParameters, QWidget* parent)
    : QFrame(parent), channel(channelParameters), copy(*channelParameters)
{
    grid = new QGridLayout;
    title = new QLabel("MUSCLE Alignment Tool", this);
    appliesToLabel = new QLabel("This applies to", this);
    appliesToValue = new QLabel("Group of Sequences", this);
    colourLabel = new QLabel("Default Graphic Color", this);
    colourButton = new ColorfidePushButton(ParameterPaneParts::qColorOf(copy), this);
    locationLabel = new QLabel("Location", this);
    location = new QLineEdit(QString::fromStdString(MusclePaths::exe()), this);
    iterationsLabel = new QLabel("Maximum number of iterations", this);
    iterations = new QSpinBox(this);
    diagonals = new UseDiagonalsWidget(copy.useDiagonals, this);
    advancedButton = new QPushButton("Advanced (Edit)", this);
    extendedLabel = new QLabel("Extended Parameters", this);

    ParameterPaneParts::styleTitle(title);
    appliesToValue->setStyleSheet("border: 6px ridge #f9a25e;");
    extendedLabel->setStyleSheet(ParameterPaneParts::extendedParametersStyle());
    location->setReadOnly(true);
    iterations->setRange(1, 5);
    advancedButton->setEnabled(false);
    extendedLabel->setEnabled(false);
    iterations->setValue(copy.maxIterations);

    grid->addWidget(title, 0, 0, 1, 4);
    grid->addWidget(appliesToLabel, 1, 0, 1, 1, Qt::AlignRight);
    grid->addWidget(appliesToValue, 1, 1);
    grid->addWidget(colourLabel, 1, 2, 1, 1, Qt::AlignRight);
    grid->addWidget(colourButton, 1, 3);
    grid->addWidget(locationLabel, 2, 0, 1, 1, Qt::AlignRight);
    grid->addWidget(location, 2, 1, 1, 3);
    grid->addWidget(iterationsLabel, 3, 0, 1, 1, Qt::AlignRight);
    grid->addWidget(iterations, 3, 1);
    grid->addWidget(diagonals, 4, 0, 1, 2);
    grid->addWidget(advancedButton, 5, 0);
    grid->addWidget(extendedLabel, 5, 1, 1, 3);

    checked_connect(colourButton, SIGNAL(clicked()), this, SLOT(pickSchematicGraphicColor()));
    checked_connect(iterations, SIGNAL(valueChanged(int)), this, SLOT(maxIterationsChanged(int)));
    checked_connect(diagonals, SIGNAL(useDiagonalsChanged()), this, SLOT(useDiagonalsChanged()));
    setLayout(grid);
}

void MuscleParameterEditorPane::acceptChanges()
{
    channel->setColor(copy.color());
    channel->setName(copy.storedName());
    channel->useDiagonals = copy.useDiagonals;
    channel->maxIterations = copy.maxIterations;
}

void MuscleParameterEditorPane::pickSchematicGraphicColor() { ParameterPaneParts::pickColor(this, colourButton, copy); }
void MuscleParameterEditorPane::maxIterationsChanged(int) { copy.maxIterations = iterations->value(); }
void MuscleParameterEditorPane::useDiagonalsChanged() { copy.useDiagonals = diagonals->useDiagonals(); }
