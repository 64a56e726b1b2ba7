// The manual alignment window: the project window's selected items in a list of candidates; a
// candidate chosen there is compared with every other candidate (ManualAlignMatches.h) and the
// items that overlap it are listed best identity first with their overlap, mismatches, gaps and
// joined length. A match chosen there is previewed: the candidate and the match one above the
// other and the joined pair beneath, with base numbers, all scrolled by one bar. Join (11140)
// makes the pair a new contig, named in the naming dialog, which takes their place in the list.
// The preview's base map (the contig editor's) has its own switch; 11059 steps its mode, and the
// mode stays from one preview to the next. The window runs as a modal dialog (RunManualAlignment).
#pragma once

#include "Main/ContigModel/CAlignmentList.h"
#include "Main/Framework/CDialog.h"
#include "Main/SequenceEditor/CAlignmentListPane.h"
#include "Main/SequenceEditor/ManualAlignMatches.h"
#include "Main/UIExtensions/CScrollingCells.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CAgentPane;
class CBaseMapPane;
class CBaseMapSwitch;
class CBaseNumPane;
class CButton;
class CScrollControl32;

inline constexpr SInt16 kManualAlignDialogID = 2014;
// 'STR#' 2050: 1 searching, 3 nothing overlaps, 4 cancelled, 5 the preview's counts (^0 overlap,
// ^1 length, ^2 gaps, ^3 mismatches, ^4 identity), 6-10 the match table's column titles.
inline constexpr SInt16 kManualAlignStrings = 2050;
inline constexpr long cmdJoinManualPair = 11140, cmdManualAlignParameters = 11153, cmdManualAlignHelp = 10099;
inline constexpr const char* kManualAlignHelpTopic = "x_sapa_perform_int_assem";

// Items of 'DITL' 2014.
namespace ManualAlignItem {
constexpr SInt16 kCandidates = 7, kMatches = 8, kHeader = 9, kMessage = 10, kCandidateBases = 11, kMatchBases = 12,
                 kCandidateIcon = 13, kMatchIcon = 14, kNumbers = 15, kPreview = 16, kMap = 17, kMapSwitch = 18,
                 kScrollBar = 19, kJoin = 20;
}

class CCandidateTable : public CAlignmentListPane {
public:
    // The item's name, cut to the cell's width, in Monaco 9.
    void GetCellText(Cell cell, SInt16 width, Str255 text) override;
};

class CMatchTable : public CAlignmentListPane {
public:
    // Right edges of the identity, overlap, mismatches, gaps and joined length columns.
    static constexpr SInt16 kIdentityRight = 140, kOverlapRight = 194, kMismatchesRight = 243, kGapsRight = 288,
                            kLengthRight = 355;
    void DrawCell(Cell cell, const Rect* rect) override;
};

class CMatchHeaderPane : public CPane {
public:
    CMatchHeaderPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v);
    void Draw(const Rect* area) override;
};

// One item's bases in one row of Monaco 9 cells, shifted right by the offset.
class CManAlignBaseList : public CScrollingCells {
public:
    CManAlignBaseList(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v);
    // The columns (more when the item needs them; none: unchanged) are those of every row bound
    // to the same scroll bar.
    void ShowItem(CPersistentAlignment* item, std::int32_t offset, std::int32_t columns);
    CPersistentAlignment* GetItem() const { return item_.Get(); }
    std::int32_t GetOffset() const { return offset_; }
    // The row's letters from column 0 (blank before the offset).
    std::string GetLetters() const;
    void DrawRowRun(const LongPoint& first, const LongPoint& last, const Rect& area) override;

private:
    HXCounted<CPersistentAlignment> item_;
    std::int32_t offset_ = 0;
};

// A 'SICN' icon; nothing for 0.
class CSICNPane : public CPane {
public:
    CSICNPane(CView* enclosure, CBureaucrat* supervisor, std::int32_t h, std::int32_t v);
    void SetIcon(SInt16 id);
    SInt16 GetIcon() const { return icon_; }
    void Draw(const Rect* area) override;

private:
    SInt16 icon_ = 0;
};

class CDLOGManualAlign : public CDLOGDialog {
public:
    explicit CDLOGManualAlign(CDirector* supervisor);
    CPane* CreateUserItem(const Rect* rect, CView* enclosure) override;

    CCandidateTable* candidates = nullptr;
    CMatchTable* matches = nullptr;
    CMatchHeaderPane* header = nullptr;
    CAgentPane* message = nullptr;
    CManAlignBaseList* candidateBases = nullptr;
    CManAlignBaseList* matchBases = nullptr;
    CManAlignBaseList* preview = nullptr;
    CSICNPane* candidateIcon = nullptr;
    CSICNPane* matchIcon = nullptr;
    CBaseNumPane* numbers = nullptr;
    CBaseMapPane* map = nullptr;
    CBaseMapSwitch* mapSwitch = nullptr;
    CScrollControl32* scrollBar = nullptr;
};

class CManualAlignDoc : public CDialogDirector {
public:
    // The candidates belong to the caller and outlive the window.
    CManualAlignDoc(CDirectorOwner* supervisor, CAlignmentList& candidates);
    ~CManualAlignDoc() override;

    void HandleCommand(long command) override;
    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;
    // The wheel scrolls whichever table is the target one line, up for a positive amount.
    void DoMouseWheel(long amount) override;

    void SelectCandidate();
    void FindMatches();
    void SelectMatch();
    // Joins the candidate and the selected match under `name` (none: the naming dialog asks);
    // false when nothing was joined.
    bool JoinSelectedPair(const std::string* name = nullptr);
    // The name the naming dialog proposes: for two fragments the contig counter's next number.
    std::string ProposeJoinName() const;

    CDLOGManualAlign* GetDialogPanes() const { return dialog_; }
    CAlignmentList& GetMatches() { return matches_; }
    std::int32_t GetSelectedCandidate() const { return candidate_; }
    std::int32_t GetSelectedMatch() const { return match_; }
    const ManualPreview* GetPreview() const { return preview_.contig ? &preview_ : nullptr; }
    std::string GetMessage() const;
    // Replaces the comparison (tests).
    void SetComparer(ManualComparer comparer) { comparer_ = std::move(comparer); }
    // Called after each join, once the new contig has taken the pair's place: the project window
    // lists its items again, so that it shows the contig while this window is still up.
    void SetJoinedHook(std::function<void()> joined) { joined_ = std::move(joined); }

private:
    void showMessage(const std::string& text);
    void discardPreview();
    // Join is active (and drawn so) only while a preview is shown.
    void setJoinActive(bool active);
    void showColumns(std::int32_t first);
    void showMap(CPersistentAlignment* contig, std::int32_t columns);

    CAlignmentList& candidates_;
    CAlignmentList matches_{MatchValue::kCount};
    std::vector<std::shared_ptr<OverlapList>> results_;
    std::int32_t candidate_ = 0, match_ = 0;
    ManualPreview preview_;
    bool busy_ = false;
    CDLOGManualAlign* dialog_ = nullptr;
    CButton* join_ = nullptr;
    ManualComparer comparer_ = CompareForManualAlignment;
    std::function<void()> joined_;
};

// Runs the window over the items until it is dismissed; false when it could not be made (the
// failure is passed on).
// `joined` runs after each join (see SetJoinedHook).
void RunManualAlignment(CDirectorOwner* supervisor, CAlignmentList& items, std::function<void()> joined = {});
