// The pages of the Preferences dialog. CPrefPane builds a page from its item list by item type,
// one overridable factory per type, understands the special item texts ("@!n", "@!!n", "@$",
// "@#min#max", "@RadioGroupPane;title"), paints its background and, when it goes away, marks every
// window for redrawing (the user may have changed what they show). Pages write their values
// themselves, at once on a control's command or when they are deactivated: there is no apply step.
//
// The general pages are here too: settings (recent projects, reset), autosave, sound, and the
// label names and default names. What a page needs of the application (autosave timer, redrawing
// every window, the recent-projects list) comes through PreferenceHooks(), which the application
// fills at start; an empty hook does nothing.
#pragma once

#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CPane.h"
#include "Main/UIExtensions/EnhancedControls.h"
#include "Main/UIExtensions/ValueControls.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class CentralizedPreferenceManager;
class CEditText;
class CCheckBox;
class CLittleArrows;
class CColorClicker;
class CPreferenceMgr;

constexpr long cmdPrefCheckBox = 1999;
constexpr long cmdPrefRadio = 11510;
constexpr long cmdPrefReset = 11570;
constexpr long cmdPrefSlider = 11575;

struct PreferenceApplicationHooks {
    std::function<void()> updateAllDirectors;
    // Interval and idle time in ticks.
    std::function<void(std::int32_t, std::int32_t, bool)> startAutoSave;
    std::function<void()> stopAutoSave;
    // After a reset to the factory settings: the assembly parameters and the project window.
    std::function<void()> afterReset;
    // The limit of the recent-projects list; the setter drops the entries beyond it.
    std::function<std::int32_t()> recentProjectLimit;
    std::function<void(std::int32_t)> setRecentProjectLimit;
    // The category the front window suggests (0: none) and the last command chosen from a menu.
    std::function<std::int16_t()> frontWindowCategory;
    // The category a contig editor in front suggests for its view (0: none); -1 when the front
    // window is no contig editor. It outranks the confidence command, which the other front
    // windows' suggestions do not.
    std::function<std::int16_t()> contigEditorCategory;
    std::function<long()> lastMenuCommand;
    std::function<void(const char*)> openHelpTopic;
    // The contig editor font changed: every open editor and those opened later take it.
    std::function<void(const std::string&, std::int16_t)> applyEditorFont;
    // The variance table options changed: the open variance document (if any) gets command 11602.
    std::function<void()> varianceOptionsChanged;
    // The motifs' default style changed: the open motif manager gives it to its entries without
    // a style of their own.
    std::function<void()> motifDefaultStyleChanged;
    // The feature position-tag flags changed: every window but the motif manager gets 11601.
    std::function<void()> featureTagsChanged;
    // Command 15700: the default feature style editor, modally.
    std::function<void()> openDefaultFeatureStyles;
    // The file-format settings' switch that names imported fragments after their files (the
    // record keeps a mirror of it, used when these are not set).
    std::function<bool()> nameItemsAfterFile;
    std::function<void(bool)> setNameItemsAfterFile;
    // Command 11566: the trim window's own trim settings when it is open, else the trim dialog.
    std::function<void()> openTrimSettings;
};
PreferenceApplicationHooks& PreferenceHooks();

class CPrefPane;
// The pages whose classes live in the subsystems above the preferences (the report, new project
// and format ruler pages) are made through a maker that subsystem registers at start; a category
// without a page of its own and without a maker has no page (the dialog beeps). A later
// registration replaces an earlier one; null removes it. Declared here rather than with the
// dialog, so that a page's library need not see the dialog's classes.
void RegisterPreferencePaneMaker(int category, std::function<CPrefPane*()> maker);

// The recent-projects limit stored under "MaxNumMRUProjectPaths", at most 99.
std::int32_t StoredRecentProjectLimit();
void StoreRecentProjectLimit(std::int32_t limit);

// One item of a page's item list as the factories get it: size, position in its enclosure (in
// the enclosure's frame), the enclosure, the item's rectangle in page coordinates, its type byte
// and its data (text, or a resource id for icons, pictures and controls).
struct PrefItem {
    SInt16 width = 0;
    SInt16 height = 0;
    std::int32_t h = 0;
    std::int32_t v = 0;
    CView* enclosure = nullptr;
    Rect rect{0, 0, 0, 0};
    std::uint8_t type = 0;
    Str255 text{};
    SInt16 resourceId = 0;
};

class CPrefPane : public CPane {
public:
    CPrefPane(SInt16 iconId, SInt16 ditlId);
    // Marks every window's content for redrawing.
    ~CPrefPane() override;

    // Places the page in the pane area and builds it: items, SetUpItems, ShowValues. A missing
    // item list throws CException (resource error, or -192).
    void InitPrefPane(CView* enclosure, CBureaucrat* supervisor);
    static CentralizedPreferenceManager& Preferences();

    virtual void SetUpItems() {}
    virtual void ShowValues() {}
    virtual void StoreValues() {}
    virtual CPane* MakeButtonItem(const PrefItem& item);
    virtual CPane* MakeCheckBoxItem(const PrefItem& item);
    virtual CPane* MakeControlItem(const PrefItem& item);
    virtual CPane* MakeStaticTextItem(const PrefItem& item);
    virtual CPane* MakeEditTextItem(const PrefItem& item);
    virtual CPane* MakeIconItem(const PrefItem& item);
    virtual CPane* MakePictureItem(const PrefItem& item);
    virtual CPane* MakeUserItem(const PrefItem& item);
    virtual CPane* MakeRadioButtonItem(const PrefItem& item);
    // text: what follows '@'.
    virtual CPane* MakeSpecialItem(const PrefItem& item, const std::string& text);

    void Draw(const Rect* area) override;

    SInt16 IconId() const { return iconId; }
    SInt16 DitlId() const { return ditlId; }
    SInt16 CurrentItem() const { return currentItem; }
    template <class T> T* ItemAs(std::int32_t item) { return dynamic_cast<T*>(FindSubviewByID(item)); }

protected:
    void BuildItems();
    CView* FindItemEnclosure(const Rect& rect, Rect* enclosureRect);
    void PlaceItemInEnclosure(PrefItem& item);
    std::int32_t ItemValue(std::int32_t item);
    void SetItemValue(std::int32_t item, std::int32_t value);
    void SetItemText(std::int32_t item, const std::string& text);
    void SetItemsActive(std::initializer_list<std::int32_t> items, bool active);

    SInt16 iconId;
    SInt16 ditlId;
    SInt16 staticTextFont;
    SInt16 staticTextSize;
    SInt16 editTextFont;
    SInt16 editTextSize;
    SInt16 currentItem = 0;

private:
    struct Built {
        CView* view;
        Rect rect;
        CView* enclosure;
    };
    std::vector<Built> built_;
};

// A number field that takes only digits and the editing keys (no minus sign); with the command
// key held a key goes to the base field unchanged.
class CRwIntegerText : public CIntegerText {
public:
    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
    void HandleAutoKey(char character, std::uint8_t keyCode, EventRecord* event) override;
    static bool AcceptsKey(char character);
};

// A slider whose "moved" mark the page can clear.
class CPrefSlider : public CSlidder {
public:
    using CSlidder::CSlidder;
    void Unmark() { changedWhileTracking_ = false; }
    void Mark() { changedWhileTracking_ = true; }
};

class CSettingsPane : public CPrefPane {
public:
    // Menu 3700: lengths offered for the recent-projects list, a pull-down beside its field (item
    // 8); choosing one puts it in the field, stored with the field when the page is left.
    static constexpr short kRecentLengthsMenu = 3700;
    static constexpr std::int32_t kRecentLengthsItem = 8;
    // The commands of its items, in order (11576 for its first item, and so on).
    static constexpr long cmdFirstRecentLength = 11576, cmdLastRecentLength = 11581;

    CSettingsPane();
    void SetUpItems() override;
    void ShowValues() override;
    void Activate() override;
    void Deactivate() override;
    void HandleCommand(long command) override;
    // Every item of menu 3700 unchecked, and enabled when its text is not empty.
    void EnableCommands() override;
    CPane* MakeStaticTextItem(const PrefItem& item) override;
    CPane* MakeUserItem(const PrefItem& item) override;
    void Reset();
};

class CAutoSavePane : public CPrefPane {
public:
    CAutoSavePane();
    void SetUpItems() override;
    void HandleCommand(long command) override;
    CPane* MakeUserItem(const PrefItem& item) override;

private:
    void ApplyTimer();
};

class CSoundPane : public CPrefPane {
public:
    CSoundPane();
    void SetUpItems() override;
    void HandleCommand(long command) override;
    CPane* MakeUserItem(const PrefItem& item) override;
};

class CLabelAndNamePane : public CPrefPane {
public:
    // The small icons ('SICN') beside the contig and other fragment names.
    static constexpr std::int32_t kContigIcon = 5004, kOtherFragmentIcon = 5002;
    CLabelAndNamePane();
    void SetUpItems() override;
    void HandleCommand(long command) override;
    void EnableCommands() override;
    void Deactivate() override;
    void StoreLabels();

    CEditText* LabelField(int row) const { return labelFields_[std::size_t(row)]; }
    CColorClicker* LabelClicker(int row) const { return clickers_[std::size_t(row)]; }
    CEditText* ContigNameField() const { return contigField_; }
    CEditText* OtherNameField() const { return otherField_; }

private:
    std::array<CEditText*, 7> labelFields_{};
    std::array<CColorClicker*, 7> clickers_{};
    CEditText* contigField_ = nullptr;
    CEditText* otherField_ = nullptr;
};

// The confidence thresholds (low below, high from) with a ramp of the three bands under the two
// fields; a typed value outside 0 to 100 is refused with a beep and the stored one shown again.
class CConfidencePane : public CPrefPane {
public:
    CConfidencePane();
    void SetUpItems() override;
    void HandleCommand(long command) override;
    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;
    CPane* MakeUserItem(const PrefItem& item) override;
};

class CConfidenceGraph : public CPane {
public:
    using CPane::CPane;
    void Draw(const Rect* area) override;
    // The two band boundaries in the graph's frame (from the fields' places).
    bool Boundaries(std::int32_t* low, std::int32_t* high);
};

// The fonts a user may choose: menu 144 filled from the one shared font menu of the run (the
// installed families with a Mac Roman name, the system font left out).
class FontPopUp : public CPopUpMenuExt {
public:
    FontPopUp(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v);
    // Item 1 when no item has exactly that name.
    void SelectName(const std::string& name);
    std::string SelectedName() { return GetSelectedItemText(); }
    static MenuHandle SharedFontMenu();
};

// Sizes from the item texts of menu 145.
class FontSizePopUp : public CPopUpMenuExt {
public:
    FontSizePopUp(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v);
    // The item's text as a number from 4 to 32, else 12.
    std::int16_t SizeOfItem(short item);
    void SelectSize(std::int16_t size);
    std::int16_t SelectedSize() { return SizeOfItem(GetValue()); }
};

// The contig editor's font and size, the order of fragments in contigs and the wider overlap
// range of the assembly parameters.
class ContigPane : public CPrefPane {
public:
    ContigPane();
    void SetUpItems() override;
    void HandleCommand(long command) override;
    void Deactivate() override;
    CPane* MakeUserItem(const PrefItem& item) override;
    void StoreFont(bool showSample);

    static int ButtonForOrder(int order);
    static int OrderForButton(int button); // -1: no change
};

// One of the five user command keys (command-6, 7, 8, 9 and 0): a label and a pop-up of the
// commands that can take the key. A choice gives the key at once to the command whose menu item
// text the chosen pop-up item names (after its last bullet-and-space prefix), takes it from the
// command that had it, and stores the item text under "UserDefinedCommandKey<digit>"; "None"
// (command 11567) frees the key everywhere. An item chosen for one digit is disabled in the other
// four pop-ups.
class CCommandKeySetter : public CPane {
public:
    static constexpr long cmdNoCommand = 11567;
    static constexpr short kFirstMenu = 3756; // the digits 6, 7, 8, 9, 0 use 3756 to 3760

    using CPane::CPane;
    void InitCommandKeySetter(char digit, short menu);
    void HandleCommand(long command) override;
    void EnableCommands() override;
    void Draw(const Rect* area) override;

    CPopUpMenuExt* PopUp() const { return popUp; }
    const std::string& ItemText() const { return itemText; }
    char Digit() const { return keyChar; }
    // The pop-up item chosen for each digit in the order 6, 7, 8, 9, 0 (-1: none), shared by the
    // five setters and rebuilt by each one's initialisation.
    static std::array<std::int32_t, 5>& SelectionTable();
    static int DigitIndex(char digit);
    // A pop-up item's text as a menu item text: everything after its last bullet and space.
    static std::string CommandText(const std::string& itemText);

private:
    // Enables and marks the five pop-ups' items by the selection table; redraws.
    void UpdateSetterMenus();
    // The command of the menu item with the text (0: none).
    static long CommandWithText(const std::string& text);
    void Store(const std::string& text);

    CPopUpMenuExt* popUp = nullptr;
    char keyChar = '6';
    std::string itemText;
    short menuId = kFirstMenu;
};

// The menu page: which command answers the Open key, and the five user command keys.
class CMenuPane : public CPrefPane {
public:
    CMenuPane();
    void SetUpItems() override;
    void HandleCommand(long command) override;
    CPane* MakeUserItem(const PrefItem& item) override;
    CCommandKeySetter* Setter(int index) const { return setters_[std::size_t(index)]; }

private:
    std::array<CCommandKeySetter*, 5> setters_{};
};

class CEnhancedPopupMenu;
class LegacyPreferenceFileRecord;

// The file import page: automatic trimming of imported fragments (with or without the trim
// window first; every fragment or those that are short, revertible or hold N), naming fragments
// after their files, the trim log's limit, the file kinds the user added, and the trim settings.
class CFileImportPane : public CPrefPane {
public:
    static constexpr long cmdTrimWithPreview = 11564;
    static constexpr long cmdTrimAtOnce = 11565;
    static constexpr long cmdTrimSettings = 11566;
    static constexpr long cmdLimitTrimLog = 11527;
    static constexpr long cmdAddFileKind = 1999;

    CFileImportPane();
    void SetUpItems() override;
    void HandleCommand(long command) override;
    void Deactivate() override;

    // The file kinds the user added: the leading (creator, type) pairs with both non-zero, at
    // most five.
    static std::vector<std::pair<OSType, OSType>> ImportFileKinds(const LegacyPreferenceFileRecord& record);
    // Adds a kind after the used ones: nothing when it is there already; with five there, the
    // oldest goes.
    static void AddImportFileKind(LegacyPreferenceFileRecord& record, OSType creator, OSType type);
    // Whether an imported fragment is trimmed under the record's four rules.
    static bool TrimsImportedFragment(const LegacyPreferenceFileRecord& record, std::int32_t baseCount, bool revertible,
                                      bool holdsN);

private:
    // Field 14 clamped into 1 to 1000, shown and stored under "TrimLogSize".
    void StoreTrimLogSize();
    void UpdateActivity();
};


// The ground of a style example (the motif example here, the feature style example of the feature
// dialogs): the area erased in white and the example's rectangle framed with a grey pattern; the
// pen is left normal, black, 9-point monospaced and plain.
void DrawStyleExampleGround(const Rect& example, const Rect* area);

// The motifs' default style as the preferences hold it: "XXXX", the sample in the style's colour
// (lower case and underlined as set), "XXXX".
class CMotifExample : public CPane {
public:
    using CPane::CPane;
    void SetPopUp(CEnhancedPopupMenu* popUp) { popUp_ = popUp; }
    void EnableCommands() override;
    void Draw(const Rect* area) override;
    // The motif sample as drawn: lower or upper case.
    static std::string SampleText(bool lowerCase) { return lowerCase ? "tatatatata" : "TATATATATA"; }
    // The basic drawing colour of a colour command (1030 black to 1037 yellow; others black).
    static long DrawingColor(std::int32_t colorCommand);

private:
    CEnhancedPopupMenu* popUp_ = nullptr;
};

// The feature and motif page: the motifs' default style through a style pop-up (menu 3520,
// written at once), its example, and whether features' second lines start with a position tag
// (three check boxes, written on command 1999; windows are told on leaving when they changed).
class FeaturePane : public CPrefPane {
public:
    static constexpr long cmdLowerCase = 3751;
    static constexpr long cmdUnderline = 3755;
    static constexpr long cmdDefaultFeatureStyles = 15700;

    FeaturePane();
    void SetUpItems() override;
    void HandleCommand(long command) override;
    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;
    void EnableCommands() override;
    void Deactivate() override;
    CPane* MakeUserItem(const PrefItem& item) override;
    CEnhancedPopupMenu* StylePopUp() const { return popUp_; }
    CMotifExample* Example() const { return example_; }

private:
    // Checks the pop-up's colour item and its two switches as the record holds them.
    void MarkStyleItems();
    CEnhancedPopupMenu* popUp_ = nullptr;
    CMotifExample* example_ = nullptr;
    std::array<std::uint8_t, 3> rememberedTags_{};
};

// The variance table options: all ambiguities, hiding large gaps, filling every cell, each a
// check box stored under its key when the page goes away, with an example table that follows the
// boxes at once. The example is drawn by the page (see CVarianceExample) rather than taken from
// eight stored pictures, so that it always shows what the options do.
class CVarianceTablePane : public CPrefPane {
public:
    static constexpr long cmdAllAmbiguities = 15730;
    static constexpr long cmdHideLargeGaps = 15731;
    static constexpr long cmdPopulateAllCells = 15732;

    CVarianceTablePane();
    void SetUpItems() override;
    void Activate() override;
    void Deactivate() override;
    void HandleCommand(long command) override;
    CPane* MakeUserItem(const PrefItem& item) override;
    // The number of the example shown: 1150 + 4a + 2b + c for the boxes' states a, b, c.
    std::int16_t ExampleNumber() const { return exampleNumber_; }

private:
    std::int16_t exampleNumber_ = 1150;
};

// The variance table example of the page: a reference row and one sample row over six positions
// with a twelve-base insertion, drawn as a variance table with the options of the example number.
class CVarianceExample : public CPane {
public:
    using CPane::CPane;
    void SetExample(std::int16_t number) { number_ = number; }
    void Draw(const Rect* area) override;
    // The example's cells as text, row by row ("" for an empty cell): what Draw puts on the screen.
    static std::vector<std::vector<std::string>> Cells(std::int16_t number);

private:
    std::int16_t number_ = 1150;
};

// The label text as it goes into menu 120: empty is "unused", a leading hyphen becomes the en
// dash (208) so the item is not drawn as a separator.
std::string LabelMenuText(const std::string& typed);
