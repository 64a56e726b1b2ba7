// The ambiguity code editor (see the header).
#include "Main/SequenceEditor/CAmbiguityDoc.h"

#include "Main/ContigEditor/CAgentPane.h"
#include "Main/ContigModel/BaseCodes.h"
#include "Main/ContigModel/CAmbiguityData.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CProject.h"
#include "Main/FileFormats/AmbiguitySets/BuiltInAmbiguitySets.h"
#include "Main/FileFormats/Formats/AmbiguitySetFile.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CPaneBorder.h"
#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CText.h"
#include "Main/Framework/CTextEnvirons.h"
#include "Main/Framework/CWindow.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/Reports/HelpTopics.h"
#include "Main/SequenceEditor/CEditChar.h"
#include "Main/Translation/Dialogs/GeneticCodeDialog.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/DocumentTypes.h"
#include "Main/UIExtensions/EnhancedControls.h"
#include "Main/UIExtensions/FileDialogs.h"
#include "Main/UIExtensions/FileHelpers.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"
#include "Main/UIExtensions/Path.h"
#include "Main/UIExtensions/ResourceWrappers.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/Files.h"
#include "Platform/MacMemory.h"
#include "Platform/Resources.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kAmbiguityMissingItem = 65428;
constexpr long kAmbiguityOK = 100, kAmbiguityCancel = 101;
constexpr SInt16 kAmbiguityListFont = 4;
constexpr long kAmbiguityStandardRows = 16, kAmbiguityExtendedRows = 24;
constexpr std::int32_t kAmbiguityListBorder = 15;
// Alert 2020's buttons.
constexpr DialogItemIndex kAmbiguityConvertButton = 1, kAmbiguityStayButton = 2;

// Reads a Pascal string: the first byte is the length and the text starts at the second.
std::string AmbiguityTextOf(const unsigned char* text) { return std::string(reinterpret_cast<const char*>(text + 1), text[0]); }

void AmbiguityPString(const std::string& text, Str255 out)
{
    // One length byte can count no further than 255, so longer text is cut there.
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    out[0] = static_cast<unsigned char>(length);
    std::memcpy(out + 1, text.data(), length);
}

std::string AmbiguityIndexedString(SInt16 list, SInt16 index)
{
    Str255 text{};
    GetIndString(text, list, index);
    return AmbiguityTextOf(text);
}

bool IsUncertainBaseCode(std::uint8_t code)
{
    // The mask drops the two flag bits, so a flagged base is recognised too: 0x51 gives 17 and
    // counts as uncertain.
    switch (code & 0x3F) {
    case 17: case 18: case 20: case 24: case 33: case 34: case 36: case 40: return true;
    default: return false;
    }
}

void ShowAmbiguityText(CEditText* pane, const std::string& text)
{
    if (!pane)
        return;
    pane->SetTextPtr(text.data(), long(text.size()));
    pane->InvalidateFrame();
}

} // namespace

// Walks the tree depth first and returns how many bases were changed. A child may both have
// children and be a fragment itself, so the two tests are independent. Fragments whose write fails
// add nothing to the total.
std::int32_t ConvertUncertainBasesToN(CPersistentAlignmentData& folder)
{
    std::int32_t changed = 0;
    for (CPersistentAlignmentData* child : folder.Children().Items()) {
        if (!child)
            continue;
        if (child->GetChildCount() > 0)
            changed += ConvertUncertainBasesToN(*child);
        if (!child->IsFragment())
            continue;
        std::vector<std::uint8_t> bases(std::size_t(std::max(child->GetStoredLength(true), 0)));
        if (bases.empty() || !child->ReadBases(bases.data(), 0, std::int32_t(bases.size()), true))
            continue;
        // Counted per fragment, so that one without uncertain codes is neither written nor marked
        // as modified. A base of 0x51 (flag 0x40, code 17) becomes 0x4F, the same flag with code
        // 15.
        std::int32_t here = 0;
        for (std::uint8_t& base : bases)
            if (IsUncertainBaseCode(base)) {
                // The flags say who made the base (an edit, a re-call); they stay with the N.
                base = std::uint8_t((base & 0xC0) | BaseCode::kN);
                ++here;
            }
        if (here == 0)
            continue;
        if (child->WriteBases(bases.data(), 0, std::int32_t(bases.size()), true)) {
            child->SetModified(2);
            changed += here;
        }
    }
    return changed;
}

// ---- the list of codes

CAmbiguityTable::CAmbiguityTable(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                 std::int32_t h, std::int32_t v)
    : CTable(enclosure, supervisor, width, height, h, v, kSizeFixed, kSizeFixed)
{
    // The base made its environment before this class was in place.
    MakeEnvirons();
    // The order matters: the new text environment takes effect only once the pane is prepared
    // again, and GetFontInfo measures whatever font is then current. Measured earlier, the row
    // height and text inset could belong to another font.
    ForgetPreparedView();
    Prepare();
    GetFontInfo(&fontInfo_);
    // A Point takes its vertical part first: the baseline lies ascent + 1 below the cell's top,
    // and the text starts 4 pixels in. With ascent 9, descent 2 and no leading, the rows are 14
    // pixels high and the baseline is at 10.
    textInset_ = Point{SInt16(fontInfo_.ascent + 1), 4};
    SetDefaultCellSize(width, SInt16(fontInfo_.ascent + fontInfo_.descent + fontInfo_.leading + 3));
    InsertColumns(1, 0);
    SetColumnWidth(0, width);
    SetSelectionFlags(kTableOneCellOnly);
    SetBorder(new CPaneBorder(kAmbiguityListBorder));
}

void CAmbiguityTable::MakeEnvirons()
{
    auto* environment = new CTextEnvirons;
    const TextInfoRecord info{kAmbiguityListFont, 9, normal, srcOr};
    environment->SetTextInfo(&info);
    AppendEnvironment(environment);
}

void CAmbiguityTable::ResizeByDelta(const Rect* delta, bool redraw)
{
    CTable::ResizeByDelta(delta, redraw);
    // The one column always spans the table, however the dialog was sized.
    if (GetColumnCount() > 0)
        SetColumnWidth(0, SInt16(width_));
}

void CAmbiguityTable::GetCellText(Cell cell, SInt16, Str255 text)
{
    AmbiguityPString(CAmbiguityMgr::NameForRow(std::int32_t(cell.v) + 1), text);
}

void CAmbiguityTable::SetCodeRowCount(long rows)
{
    // The selection is dropped before rows go, so it cannot name a deleted row. Going from 24 rows
    // to 16 deletes 8 from row 16 on; going back inserts 8 after row 15.
    DeselectAll(true);
    const long present = GetRowCount();
    if (present < rows)
        InsertRows(rows - present, present - 1);
    else if (present > rows)
        DeleteRows(present - rows, rows);
    InvalidateFrame();
}

// Gives the row counted from 1, as NameForRow and CodeForRow take it, which leaves 0 free to mean
// that nothing is selected.
std::int32_t CAmbiguityTable::SelectedRow()
{
    Cell cell{0, 0};
    return FindSelectedCell(true, &cell) && cell.v >= 0 ? std::int32_t(cell.v) + 1 : 0;
}

// ---- the dialog

CDLOGAmbiguityEditor::CDLOGAmbiguityEditor(CDirector* supervisor, CAmbiguityMgr* working) : working_(working)
{
    // working_ must be set before this call: building the dialog runs CreateUserItem, which hands
    // the pointer to the three character fields.
    InitDLOGDialog(kAmbiguityEditorDialogID, supervisor);
}

// Replaces the dialog's user items by live panes and keeps each in a member, through which
// CAmbiguityDoc reaches it. An item number not handled here goes to the base.
CPane* CDLOGAmbiguityEditor::CreateUserItem(const Rect* rect, CView* enclosure)
{
    const SInt16 item = GetCurrentItem();
    std::int32_t h = 0, v = 0;
    placeIn(enclosure, rect, &h, &v);
    const SInt16 width = SInt16(rect->right - rect->left), height = SInt16(rect->bottom - rect->top);
    switch (item) {
    case kAmbiguityToolsItem: {
        auto* holder = new CPane(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed);
        tools = new CButtonGroupPane;
        tools->InitButtonGroup(holder, this, 8, false, false, -1,
                               {{0, 2052, std::int16_t(cmdOpenAmbiguityFile), 6102, "Opens an ambiguity set file."},
                                {0, 2053, std::int16_t(cmdSaveAmbiguityFile), 6103, "Saves the set in a file."}});
        return holder;
    }
    case kAmbiguityListItem: {
        auto* scroller = new CScrollPane(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed, false, true, false);
        table = new CAmbiguityTable(scroller, this, SInt16(width - 16), height, 0, 0);
        scroller->SetPanorama(table);
        return scroller;
    }
    case kAmbiguityColourItem:
        colour = new CEnhancedPopupMenu;
        colour->InitPopupMenu(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed, CEnhancedPopupMenu::kNoLabel,
                              kAmbiguityColourMenuID, nullptr);
        return colour;
    case kAmbiguityLetterItem:
    case kAmbiguityFirstKeyItem:
    case kAmbiguitySecondKeyItem: {
        auto* field = new CEditChar;
        field->InitEditChar(enclosure, this, width, height, h, v, working_, 0,
                            item == kAmbiguityLetterItem ? CEditChar::kLetterMode : CEditChar::kKeyMode);
        (item == kAmbiguityLetterItem ? letter : item == kAmbiguityFirstKeyItem ? firstKey : secondKey) = field;
        return field;
    }
    case kAmbiguityMessageItem:
        messages = new CAgentPane;
        messages->InitAgentPane(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed, 0, false, false, false);
        return messages;
    default: return CDLOGDialog::CreateUserItem(rect, enclosure);
    }
}

void CDLOGAmbiguityEditor::EnableCommands()
{
    CDLOGDialog::EnableCommands();
    if (gBartender)
        for (long command = cmdFirstCodeColour; command <= cmdLastCodeColour; ++command)
            gBartender->EnableCommand(command);
}

// ---- the editor

CAmbiguityDoc::CAmbiguityDoc(CDirectorOwner* supervisor, CProject& project)
    : CDialogDirector(supervisor), project_(project)
{
    // The editor works on its own copy, so cancelling leaves the project's set untouched. A
    // project without a set starts from the first built-in one. The copy is made before the
    // dialog, which keeps a plain pointer to it.
    CAmbiguityMgr* current = project.GetAmbiguityManager();
    working_ = current ? std::make_unique<CAmbiguityMgr>(*current)
                       : std::make_unique<CAmbiguityMgr>(project.GetDatabase(), kFirstBuiltInAmbiguitySet);
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kAmbiguityEditorDialogID, nullptr, 2);
    dialog_ = new CDLOGAmbiguityEditor(this, working_.get());
    window_ = dialog_;
    name_ = dynamic_cast<CEditText*>(dialog_->FindSubviewByID(kAmbiguitySetNameItem));
    description_ = dynamic_cast<CEditText*>(dialog_->FindSubviewByID(kAmbiguityDescriptionItem));
    if (!name_ || !description_ || !dialog_->table || !dialog_->colour || !dialog_->letter || !dialog_->firstKey ||
        !dialog_->secondKey || !dialog_->messages) {
        // A constructor that throws never reaches its own destructor, so the window is deleted
        // here. The pointers are cleared because the base's destructor still runs and must not
        // find a deleted window.
        delete window_;
        window_ = nullptr;
        dialog_ = nullptr;
        throw CException(kAmbiguityMissingItem);
    }
    for (CEditText* text : {name_, description_})
        text->SetAlignmentCommand(cmdAlignCenter);
    dialog_->table->AddObserver(this);
    for (CEditChar* field : {dialog_->letter, dialog_->firstKey, dialog_->secondKey})
        field->AddObserver(this);
    LoadDialog();
}

CAmbiguityDoc::~CAmbiguityDoc()
{
    // Observing ends while the panes still exist; after a constructor that completed, dialog_ and
    // its panes are present.
    if (dialog_) {
        dialog_->table->RemoveObserver(this);
        for (CEditChar* field : {dialog_->letter, dialog_->firstKey, dialog_->secondKey})
            field->RemoveObserver(this);
    }
    // The window goes with the director, before the set its fields point at; what its panes
    // announce while they go is no longer the editor's.
    dialog_ = nullptr;
    CWindow* window = window_;
    window_ = nullptr;
    delete window;
}

std::string CAmbiguityDoc::SetNameText() const { return name_->GetTextAsString(); }
std::string CAmbiguityDoc::DescriptionText() const { return description_->GetTextAsString(); }
std::string CAmbiguityDoc::MessageText() const { return dialog_->messages->Text(); }

void CAmbiguityDoc::ShowMessage(SInt16 index)
{
    // Index 0 clears the line; any other index shows that item of the message list.
    if (index == 0)
        dialog_->messages->ClearText();
    else
        dialog_->messages->SetTextFromSTRList(kAmbiguityMessages, index, index);
    dialog_->messages->Redraw();
}

// Fills the letter and both key fields for one code. CommitEntry reads these same fields back into
// currentCode_, so whoever changes currentCode_ must call this as well, or one code's entry would
// be stored under another.
void CAmbiguityDoc::ShowEntry(std::uint8_t code)
{
    const std::uint8_t shown = std::uint8_t(std::toupper(working_->GetLetterForCode(code, true)));
    dialog_->letter->SetKey(shown, 0, code);
    for (int slot = 0; slot < 2; ++slot) {
        const CAmbiguityMgr::KeyAssignment key = working_->GetKeyAssignment(code, slot);
        (slot == 0 ? dialog_->firstKey : dialog_->secondKey)->SetKey(key.character, key.keyCode, code);
    }
}

void CAmbiguityDoc::LoadDialog()
{
    unsigned char name[256] = {};
    working_->GetSetName(name);
    ShowAmbiguityText(name_, AmbiguityTextOf(name));
    // The fields are refilled before the rows change. Should deselecting announce a selection
    // change, SelectionChanged would commit the fields into the set; stale fields would then
    // overwrite an entry that has just been read from a file.
    ShowEntry(currentCode_);
    dialog_->table->SetCodeRowCount(working_->AllowsExtendedCodes() ? kAmbiguityExtendedRows : kAmbiguityStandardRows);
    dialog_->table->DeselectAll(true);
    ValidateAfterCommand();
}

// Stores the three fields under the current code; code 0 means that none has been chosen yet. The
// colour is not part of this, as ChooseColour writes it at once.
void CAmbiguityDoc::CommitEntry()
{
    if (currentCode_ == 0)
        return;
    working_->SetLetterForCode(currentCode_, dialog_->letter->GetCharacter());
    working_->SetKeyAssignment(currentCode_, 0, dialog_->firstKey->GetCharacter(), dialog_->firstKey->GetKeyCode());
    working_->SetKeyAssignment(currentCode_, 1, dialog_->secondKey->GetCharacter(), dialog_->secondKey->GetKeyCode());
    ValidateAfterCommand();
}

void CAmbiguityDoc::SelectionChanged()
{
    // The entry being left is stored first, while currentCode_ still names it and the fields still
    // show it.
    if (currentCode_ != 0)
        CommitEntry();
    const std::int32_t row = dialog_->table->SelectedRow();
    // With nothing selected, currentCode_ and the fields stay as they are, so a later CommitEntry
    // still stores that entry.
    if (row == 0)
        return;
    currentCode_ = std::uint8_t(CAmbiguityMgr::CodeForRow(row));
    ShowEntry(currentCode_);
    const std::uint8_t colour = working_->GetColourIndex(currentCode_);
    // An index of 8 or more is shown as colour 0, but the stored value changes only when a colour
    // is chosen.
    const std::int16_t index = colour >= 8 ? 0 : colour;
    dialog_->colour->SelectItemByCommand(cmdFirstCodeColour + index);
    dialog_->letter->SetColourIndex(index);
    dialog_->letter->InvalidateFrame();
    ShowAmbiguityText(description_, CAmbiguityMgr::NameForRow(row));
}

void CAmbiguityDoc::ChooseColour(std::int16_t index)
{
    // Both tests are needed: after a deselection currentCode_ still holds the last code, and a
    // colour chosen then must not change it.
    if (dialog_->table->SelectedRow() == 0 || currentCode_ == 0)
        return;
    working_->SetColourIndex(currentCode_, std::uint8_t(index));
    dialog_->letter->SetColourIndex(index);
    dialog_->colour->SelectItemByCommand(cmdFirstCodeColour + index);
    dialog_->letter->InvalidateFrame();
}

void CAmbiguityDoc::ShowKeyConflict(std::uint8_t character, std::uint8_t keyCode, std::uint8_t code)
{
    SysBeep(1);
    // The text is a template: the code's name replaces the first ^1, the key's name the first ^0.
    // The key's name goes in last, so it is never itself searched for a placeholder.
    std::string text = AmbiguityIndexedString(kAmbiguityConflictStrings, kKeyConflictString);
    if (const std::size_t at = text.find("^1"); at != std::string::npos)
        text.replace(at, 2, CAmbiguityMgr::NameForCode(code));
    if (const std::size_t at = text.find("^0"); at != std::string::npos)
        text.replace(at, 2, CAmbiguityMgr::KeyDisplayName(character, keyCode));
    dialog_->messages->SetText(text.data(), long(text.size()));
    dialog_->messages->Redraw();
}

void CAmbiguityDoc::ValidateAfterCommand()
{
    // Once the destructor has cleared dialog_, there is no message pane left to write to.
    if (!working_ || !dialog_)
        return;
    // This replaces whatever the message line held: a complete set clears it, an incomplete one
    // shows message 3.
    ShowMessage(working_->ValidateSet() ? 0 : 3);
}

void CAmbiguityDoc::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    // dialog_ is tested first because the destructor clears it before the panes are destroyed.
    if (dialog_ && source == dialog_->table && reason == kTableSelectionChanged) {
        SelectionChanged();
        return;
    }
    if (reason == CEditChar::kKeyConflictNotice && info) {
        const auto& conflict = *static_cast<const CEditChar::KeyConflict*>(info);
        ShowKeyConflict(conflict.character, conflict.keyCode, conflict.code);
        return;
    }
    CDialogDirector::OnSourceChanged(source, reason, info);
}

namespace {

// Failures of reading and writing an ambiguity file are reported with these items of 'STR#' 4003.
constexpr std::int16_t kAmbiguityFileContexts = 4003, kAmbiguityReadContext = 20, kAmbiguityWriteContext = 13;

[[noreturn]] void FailOnAmbiguityFile(OSErr code, const char* what, const std::string& path)
{
    // A failure can come with noErr, for instance when a call reports trouble without a code; it
    // is turned into -1 so that the exception never carries the code for success. The text is cut
    // to the size of the message buffer.
    CException error(code == noErr ? -1 : code);
    std::snprintf(error.message, sizeof error.message, "%s: %s", what, path.c_str());
    throw error;
}

// The set's 'AMBI' 1001 read through the resource file wrapper, so that the lookup stays inside
// this one file (a set of the same id in the application's own resources is never taken for it).
// A file without a 452-byte record leaves the set as it was, without a word.
void LoadAmbiguityResource(CAmbiguityData& set, const std::string& path)
{
    FSSpec spec{};
    if (const OSErr error = FSSpecFromPOSIXPath(path, &spec); error != noErr)
        FailOnAmbiguityFile(error, "The ambiguity set file was not found", path);
    std::string image, name;
    {
        // The inner scope ends the resource file before the set is changed. What is needed later,
        // the image and the name, is copied out while the resource is still loaded.
        CResourceFile file(&spec);
        file.Open(fsRdWrPerm);
        Handle resource = file.GetResource(AmbiguitySetFile::kResourceType, AmbiguitySetFile::kResourceId);
        if (!resource) {
            // A missing resource is an ordinary outcome and returns quietly; another error code
            // means that the file could not be read, and throws.
            if (file.LastError() != noErr && file.LastError() != resNotFound)
                FailOnAmbiguityFile(file.LastError(), "The ambiguity set could not be read", path);
            return;
        }
        const Size size = GetHandleSize(resource);
        if (size != Size(AmbiguitySetFile::kImageSize))
            return;
        image.assign(*resource, std::size_t(size));
        Str255 resourceName = {};
        ResID id = 0;
        ResType type = 0;
        GetResInfo(resource, &id, &type, resourceName);
        name.assign(reinterpret_cast<const char*>(resourceName + 1), resourceName[0]);
        ReleaseResource(resource);
    }
    (void)AmbiguitySetFile::ApplyImage(set, image, name);
}

// The set written as 'AMBI' 1001 of the file (made with the ambiguity file's type when it is new),
// replacing the one it held, through the resource file wrapper.
void StoreAmbiguityResource(const CAmbiguityData& set, const std::string& path)
{
    FSSpec spec{};
    const OSErr found = FSSpecFromPOSIXPath(path, &spec);
    // A file that does not exist yet is no failure here: the code relies on the spec being filled
    // in all the same, and creates the file from it.
    if (found == fnfErr) {
        FSpCreateResFile(&spec, kApplicationCreator, AmbiguitySetFile::kFileType, 0);
        if (const OSErr error = ResError(); error != noErr)
            FailOnAmbiguityFile(error, "The ambiguity set file could not be created", path);
    } else if (found != noErr) {
        FailOnAmbiguityFile(found, "The ambiguity set file could not be created", path);
    }
    // Everything that can fail is done before the old set leaves the file: a failed save keeps it.
    const std::string image = AmbiguitySetFile::MakeImage(set);
    // The resource name is a Pascal string, so it is cut to the 255 bytes its length byte can
    // count.
    const std::string name = set.GetName().substr(0, 255);
    Str255 pascalName = {std::uint8_t(name.size())};
    std::memcpy(pascalName + 1, name.data(), name.size());
    CResourceFile file(&spec);
    file.Open(fsRdWrPerm);
    if (Handle old = file.GetResource(AmbiguitySetFile::kResourceType, AmbiguitySetFile::kResourceId)) {
        if (const OSErr error = file.RemoveResource(old); error != noErr)
            FailOnAmbiguityFile(error, "The ambiguity set could not be replaced", path);
        // After its removal the handle no longer belongs to the file, so it has to be freed here.
        DisposeHandle(old);
    }
    if (const OSErr error = file.AddResource(AmbiguitySetFile::kResourceType, AmbiguitySetFile::kResourceId, pascalName,
                                             image.data(), long(image.size()));
        error != noErr)
        FailOnAmbiguityFile(error, "The ambiguity set could not be written", path);
}

} // namespace

// Reads the file into the working set only; the project sees it when ApplyToProject runs. The
// dialog is reloaded after a failure too, and edits that were still only in the character fields
// are replaced by what the set holds.
void CAmbiguityDoc::OpenSetFile(const std::string& path)
{
    try {
        LoadAmbiguityResource(working_->GetSet(), path);
    } catch (const std::exception& error) {
        ReportException(&error, kAmbiguityFileContexts, kAmbiguityReadContext);
    }
    LoadDialog();
}

void CAmbiguityDoc::SaveSetFile(std::string path)
{
    // The extension is settled before the file is written, so the path used can differ from the
    // one chosen.
    Path target(path);
    target.ensureExtension(".amb");
    try {
        StoreAmbiguityResource(working_->GetSet(), target.utf8());
    } catch (const std::exception& error) {
        ReportException(&error, kAmbiguityFileContexts, kAmbiguityWriteContext);
    }
    unsigned char name[256] = {};
    working_->GetSetName(name);
    ShowAmbiguityText(name_, AmbiguityTextOf(name));
}

// Installs a copy of the working set in the project. The fields are committed first, so that
// validation sees the last edit. A false result means that the project's set was not replaced, and
// the dialog stays open.
bool CAmbiguityDoc::ApplyToProject()
{
    CommitEntry();
    if (!working_->ValidateSet()) {
        (void)StopAlert(kIncompleteSetAlert, nullptr);
        return false;
    }
    CAmbiguityMgr* current = project_.GetAmbiguityManager();
    CPersistentAlignment* root = project_.GetRootFolder();
    // The question arises only when extended codes are being given up while the project has items
    // whose bases may use them. One button goes back to the dialog and one converts the bases
    // first; another answer installs the set without converting.
    if (!working_->AllowsExtendedCodes() && current && current->AllowsExtendedCodes() && root &&
        root->CountChildren() > 0) {
        const DialogItemIndex answer = CautionAlert(kUncertainCodesAlert, nullptr);
        if (answer == kAmbiguityStayButton)
            return false;
        if (answer == kAmbiguityConvertButton) {
            OpenWaitNotice(kConvertingNotice);
            (void)ConvertUncertainBasesToN(*root->GetData());
            CloseWaitNotice();
        }
    }
    ShowMessage(0);
    // The project gets its own copy because the dialog's fields still point at working_.
    auto installed = std::make_unique<CAmbiguityMgr>(*working_);
    // The project keeps one stored set: the new one takes the old one's place in the file.
    if (CHXNeoDatabase* database = project_.GetDatabase(); database && !project_.IsReadOnly())
        installed->AddToDatabase(*database);
    // The announcement comes after the new set is in place, so that listeners who ask the project
    // for its set get the new one. A read-only project takes the set without storing it.
    project_.SetAmbiguityManager(std::move(installed));
    AnnounceGeneticCodeChange(this);
    return true;
}

// Branches that break end in ValidateAfterCommand, which rewrites the message line; those that
// return skip it. That is why the message for a fixed letter stays visible.
void CAmbiguityDoc::HandleCommand(long command)
{
    switch (command) {
    case kAmbiguityOK:
        // The base sees OK only after the set was applied; otherwise the command stops here and
        // the dialog remains open.
        if (ApplyToProject())
            CDialogDirector::HandleCommand(command);
        return;
    case kAmbiguityCancel:
        CDialogDirector::HandleCommand(command);
        return;
    case cmdAmbiguityHelp:
        OpenHelpTopic(kAmbiguityHelpTopic);
        break;
    case CEditChar::cmdBaseLetterFixed:
        SysBeep(1);
        ShowMessage(2);
        return;
    case cmdOpenAmbiguityFile: {
        FileTypeFilterList filters{FileTypeFilter("Ambiguity Files", {"amb"}, {AmbiguitySetFile::kFileType}),
                                   MakeAllDocumentsFilter()};
        const Path chosen = ChooseFileToOpen(filters, ApplicationFolderPath());
        if (!chosen.empty())
            OpenSetFile(chosen.utf8());
        break;
    }
    case cmdSaveAmbiguityFile: {
        // The entry being edited may still be only in the fields, and the file is written from the
        // set, so it is committed first.
        CommitEntry();
        FileTypeFilterList filters{FileTypeFilter("Ambiguity Files", {"amb"}, {AmbiguitySetFile::kFileType}),
                                   MakeAllDocumentsFilter()};
        const Path chosen = ChooseSaveFile(filters, ApplicationFolderPath(), "Ambiguities.amb");
        if (!chosen.empty())
            SaveSetFile(chosen.utf8());
        break;
    }
    default:
        if (command >= cmdFirstCodeColour && command <= cmdLastCodeColour) {
            // The colour commands are consecutive, so the offset from the first is the colour
            // index: the fourth command gives 3.
            ChooseColour(std::int16_t(command - cmdFirstCodeColour));
            break;
        }
        CDialogDirector::HandleCommand(command);
        break;
    }
    ValidateAfterCommand();
}

void CAmbiguityDoc::Activate()
{
    CDialogDirector::Activate();
    // Shows message 1 each time the editor becomes active, in place of any validation message;
    // Deactivate clears the line again.
    if (dialog_)
        ShowMessage(1);
}

void CAmbiguityDoc::Deactivate()
{
    CDialogDirector::Deactivate();
    if (dialog_)
        ShowMessage(0);
}

// Runs the editor modally and returns true only when it ended with OK, which it does only once the
// set is installed. The director is deleted on both ways out, and an exception is passed on to the
// caller.
bool RunAmbiguityEditor(CDirectorOwner* supervisor, CProject& project)
{
    auto* director = new CAmbiguityDoc(supervisor, project);
    long ended = 0;
    try {
        ended = director->RunModal(kAmbiguityOK);
    } catch (...) {
        delete director;
        throw;
    }
    delete director;
    return ended == kAmbiguityOK;
}
