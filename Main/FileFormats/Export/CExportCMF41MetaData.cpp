/*
 * Collects the metadata for a CMF export in a modal dialog and has the validation write the result
 * to an XML file. The director loads the stored record, creates the dialog window and fills its
 * controls, and RunModal tests the reference sequence before the dialog starts. The OK command
 * runs StoreFields and then ExportXml. An exception from StoreFields skips the export and leaves
 * the dialog open. A shared map from windows to directors lets the platform's help callback find
 * the director it has to ask.
 */
#include "Main/FileFormats/Export/CExportCMF41MetaData.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/FileFormats/Export/CMFExportValidation.h"
#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CText.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/DialogKit.h"
#include "Main/UIExtensions/DocumentTypes.h"
#include "Main/UIExtensions/EnhancedControls.h"
#include "Main/UIExtensions/ErrorCodes.h"
#include "Main/UIExtensions/FileDialogs.h"
#include "Main/UIExtensions/FileHelpers.h"
#include "Main/UIExtensions/TextUtilities.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/UI/Help.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

// Dialog item numbers. CreateUserItem, SetUpFields and StoreFields address the same controls by
// them, so a renumbered item has to change in all of these places.
constexpr std::int32_t kCategoryPopup = 20;
constexpr std::int32_t kSourcePopup = 23;
constexpr std::int32_t kProfilePopup = 32;
// Only the clear command walks this list. A text item added to SetUpFields and StoreFields must be
// added here as well, or clearing would leave its text standing.
constexpr std::int32_t kTextItems[] = {4, 6, 8, 10, 12, 14, 16, 18, 25, 27, 29};
const char* const kRequiredMessage = "Values have not been provided for all required fields.";

// Gives null when there is no dialog, no pane with that number, or a pane of another class.
// Callers test for null, so a missing control is skipped.
template <typename T>
T* Item(CDialog* dialog, std::int32_t item)
{
    return dialog ? dynamic_cast<T*>(dialog->FindSubviewByID(item)) : nullptr;
}

// A missing pane reads as empty text, which StoreFields then hands to the record's setter like an
// emptied field.
std::string Text(CDialog* dialog, std::int32_t item)
{
    auto* pane = Item<CAbstractText>(dialog, item);
    return pane ? pane->GetTextAsString().substr(0, 255) : std::string();
}

void SetText(CDialog* dialog, std::int32_t item, const std::string& text)
{
    if (auto* pane = Item<CAbstractText>(dialog, item)) {
        Str255 pascal;
        // A Str255 has room for 255 characters after its length byte, hence the cut before the
        // conversion.
        StringToPString(text.substr(0, 255), pascal);
        pane->SetTextString(pascal);
    }
}

// The selection is kept as the item's text, not its number, and SetUpPopUp finds it again by that
// text. Rewording a menu item therefore affects records that are already stored.
std::string PopupText(CDialog* dialog, std::int32_t item)
{
    auto* popup = Item<CPopUpMenuExt>(dialog, item);
    return popup ? popup->GetSelectedItemText() : std::string();
}

// The dialogs whose help tags the platform may ask for, by window.
std::map<WindowPtr, const CExportCMF41MetaDataDirector*>& HelpWindows()
{
    // Holds plain pointers and owns nothing. The director's constructor enters itself and its
    // destructor takes the entry out, so no entry outlives its director.
    static std::map<WindowPtr, const CExportCMF41MetaDataDirector*> windows;
    return windows;
}

// The callback receives a window but no director, so it looks the director up in the map. An
// unknown window, a failed bounds call or an empty text ends with noErr and no content provided.
OSStatus SupplyHelpTag(WindowRef window, Point globalMouse, HMContentRequest request,
                       HMContentProvidedType* provided, HMHelpContentRec* content)
{
    *provided = kHMContentNotProvided;
    // Requests other than supplying content need no work, because the text is copied into the
    // record and nothing is allocated for it.
    if (request != kHMSupplyContent)
        return noErr;
    const auto found = HelpWindows().find(window);
    Rect bounds{};
    if (found == HelpWindows().end() || GetWindowBounds(window, kWindowContentRgn, &bounds) != noErr)
        return noErr;
    // Turns the screen position into one relative to the content area: a mouse at h 340 over
    // content starting at 300 gives 40. Point takes v before h.
    const Point local{SInt16(globalMouse.v - bounds.top), SInt16(globalMouse.h - bounds.left)};
    const std::string text = found->second->GetHelpTagText(local);
    if (text.empty())
        return noErr;
    *content = HMHelpContentRec{};
    content->version = kMacHelpVersion;
    content->content[0].contentType = kHMPascalStrContent;
    StringToPString(text, content->content[0].tagString);
    *provided = kHMContentProvided;
    return noErr;
}

} // namespace

// Each replacement is one character for one, so the length after the cut stays: a name of 30
// characters gives an id of 24, and an empty name gives an empty id.
std::string SpecimenIdForProfileName(const std::string& name)
{
    std::string id = name.substr(0, std::min<std::size_t>(name.size(), 24));
    for (char& c : id)
        if (std::string(kForbiddenSpecimenIdCharacters).find(c) != std::string::npos)
            c = '_';
    return id;
}

CExportCMF41MetaDataDialog::CExportCMF41MetaDataDialog(CDirector* supervisor)
{
    InitDLOGDialog(kCMFMetaDataDialogID, supervisor);
}

// Supplies the panes for the dialog's user items, chosen by the current item number. The three
// pop-ups differ only in their last argument; a number not listed gets no pane. Item finds the
// pop-ups later by class, so changing their type here would make those lookups return null.
CPane* CExportCMF41MetaDataDialog::CreateUserItem(const Rect* rect, CView* enclosure)
{
    std::int32_t h, v;
    placeIn(enclosure, rect, &h, &v);
    const SInt16 width = SInt16(rect->right - rect->left), height = SInt16(rect->bottom - rect->top);
    switch (GetCurrentItem()) {
    case kCategoryPopup:
        return new CPopUpMenuExt(enclosure, this, width, height, h, v, 4003);
    case kSourcePopup:
        return new CPopUpMenuExt(enclosure, this, width, height, h, v, 4004);
    case kProfilePopup:
        return new CPopUpMenuExt(enclosure, this, width, height, h, v, 4005);
    case 21: {
        auto* box = new CGroupBox(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed);
        box->SetTitle("Optional");
        return box;
    }
    default:
        return nullptr;
    }
}

CExportCMF41MetaDataDirector::CExportCMF41MetaDataDirector(CDirectorOwner* application, CWindow* parent,
                                                           const CMFExportValidation& source)
    : validation(source)
{
    InitDialogDirector(application);
    // Must come before SetUpFields, which fills most controls from this record.
    ThePreferenceTable().GetCMFmetaData(&metadata);
    // The position is set on the dialog resource, so this has to happen before the window is
    // created from it.
    if (parent && parent->GetMacWindow())
        PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kCMFMetaDataDialogID, parent->GetMacWindow(), 2);
    window_ = new CExportCMF41MetaDataDialog(this);
    if (WindowPtr window = window_->GetMacWindow()) {
        // Entered before the callback is installed, so that the first help request already finds
        // its director.
        HelpWindows()[window] = this;
        HMInstallWindowContentCallback(window, SupplyHelpTag);
    }
    // Observing the category menu is what brings its changes to OnSourceChanged.
    if (auto* category = Item<CPopUpMenuExt>(GetDialog(), kCategoryPopup))
        category->AddObserver(this);
    SetUpFields();
}

// Searches by director, not by window, and so needs no access to the window object. The callback
// is removed along with the entry, so help requests no longer lead to this object.
CExportCMF41MetaDataDirector::~CExportCMF41MetaDataDirector()
{
    for (auto it = HelpWindows().begin(); it != HelpWindows().end();)
        if (it->second == this) {
            HMInstallWindowContentCallback(it->first, nullptr);
            // erase invalidates the iterator and returns the next one, which is why only the other
            // branch increments.
            it = HelpWindows().erase(it);
        } else {
            ++it;
        }
}

long CExportCMF41MetaDataDirector::RunModal(long defaultCommand)
{
    CPersistentAlignment* reference = validation.GetReferenceItem();
    CPersistentAlignmentData* data = reference ? reference->GetData() : nullptr;
    // Without a numbering reference, or with a row kind other than 0 for the current profile, the
    // dialog is not run and the caller gets the cancel command.
    if (!data || !data->GetDBRecord()->IsNumberingReference() || validation.GetRowKind(profileIndex) != 0) {
        ShowMessageAlert("CMF Export is only valid when performing a Compare Consensus to Reference.");
        return kCommandCancel;
    }
    // At most one of the two questions is asked. A length of 16,571 brings up the first; 16,569
    // with a failed check brings up the second; 16,569 with a passed check goes straight to the
    // dialog. Declining either one cancels.
    if (data->GetCircularLength() != 16569) {
        if (!StandardAlertFromString(kAlertCautionAlert, true, true,
                                     "The Reference Sequence being used is not a subset of the Revised Cambridge "
                                     "Reference Sequence.  It does not have the correct circular genome size of "
                                     "16,569.  Do you really want to export this to CMF?"))
            return kCommandCancel;
    } else if (!validation.RcrsCheckPassed()) {
        if (!StandardAlertFromString(kAlertCautionAlert, true, true,
                                     "The Reference Sequence being used is not a subset of the Revised Cambridge "
                                     "Reference Sequence.  Do you really want to export this to CMF?"))
            return kCommandCancel;
    }
    return CDialogDirector::RunModal(defaultCommand);
}

// The limit always goes to the field's constraint, while the kind only decides which sentence is
// added to the help text. The date field, with limit 10 and kNoLimit, is still constrained to 10,
// the length of "2024-03-05", but its help names no limit.
void CExportCMF41MetaDataDirector::SetUpTextField(std::int32_t item, std::int32_t limit, const std::string& value,
                                                  const std::string& help, LimitKind kind)
{
    if (auto* field = Item<CDialogText>(GetDialog(), item))
        field->SetConstraints(false, limit);
    SetText(GetDialog(), item, value);
    std::string tag = help;
    if (kind == kMaximum)
        tag += "\nMaximum " + std::to_string(limit) + " characters.";
    else if (kind == kExactly)
        tag += "\nExacly " + std::to_string(limit) + " characters.";
    // Assigned and not appended, so running SetUpFields again does not make the tag grow.
    fieldHelp[item] = tag;
}

void CExportCMF41MetaDataDirector::SetUpPopUp(std::int32_t item, const std::string& value)
{
    if (auto* popup = Item<CPopUpMenuExt>(GetDialog(), item)) {
        Str255 pascal;
        StringToPString(value, pascal);
        popup->SelectItemByText(pascal, false);
    }
}

// Runs at construction and again whenever a profile is chosen. Date, time and specimen id do not
// come from the record: the first two are formatted from the validation's time stamp, the last is
// derived from the row name of the current profile.
void CExportCMF41MetaDataDirector::SetUpFields()
{
    DateTimeFields stamp = validation.GetTimeStamp();
    SetUpTextField(4, 10, CMF_FIELD(metadata, destinationLabORI),
                   "CODIS ORI for the intended destination CODISmp laboratory that will import the CMF file.", kMaximum);
    SetUpTextField(6, 10, CMF_FIELD(metadata, sourceLabID),
                   "The name of the source laboratory producing the CMF file.  This could be the name of the contract "
                   "laboratory or be the same as the destination ORI.",
                   kMaximum);
    SetUpTextField(8, 20, CMF_FIELD(metadata, sentByUserID), "The user ID of the person submitting the import file.",
                   kMaximum);
    SetUpTextField(10, 20, CMF_FIELD(metadata, fragmentOwnerUserID),
                   "A valid CODISmp User ID of the person who performed the analysis.", kMaximum);
    SetUpTextField(12, 10, stamp.FormatWithPattern("YYYY-MM-DD"),
                   "Date the fragment owner was assigned to the fragment.\nUse date format with 4 digit year.", kNoLimit);
    SetUpTextField(14, 12, stamp.FormatWithPattern("HH:mm:ss"), "Time the fragment owner was assigned to the fragment.",
                   kNoLimit);
    SetUpTextField(16, 10, CMF_FIELD(metadata, specimenLabORI), "CODIS ORI for the laboratory that owns the specimen.",
                   kMaximum);
    SetUpTextField(18, 24, SpecimenIdForProfileName(validation.GetRowName(profileIndex)),
                   "An identifier for the specimen within the import file.  Specimen identifiers must be unique within "
                   "each CMF import file based on the combination of CODISmp Lab ORI and CODISmp Specimen Identifier.",
                   kMaximum);
    SetUpTextField(25, 10, CMF_FIELD(metadata, ncic),
                   "A unique number for identification purposes assigned to each record that is accepted for storage "
                   "in the NCIC system.",
                   kExactly);
    SetUpTextField(27, 12, CMF_FIELD(metadata, vicap),
                   "A unique number for identification purposes assigned to each record that is accepted for storage "
                   "in the ViCAP system.",
                   kExactly);
    SetUpTextField(29, 165, CMF_FIELD(metadata, profileComment),
                   "Any comment that provides information regarding the specimen profile.", kMaximum);
    SetUpPopUp(kCategoryPopup, CMF_FIELD(metadata, specimenCategory));
    fieldHelp[kCategoryPopup] = "CODISmp Specimen Category, including population statistics.";
    SetUpPopUp(kSourcePopup, CMF_FIELD(metadata, sourceID));
    fieldHelp[kSourcePopup] = "This field is an indicator of whether the identity of the specimen contributor is known.";
    // The profile menu gets only a help text here. The choice itself arrives as a command and is
    // kept in profileIndex, not read from the menu.
    fieldHelp[kProfilePopup] = "Choose the mtDNA Profile to report on.";
}

void CExportCMF41MetaDataDirector::StoreFields()
{
    CDialog* dialog = GetDialog();
    metadata.SetDestinationLabORI(Text(dialog, 4));
    metadata.SetSourceLabID(Text(dialog, 6));
    metadata.SetSentByUserID(Text(dialog, 8));
    metadata.SetFragmentOwnerUserID(Text(dialog, 10));
    metadata.SetFragmentOwnerDate(Text(dialog, 12));
    metadata.SetFragmentOwnerTime(Text(dialog, 14));
    metadata.SetSpecimenLabORI(Text(dialog, 16));
    metadata.SetSpecimenID(Text(dialog, 18));
    metadata.SetNCIC(Text(dialog, 25));
    metadata.SetViCAP(Text(dialog, 27));
    metadata.SetProfileComment(Text(dialog, 29));
    metadata.SetSpecimenCategory(PopupText(dialog, kCategoryPopup));
    metadata.SetSourceID(PopupText(dialog, kSourcePopup));
    // Tested after the last setter because it judges the record as a whole. Throwing here leaves
    // the stored preference as it was and keeps ExportXml from running.
    if (!metadata.HasRequiredFields())
        throw std::runtime_error(kRequiredMessage);
    ThePreferenceTable().SetCMFmetaData(&metadata);
}

// False means only that the save dialog was cancelled. A write failure reported here still returns
// true, while an exception passed on returns nothing and so leaves the dialog open.
bool CExportCMF41MetaDataDirector::ExportXml()
{
    DateTimeFields stamp = validation.GetTimeStamp();
    // Uses the id from the record, so StoreFields has to run first. An id of AB_12 at 14:07 on 5
    // March 2024 suggests "AB_12_20240305_1407.xml".
    std::string suggested =
        CMF_FIELD(metadata, specimenID) + "_" + stamp.FormatWithPattern("YYYYMMDD_HHmm") + ".xml";
    // A specimen id may hold a slash, which no file name can: accepting the suggestion would have
    // aimed the file into a folder named after the id's first part.
    ReplaceSlashes(suggested);
    FileTypeFilterList filters{FileTypeFilter("XML Files", MakeFileExtensionSet({"xml"}), {}), MakeAllDocumentsFilter()};
    Path path = ChooseSaveFile(filters, ThePreferenceTable().GetMRUforForensicExport(), suggested);
    if (path.empty())
        return false;
    path.ensureExtension(".xml");
    // The folder is remembered before writing starts, so it is kept even when the write fails.
    ThePreferenceTable().SetMRUforForensicExport(path.parent());
    // Written beside the target and renamed over it: a failed write leaves an older file whole.
    const std::filesystem::path target = path.toFilesystemPath();
    // Kept in the target's folder so that the rename stays on one volume. For "Case7.xml" the name
    // is ".Case7.xml.partial".
    const std::filesystem::path scratch = target.parent_path() / ("." + target.filename().string() + ".partial");
    try {
        std::error_code error;
        // An existing target that is not a regular file, such as a folder, is refused before
        // anything is written.
        if (std::filesystem::exists(target, error) && !std::filesystem::is_regular_file(target, error))
            throw CException(-48);
        {
            // Truncation discards whatever an earlier scratch file of the same name held.
            std::ofstream out(scratch, std::ios::out | std::ios::trunc | std::ios::binary);
            if (!out)
                throw CException(-36);
            validation.WriteImportFile(out, profileIndex, metadata, stamp);
            // Buffered data may reach the disk only on closing, so the stream is tested after
            // close and before the rename. Otherwise an incomplete file could replace a good one.
            out.close();
            if (!out)
                throw CException(-36);
        }
        std::filesystem::rename(scratch, target, error);
        if (error)
            throw CException(-36);
    } catch (const CException& failure) {
        std::error_code ignored;
        // The error_code form does not throw, and a scratch file that was never created, as after
        // -48, is no problem.
        std::filesystem::remove(scratch, ignored);
        const std::int32_t code = ErrorCodeFromException(&failure);
        // -48 has its own message, and codes 0 and 1 end without an alert.
        if (code == -48)
            ShowMessageAlert("The folder for the Single Fragment reports already exists and cannot be overwritten.");
        else if (code != 0 && code != 1)
            ReportErrorCode(code);
    } catch (...) {
        // Any other failure (the validation's data, memory) is the caller's to show; the half-written
        // scratch file must not stay behind beside the user's files.
        std::error_code ignored;
        std::filesystem::remove(scratch, ignored);
        throw;
    }
    return true;
}

void CExportCMF41MetaDataDirector::HandleCommand(long command)
{
    switch (command) {
    case kCommandClearMetaData:
        // Clears only what is on screen. The record and the preference keep their values until OK,
        // so choosing a profile afterwards fills the fields again.
        for (std::int32_t item : kTextItems)
            SetText(GetDialog(), item, "");
        SetUpPopUp(kCategoryPopup, "Convicted Offender");
        SetUpPopUp(kSourcePopup, "None");
        return;
    case kCommandFirstProfile:
    case kCommandSecondProfile:
        // Must be set before SetUpFields, which uses the index to fetch the row name for the
        // specimen id.
        profileIndex = command == kCommandFirstProfile ? 0 : 1;
        SetUpFields();
        return;
    case kCommandOK:
        try {
            StoreFields();
            // The dialog is dismissed only on true. After a cancelled save it stays open with the
            // metadata already stored.
            if (ExportXml())
                SetDismissCommand(kCommandOK, false);
        } catch (const NullDateException&) {
            // A missing date gets the same message as other missing required fields. This handler
            // stands ahead of the general one so that the exception's own text is not shown
            // instead.
            ShowMessageAlert(kRequiredMessage);
        } catch (const std::exception& failure) {
            ShowMessageAlert(failure.what());
        }
        return;
    default:
        CDialogDirector::HandleCommand(command);
    }
}

void CExportCMF41MetaDataDirector::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    // Item 29 of the category menu heads the population groups and is no category of its own.
    auto* category = Item<CPopUpMenuExt>(GetDialog(), kCategoryPopup);
    // Moves a choice of the heading on to the entry after it, before the base class handles the
    // change. The separate test of category matters when both pointers are null, since they would
    // then compare equal.
    if (reason == kControlValueChanged && source == category && category && category->GetValue() == 29)
        category->SetValue(30);
    CDialogDirector::OnSourceChanged(source, reason, info);
}

std::string CExportCMF41MetaDataDirector::GetHelpTagText(Point point) const
{
    // The map is ordered by item number, so where frames overlap the lowest number wins.
    for (const auto& [item, text] : fieldHelp) {
        auto* pane = Item<CPane>(GetDialog(), item);
        if (!pane)
            continue;
        std::int32_t h = 0, v = 0;
        pane->GetPosition(&h, &v);
        SInt16 width = 0, height = 0;
        pane->GetSize(&width, &height);
        // The right and bottom edges are excluded: a pane at h 100 with width 50 covers 100 to
        // 149, so panes that touch do not both claim a point.
        if (point.h >= h && point.h < h + width && point.v >= v && point.v < v + height)
            return text;
    }
    // An empty text makes the callback report that it has no content, and no tag is supplied.
    return {};
}
