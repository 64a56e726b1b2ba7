// The primer search range editor.
#include "DeroraraduvGUI/Interface/PrimerRangeEditor.h"

#include "UI_Common/QtConnector.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

// Shows four bounds in spin boxes and mirrors each change into workingRange, after which
// checkOrder decides whether OK is available. The source is only read while the dialog is built;
// writing back is left to copyPrimerRanges, which works on any range and source. The index order
// forward start, forward end, reverse start, reverse end links the initial values, the boxes and
// the slots, so it has to change in all of them together.
PrimerRangeEditor::PrimerRangeEditor(const SharedDataSource& source, QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Edit Primer Ranges");
    setModal(true);
    workingRange = source->primerSearchRange();
    // A source that does not know its length (nothing fetched yet) leaves the bounds open.
    const std::uint64_t length = source->size();
    // QSpinBox counts in int, so a size of 2147483647 or more is capped there instead of being
    // narrowed to a wrong value. A source of 5000 gives an upper limit of 5000.
    const int highest = length > 0 && length < std::uint64_t(std::numeric_limits<int>::max()) ? int(length) : std::numeric_limits<int>::max();
    const std::optional<std::int32_t> values[4] = { workingRange.forwardStart(), workingRange.forwardEnd(), workingRange.reverseStart(),
        workingRange.reverseEnd() };

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Start", this), 0, 1);
    grid->addWidget(new QLabel("End", this), 0, 2);
    grid->addWidget(new QLabel("Forward primer (5') region:", this), 1, 0);
    grid->addWidget(new QLabel("Reverse primer (3') region:", this), 2, 0);
    for (int index = 0; index < 4; ++index) {
        boxes[index] = new QSpinBox(this);
        // The range goes first because setValue clamps to the range in force, and a new QSpinBox
        // stops at 99.
        boxes[index]->setRange(0, highest);
        // Qt shows this text in place of the number when the box is at its minimum, so it stands
        // for 0 only while the range starts at 0.
        boxes[index]->setSpecialValueText("Not set");
        boxes[index]->setValue(values[index].value_or(0));
        // Index / 2 picks the region's row and index % 2 the start or end column: index 3, the
        // reverse end, lands in row 2, column 2.
        grid->addWidget(boxes[index], 1 + index / 2, 1 + index % 2);
    }
    problem = new QLabel(this);
    problem->setWordWrap(true);
    problem->setStyleSheet("color: #b00000");
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromStdString("Primer search regions of " + source->name() + " (0: not set)").toHtmlEscaped(), this));
    layout->addLayout(grid);
    layout->addWidget(problem);
    layout->addWidget(buttons);

    // Connected after the boxes hold their values, so filling them writes nothing back.
    checked_connect(boxes[0], SIGNAL(valueChanged(int)), this, SLOT(set5PrimeStart(int)));
    checked_connect(boxes[1], SIGNAL(valueChanged(int)), this, SLOT(set5PrimeEnd(int)));
    checked_connect(boxes[2], SIGNAL(valueChanged(int)), this, SLOT(set3PrimeStart(int)));
    checked_connect(boxes[3], SIGNAL(valueChanged(int)), this, SLOT(set3PrimeEnd(int)));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // No signal has fired yet, so the stored range needs this first check to set the message and
    // the OK button. Both must exist by now.
    checkOrder();
}

void PrimerRangeEditor::set5PrimeStart(int position)
{
    workingRange.setForwardStart(position);
    checkOrder();
}

void PrimerRangeEditor::set5PrimeEnd(int position)
{
    workingRange.setForwardEnd(position);
    checkOrder();
}

void PrimerRangeEditor::set3PrimeStart(int position)
{
    workingRange.setReverseStart(position);
    checkOrder();
}

void PrimerRangeEditor::set3PrimeEnd(int position)
{
    workingRange.setReverseEnd(position);
    checkOrder();
}

// Judges workingRange, not the boxes, so a slot must store its new position before calling this.
void PrimerRangeEditor::checkOrder()
{
    const bool ordered = workingRange.positionsConsistent();
    problem->setText(ordered ? QString()
                             : QString("Each region must run from its start to a later end, and the forward region must "
                                       "lie before the reverse region."));
    buttons->button(QDialogButtonBox::Ok)->setEnabled(ordered);
}

// Writes the bounds one by one without checking their order, so the caller should pass a range the
// dialog has accepted. An unset bound is passed on as 0.
void copyPrimerRanges(const PrimerSearchRange& edited, DataSource& source)
{
    PrimerSearchRange& target = source.primerSearchRange();
    target.setForwardStart(edited.forwardStart().value_or(0));
    target.setForwardEnd(edited.forwardEnd().value_or(0));
    target.setReverseStart(edited.reverseStart().value_or(0));
    target.setReverseEnd(edited.reverseEnd().value_or(0));
}
