// The alignment-to-reference dialog: the candidates the user chose, the references of a chosen
// candidate's segment that overlap it (best identity first), the candidate and a chosen reference
// aligned with their consensus, and the join of the two into a new contig of the project.
//
// States: no candidate (after construction and every Reset); a candidate with its match list;
// a match with its preview (the Join button active). A join takes the candidate off the list and
// returns to no candidate. The busy flag keeps the dialog's own table updates from re-entering
// CandidateSelected and MatchSelected.
#pragma once

#include "Main/ContigModel/CAlignmentList.h"
#include "Main/UIExtensions/CScrollingCells.h"
#include "Main/UIExtensions/DialogKit.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CScrollControl32;
class OverlapList;
class ReferenceLibrary;

inline constexpr long cmdJoinToReference = 11140;
inline constexpr long cmdReferenceLibraryHelp = 10099;
inline constexpr long cmdStepBaseMap = 11059;

// The slots of a match in the dialog's match list (1-based, as the list counts them).
namespace MatchSlot {
inline constexpr std::int16_t kNegativeOffset = 1, kOffset = 2, kReferenceReversed = 3, kOverlap = 4,
                              kJoinedLength = 5, kGaps = 6, kMismatches = 7, kCandidateReversed = 8,
                              kEstimated = 9, kGapRecord = 10, kIdentity = 11, kCount = 11;
}

// A table over a CAlignmentList, one row per item in Monaco 9; a click chooses a row and tells the
// owner. Rows past the pane's height are reached with the wheel or the dialog's scroll requests.
class AlignmentListTable : public CPane {
public:
    AlignmentListTable(CView* enclosure, CBureaucrat* supervisor, const Rect& rect);
    void Bind(CAlignmentList* list);
    void Unbind() { Bind(nullptr); }
    CAlignmentList* List() const { return fList; }
    // 1-based, 0 for none.
    std::int32_t SelectedRow() const { return fSelected; }
    void SelectRow(std::int32_t row, bool notify);
    void ScrollLines(std::int32_t lines);
    void DeleteAllRows() { SelectRow(0, false), fFirst = 1, InvalidateFrame(); }

    void Draw(const Rect* area) override;
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    void DoMouseWheel(long delta) override;

    std::function<void()> onSelectionChanged;
    static constexpr SInt16 kRowHeight = 13, kTextIndent = 3;

protected:
    virtual void DrawRow(std::int32_t row, const Rect& cell) = 0;
    std::int32_t VisibleRows() const;

    CAlignmentList* fList = nullptr;
    std::int32_t fSelected = 0;
    std::int32_t fFirst = 1;
};

class CandidateTable : public AlignmentListTable {
public:
    using AlignmentListTable::AlignmentListTable;

protected:
    void DrawRow(std::int32_t row, const Rect& cell) override;
};

class MatchTable : public AlignmentListTable {
public:
    using AlignmentListTable::AlignmentListTable;
    // The five figures of a row as drawn: identity, overlap, mismatches, gaps, joined length,
    // each with thousands separators and, while the row holds the search's estimate, "≈" before
    // it (Mac OS Roman 0xC5); a zero has no digits.
    static std::vector<std::string> RowFigures(const CAlignmentList& list, std::int32_t row);
    static constexpr SInt16 kColumns[5] = {224, 274, 329, 389, 424};

protected:
    void DrawRow(std::int32_t row, const Rect& cell) override;
};

class MatchHeaderPane : public CPane {
public:
    MatchHeaderPane(CView* enclosure, CBureaucrat* supervisor, const Rect& rect);
    void Draw(const Rect* area) override;
};

// A 16 by 16 small icon ('SICN'), none for 0.
class SICNPane : public CPane {
public:
    SICNPane(CView* enclosure, CBureaucrat* supervisor, const Rect& rect);
    void SetIcon(std::int16_t icon);
    std::int16_t Icon() const { return fIcon; }
    void Draw(const Rect* area) override;

private:
    std::int16_t fIcon = 0;
};

// One item's bases in a row of cells, the item starting `offset` columns in; the rows of the dialog
// scroll together under one horizontal control.
class AlignmentRowPane : public CScrollingCells {
public:
    AlignmentRowPane(CView* enclosure, CBureaucrat* supervisor, const Rect& rect);
    // Null empties the row.
    void ShowItem(CPersistentAlignment* item, std::int32_t offset);
    void SetColumnRange(std::int32_t first, std::int32_t last);
    CPersistentAlignment* Item() const { return fItem.Get(); }
    std::int32_t Offset() const { return fOffset; }
    // The letters of the row from column 0 to the end of the item, blanks before it.
    std::string Text() const;
    void DrawCell(const LongPoint& cell, const Rect& rect) override;

private:
    HXCounted<CPersistentAlignment> fItem;
    std::vector<std::uint8_t> fLetters;
    std::int32_t fOffset = 0;
};

// Base numbers of the item shown above the rows: a tick and the number at every tenth base.
class BaseRulerPane : public CScrollingCells {
public:
    BaseRulerPane(CView* enclosure, CBureaucrat* supervisor, const Rect& rect);
    void ShowItem(CPersistentAlignment* item, std::int32_t offset);
    void DrawCell(const LongPoint& cell, const Rect& rect) override;

private:
    HXCounted<CPersistentAlignment> fItem;
    std::int32_t fOffset = 0;
};

// The base map under the preview: four text lines, one character per column of the previewed
// pair's consensus. Mode 0 marks the columns where the pair disagrees (a bullet, Mac OS Roman 0xA5)
// or overlaps ('+'); modes 1 to 3 add the consensus translated in that forward frame as the third
// line, mode 4 shows the three frames. The preview has no reference sequence, so the last line
// (the reference's translation) stays blank and mode 5 falls back to 0. Clicks are ignored.
class AlignmentBaseMapPane : public CScrollingCells {
public:
    AlignmentBaseMapPane(CView* enclosure, CBureaucrat* supervisor, const Rect& rect);
    // The consensus bytes with their agreement bits (0x40 overlapping, 0xC0 conflicting votes),
    // column 0 first; empty clears the map.
    void ShowConsensus(std::vector<std::uint8_t> consensus);
    void SetMode(std::int16_t mode, bool redraw);
    void NextMode() { SetMode(std::int16_t(fMode + 1), true); }
    std::int16_t Mode() const { return fMode; }
    // Line 1 to 4 of the current mode from column 0 to the consensus's end.
    std::string LineText(int line) const;
    // The switch's title for the mode: bullet, 1, 2, 3, A, r.
    static char ModeLabel(std::int16_t mode);

    void HandleClick(Point, EventModifiers, UInt32) override {}
    void DrawCell(const LongPoint& cell, const Rect& rect) override;

private:
    const std::string* Line(int line) const;

    std::string fMarks;
    std::string fFrames[3];
    std::string fBlank;
    std::int16_t fMode = 0;
};

// Beside the base map: the mode button (command 11059, titled with the mode's label) over the
// reference translation button, which stays off while the preview has no reference sequence.
class AlignmentBaseMapSwitch : public CPane {
public:
    AlignmentBaseMapSwitch(CView* enclosure, CBureaucrat* supervisor, const Rect& rect, AlignmentBaseMapPane& map);
    void Update();
    CButton modeButton;
    CButton referenceButton;

private:
    AlignmentBaseMapPane& fMap;
};

class ReferenceLibraryAlignDlg : public DialogController {
public:
    // Told after a join with the new contig, so the project window can select and show it.
    using JoinedHook = std::function<void(CPersistentAlignment& contig)>;

    ReferenceLibraryAlignDlg(const CAlignmentList& candidates, ReferenceLibrary& library, CDirectorOwner* supervisor,
                             JoinedHook joined = {});
    ~ReferenceLibraryAlignDlg() override;

    void HandleCommand(long command) override;
    // A scroll request: the table that is the target moves one line, up for a positive amount.
    void ScrollRequest(std::int32_t amount);

    void CandidateSelected();
    void MatchSelected();
    void Reset();
    void FindMatches();
    void BuildPreview();
    // The exact slots 4 to 7 and 9 of the selected match from a contig of two children.
    void ComputeOverlapStatistics(CPersistentAlignment& contig);
    void JoinToReference();
    void OfferToRemoveOtherReferences(CPersistentAlignment& contig, CPersistentAlignment& reference);
    void ReportFailedFiles(const std::vector<std::string>& files);

    CAlignmentList& Candidates() { return fCandidates; }
    CAlignmentList& Matches() { return fMatches; }
    CPersistentAlignment* PreviewConsensus() const { return fPreview.Get(); }
    CPersistentAlignment* CandidateCopy() const { return fCandidateCopy.Get(); }
    CPersistentAlignment* ReferenceCopy() const { return fReferenceCopy.Get(); }
    std::int16_t SelectedCandidate() const { return fSelectedCandidate; }
    std::int16_t SelectedMatch() const { return fSelectedMatch; }

    class Dlg : public Dialog {
    public:
        explicit Dlg(CDirector* controller);
        ~Dlg() override;
        CStaticText candidatesTitle;
        CStaticText matchesTitle;
        CandidateTable candidates;   // item 6
        MatchHeaderPane matchHeader; // item 8
        MatchTable matches;          // item 7
        SICNPane candidateIcon;      // item 11
        SICNPane referenceIcon;      // item 12
        BaseRulerPane ruler;         // item 13
        AlignmentRowPane candidateRow; // item 9
        AlignmentRowPane referenceRow; // item 10
        AlignmentRowPane previewRow;   // item 14
        AlignmentBaseMapPane baseMap;  // item 15
        AlignmentBaseMapSwitch mapSwitch; // item 16
        CScrollControl32* scroll = nullptr; // item 17
        CButton help;
        CButton join; // item 18
        OkButton done;
    };
    Dlg dlg;

private:
    void ShowCandidate(CPersistentAlignment& candidate);
    void ClearPreview();
    void RedrawRows();
    // The gaps of the match's large-gap record put into the pair (the candidate's item first), and
    // where the candidate starts relative to the reference.
    std::int32_t JoinOffset(CPersistentAlignment& candidate, CPersistentAlignment& reference) const;

    bool fBusy = false;
    std::int16_t fSelectedCandidate = 0;
    std::int16_t fSelectedMatch = 0;
    CAlignmentList fCandidates;
    ReferenceLibrary& fLibrary;
    CAlignmentList fMatches;
    // By the match's slot 10; null where the search made no record.
    std::vector<std::shared_ptr<OverlapList>> fGapRecords;
    HXCounted<CPersistentAlignment> fCandidateCopy;
    HXCounted<CPersistentAlignment> fReferenceCopy;
    HXCounted<CPersistentAlignment> fPreview;
    JoinedHook fJoined;
};

// The explanation that follows both segment alerts.
extern const char* const kSegmentExplanation;
