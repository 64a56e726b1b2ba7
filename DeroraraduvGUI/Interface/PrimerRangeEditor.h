// The modal editor of a data source's primer search regions: the forward (5') region and the reverse
// (3') region, each a start and an end on the sequence, 0 meaning "not set". It edits a working copy;
// the caller copies the four bounds into the data source when the dialog is accepted. OK stays
// disabled while the bounds are out of order (each region from start to end, forward before reverse).
#pragma once

#include "DeroraraduvGUI/Sessions/DataSource.h"

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QSpinBox;

class PrimerRangeEditor : public QDialog {
    Q_OBJECT
public:
    PrimerRangeEditor(const SharedDataSource& source, QWidget* parent);

    const PrimerSearchRange& range() const { return workingRange; }
    QSpinBox* forwardStartBox() const { return boxes[0]; }
    QSpinBox* forwardEndBox() const { return boxes[1]; }
    QSpinBox* reverseStartBox() const { return boxes[2]; }
    QSpinBox* reverseEndBox() const { return boxes[3]; }
    QDialogButtonBox* buttonBox() const { return buttons; }

public slots:
    void set5PrimeStart(int position);
    void set5PrimeEnd(int position);
    void set3PrimeStart(int position);
    void set3PrimeEnd(int position);

private:
    void checkOrder();

    PrimerSearchRange workingRange;
    QSpinBox* boxes[4];
    QLabel* problem;
    QDialogButtonBox* buttons;
};

// Copies the editor's four bounds into the source's search range; an unset bound clears the source's.
void copyPrimerRanges(const PrimerSearchRange& edited, DataSource& source);
