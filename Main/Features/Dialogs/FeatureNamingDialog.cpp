// The feature naming dialog (see the header).
#include "Main/Features/Dialogs/FeatureNamingDialog.h"

#include "Main/Features/CFeatureKey.h"
#include "Main/Features/CFeatureManager.h"
#include "Main/Features/Dialogs/FeatureEditorDialog.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CControl.h"
#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CWindow.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Reports/HelpTopics.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/LimitedFields.h"
#include "Main/UIExtensions/ValueControls.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/UI/Windows.h"

#include <exception>

namespace {

// Lets the user edit a FeatureNamingRecord through a modal dialog. RunFeatureNamingDialog builds
// the director, whose constructor creates the dialog view, looks up its controls and calls
// FillFields to copy the record into them. A new choice in the key chooser goes through
// ReadFields, ChangeFeatureNamingKey and FillFields, so the record is the meeting point of the old
// edits and the new key's style. Dismissing with command 100 reads the fields a last time. The
// corner of the window is kept in a static for the next run.
constexpr SInt16 kNameItem = 4;
constexpr SInt16 kInvertCaseItem = 8;
constexpr SInt16 kUnderlineItem = 9;
constexpr SInt16 kFirstRadioItem = 12;
constexpr SInt16 kNoteItem = 16;
constexpr long kMissingItem = 65428;
constexpr std::int16_t kNamingFailed = 13;
// Where the very first dialog opens, in global coordinates.
constexpr SInt16 kFirstLeft = 20, kFirstTop = 200;
// A template may be long; the field shows at most this much of its expansion.
constexpr std::size_t kShownNameLimit = 255;

const char kNote[] = "To alter default styles, go to the 'Feature, Motif' panel in user preferences.";

} // namespace

// ---- the dialog view

CFeatureNamingDialog::CFeatureNamingDialog(CDirector* supervisor) { InitDLOGDialog(kFeatureNamingDialogID, supervisor); }

// Runs while the dialog is being built, and keeps the two controls in colors_ and chooser_. Both
// stay null when the template lacks their item, which the director's constructor tests for.
CPane* CFeatureNamingDialog::CreateUserItem(const Rect* rect, CView* enclosure)
{
    std::int32_t h = 0, v = 0;
    placeIn(enclosure, rect, &h, &v);
    const SInt16 width = SInt16(rect->right - rect->left), height = SInt16(rect->bottom - rect->top);
    switch (GetCurrentItem()) {
    case 6:
        colors_ = new CColorClicker;
        colors_->InitColorClicker(enclosure, this, width, height, h, v);
        return colors_;
    case 17:
        chooser_ = CFeatureKeyChooser::MakeForAllKeys(enclosure, this, width, height, h, v);
        return chooser_;
    default:
        return CDLOGDialog::CreateUserItem(rect, enclosure);
    }
}

CPane* CFeatureNamingDialog::CreateEditTextItem(const Rect* rect, ConstStr255Param text, CView* enclosure)
{
    if (GetCurrentItem() != kNameItem)
        return CDLOGDialog::CreateEditTextItem(rect, text, enclosure);
    std::int32_t h = 0, v = 0;
    placeIn(enclosure, rect, &h, &v);
    auto* field = new DialogTextLimited(enclosure, this, SInt16(rect->right - rect->left),
                                        SInt16(rect->bottom - rect->top), h, v, std::int32_t(kFeatureNameLimit),
                                        kSizeFixed, kSizeFixed, -1, false, false, false);
    applyEditFont(field);
    return field;
}

void CFeatureNamingDialog::HandleCommand(long command)
{
    if (command == 10099) {
        OpenHelpTopic("x_mf_quick");
        return;
    }
    CDLOGDialog::HandleCommand(command);
}

// ---- the director

std::optional<Point>& CFeatureNamingDirector::RememberedCorner()
{
    // A static inside the function, so that the corner outlives each director and starts out
    // empty.
    static std::optional<Point> corner;
    return corner;
}

CFeatureNamingDirector::CFeatureNamingDirector(CDirectorOwner* supervisor, FeatureNamingRecord& record)
    : CDialogDirector(supervisor), record_(record)
{
    // The null key object stands in for a missing key, so the code after this has a key to pass
    // on.
    if (!record_.key)
        record_.key = &CNullFeatureKey::Instance();
    dialog_ = new CFeatureNamingDialog(this);
    window_ = dialog_;
    if (const std::optional<Point> remembered = RememberedCorner())
        window_->MoveTo(remembered->h, remembered->v);
    else
        window_->MoveTo(kFirstLeft, kFirstTop);
    // A remembered corner may no longer lie on a screen, for example after the display arrangement
    // changed.
    KeepWindowOnScreen(window_->GetMacWindow());

    name_ = dynamic_cast<CDialogText*>(dialog_->FindSubviewByID(kNameItem));
    invertCase_ = dynamic_cast<CCheckBox*>(dialog_->FindSubviewByID(kInvertCaseItem));
    underline_ = dynamic_cast<CCheckBox*>(dialog_->FindSubviewByID(kUnderlineItem));
    for (SInt16 index = 0; index < 4; ++index)
        radios_[index] = dynamic_cast<CRadioControl*>(dialog_->FindSubviewByID(SInt16(kFirstRadioItem + index)));
    // FillFields and ReadFields use these controls without testing them, so construction must not
    // go on when one is missing. The note below is optional and is tested wherever it is used.
    if (!name_ || !invertCase_ || !underline_ || !dialog_->GetColorClicker() || !dialog_->GetKeyChooser() ||
        !radios_[0] || !radios_[1] || !radios_[2] || !radios_[3]) {
        // A constructor that throws does not run its own class's destructor, so the window is
        // deleted here. The pointers are cleared so that the base class does not find a dead
        // window.
        delete window_;
        window_ = nullptr;
        dialog_ = nullptr;
        throw CException(kMissingItem);
    }
    if (auto* note = dynamic_cast<CEditText*>(dialog_->FindSubviewByID(kNoteItem))) {
        note->SetFontNumber(3);
        note->SetFontSize(9);
    }
    // Observing starts before FillFields selects the key; filling_ keeps that first selection from
    // being taken for a choice by the user.
    dialog_->GetKeyChooser()->AddObserver(this);
    FillFields();
    SetRememberedTarget(name_);
}

CFeatureNamingDirector::~CFeatureNamingDirector()
{
    if (dialog_ && dialog_->GetKeyChooser())
        dialog_->GetKeyChooser()->RemoveObserver(this);
}

CRadioControl* CFeatureNamingDirector::GetRadio(SInt16 item) const
{
    // Item 14 gives radios_[2]; items 11 and 16 lie outside the four and give null.
    return item >= kFirstRadioItem && item < kFirstRadioItem + 4 ? radios_[item - kFirstRadioItem] : nullptr;
}

void CFeatureNamingDirector::FillFields()
{
    // Selecting the key below may notify this director. Without the flag, OnSourceChanged would
    // read half-filled fields back into the record and call FillFields again.
    filling_ = true;
    const CFeatureManager& manager = CFeatureManager::Instance();
    // The field shows the expanded name, not the template, and ReadFields later stores that shown
    // text as displayName.
    std::string name = manager.NameFromTemplate(nullptr, record_.style.displayName, false);
    if (name.size() > kShownNameLimit)
        name.resize(kShownNameLimit);
    name_->SetTextPtr(name.data(), long(name.size()));
    name_->InvalidateFrame();
    dialog_->GetColorClicker()->SetColorIndex(record_.style.color);
    invertCase_->SetValue(record_.style.invertCase ? 1 : 0);
    underline_->SetValue(record_.style.underline ? 1 : 0);
    // Each of the four buttons is set explicitly, so a choice left from the previous key is
    // cleared.
    const SInt16 chosen = NamingRadioItemForMarking(record_.style.alsoShow);
    for (SInt16 item = kFirstRadioItem; item < kFirstRadioItem + 4; ++item)
        GetRadio(item)->SetValue(item == chosen ? 1 : 0);
    dialog_->GetKeyChooser()->SelectKey(record_.key);
    if (auto* note = dynamic_cast<CEditText*>(dialog_->FindSubviewByID(kNoteItem)))
        note->SetTextPtr(kNote, long(sizeof kNote - 1));
    filling_ = false;
}

void CFeatureNamingDirector::ReadFields()
{
    record_.style.displayName = name_->GetTextAsString();
    record_.style.color = dialog_->GetColorClicker()->GetColorIndex();
    record_.style.invertCase = invertCase_->GetValue() != 0;
    record_.style.underline = underline_->GetValue() != 0;
    // Stays 0 when no button is on, and that 0 is handed to NamingMarkingForRadioItem; were
    // several on, the last would win.
    SInt16 chosen = 0;
    for (SInt16 item = kFirstRadioItem; item < kFirstRadioItem + 4; ++item)
        if (GetRadio(item)->GetValue() != 0)
            chosen = item;
    record_.style.alsoShow = NamingMarkingForRadioItem(chosen);
}

bool CFeatureNamingDirector::SetDismissCommand(long command, bool validate)
{
    // Other commands skip this last reading, yet an earlier change of key may already have written
    // to the record. Callers must therefore go by the returned command and not by whether the
    // record changed.
    if (command == 100)
        ReadFields();
    if (window_) {
        Rect frame{};
        // Point holds the vertical coordinate first, hence top before left. A failed query keeps
        // the corner remembered earlier.
        if (GetWindowBounds(window_->GetMacWindow(), kWindowContentRgn, &frame) == noErr)
            RememberedCorner() = Point{frame.top, frame.left};
    }
    return CDialogDirector::SetDismissCommand(command, validate);
}

void CFeatureNamingDirector::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    if (dialog_ && source == dialog_->GetKeyChooser() && reason == kControlValueChanged) {
        if (filling_)
            return;
        // The order matters: the edits go into the record first, then the key changes with those
        // edits at hand, then the fields show the outcome. Filling first would lose what the user
        // had typed.
        ReadFields();
        ChangeFeatureNamingKey(record_, static_cast<const CFeatureKey*>(info), CFeatureManager::Instance());
        FillFields();
        return;
    }
    CDialogDirector::OnSourceChanged(source, reason, info);
}

long RunFeatureNamingDialog(FeatureNamingRecord& record)
{
    // Declared outside the try block so that the delete below covers each path. It stays null when
    // the constructor throws, and deleting null does nothing.
    CFeatureNamingDirector* director = nullptr;
    long result = 101;
    try {
        director = new CFeatureNamingDirector(gApplication, record);
        result = director->RunModal(100);
    } catch (const std::exception& error) {
        ReportException(&error, kDialogErrorContexts, kNamingFailed);
        result = 101;
    }
    delete director;
    return result;
}
