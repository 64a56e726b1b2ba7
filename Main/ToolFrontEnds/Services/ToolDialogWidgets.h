// The pieces the read-mapping and assembly dialogs share: the reads files' filters and the rule
// that both reads files be of one kind, a file selector (a button that opens the file chooser and
// the chosen path beside it), the "View Results Using" box, the "Current Results Folder" box, the
// reference pop-up fed from the project selection and the persistent indexes, and the selection
// rule that picks a reference-guided aligner's reference, and the commands the dialogs answer
// alike (the reads selectors, "Restore Defaults", "Advanced (Edit)", an OK held back by missing
// input).
//
// In the multiplexed ("with MID") form a dialog also has a barcodes file selector, which the
// controller answers here as well.
#pragma once

#include "Main/ContigModel/CAlignmentList.h"
#include "Main/Framework/CControl.h"
#include "Main/UIExtensions/DialogKit.h"
#include "Main/UIExtensions/EnhancedControls.h"
#include "Main/UIExtensions/FileDialogs.h"
#include "Main/UIExtensions/Path.h"
#include "Main/UIExtensions/QuickDrawHelpers.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CPersistentAlignment;

// "FASTA FASTQ Files", "FASTA Files", "FASTQ Files", "All Documents", in that order.
FileTypeFilterList MakeReadsFileFilters();
// The file's first byte, or -1 for a file that cannot be read or is empty.
int ReadsFileKind(const Path& path);
// True when `other` is empty or both files start with the same byte; otherwise shows "You have
// chosen data files of different types. Please check and try again." and answers false.
bool HaveSameReadsKind(const Path& chosen, const Path& other);

// The reference of a reference-guided aligner from the selected top-level items (in selection
// order): none for no item, the item for one longer than a base. Two or more items, or one of a
// base or none, raise InvalidSelectionException around the tool's name.
HXCounted<CPersistentAlignment> GetReferenceGuidedAlignerReference(const CAlignmentList& selected);

// A push button that picks one file: a click runs the file chooser with its filters from its start
// folder and hands a chosen file to its action (a cancelled chooser does nothing). Made without an
// action it sends its click command instead, for owners that answer the choice as a command.
class SelectFileButton : public CButton {
public:
    using Action = std::function<void(const Path&)>;

    SelectFileButton(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v,
                     const std::string& title, FileTypeFilterList filters, const Path& startFolder, Action action = {});
    // Runs the chooser from the start folder: the chosen file, or an empty path when cancelled.
    Path Choose() const;
    // The path itself when it names a folder, else its parent.
    void SetStartFolder(const Path& path);
    const Path& StartFolder() const { return fStartFolder; }
    void DoGoodClick(short part) override;

private:
    FileTypeFilterList fFilters;
    Path fStartFolder;
    Action fAction;
};

// A button that opens the file chooser and, beside it, the chosen path (or the placeholder). The
// choice reaches the owner as the button's command, or, in the second form, as an action.
class PathSelector {
public:
    PathSelector(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v,
                 const std::string& buttonTitle, const std::string& placeholder, FileTypeFilterList filters,
                 const Path& startFolder, long command, SInt16 buttonWidth = 160);
    PathSelector(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v,
                 const std::string& buttonTitle, const std::string& placeholder, FileTypeFilterList filters,
                 const Path& startFolder, SelectFileButton::Action action, SInt16 buttonWidth = 150);
    virtual ~PathSelector() = default;
    Path Choose() const { return button.Choose(); }
    void SetPath(const Path& path);
    const Path& GetPath() const { return fPath; }
    void SetStartFolder(const Path& path) { button.SetStartFolder(path); }
    const Path& StartFolder() const { return button.StartFolder(); }
    // Hides the button and the path beside it.
    virtual void Hide();

    SelectFileButton button;
    EllidedPath text;

private:
    Path fPath;
    std::string fPlaceholder;
};

// The radio group of every "View Results Using" box (Maq's too): radio buttons of one enclosure
// switch each other off, and the group number names the pair.
constexpr short kViewResultsRadioGroup = 11193;

// "View Results Using": Tablet (1) or None (0).
class ViewResultsBox {
public:
    ViewResultsBox(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v,
                   std::int32_t initialChoice);
    virtual ~ViewResultsBox() = default;
    virtual std::int32_t Choice();

    RadioGroupBox box;
    CRadioControl* tablet = nullptr; // owned by the enclosure, drawn over the box
    CRadioControl* none = nullptr;
};
// 0 None, 1 Tablet; any other value leaves the box as it is.
void SetViewResultsChoice(ViewResultsBox& box, std::int32_t choice);

// "Current Results Folder": the folder below which the run's results go, shortened to fit.
class ResultsFolderBox {
public:
    ResultsFolderBox(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v,
                     const Path& folder);
    CGroupBox box;
    EllidedPath text;
};

// A pop-up menu 400 wide with its caption to its right: in the mapping dialogs, the reference pop-up
// (the project's reference when there is one, then each usable persistent index by its folder's
// name). Item 1 is chosen at first.
class LabelledPopUpMenu {
public:
    static constexpr SInt16 kWidestItem = 399;

    LabelledPopUpMenu(CView* enclosure, CBureaucrat* supervisor, std::int32_t h, std::int32_t v, SInt16 labelWidth,
                      const std::vector<std::string>& items, short menuID,
                      const std::string& caption = "Current reference seq or index");
    // Replaces every item: one per text, in order, a text wider than kWidestItem pixels cut with an
    // ellipsis (the caller's list keeps the whole text); the control's maximum is the count.
    void SetItems(const std::vector<std::string>& items);
    std::int32_t Value();
    void SetValue(std::int32_t item);
    // Appends both controls (the menu first) to the view's subviews, or takes them out again. The
    // widget still owns them: what was added must be removed before the view goes.
    void AddTo(CView& view);
    void RemoveFrom(CView& view);

    std::unique_ptr<CPopUpMenuExt> menu;
    CStaticText label;
};

// The persistent BWA indexes below the root: the folders of root / "BWA_Indexes" that hold an
// entry "SUCCESS" and whose names do not begin with '.', in the order the file system lists them.
std::vector<Path> ListBwaIndexes(const Path& rootFolder);
// The persistent GSNAP databases below the root, by the same rule in root / "GSNAP_Databases".
std::vector<Path> ListGsnapDatabases(const Path& rootFolder);

// A reads file chosen in `chosen`: refused (false, the alert shown, nothing changed) when it is of
// another kind than the file in `other`; otherwise the path is taken, `inputFolder` becomes it and
// `other`, while it holds no file, starts where it lies.
bool TakeReadsFileChoice(PathSelector& chosen, PathSelector& other, const Path& path, Path& inputFolder);

// The barcodes selector of a multiplexed form at (h, v): "Select Barcodes File", "Required",
// text files; none for another binning mode than 2 (multiplex).
std::unique_ptr<PathSelector> MakeBarcodesSelector(std::int32_t binningMode, CView* enclosure, CBureaucrat* supervisor,
                                                   SInt16 width, std::int32_t h, std::int32_t v, const Path& startFolder);
// The multiplexed forms do not offer a viewer: the box and its buttons are put away.
void HideViewResultsBox(ViewResultsBox& box);

// Pascal text for a control's title, in the caller's buffer.
const unsigned char* PascalTitle(const std::string& text, Str255 buffer);
// A static text's whole text.
void SetStaticText(CStaticText& text, const std::string& value);
// Activates the control when `active`, else dims it.
void ActivateWhen(CControl& control, bool active);

// The controller of a read-mapping or assembly dialog: it answers the commands those dialogs share
// and asks the dialog for its own rules. A dialog that has commands of its own handles them first
// and passes the rest here.
class ReadsToolDialogController : public DialogController {
public:
    static constexpr long kChooseReads1 = FOUR_CHAR_CODE("Rd1 ");
    static constexpr long kChooseReads2 = FOUR_CHAR_CODE("Rd2 ");
    static constexpr long kRestoreDefaults = FOUR_CHAR_CODE("RDef");
    static constexpr long kAdvanced = FOUR_CHAR_CODE("Advd");
    static constexpr long kChooseBarcodes = FOUR_CHAR_CODE("BarC");

    using DialogController::DialogController;
    void HandleCommand(long command) override;

    // A reads file as the selector takes it (1 or 2).
    virtual void OnReadsFileChosen(int which, const Path& path) = 0;
    // The barcodes file of the multiplexed form: no kind test; the path is stored, the input folder
    // remembered, the empty reads selectors follow it and the accepting button is re-evaluated.
    void OnBarcodesFileChosen(const Path& path);
    // After a reads file was taken from `path`'s folder: a barcodes selector still empty opens
    // its chooser there too, where a sequencer run keeps its barcodes beside its reads.
    void LeadEmptyBarcodesSelectorTo(const Path& path);
    // Puts the stored defaults back (and writes them at once); the chosen files stay.
    virtual void RestoreDefaults() = 0;
    // Whether the input is complete: the accepting button is dimmed otherwise, and Return is
    // held back as well.
    virtual bool CanAccept() = 0;

protected:
    virtual PathSelector& ReadsSelector(int which) = 0;
    // False for a selector the dialog has put away: a click that still arrives is ignored.
    virtual bool OffersReadsSelector(int /*which*/) { return true; }
    // The multiplexed form's barcodes selector; none in the singleplex form.
    virtual PathSelector* BarcodesSelector() { return nullptr; }
    virtual void RememberInputLocation(const Path& /*path*/) {}
    virtual CControl* AcceptButton() { return nullptr; }
    // The companion's editor of the tool's argument set; nothing for a dialog without the button.
    virtual void OpenAdvancedEditor() {}
    // Runs the dialog modally: true when it closed with the accepting button.
    bool RunAccepted();
};
