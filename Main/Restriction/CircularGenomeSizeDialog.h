// The circular genome size dialog: shows and changes whether an item is a circular genome and of
// which size, offering the sizes used recently. OK stores the size (negative when the box is off,
// so the size is remembered but the item is not circular) and announces the change to the item's
// dependents; Cancel changes nothing.
//
// Recent sizes: at most four, most recent first, process-wide; 16569 (the human mitochondrial
// genome) is offered when none is remembered. They are kept in the preference record from run to
// run (RecentGenomeSizeList).
#pragma once

#include "Main/Framework/CDialog.h"
#include "Main/Framework/CTable.h"
#include "Main/ProjectRecords/HXSwizzlerObject.h"

#include <cstdint>
#include <vector>

class CCheckBox;
class CIntegerText;
class CPersistentAlignment;

inline constexpr SInt16 kCircularGenomeSizeDialogID = 4004;
inline constexpr long kCircularGenomeBoxCommand = 20260;
inline constexpr std::int32_t kSmallestGenomeSize = 10;
inline constexpr std::int32_t kLargestGenomeSize = 2000000000;
inline constexpr std::int32_t kMitochondrialGenomeSize = 16569;

std::vector<std::int32_t>& RecentGenomeSizes();
// Moves the size to the front (dropping an earlier copy) and keeps at most four.
void AddRecentGenomeSize(std::int32_t size);

class CRecentGenomeSizeTable : public CTable {
public:
    CRecentGenomeSizeTable(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                           std::int32_t v);
    // Replaces the sizes and the rows (added after the last, surplus ones deleted) and redraws.
    void SetSizes(const std::vector<std::int32_t>& sizes);
    const std::vector<std::int32_t>& GetSizes() const { return fSizes; }
    // The size in decimal; nothing beyond the list.
    void GetCellText(Cell cell, SInt16 width, Str255 text) override;
    // A single column stays as wide as the pane.
    void ResizeByDelta(const Rect* delta, bool redraw) override;

private:
    std::vector<std::int32_t> fSizes;
};

class CircularGenomeSizeDialog : public CDLOGDialog {
public:
    CircularGenomeSizeDialog(SInt16 id, CDirector* supervisor);
    // Item 6: a scroll pane holding the recent-sizes table.
    CPane* CreateUserItem(const Rect* rect, CView* enclosure) override;
    CRecentGenomeSizeTable* GetTable() const { return fTable; }

private:
    CRecentGenomeSizeTable* fTable = nullptr;
};

class CircularGenomeSizeDirector : public CDialogDirector {
public:
    CircularGenomeSizeDirector(CDirectorOwner* supervisor, WindowPtr parent, CPersistentAlignment* item);
    ~CircularGenomeSizeDirector() override;
    void HandleCommand(long command) override;
    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;

    CIntegerText* GetSizeField() const { return fSizeField; }
    CCheckBox* GetCircularBox() const { return fCircularBox; }
    CRecentGenomeSizeTable* GetTable() const { return fTable; }

private:
    void EnableSizeControls(bool on);
    bool FieldValue(std::int32_t& value);

    HXCounted<CPersistentAlignment> fItem;
    CIntegerText* fSizeField = nullptr;
    CCheckBox* fCircularBox = nullptr;
    CRecentGenomeSizeTable* fTable = nullptr;
    bool fBoxWas = false;
};
