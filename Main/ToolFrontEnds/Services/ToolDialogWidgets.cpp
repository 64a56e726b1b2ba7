// The shared pieces of the tool dialogs.
#include "Main/ToolFrontEnds/Services/ToolDialogWidgets.h"

#include "Main/ContigModel/ProteinExport.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ToolFrontEnds/Services/FileSystemMonitor.h"
#include "Main/UIExtensions/Alerts.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

FileTypeFilterList MakeReadsFileFilters()
{
    // The first filter is the union of the next two, and the last admits reads files with any
    // other extension. Extensions only narrow the chooser's list: whether two files match is
    // decided later from their first bytes.
    return {
        FileTypeFilter("FASTA FASTQ Files", MakeFileExtensionSet({"fa", "fasta", "fq", "fastq"})),
        FileTypeFilter("FASTA Files", MakeFileExtensionSet({"fa", "fasta"})),
        FileTypeFilter("FASTQ Files", MakeFileExtensionSet({"fq", "fastq"})),
        FileTypeFilter("All Documents", {"*"}),
    };
}

int ReadsFileKind(const Path& path)
{
    // Binary mode, so the first byte is seen exactly as it is stored.
    std::ifstream in(path.utf8(), std::ios::binary);
    if (!in)
        return -1;
    const int first = in.peek();
    // peek answers 0 to 255 or eof without consuming the byte. The cast through signed char turns
    // bytes from 0x80 up into negative values (0x80 gives -128), while the usual leading
    // characters stay as they are: '>' gives 62 and '@' gives 64.
    return first == std::char_traits<char>::eof() ? -1 : static_cast<int>(static_cast<signed char>(first));
}

bool HaveSameReadsKind(const Path& chosen, const Path& other)
{
    // With no other file there is nothing to compare, and the chosen file is not even opened.
    // Otherwise only equality counts: two files starting with '>' match, while '>' (62) against
    // '@' (64) leads to the alert.
    if (other.empty() || ReadsFileKind(chosen) == ReadsFileKind(other))
        return true;
    ShowMessageAlert("You have chosen data files of different types. Please check and try again.");
    return false;
}

HXCounted<CPersistentAlignment> GetReferenceGuidedAlignerReference(const CAlignmentList& selected)
{
    // An empty selection is not an error: the empty handle tells the caller that no project
    // sequence serves as the reference.
    if (selected.GetCount() == 0)
        return {};
    // The two halves of the message leave a gap for the tool's name, so both must keep the space
    // at the seam.
    if (selected.GetCount() > 1)
        throw InvalidSelectionException(
            "You are using a reference guided aligner. Please select a database/index from the ",
            " dialog or a single sequence from the Project Window.\n");
    // The list counts from 1. The tests above leave exactly one item, so 1 is the only valid
    // position.
    CPersistentAlignment* item = selected.GetAt(1);
    // Lengths 0 and 1 are refused; 2 is the shortest reference accepted.
    if (item->GetData()->GetLength(false) <= 1)
        throw InvalidSelectionException("The selected sequence is too small for ",
                                        " alignment.  Please select a larger sequence to use as your reference.\n");
    return HXCounted<CPersistentAlignment>::Share(item);
}

// An empty action is allowed and decides, in DoGoodClick, that a click goes out as a command. The
// start folder is stored as given; Choose examines it when the chooser opens.
SelectFileButton::SelectFileButton(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                                   std::int32_t v, const std::string& title, FileTypeFilterList filters, const Path& startFolder,
                                   Action action)
    : fFilters(std::move(filters)), fStartFolder(startFolder), fAction(std::move(action))
{
    Str255 text;
    // A Str255 holds one length byte and at most 255 characters, so a longer title is cut before
    // the conversion.
    InitButton(enclosure, supervisor, width, height, h, v, PascalTitle(title.substr(0, 255), text), true, pushButProc);
}

// Works out the starting point afresh on each call and leaves fStartFolder alone. With the
// existing file /runs/a.fq as start the chooser opens in /runs; with the folder /runs it opens
// there directly.
Path SelectFileButton::Choose() const
{
    // A start folder that names a file (the last file chosen) opens the chooser beside it. One that
    // names nothing on disk (the sample data folder of an installation that has none) is passed
    // on as it is, so that the chooser opens in the person's own folder: its parent would be the
    // program's installation folder, where nobody keeps reads.
    const Path start =
        fStartFolder.empty() || fStartFolder.isDirectory() || !fStartFolder.exists() ? fStartFolder : fStartFolder.parent();
    return ChooseFileToOpen(fFilters, start);
}

void SelectFileButton::SetStartFolder(const Path& path)
{
    // Anything that is not a folder is reduced to its parent, whether or not it exists: /runs/a.fq
    // becomes /runs.
    fStartFolder = path.isDirectory() ? path : path.parent();
}

void SelectFileButton::DoGoodClick(short part)
{
    // Without an action the base class sends the click command, and the owner is expected to call
    // Choose in answer. With one, the base class is bypassed, so the owner is not told twice.
    if (!fAction) {
        CButton::DoGoodClick(part);
        return;
    }
    const Path chosen = Choose();
    if (!chosen.empty())
        fAction(chosen);
}

// The button takes the left part and the path the rest after a gap of 10. With width 500 and the
// default button width of 160, the text is 330 wide and starts at h + 170, so both together end at
// h + 500.
PathSelector::PathSelector(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                           std::int32_t v, const std::string& buttonTitle, const std::string& placeholder,
                           FileTypeFilterList filters, const Path& startFolder, long command, SInt16 buttonWidth)
    : button(enclosure, supervisor, buttonWidth, height, h, v, buttonTitle, std::move(filters), startFolder),
      text(enclosure, supervisor, SInt16(width - buttonWidth - 10), height, h + buttonWidth + 10, v + 2, kSizeFixed, kSizeFixed),
      fPlaceholder(placeholder)
{
    // The button was built without an action, so this command is all that a click produces.
    // Nothing is stored until the owner calls Choose and then SetPath.
    button.SetClickCommand(command);
    text.text = fPlaceholder;
}

// The form with an action sets no click command: the button runs the chooser itself and passes the
// path on. The action must call SetPath if the choice is to be kept and shown, since the selector
// does not do so itself.
PathSelector::PathSelector(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                           std::int32_t v, const std::string& buttonTitle, const std::string& placeholder,
                           FileTypeFilterList filters, const Path& startFolder, SelectFileButton::Action action,
                           SInt16 buttonWidth)
    : button(enclosure, supervisor, buttonWidth, height, h, v, buttonTitle, std::move(filters), startFolder, std::move(action)),
      text(enclosure, supervisor, SInt16(width - buttonWidth - 10), height, h + buttonWidth + 10, v + 2, kSizeFixed, kSizeFixed),
      fPlaceholder(placeholder)
{
    text.text = fPlaceholder;
}

void PathSelector::SetPath(const Path& path)
{
    fPath = path;
    // The placeholder is only displayed; GetPath stays empty, and that is what callers test for a
    // missing file.
    text.text = path.empty() ? fPlaceholder : path.utf8();
    text.InvalidateFrame();
    // Clearing the selector keeps the previous start folder, so the next chooser still opens where
    // the last file lay.
    if (!path.empty())
        SetStartFolder(path);
}

void PathSelector::Hide()
{
    button.Hide();
    text.Hide();
}

ViewResultsBox::ViewResultsBox(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                               std::int32_t v, std::int32_t initialChoice)
    : box(enclosure, supervisor, width, height, h, v, kSizeFixed, kSizeFixed)
{
    box.SetTitle("View Results Using");
    Str255 title;
    // Beside the box in its enclosure, at (9, 19) and (270, 19) of the box: the box does not draw
    // the panes inside it.
    tablet = new CRadioControl(70, 14, h + 9, v + 19, PascalTitle("Tablet", title), true, radioButProc, enclosure, supervisor);
    none = new CRadioControl(60, 14, h + 270, v + 19, PascalTitle("None", title), true, radioButProc, enclosure, supervisor);
    tablet->SetGroupNumber(kViewResultsRadioGroup);
    none->SetGroupNumber(kViewResultsRadioGroup);
    // Any value other than 1 selects None here, whereas SetViewResultsChoice ignores values other
    // than 0 and 1.
    if (initialChoice == 1)
        tablet->SetValue(1);
    else
        none->SetValue(1);
}

std::int32_t ViewResultsBox::Choice()
{
    // Only the Tablet button is read, so the answer is 0 or 1 in every state of the pair.
    return tablet->GetValue() != 0 ? 1 : 0;
}

void SetViewResultsChoice(ViewResultsBox& box, std::int32_t choice)
{
    // Both buttons are written in each branch, so the result does not depend on the radio group
    // switching the other one off.
    if (choice == 0) {
        box.none->SetValue(1);
        box.tablet->SetValue(0);
    } else if (choice == 1) {
        box.tablet->SetValue(1);
        box.none->SetValue(0);
    }
}

ResultsFolderBox::ResultsFolderBox(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                   std::int32_t h, std::int32_t v, const Path& folder)
    : box(enclosure, supervisor, width, height, h, v, kSizeFixed, kSizeFixed),
      text(enclosure, supervisor, SInt16(width - 20), 16, h + 10, v + 18, kSizeFixed, kSizeFixed)
{
    box.SetTitle("Current Results Folder");
    // This is only the initial text. A dialog whose folder changes later assigns text.text itself
    // and invalidates the frame, as the variant calling dialog does in UpdateState.
    text.text = folder.utf8();
}

namespace {

// The text as it fits `width` pixels in the current port's font: whole, or cut and ended with an
// ellipsis (Mac OS Roman 0xC9).
std::string FittedText(const std::string& text, SInt16 width)
{
    // The measured length is capped at 255, so the separate size test is needed: a longer text is
    // cut even if its first 255 bytes fit the width.
    if (TextWidth(text.data(), 0, SInt16(std::min<std::size_t>(text.size(), 255))) <= width && text.size() <= 255)
        return text;
    const std::string ellipsis = "\xC9";
    // The ellipsis's own width is set aside first: with a width of 399 and an ellipsis 10 wide,
    // the text may take 389.
    const SInt16 room = SInt16(width - TextWidth(ellipsis.data(), 0, 1));
    // Starting from 254 leaves a byte for the ellipsis, so the result never exceeds the 255
    // characters of a Pascal string.
    std::size_t length = std::min<std::size_t>(text.size(), 254);
    // Drops one byte at a time from the end. If not even the first character fits, the ellipsis
    // stands alone.
    while (length > 0 && TextWidth(text.data(), 0, SInt16(length)) > room)
        --length;
    return text.substr(0, length) + ellipsis;
}

} // namespace

LabelledPopUpMenu::LabelledPopUpMenu(CView* enclosure, CBureaucrat* supervisor, std::int32_t h, std::int32_t v,
                                     SInt16 labelWidth, const std::vector<std::string>& items, short menuID,
                                     const std::string& caption)
{
    Str255 text;
    MenuHandle handle = NewMenu(menuID, PascalTitle("", text));
    menu = std::make_unique<CPopUpMenuExt>(enclosure, supervisor, 400, 22, h, v, handle, menuID);
    label.InitStaticText(enclosure, supervisor, labelWidth, 20, h + 410, v + 3, kSizeFixed, kSizeFixed, -1);
    label.SetTextPtr(caption.data(), long(caption.size()));
    // Must follow the creation of the menu, because SetItems reaches the menu handle and the
    // control through it. The choice of item 1 comes after that, once the control's range is set.
    SetItems(items);
    SetValue(1);
}

void LabelledPopUpMenu::AddTo(CView& view)
{
    view.AddSubview(menu.get());
    view.AddSubview(&label);
}

void LabelledPopUpMenu::RemoveFrom(CView& view)
{
    view.RemoveSubview(menu.get());
    view.RemoveSubview(&label);
}

// Does not choose an item: the constructor calls SetValue afterwards, and a caller replacing the
// list decides for itself which item is current.
void LabelledPopUpMenu::SetItems(const std::vector<std::string>& items)
{
    MenuHandle handle = menu->GetMenu();
    // The remaining items move up after each deletion, so removing item 1 until none is left
    // empties the menu.
    while (CountMenuItems(handle) > 0)
        DeleteMenuItem(handle, 1);
    // The minimum goes down with an empty list, since the maximum never lies below it.
    SetControlMinimum(menu->GetMacControl(), items.empty() ? 0 : 1);
    // Control values are 16-bit, hence the cap at 32767.
    SetControlMaximum(menu->GetMacControl(), SInt16(std::min<std::size_t>(items.size(), 32767)));
    Str255 text;
    // AppendMenuItemText takes the text literally, so characters such as '(', ';' or '/' in a
    // folder's name are not read as menu metacharacters, as AppendMenu would read them.
    for (const std::string& item : items)
        (void)AppendMenuItemText(handle, PascalTitle(FittedText(item, kWidestItem), text));
    menu->InvalidateFrame();
}

std::int32_t LabelledPopUpMenu::Value()
{
    return menu->GetValue();
}

void LabelledPopUpMenu::SetValue(std::int32_t item)
{
    menu->SetValue(short(item));
}

namespace {

std::vector<Path> ListFinishedFolders(const Path& rootFolder, const char* package)
{
    namespace fs = std::filesystem;
    std::vector<Path> found;
    const fs::path folder = (rootFolder / package).toFilesystemPath();
    // The error_code overloads report failure without throwing, so a root without this folder
    // simply gives an empty list.
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return found;
    // An error while listing ends the loop, and the folders found up to then are still returned.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        // Kept apart from `error`, which would end the whole listing: a failed test on one entry
        // skips just that entry.
        std::error_code tests;
        const fs::path path = entry->path();
        const std::string name = path.filename().string();
        if (name.empty() || name[0] == '.')
            continue;
        if (!fs::is_directory(path, tests) || tests)
            continue;
        // Only the presence of the entry counts; it is not opened. A folder without it is passed
        // over.
        if (!fs::exists(path / "SUCCESS", tests) || tests)
            continue;
        found.emplace_back(path.string());
    }
    return found;
}

} // namespace

std::vector<Path> ListBwaIndexes(const Path& rootFolder)
{
    return ListFinishedFolders(rootFolder, "BWA_Indexes");
}

std::vector<Path> ListGsnapDatabases(const Path& rootFolder)
{
    return ListFinishedFolders(rootFolder, "GSNAP_Databases");
}

bool TakeReadsFileChoice(PathSelector& chosen, PathSelector& other, const Path& path, Path& inputFolder)
{
    if (!HaveSameReadsKind(path, other.GetPath()))
        return false;
    chosen.SetPath(path);
    if (!path.empty()) {
        // This holds the file's path, not its folder. A SelectFileButton given it as start folder
        // opens beside the file.
        inputFolder = path;
        if (other.GetPath().empty())
            other.SetStartFolder(path);
    }
    return true;
}

// Returns the caller's buffer so that the call can stand inside an argument list. Each call
// overwrites the buffer, so two titles needed at the same time need two buffers.
const unsigned char* PascalTitle(const std::string& text, Str255 buffer)
{
    StringToPascal(text.c_str(), buffer);
    return buffer;
}

void SetStaticText(CStaticText& text, const std::string& value)
{
    text.SetTextPtr(value.data(), long(value.size()));
}

void ActivateWhen(CControl& control, bool active)
{
    if (active)
        control.Activate();
    else
        control.Deactivate();
}

std::unique_ptr<PathSelector> MakeBarcodesSelector(std::int32_t binningMode, CView* enclosure, CBureaucrat* supervisor,
                                                   SInt16 width, std::int32_t h, std::int32_t v, const Path& startFolder)
{
    if (binningMode != 2)
        return nullptr;
    // The command brings a click back to ReadsToolDialogController::HandleCommand. In other modes
    // the null result is what the users of BarcodesSelector test for.
    return std::make_unique<PathSelector>(enclosure, supervisor, width, 20, h, v, "Select Barcodes File", "Required",
                                          MakeTextFileFilters(), startFolder, ReadsToolDialogController::kChooseBarcodes);
}

void HideViewResultsBox(ViewResultsBox& box)
{
    // The radio buttons are siblings of the box in its enclosure, not its children, so hiding the
    // box alone would leave them on screen.
    box.box.Hide();
    box.tablet->Hide();
    box.none->Hide();
}

void ReadsToolDialogController::OnBarcodesFileChosen(const Path& path)
{
    PathSelector* barcodes = BarcodesSelector();
    if (!barcodes || path.empty())
        return;
    barcodes->SetPath(path);
    RememberInputLocation(path);
    for (int which : {1, 2})
        if (OffersReadsSelector(which) && ReadsSelector(which).GetPath().empty())
            ReadsSelector(which).SetStartFolder(path);
    if (CControl* accept = AcceptButton())
        ActivateWhen(*accept, CanAccept());
}

void ReadsToolDialogController::LeadEmptyBarcodesSelectorTo(const Path& path)
{
    PathSelector* barcodes = BarcodesSelector();
    if (barcodes && !path.empty() && barcodes->GetPath().empty())
        barcodes->SetStartFolder(path);
}

void ReadsToolDialogController::HandleCommand(long command)
{
    switch (command) {
    case kChooseBarcodes:
        // In a form without this selector the command is swallowed, not passed on.
        if (PathSelector* barcodes = BarcodesSelector()) {
            const Path path = barcodes->Choose();
            if (!path.empty())
                OnBarcodesFileChosen(path);
        }
        return;
    case kChooseReads1:
    case kChooseReads2: {
        const int which = command == kChooseReads1 ? 1 : 2;
        if (!OffersReadsSelector(which))
            return;
        const Path path = ReadsSelector(which).Choose();
        if (!path.empty())
            OnReadsFileChosen(which, path);
        return;
    }
    case kRestoreDefaults:
        RestoreDefaults();
        return;
    case kAdvanced:
        OpenAdvancedEditor();
        return;
    case kCommandOK:
        // Returning here swallows the OK before DialogController sees it. Complete input, like any
        // command not listed, goes on to the base class.
        if (!CanAccept())
            return;
        break;
    default:
        break;
    }
    DialogController::HandleCommand(command);
}

bool ReadsToolDialogController::RunAccepted()
{
    // Any closing command other than kCommandOK counts as not accepted.
    return RunModal(kCommandOK) == kCommandOK;
}
