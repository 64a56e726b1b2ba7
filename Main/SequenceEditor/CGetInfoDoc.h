// The item information window ("Get Info - " and the item's name): a dialog of three panes over
// one project item. The information area (CGetInfoPane) shows the item's icon, name and label,
// its kind, contents, place in the project, source, creation and modification times and status;
// a source too long for its box gets a disclosure triangle that shows it whole in place of the
// dates. The comment pane (CCommentPane) edits the item's notes in place: they are written back,
// once and only when they differ, when the window goes or the project window closes. Contigs and
// fragments get a composition pane (CGetExtraInfoPane: base counts, and for fragments the three
// confidence classes); a fragment whose trace came from an ABI file gets a button that opens its
// chromatogram information.
//
// Like the item's other windows it does not hold the item: the item's link closes it before the
// item goes.
//
// The label menu labels the item.
//
// The windows open staggered in two columns, counted together with the chromatogram information
// windows; the application resets the count (ResetInfoWindowStagger).
//
// Every key typed into a comment marks the project modified at once, not only when the comment is
// stored: the project window lives above this library, so the application installs what marking
// means (SetCommentKeyAction), and commits the open comments before it closes
// (CommitOpenInfoComments).
#pragma once

#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/Framework/CDialog.h"
#include "Main/Framework/CPanorama.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CButton;
class CDialogText;
class CPersistentAlignment;
class CWindow;

inline constexpr SInt16 kGetInfoDialogID = 901;
inline constexpr SInt16 kChromatogramInfoButtonID = 2300;
// 'STR#' 2010: the information labels; 'STR#' 2082 the composition texts.
inline constexpr SInt16 kInfoLabelStrings = 2010, kCompositionStrings = 2082;
inline constexpr long cmdShowChromatogramInfo = 11201, cmdChromatogramInfoButton = 200000;
inline constexpr long cmdShowItemComment = 11202, cmdOpenItemEditor = 10005;

// Run with the item for every key its comment field takes (none: nothing is run).
using CommentKeyAction = std::function<void(CPersistentAlignment&)>;
void SetCommentKeyAction(CommentKeyAction action);
// Stores the comment of every open item information window that differs from its item's notes;
// the project window runs it before it asks whether to save, so that a typed comment is saved.
void CommitOpenInfoComments();

// A command of the label menu chosen in either kind of information window: its text and colour
// become the item's label. False for any other command.
bool LabelInfoItemFromMenu(CWindow* window, long command, CPersistentAlignment& item);

// The count of information windows opened since the last reset, shared by both kinds.
int& InfoWindowStaggerCount();
void ResetInfoWindowStagger();
// The next item information window's top-left: from L (the main screen's available left edge
// plus 7), 275 further right for odd counts, 8 right and down per pair, from 50 down; counts one.
Point NextInfoWindowPlace(SInt16 availableLeft);

// Counts of an item's bases as the composition pane shows them.
struct ItemComposition {
    std::int32_t a = 0, c = 0, g = 0, t = 0, gaps = 0, ambiguous = 0;
    // Contigs: consensus bases carrying both flag bits; fragments: bases carrying only the high one.
    std::int32_t marked = 0;
    // Fragments: at most the low threshold, between, and from the high threshold to 254.
    std::int32_t low = 0, medium = 0, high = 0;
};
ItemComposition CountItemComposition(CPersistentAlignment& item, std::uint8_t lowThreshold, std::uint8_t highThreshold);

class CGetInfoDoc;

class CGetInfoPane : public CPanorama {
public:
    static constexpr SInt16 kLabelRight = 80, kValueLeft = 85;
    // Baselines of the seven information lines.
    static constexpr SInt16 kBaselines[7] = {50, 62, 74, 86, 125, 137, 149};
    CGetInfoPane(CView* enclosure, CGetInfoDoc* document, CPersistentAlignment& item, SInt16 width, SInt16 height);
    void Draw(const Rect* area) override;
    // A double click on the icon opens the item's editor; a click on the triangle, released
    // inside it, shows or hides the whole source; a Command-click on the name band beside the icon
    // pops up the window's title menu.
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;

    const Rect& IconRect() const { return icon_; }
    Rect TriangleRect() const;
    bool HasTriangle() const { return hasLongSource_; }
    bool IsExpanded() const { return expanded_; }
    void SetExpanded(bool expanded);
    // Whether the source is too long for one line of its box (the triangle is then shown).
    void MeasureSource();

private:
    CGetInfoDoc* document_;
    CPersistentAlignment* item_;
    Rect icon_{0, 0, 0, 0};
    bool hasLongSource_ = false;
    bool expanded_ = false;
};

// The comment label and the field that edits the notes.
class CCommentPane : public CPane {
public:
    static constexpr SInt16 kHeight = 80;
    CCommentPane(CView* enclosure, CBureaucrat* supervisor, CPersistentAlignment& item, SInt16 width, std::int32_t v);
    void Draw(const Rect* area) override;
    CDialogText* GetField() const { return field_; }

private:
    CPersistentAlignment* item_;
    CDialogText* field_ = nullptr;
};

class CGetExtraInfoPane : public CPane {
public:
    static constexpr SInt16 kWidth = 266, kHeight = 60;
    CGetExtraInfoPane(CView* enclosure, CBureaucrat* supervisor, CPersistentAlignment& item, std::int32_t v);
    void Draw(const Rect* area) override;
    // The lines as drawn, the bold label first on each ("Composition:\t12 A, 3 T").
    std::vector<std::string> GetLines() const;

private:
    CPersistentAlignment* item_;
};

class CDLOGGetInfo : public CDLOGDialog {
public:
    CDLOGGetInfo(CGetInfoDoc* document, CPersistentAlignment& item);
    // The contents are the information area, filling the dialog.
    void MakeContents(bool hBar, bool vBar, bool sizeBox) override;
    CGetInfoPane* GetInfoPane() const { return pane_; }

private:
    CGetInfoDoc* document_;
    CPersistentAlignment* item_;
    CGetInfoPane* pane_ = nullptr;
};

class CGetInfoDoc : public CDialogDirector, public CItemWindow {
public:
    static constexpr SInt16 kCommentTop = 149;
    explicit CGetInfoDoc(CPersistentAlignment& item);
    ~CGetInfoDoc() override;
    void IGetInfoDoc();

    // Stores the comment as the item's notes when it differs from them (with a change broadcast)
    // and stamps the item modified; true when it stored. Failures are reported; the notes stay.
    bool CommitComment();
    // Reasons 1 and 7 (contents, notes): the comment again from the notes; every change redraws.
    void ReloadItem() override;

    void HandleCommand(long command) override;
    void EnableCommands() override;
    // The title's pop-up: "Info", then the item and everything above it.
    bool TitleClick(EventRecord* event, Point where) override;

    CPersistentAlignment& GetItem() const { return *item_; }
    bool IsItemAttached() const { return windows_->GetAlignment() != nullptr; }
    CGetInfoPane* GetInfoPane() const { return pane_; }
    CCommentPane* GetCommentPane() const { return comment_; }
    CGetExtraInfoPane* GetExtraPane() const { return extra_; }
    CButton* GetChromatogramButton() const { return button_; }

    // The label and value of information line n (0-6) as the area shows them; an empty value is
    // not drawn (nor its label, for lines 0 to 3, except the contents).
    static std::string GetLabelText(int line);
    std::string GetValueText(int line) const;
    // The information lines that are drawn, "label value" each, the name first.
    std::vector<std::string> GetLines() const;
    // Whether the item is a fragment whose trace is stored as an ABI chromatogram.
    static bool HasAbiChromatogram(CPersistentAlignment& item);

private:
    void setTitle();
    void watchItem(bool watch);

    CPersistentAlignment* item_;
    CDataToUIInterface* windows_;
    CDLOGGetInfo* dialog_ = nullptr;
    CGetInfoPane* pane_ = nullptr;
    CCommentPane* comment_ = nullptr;
    CGetExtraInfoPane* extra_ = nullptr;
    CButton* button_ = nullptr;
    std::int32_t subscription_ = 0;
};
