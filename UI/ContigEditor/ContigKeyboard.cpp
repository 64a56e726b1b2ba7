/*
 * Turns key presses in the base rows into caret moves, range changes and read edits. press sorts
 * the key and hands it to a handler, whose answer tells the caller whether the key was used up.
 * Positions are read from the shared selection at each press and clamped to the present length,
 * since the sequence may have shrunk in between. Edits go through the contig item as callbacks,
 * and the caret is set only after the edit, from the read's new length.
 */
#include "UI/ContigEditor/ContigKeyboard.h"

#include "ApplicationModel/ProjectItems/ContigProjectItem.h"
#include "ApplicationModel/ProjectItems/ContigSelection.h"
#include "Model/Base.h"
#include "Model/Contig.h"
#include "Model/Fragment.h"
#include "Model/IUPAC.h"

#include <QString>

#include <algorithm>
#include <vector>

using HXUtilities::Intervals::Interval;

namespace {

// The code a typed character stands for, or -1 for a character that is not a base.
int baseCodeTyped(const QString& text)
{
    // Keys that type nothing or several characters stop here, as do characters beyond ASCII, which
    // the narrowing to char below could turn into a different letter.
    if (text.size() != 1 || text[0].unicode() > 0x7f)
        return -1;
    char typed = char(text[0].toUpper().unicode());
    if (typed == 'U')
        typed = 'T';
    // The index lookup is reached only by known letters, so -1 stays the sole sign of a refusal.
    if (!IUPAC::IsKnown()(typed))
        return -1;
    return IUPAC::IndexFromFnc()(typed);
}

} // namespace

ContigKeyboard::ContigKeyboard(ContigProjectItem& contig, ContigSelection& selection)
    : contig(contig)
    , selection(selection)
{
}

int ContigKeyboard::extent() const
{
    switch (selection.kind()) {
    case ContigSelection::Columns:
        return int(contig.contig()->size());
    case ContigSelection::SequenceBases:
    case ContigSelection::FragmentBases:
        return selection.sequence() ? int(selection.sequence()->size()) : 0;
    default:
        return 0;
    }
}

bool ContigKeyboard::press(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    // Shift is not among the chords turned away below, so a capital letter still edits; with Up or
    // Down it makes press answer false.
    const bool extend = modifiers & Qt::ShiftModifier;
    // Command chords belong to the actions' shortcuts.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return move(key, extend);
    case Qt::Key_Up:
        return !extend && moveToNeighbourRow(-1);
    case Qt::Key_Down:
        return !extend && moveToNeighbourRow(1);
    case Qt::Key_Escape:
        if (selection.kind() == ContigSelection::None)
            return false;
        selection.clear();
        return true;
    case Qt::Key_Delete:
        return deleteSelected(false);
    case Qt::Key_Backspace:
        return deleteSelected(true);
    default:
        break;
    }
    const int code = baseCodeTyped(text);
    return code >= 0 && replaceWith(unsigned(code));
}

bool ContigKeyboard::move(int key, bool extend)
{
    const int count = extent();
    if (count <= 0)
        return false;
    const int last = count - 1;
    const int anchor = selection.anchorIndex();
    // A range kind switched to without a place yet, or a read that lost bases since.
    const int end = std::clamp(selection.endIndex(), 0, last);
    // A negative index means that no caret has been set yet. The clamped end hides this, so the
    // raw values are tested.
    const bool placed = anchor >= 0 && selection.endIndex() >= 0;
    const int low = placed ? std::min(std::clamp(anchor, 0, last), end) : 0;
    const int high = placed ? std::max(std::clamp(anchor, 0, last), end) : 0;
    int target = 0;
    switch (key) {
    // With anchor 7 and end 3, low is 3 and high is 7: plain Left puts the caret on 3 and Right on
    // 7, while Shift+Left moves the end to 2 and keeps the anchor. From a lone caret, both step by
    // one.
    case Qt::Key_Left:
        target = extend ? end - 1 : (low < high ? low : low - 1);
        break;
    case Qt::Key_Right:
        target = extend ? end + 1 : (low < high ? high : high + 1);
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    default:
        target = last;
        break;
    }
    // Without a starting place, End goes to the last position and the other keys to the first, and
    // Shift has nothing to extend.
    if (!placed)
        target = (key == Qt::Key_End) ? last : 0;
    target = std::clamp(target, 0, last);
    if (extend && placed)
        selection.setEnd(target);
    else
        selection.setCaret(target);
    // The key counts as used even when the caret was already at the edge, so the view does not
    // scroll instead.
    return true;
}

bool ContigKeyboard::moveToNeighbourRow(int step)
{
    // The kind is checked before the cast below, which has no check of its own.
    if (selection.kind() != ContigSelection::FragmentBases || selection.endIndex() < 0)
        return false;
    auto* fragment = static_cast<HXModel::Fragment*>(selection.sequence());
    const std::vector<HXModel::Fragment*> rows = contig.fragments();
    const auto found = std::find(rows.begin(), rows.end(), fragment);
    if (found == rows.end())
        return false;
    const std::ptrdiff_t row = (found - rows.begin()) + step;
    if (row < 0 || row >= std::ptrdiff_t(rows.size()))
        return true; // at the first or last row: nothing further to go to, and no scrolling either
    HXModel::Fragment* next = rows[std::size_t(row)];
    // A read without bases has no place for a caret, and the clamp below would get an upper bound
    // of -1.
    if (next->size() == 0)
        return true;
    // Base 5 of a read at offset 10 lies in column 15. In a next read at offset 12 that is base 3;
    // in one at offset 20 it gives -5, clamped to base 0.
    const int column = fragment->contigOffset() + selection.endIndex();
    const int baseIndex = std::clamp(column - next->contigOffset(), 0, int(next->size()) - 1);
    // The read is switched first, because the caret index counts the new read's bases.
    selection.toFragmentBases(next);
    selection.setCaret(baseIndex);
    return true;
}

bool ContigKeyboard::selectedReadBases(HXModel::Fragment*& fragment, int& low, int& high) const
{
    if (selection.kind() != ContigSelection::FragmentBases || selection.anchorIndex() < 0)
        return false;
    fragment = static_cast<HXModel::Fragment*>(selection.sequence());
    const int count = int(fragment->size());
    if (count == 0)
        return false;
    // Anchor and end may be in either order, and either may lie past the end: 12 and 8 in a read
    // of 10 bases give low 8 and high 9.
    low = std::clamp(std::min(selection.anchorIndex(), selection.endIndex()), 0, count - 1);
    high = std::clamp(std::max(selection.anchorIndex(), selection.endIndex()), 0, count - 1);
    return true;
}

bool ContigKeyboard::replaceWith(unsigned code)
{
    HXModel::Fragment* fragment = nullptr;
    int low = 0;
    int high = 0;
    if (!selectedReadBases(fragment, low, high))
        return false;
    if (low == high) {
        // One base for one: the read keeps its length, so only that column's consensus changes.
        const int column = fragment->contigOffset() + low;
        contig.editColumns([fragment, low, code] { fragment->setBaseCode(low, HXModel::BaseCode(code)); },
                           Interval(column, column + 1));
    } else {
        // A run collapses to one base: typing over bases 4 to 6 shortens the read by two, so this
        // takes the general edit rather than the single-column one.
        const std::vector<HXModel::Base> typed {HXModel::Base(HXModel::BaseCode(code))};
        contig.edit([fragment, low, high, typed] { fragment->editBases(low, high - low + 1, typed); });
    }
    // The size is read after the edit. At the read's last base the caret stays there, so further
    // typing replaces that base again.
    selection.setCaret(std::min(low + 1, int(fragment->size()) - 1));
    return true;
}

bool ContigKeyboard::deleteSelected(bool caretBefore)
{
    HXModel::Fragment* fragment = nullptr;
    int low = 0;
    int high = 0;
    if (!selectedReadBases(fragment, low, high))
        return false;
    // The interval's end is exclusive, hence high + 1.
    contig.deleteFragmentBases([fragment, low, high] { fragment->deleteBases(Interval(low, high + 1)); }, *fragment);
    const int left = int(fragment->size());
    if (left == 0) {
        selection.clear();
        return true;
    }
    // Removing bases 4 to 6 of 10 leaves 7: Delete puts the caret on 4, formerly base 7, and
    // Backspace on 3. Removing 7 to 9 instead leaves no base 7, so Delete falls back to 6.
    selection.setCaret(std::clamp(caretBefore ? low - 1 : low, 0, left - 1));
    return true;
}
