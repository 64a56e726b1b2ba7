// The Primer-BLAST option pane and its widgets.
#include "DeroraraduvGUI/Interface/PrimerBlastParameterEditorPane.h"

#include "DeroraraduvGUI/Interface/ParameterWidgets.h"
#include "DeroraraduvGUI/Searches/PrimerBlastService.h"
#include "UI_Common/QtConnector.h"
#include "Utilities/Intervals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Edits the options of one Primer-BLAST channel on a private copy. The small widgets load their
// boxes from a parameter object they do not own, connect their signals afterwards, and then write
// each edit straight into that object. The pane hands them its copy; the specificity dialog works
// on a second copy, which replaces the first only on OK. Nothing reaches the channel's own
// parameters until acceptChanges is called. A parameter object must therefore outlive the widgets
// that point at it.
QGridLayout* valueGrid(QWidget* owner)
{
    // Constructing the grid with the owner installs it as that widget's layout, so the owner must
    // not have a layout yet.
    auto* grid = new QGridLayout(owner);
    grid->setContentsMargins(0, 1, 4, 1);
    return grid;
}

// Fills one column of a value grid, the label in row 0 and the number box under it in row 1. The
// box is returned unconnected, so the caller can attach the slot once the stored value is in
// place.
template <class Box>
Box* valueColumn(QWidget* owner, QGridLayout* grid, int column, const char* label, double lowest, double highest, double value)
{
    auto* box = new Box(owner);
    // The range has to come before the value, because setValue clamps to the range in force: a new
    // QSpinBox ends at 99, so a stored 1000 would become 99. A stored value outside the given
    // range is shown at the nearer limit, and the parameter itself stays as it was until the box
    // changes.
    box->setRange(lowest, highest);
    box->setValue(value);
    grid->addWidget(new QLabel(label, owner), 0, column);
    grid->addWidget(box, 1, column);
    return box;
}

QHBoxLayout* sentenceLayout(QWidget* owner)
{
    auto* layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, 1, 4, 1);
    return layout;
}

// A combo box listing every integer of the interval text ("[1,6]"), the stored value current.
QComboBox* countChoice(QWidget* owner, const char* interval, int stored)
{
    auto* box = new QComboBox(owner);
    for (int count : HXUtilities::Intervals::Interval::makeFromString(interval))
        box->addItem(QString::number(count));
    // The position is the count less one, which holds only for intervals that start at 1. For
    // "[1,6]" a stored 6 selects index 5, while a stored 7 gives 6, which is not below the 6
    // entries, so nothing is selected. A stored 0 also ends at -1, no selection.
    box->setCurrentIndex(stored - 1 < box->count() ? stored - 1 : -1);
    return box;
}

} // namespace

// Both boxes are bound to the caller's parameter object by pointer; the widget keeps no values of
// its own.
PcrProductSizeWidget::PcrProductSizeWidget(PrimerBlastServiceParameters* edited, QWidget* parent) : QWidget(parent), parameters(edited)
{
    QGridLayout* grid = valueGrid(this);
    minimum = valueColumn<QSpinBox>(this, grid, 0, "Minimum", 0, 10000, parameters->primerProductMin());
    maximum = valueColumn<QSpinBox>(this, grid, 1, "Maximum", 0, 10000, parameters->primerProductMax());
    // Connecting last keeps the setValue calls above from writing clamped values back into the
    // parameters.
    checked_connect(minimum, SIGNAL(valueChanged(int)), this, SLOT(minValueChanged(int)));
    checked_connect(maximum, SIGNAL(valueChanged(int)), this, SLOT(maxValueChanged(int)));
}

// A spin box reports while the user types, so entering 1500 passes 1, 15, 150 and 1500 to the
// parameter in turn. The setter must accept such intermediate values.
void PcrProductSizeWidget::minValueChanged(int value) { parameters->setPrimerProductMin(value); }
void PcrProductSizeWidget::maxValueChanged(int value) { parameters->setPrimerProductMax(value); }

PrimerMeltingTempsWidget::PrimerMeltingTempsWidget(PrimerBlastServiceParameters* edited, QWidget* parent)
    : QWidget(parent), parameters(edited)
{
    QGridLayout* grid = valueGrid(this);
    minimum = valueColumn<QDoubleSpinBox>(this, grid, 0, "Minimum", -1000, 3000, parameters->primerMinTm());
    optimum = valueColumn<QDoubleSpinBox>(this, grid, 1, "Optimum", -1000, 3000, parameters->primerOptTm());
    maximum = valueColumn<QDoubleSpinBox>(this, grid, 2, "Maximum", -1000, 3000, parameters->primerMaxTm());
    // The largest difference is a whole number, unlike the three temperatures, so it has an
    // integer box and an integer slot.
    maximumDifference = valueColumn<QSpinBox>(this, grid, 3, "Maximum Tm Difference", 0, 100, parameters->primerMaxDiffTm());
    // These connections are matched by text at run time, not by the compiler. The signature has to
    // follow the box type: valueChanged(double) for a QDoubleSpinBox, valueChanged(int) for a
    // QSpinBox. Changing a box's type means changing its connection and slot too.
    checked_connect(minimum, SIGNAL(valueChanged(double)), this, SLOT(minValueChanged(double)));
    checked_connect(optimum, SIGNAL(valueChanged(double)), this, SLOT(optimumValueChanged(double)));
    checked_connect(maximum, SIGNAL(valueChanged(double)), this, SLOT(maxValueChanged(double)));
    checked_connect(maximumDifference, SIGNAL(valueChanged(int)), this, SLOT(maxDeltaValueChanged(int)));
}

void PrimerMeltingTempsWidget::minValueChanged(double value) { parameters->setPrimerMinTm(value); }
void PrimerMeltingTempsWidget::optimumValueChanged(double value) { parameters->setPrimerOptTm(value); }
void PrimerMeltingTempsWidget::maxValueChanged(double value) { parameters->setPrimerMaxTm(value); }
void PrimerMeltingTempsWidget::maxDeltaValueChanged(int value) { parameters->setPrimerMaxDiffTm(value); }

GcParamsWidget::GcParamsWidget(PrimerBlastServiceParameters* edited, QWidget* parent) : QWidget(parent), parameters(edited)
{
    QGridLayout* grid = valueGrid(this);
    minimum = valueColumn<QDoubleSpinBox>(this, grid, 0, "Min %", 0, 100, parameters->gcContentMinPercent());
    maximum = valueColumn<QDoubleSpinBox>(this, grid, 1, "Max %", 0, 100, parameters->gcContentMaxPercent());
    clamp = valueColumn<QSpinBox>(this, grid, 2, "Clamp", 0, 100, parameters->gcClamp());
    checked_connect(minimum, SIGNAL(valueChanged(double)), this, SLOT(gcContentMinPercentValueChanged(double)));
    checked_connect(maximum, SIGNAL(valueChanged(double)), this, SLOT(gcContentMaxPercentValueChanged(double)));
    checked_connect(clamp, SIGNAL(valueChanged(int)), this, SLOT(gcClampValueChanged(int)));
}

// The box works in double and the value is narrowed to float here. A float holds about seven
// significant digits, so a percentage with the box's two decimals, such as 45.55, still shows as
// 45.55 when it is loaded again.
void GcParamsWidget::gcContentMinPercentValueChanged(double value) { parameters->setGcContentMinPercent(float(value)); }
void GcParamsWidget::gcContentMaxPercentValueChanged(double value) { parameters->setGcContentMaxPercent(float(value)); }
void GcParamsWidget::gcClampValueChanged(int value) { parameters->setGcClamp(value); }

// Groups the primer options in one grid and passes the same parameter object on to the nested
// widgets. They write to it themselves, so only the number of primers needs a slot in this class.
PrimerParameters::PrimerParameters(PrimerBlastServiceParameters* edited, QWidget* parent)
    : QGroupBox("Primer Parameters", parent), parameters(edited)
{
    auto* grid = new QGridLayout(this);
    // The address is shown for information: the field is read-only and is not connected to the
    // parameters.
    server = new QLineEdit(QString::fromStdString(PrimerBlastService::primerToolAddress()), this);
    server->setReadOnly(true);
    product = new PcrProductSizeWidget(parameters, this);
    numberToReturn = new QSpinBox(this);
    numberToReturn->setRange(1, 10000);
    numberToReturn->setValue(parameters->primerNumReturn());
    melting = new PrimerMeltingTempsWidget(parameters, this);
    gc = new GcParamsWidget(parameters, this);
    // The order of this table is the order of the rows on screen; a new option needs only its
    // control and an entry here.
    const std::pair<const char*, QWidget*> rows[] = { { "Server location", server }, { "PCR product size", product },
        { "Number of primers to return", numberToReturn }, { "Primer melting temperatures", melting }, { "GC Content", gc } };
    int row = 0;
    for (const auto& [label, control] : rows) {
        grid->addWidget(new QLabel(label, this), row, 0, Qt::AlignRight | Qt::AlignBottom);
        // The row number advances here, after the label has used it, so a label and its control
        // share one row.
        grid->addWidget(control, row++, 1);
    }
    checked_connect(numberToReturn, SIGNAL(valueChanged(int)), this, SLOT(numPrimersToReturnValueChanged(int)));
}

void PrimerParameters::numPrimersToReturnValueChanged(int value) { parameters->setPrimerNumReturn(value); }

PrimerSpecificityDatabaseWidget::PrimerSpecificityDatabaseWidget(PrimerBlastServiceParameters* edited, QWidget* parent)
    : QWidget(parent), parameters(edited), database(new QComboBox(this)), organism(new QLineEdit(this))
{
    QGridLayout* grid = valueGrid(this);
    for (const char* label : PrimerBlast::Params::specificityDatabaseLabels)
        database->addItem(label);
    // The combo box index itself is the stored value, so the order of specificityDatabaseLabels is
    // part of the stored format. Moving a label would make an existing index select another
    // database.
    database->setCurrentIndex(parameters->primerSpecificityDatabase());
    organism->setText(QString::fromStdString(parameters->organism()));
    grid->addWidget(new QLabel("Database", this), 0, 0);
    grid->addWidget(database, 0, 1, 1, 2);
    // The organism row starts one column further in, which places it under the database list
    // rather than under its label.
    grid->addWidget(new QLabel("Organism", this), 1, 1);
    grid->addWidget(organism, 1, 2);
    checked_connect(database, SIGNAL(currentIndexChanged(int)), this, SLOT(databaseIndexChanged(int)));
    // The signal textEdited comes from the user's typing only, not from setText, so filling the
    // field from code does not write to the parameters.
    checked_connect(organism, SIGNAL(textEdited(const QString&)), this, SLOT(organismEdited(const QString&)));
}

void PrimerSpecificityDatabaseWidget::databaseIndexChanged(int index) { parameters->setPrimerSpecificityDatabase(index); }
void PrimerSpecificityDatabaseWidget::organismEdited(const QString& text) { parameters->setOrganism(text.toStdString()); }

// Builds a sentence with a combo box in its middle; the order of the addWidget calls is the
// reading order.
TotalPrimerSpecificityMismatchWidget::TotalPrimerSpecificityMismatchWidget(PrimerBlastServiceParameters* edited, QWidget* parent)
    : QWidget(parent), parameters(edited)
{
    QHBoxLayout* layout = sentenceLayout(this);
    mismatches = countChoice(this, "[1,6]", parameters->totalPrimerSpecificityMismatch());
    layout->addWidget(new QLabel("Primer must have at least", this));
    layout->addWidget(mismatches);
    layout->addWidget(new QLabel("total mismatches to unintended targets.", this));
    layout->addStretch(1);
    // The slot receives the entry's text rather than its index, so choosing "3" stores 3 and the
    // offset of one used in countChoice is not needed on the way back.
    checked_connect(mismatches, SIGNAL(currentIndexChanged(const QString&)), this,
        SLOT(totalPrimerSpecificityMismatchIndexChanged(const QString&)));
}

void TotalPrimerSpecificityMismatchWidget::totalPrimerSpecificityMismatchIndexChanged(const QString& text)
{
    parameters->setTotalPrimerSpecificityMismatch(text.toInt());
}

// Joins two choices in one sentence, the number of mismatches and the length of the end region
// they are counted in. Each has its own slot and is stored on its own.
MismatchOn3pEndWidget::MismatchOn3pEndWidget(PrimerBlastServiceParameters* edited, QWidget* parent) : QWidget(parent), parameters(edited)
{
    QHBoxLayout* layout = sentenceLayout(this);
    mismatches = countChoice(this, "[1,6]", parameters->primer3EndSpecificityMismatch());
    regionLength = countChoice(this, "[1,22]", parameters->mismatchRegionLength());
    layout->addWidget(new QLabel("Including at least", this));
    layout->addWidget(mismatches);
    layout->addWidget(new QLabel("mismatches within the last", this));
    layout->addWidget(regionLength);
    layout->addWidget(new QLabel("bps at the 3' end.", this));
    layout->addStretch(1);
    checked_connect(mismatches, SIGNAL(currentIndexChanged(const QString&)), this,
        SLOT(primer3EndSpecificityMismatchIndexChanged(const QString&)));
    checked_connect(regionLength, SIGNAL(currentIndexChanged(const QString&)), this,
        SLOT(mismatchRegionLengthIndexChanged(const QString&)));
}

void MismatchOn3pEndWidget::primer3EndSpecificityMismatchIndexChanged(const QString& text)
{
    parameters->setPrimer3EndSpecificityMismatch(text.toInt());
}

void MismatchOn3pEndWidget::mismatchRegionLengthIndexChanged(const QString& text) { parameters->setMismatchRegionLength(text.toInt()); }

TotalMismatchIgnoreWidget::TotalMismatchIgnoreWidget(PrimerBlastServiceParameters* edited, QWidget* parent)
    : QWidget(parent), parameters(edited)
{
    QHBoxLayout* layout = sentenceLayout(this);
    // The interval has to start at 1 here as well, since countChoice derives the selected position
    // from that.
    mismatches = countChoice(this, "[1,9]", parameters->totalMismatchIgnore());
    layout->addWidget(new QLabel("Ignore targets that have", this));
    layout->addWidget(mismatches);
    layout->addWidget(new QLabel("or more mismatches to the primer.", this));
    layout->addStretch(1);
    checked_connect(mismatches, SIGNAL(currentIndexChanged(const QString&)), this, SLOT(totalMismatchIgnoreIndexChanged(const QString&)));
}

void TotalMismatchIgnoreWidget::totalMismatchIgnoreIndexChanged(const QString& text) { parameters->setTotalMismatchIgnore(text.toInt()); }

MisprimedProductSizeDeviationWidget::MisprimedProductSizeDeviationWidget(PrimerBlastServiceParameters* edited, QWidget* parent)
    : QWidget(parent), parameters(edited), deviation(new QLineEdit(this))
{
    QHBoxLayout* layout = sentenceLayout(this);
    // In a Qt input mask 9 is a required digit and 0 an optional one, so the field takes at most
    // five digits and no sign. The number read from it lies between 0 and 99999 and cannot
    // overflow an int.
    deviation->setInputMask("90000");
    deviation->setText(QString::number(parameters->productSizeDeviation()));
    layout->addWidget(new QLabel("Misprimed product size deviation", this));
    layout->addWidget(deviation);
    layout->addStretch(1);
    checked_connect(deviation, SIGNAL(textEdited(const QString&)), this, SLOT(misprimedProductSizeDeviationEdited(const QString&)));
}

void MisprimedProductSizeDeviationWidget::misprimedProductSizeDeviationEdited(const QString&)
{
    // The mask pads with blanks; an emptied field reads as 0.
    parameters->setProductSizeDeviation(deviation->text().trimmed().toInt());
}

// The dialog and its widgets change the given parameters while the user works, and Cancel undoes
// nothing here. The caller therefore passes a copy and drops it when the dialog is not accepted.
SpecificityCheckingParameters::SpecificityCheckingParameters(PrimerBlastServiceParameters* edited, QWidget* parent)
    : QDialog(parent), parameters(edited)
{
    auto* layout = new QVBoxLayout(this);
    enable = new QCheckBox("Enable search for primer pairs specific to the intended PCR template", this);
    database = new PrimerSpecificityDatabaseWidget(parameters, this);
    totalMismatch = new TotalPrimerSpecificityMismatchWidget(parameters, this);
    threePrime = new MismatchOn3pEndWidget(parameters, this);
    ignore = new TotalMismatchIgnoreWidget(parameters, this);
    deviation = new MisprimedProductSizeDeviationWidget(parameters, this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    // The list gives the order from top to bottom.
    for (QWidget* widget : std::initializer_list<QWidget*> { enable, database, totalMismatch, threePrime, ignore, deviation, buttons })
        layout->addWidget(widget);
    // The stored state must be in the check box before enableSpecificity runs at the end, because
    // that method writes the box's state back. Without this line a stored true would be replaced
    // by false.
    enable->setChecked(parameters->searchSpecificPrimer());
    enable->setObjectName("PrimerBlastEnableSpecificityCheckBox");
    // The clicked signal comes from the user's action and not from setChecked, so the first state
    // has to be applied by the direct call below.
    checked_connect(enable, SIGNAL(clicked(bool)), this, SLOT(enableSpecificity()));
    checked_connect(buttons, SIGNAL(accepted()), this, SLOT(accept()));
    checked_connect(buttons, SIGNAL(rejected()), this, SLOT(reject()));
    setWindowTitle("Primer Pair Specificity-Checking Parameters");
    enableSpecificity();
}

// Carries the check box over to the parameters and to the widgets that depend on it. It needs
// those widgets to exist, so the constructor calls it last.
void SpecificityCheckingParameters::enableSpecificity()
{
    const bool on = enable->isChecked();
    parameters->setSearchSpecificPrimer(on);
    // The check box is left out of the list, so the search can be switched on again. Disabled
    // widgets keep their values, and the parameters behind them are not cleared.
    for (QWidget* widget : std::initializer_list<QWidget*> { database, totalMismatch, threePrime, ignore, deviation })
        widget->setEnabled(on);
}

// The parameters are copied on entry and the pointer is kept for acceptChanges, so it must not be
// null and must stay valid as long as changes may be accepted.
PrimerBlastParameterEditorPane::PrimerBlastParameterEditorPane(PrimerBlastServiceParameters* channelParameters, QWidget* parent)
    : QFrame(parent), copy(*channelParameters), channel(channelParameters)
{
    grid = new QGridLayout;
    title = new QLabel("Primer-BLAST Search Tool", this);
    appliesToLabel = new QLabel("This applies to", this);
    appliesToValue = new QLabel("Individual Sequences", this);
    colourLabel = new QLabel("Default Graphic Color", this);
    colourButton = new ColorfidePushButton(ParameterPaneParts::qColorOf(copy), this);
    nameLabel = new QLabel("Name", this);
    nameEdit = new QLineEdit(QString::fromStdWString(copy.displayName()), this);
    nameEdit->setObjectName("PrimerBlastChannelNameEditor");
    // The nested widgets keep this address for their whole life, so the copy may be assigned to
    // but must stay the same object.
    primers = new PrimerParameters(&copy, this);
    specificity = new QPushButton("Primer Pair Specificity-Checking Parameters", this);
    advancedButton = new QPushButton("Advanced (Edit)", this);
    extendedLabel = new QLabel("Extended Parameters", this);

    ParameterPaneParts::styleTitle(title);
    appliesToValue->setStyleSheet("border: 6px ridge #912e8e;");
    extendedLabel->setStyleSheet(ParameterPaneParts::extendedParametersStyle());
    advancedButton->setEnabled(false);
    extendedLabel->setEnabled(false);

    grid->addWidget(title, 0, 0, 1, 2);
    grid->addWidget(nameLabel, 0, 2, 1, 1, Qt::AlignRight);
    grid->addWidget(nameEdit, 0, 3, 1, 3);
    grid->addWidget(appliesToLabel, 1, 0, 1, 1, Qt::AlignRight);
    grid->addWidget(appliesToValue, 1, 1, 1, 1);
    grid->addWidget(colourLabel, 1, 2, 1, 1, Qt::AlignRight);
    grid->addWidget(colourButton, 1, 3, 1, 1);
    grid->addWidget(primers, 2, 0, 1, 6);
    grid->addWidget(specificity, 3, 0, 1, 1);
    grid->addWidget(advancedButton, 4, 0, 1, 1);
    grid->addWidget(extendedLabel, 4, 1, 1, 3);
    // Row 5 holds no widget and takes the spare height, which keeps the rows above together at the
    // top.
    grid->setRowStretch(5, 1);
    setLayout(grid);

    checked_connect(colourButton, SIGNAL(clicked()), this, SLOT(pickSchematicGraphicColor()));
    // Connected after the field was filled, so the copy's name is set only once the text really
    // changes. The field shows displayName() while acceptChanges passes on storedName(), and
    // opening the pane alone must not turn one into the other.
    checked_connect(nameEdit, SIGNAL(textChanged(const QString&)), this, SLOT(channelNameChanged()));
    checked_connect(specificity, SIGNAL(clicked()), this, SLOT(setSpecificityParameters()));
}

// Hands the edited copy to the channel group by group: colour, name, search items and specificity
// items. A new kind of parameter that belongs to none of these groups needs its own line here, or
// its edits stay in the copy.
void PrimerBlastParameterEditorPane::acceptChanges()
{
    channel->setColor(copy.color());
    channel->setName(copy.storedName());
    channel->setSearchItems(copy.searchItems());
    channel->setSpecificityCheckingItems(copy.specificityCheckingItems());
}

// Only the working copy and the button take the new colour; the channel gets it with
// acceptChanges.
void PrimerBlastParameterEditorPane::pickSchematicGraphicColor() { ParameterPaneParts::pickColor(this, colourButton, copy); }
void PrimerBlastParameterEditorPane::channelNameChanged() { copy.setName(nameEdit->text().toStdWString()); }

void PrimerBlastParameterEditorPane::setSpecificityParameters()
{
    // The dialog's widgets write as the user edits, so they get a separate copy. It must be
    // declared before the dialog, which points to it and is destroyed first.
    PrimerBlastServiceParameters edited(copy);
    SpecificityCheckingParameters dialog(&edited, this);
    // Accepting replaces the contents of the copy, not the object, so the primer widgets' pointers
    // stay valid. The dialog is modal, so the other options cannot change in the pane meanwhile
    // and be overwritten by older values here.
    if (dialog.exec() == QDialog::Accepted)
        copy = edited;
}
