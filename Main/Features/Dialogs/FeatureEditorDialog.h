// The feature editor: a modal dialog over one fragment's feature list that walks through its
// features, creates and deletes them, and edits a feature's name, key, ends, strand, shown flag,
// colour and markings. Every change is written to the feature records at once; there is no cancel.
// While it is open it keeps the item's other views in step: the contig editor that opened it
// selects the selected feature's bases, the item's sequence editor pane selects them and lays out
// its feature rows again, and a new feature starts on the bases either of them had selected.
// Also the key chooser (a pop-up menu of the feature keys) that the editor and the naming dialog
// share.
#pragma once

#include "Main/Features/Dialogs/FeatureEditorPeer.h"
#include "Main/Framework/CDialog.h"
#include "Main/Framework/CTable.h"
#include "Main/ProjectRecords/HXSwizzlerObject.h"
#include "Main/UIExtensions/EnhancedControls.h"
#include "Platform/UI/Quickdraw.h"

#include <cstdint>
#include <string>
#include <vector>

// The 'STR#' list of contexts the feature dialogs name when they report an error.
constexpr std::int16_t kDialogErrorContexts = 4001;
// The error the feature dialogs raise when their resources lack an item they need.
constexpr std::int32_t kMissingDialogItem = 65428;

class CCheckBox;
class CDialogText;
class CFeature;
class CFeatureKey;
class CFeatureList;
class CPersistentAlignment;

inline constexpr SInt16 kFeatureEditorDialogID = 506;
inline constexpr SInt16 kFeatureStyleMenuID = 3510;
inline constexpr SInt16 kFeatureKeyChooserMenuID = 3512;
inline constexpr SInt16 kShowFeaturesQuestionAlert = 2115;
inline constexpr SInt16 kFeatureEditorStrings = 201; // 1 no bases, 2 no feature selected, 3 name too long
inline constexpr SInt16 kFieldMessageAlert = 129;
inline constexpr std::size_t kFeatureNameLimit = 128;
// The command that switches the display of features on and off.
inline constexpr long kShowFeaturesCommand = 10153;

// The keys as a pop-up menu (menu 3512), in the given order indented by level, or flat in
// case-ignoring order, as the preference asks. Choosing an item, by hand or from code, makes its
// key the manager's last chosen key and tells the observers 'CON0' with the key (a const
// CFeatureKey*) as the information; it sends no command.
class CFeatureKeyChooser : public CPopUpMenuExt {
public:
    CFeatureKeyChooser(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                       std::int32_t v, std::vector<const CFeatureKey*> keys, bool indent);

    // The key of the chosen item; the empty key outside the items.
    const CFeatureKey* GetSelectedKey();
    // None selects the manager's key for "Unknown"; a key not offered selects the last item.
    void SelectKey(const CFeatureKey* key);
    void SetValue(short item) override;
    virtual void OnValueChanged();
    void DoGoodClick(short part) override;
    // The indents show while the menu is open; closed, the chosen key reads without them.
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    bool IsHierarchical() const { return hierarchical_; }
    // The chooser the feature dialogs put in a user item: every key of the manager and the empty
    // key last, indented by level.
    static CFeatureKeyChooser* MakeForAllKeys(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                              std::int32_t h, std::int32_t v);

private:
    static MenuHandle BuildMenu(const std::vector<const CFeatureKey*>& keys, bool hierarchical, bool indent);
    void ShowIndents(bool shown);

    std::vector<const CFeatureKey*> keys_;
    bool hierarchical_;
    // The items' texts as the open menu shows them, indented by level.
    std::vector<std::string> indentedTexts_;
};

// One row per feature that passes the list's filter, in list order, showing its name. A feature
// added to the list ('FLS0') puts a row at the top.
class CFeatureTable : public CTable {
public:
    CFeatureTable(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                  std::int32_t v);
    ~CFeatureTable() override;
    // Observes the list's broadcaster (counted while bound) and makes one row per shown feature.
    void SetFeatureList(CFeatureList* list);
    CFeatureList* GetFeatureList() const { return list_.Get(); }
    // Adds or deletes rows at the end until there is one per shown feature.
    void SyncRows();
    void GetCellText(Cell cell, SInt16 width, Str255 text) override;
    void ResizeByDelta(const Rect* delta, bool redraw) override;
    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;

private:
    HXCounted<CFeatureList> list_;
};

class CEdFeatDlogDoc;

// One feature display style shown on a sample strand: the strand in the style's colour, case and
// underline between black flanks, and the second line the style asks for (complement, RNA form
// or translation) with the position tag the preferences switch on. Linked to a feature editing
// dialog it shows the style of that dialog's current feature; unlinked, the style handed to
// SetStyle (the default feature style editor's).
class CStyleExampPane : public CPane {
public:
    CStyleExampPane() = default;
    void InitStyleExample(CView* enclosure, CBureaucrat* supervisor, CEdFeatDlogDoc* featureDialog, Point topLeft,
                          Point bottomRight);
    void SetStyle(std::uint8_t flags, long color)
    {
        styleFlags = flags;
        styleColor = color;
    }
    std::uint8_t GetStyleFlags() const { return styleFlags; }
    long GetStyleColor() const { return styleColor; }
    // The basic drawing colour of a style's colour index (bits 0-2): black, white, red, green,
    // blue, cyan, magenta, yellow.
    static long BasicDrawingColor(std::int32_t index);
    void Draw(const Rect* area) override;

private:
    CEdFeatDlogDoc* featureDialog_ = nullptr;
    std::uint8_t styleFlags = 0;
    long styleColor = blackColor;
};

class CEdFeatDlog : public CDLOGDialog {
public:
    explicit CEdFeatDlog(CDirector* supervisor);
    // Items 12 (style pop-up), 15 (sample), 18 (feature table in a scroll pane), 19 (key chooser).
    CPane* CreateUserItem(const Rect* rect, CView* enclosure) override;
    // Item 5: the name, at most 128 characters.
    CPane* CreateEditTextItem(const Rect* rect, ConstStr255Param text, CView* enclosure) override;

    CFeatureTable* GetTable() const { return table_; }
    CStyleExampPane* GetSample() const { return sample_; }
    CFeatureKeyChooser* GetKeyChooser() const { return chooser_; }
    CEnhancedPopupMenu* GetStylePopup() const { return stylePopup_; }

private:
    CFeatureTable* table_ = nullptr;
    CStyleExampPane* sample_ = nullptr;
    CFeatureKeyChooser* chooser_ = nullptr;
    CEnhancedPopupMenu* stylePopup_ = nullptr;
    CEdFeatDlogDoc* document_ = nullptr;
};

class CEdFeatDlogDoc : public CDialogDirector {
public:
    // Builds the dialog over the item's feature list (sorted by position). The contig editor that
    // opens it passes itself as `contigEditor`; the item's sequence editor, when its pane is open
    // and current, is found through the item. CException 65428 when a required item of the dialog
    // is missing.
    CEdFeatDlogDoc(CDirectorOwner* supervisor, CPersistentAlignment* item, CDirector* callingDocument,
                   CPane* callingPane = nullptr, FeatureEditorPeer* contigEditor = nullptr);
    ~CEdFeatDlogDoc() override;

    void HandleCommand(long command) override;
    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;
    void EnableCommands() override;

    // The row the dialog works on (-1 for none) and its feature.
    std::int32_t GetSelectedRow() const { return selectedRow_; }
    CFeature* GetSelectedFeature();
    void SelectRow(std::int32_t row);
    // Name and positions into the selected feature; false (the dialog stays) when the positions
    // had to be corrected.
    bool Commit();
    void RefreshFields();
    bool FieldsDisabled() const { return fieldsDisabled_; }

    CEdFeatDlog* GetDialogView() const { return dialog_; }
    CDialogText* GetNameField() const { return name_; }
    CDialogText* GetStartField() const { return start_; }
    CDialogText* GetEndField() const { return end_; }
    CCheckBox* GetStrandBox() const { return strand_; }
    CCheckBox* GetShownBox() const { return shown_; }

    // The window's frame of the last dismissal, for as long as the program runs; empty when unset.
    static Rect& RememberedFrame();

private:
    // Start and end from the fields (or the feature when they were not edited); false when a text
    // was refused or an end had to be corrected.
    bool ReadPositions(std::int32_t& start, std::int32_t& end);
    bool ReadOnePosition(CDialogText* field, const char* refusal, std::int32_t hint, std::int32_t& index);
    void EnableFields(bool on);
    void NewFeature();
    void DeleteFeature();
    void ChooseKey(const CFeatureKey* key);
    void FieldChanged(SInt16 id);
    void AfterStyleChange(bool rowsChanged);
    // The pop-up's title shows the selected feature's colour.
    void ShowStyleInPopup();
    void BroadcastFeatureChange();
    // The item's selection, and the contig editor's, on the selected feature's bases.
    void SelectFeatureBases(std::int32_t start, std::int32_t end);
    // The range a new feature starts on: the contig editor's selection in this item, else the
    // sequence editor's, else the first base.
    void NewFeatureRange(std::int32_t& start, std::int32_t& end);
    void RecomputePaneRows();
    void RedrawTable();
    std::int32_t ItemLength() const;

    HXCounted<CPersistentAlignment> item_;
    CDirector* callingDocument_ = nullptr;
    CPane* callingPane_ = nullptr;
    FeatureEditorPeer* contigEditor_ = nullptr;
    // The item's sequence editor while its pane is open and current; none otherwise.
    FeatureEditorPeer* sequenceEditor_ = nullptr;
    HXCounted<CFeatureList> list_;
    CEdFeatDlog* dialog_ = nullptr;
    CFeatureTable* table_ = nullptr;
    CDialogText* name_ = nullptr;
    CDialogText* start_ = nullptr;
    CDialogText* end_ = nullptr;
    CCheckBox* strand_ = nullptr;
    CCheckBox* shown_ = nullptr;
    CFeatureKeyChooser* chooser_ = nullptr;
    std::int32_t selectedRow_ = -1;
    bool fieldsDisabled_ = false;
    bool positionsEdited_ = false;
    bool refreshing_ = false;
};

// Runs the feature editor for the item, modal, and returns when it is dismissed. An item without
// bases only gets the message; with the display of features switched off the user is asked first
// (button 1 switches it on through the calling document, button 2 opens nothing). A contig editor
// passes itself as `contigEditor` so that its selection follows the editor.
void OpenFeatureEditorDialog(CPersistentAlignment* item, CDirector* callingDocument, CPane* callingPane,
                             FeatureEditorPeer* contigEditor = nullptr);

// "The feature must lie within the ^0 bases of the sequence, from ^1 to ^2." with the three filled
// in: the range note after a correction.
std::string FeatureRangeNote(std::int32_t length, const std::string& first, const std::string& last);
// True for an optional "-", then digits with at most one "." among them.
bool IsPositionText(const std::string& text);
