// The keyboard gestures of the contig editor's base rows. They act on the contig's selection and,
// for edits, on the contig through its item, so that every view of the contig hears of them.
//
//   Left, Right          the caret one base left or right (from a run: to its first or last base)
//   Shift+Left, Right    the run's moving end one base left or right; where it began stays
//   Home, End            the caret to the first or last base; with Shift the moving end goes there
//   Up, Down             the caret to the read one row up or down, at the same contig column
//                        (kept within that read's bases)
//   Escape               nothing selected
//   a base letter        the selected bases become that one base (IUPAC letters, either case; U
//                        is read as T); the caret moves on to the base after it
//   - or :               the same with a gap
//   Delete               the selected bases leave the read; the caret stays on the base that
//                        follows them
//   Backspace            the same, the caret going to the base before them
//
// Carets and runs count a read's bases (a run of one read's bases), the contig's columns (a run
// of columns) or the consensus bases; edits apply only to a run of one read's bases. The reads'
// order is the rows' order, the contig item's. Keys not listed, and listed keys where there is
// nothing to act on, are left to the caller (press answers false), so the view may scroll.
#pragma once

#include <Qt>

namespace HXModel {
class Fragment;
}
class ContigProjectItem;
class ContigSelection;
class QString;

class ContigKeyboard {
public:
    ContigKeyboard(ContigProjectItem& contig, ContigSelection& selection);

    // text: what the key types, as the key event gives it.
    bool press(int key, Qt::KeyboardModifiers modifiers, const QString& text);

private:
    bool move(int key, bool extend);
    bool moveToNeighbourRow(int step);
    bool replaceWith(unsigned code);
    bool deleteSelected(bool caretBefore);
    // The read and the first and last of its bases the selection covers, clamped to the read;
    // false when the selection is no run of a read's bases or the read has none.
    bool selectedReadBases(HXModel::Fragment*& fragment, int& low, int& high) const;
    // The number of bases or columns the selection's positions count; 0 when it holds no range.
    int extent() const;

    ContigProjectItem& contig;
    ContigSelection& selection;
};
