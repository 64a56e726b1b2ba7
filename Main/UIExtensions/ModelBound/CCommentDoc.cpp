/*
 * Shows an item's notes in an editable window and stores them back when the window is asked to
 * close. OpenForItem builds the window, scroll pane and text pane, fills in the notes and
 * subscribes to the item's changes so that a rename updates the title. RequestClose saves and
 * unsubscribes before the base class goes on with closing.
 */
#include "Main/UIExtensions/ModelBound/CCommentDoc.h"

#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Framework/CDesktop.h"
#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CWindow.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/SimpEditText.h"
#include "Platform/MacMemory.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Quickdraw.h"

#include <exception>
#include <string>

namespace {

constexpr std::int16_t kItemErrorContexts = 4003, kStoringNotes = 24;
constexpr std::int32_t kElastic = 5;

// Keeps a handle's lock state as it was, whatever happens while its bytes are read.
class HandleStateKeeper {
public:
    // The old state is read before the handle is locked, so one that was already locked stays
    // locked afterwards. A null handle is accepted and left alone.
    explicit HandleStateKeeper(Handle handle) : handle_(handle), state_(handle ? HGetState(handle) : 0)
    {
        if (handle_)
            HLock(handle_);
    }
    ~HandleStateKeeper()
    {
        if (handle_)
            HSetState(handle_, state_);
    }
    HandleStateKeeper(const HandleStateKeeper&) = delete;
    HandleStateKeeper& operator=(const HandleStateKeeper&) = delete;

private:
    Handle handle_;
    SInt8 state_;
};

} // namespace

// Covers a document deleted without CloseNotes: the subscribed callback holds `this` and must not
// outlive it.
CCommentDoc::~CCommentDoc()
{
    if (item_ && subscription_)
        item_->Windows().Unsubscribe(subscription_);
}

void CCommentDoc::OpenForItem(CDirectorOwner* application, CPersistentAlignment* item, const Point* position)
{
    // The shared count keeps the item alive for as long as this document refers to it.
    item_ = HXCounted<CPersistentAlignment>::Share(item);
    // A document joins the application object when made; it must be listed under one owner only,
    // or closing would leave a second entry behind.
    if (supervisor() != application) {
        if (CDirectorOwner* owner = supervisor())
            owner->RemoveDirector(this);
        InitDirector(application);
    }

    auto* window = new CWindow;
    window_ = window;
    window->InitFromWIND(kCommentWindowID, false, gDesktop, this);
    window->Prepare();
    TextFont(kFontIDMonaco);
    TextSize(9);
    LongRect frame{0, 0, 0, 0};
    window->GetFrame(&frame);
    scrollPane_ = new CScrollPane(window, this, SInt16(frame.right - frame.left), SInt16(frame.bottom - frame.top), 0, 0,
                                  kElastic, kElastic, false, true, true);
    scrollPane_->FitToEnclosureFrame(true, true);
    LongRect interior{0, 0, 0, 0};
    scrollPane_->GetInterior(&interior);
    text_ = new CSimpEditText;
    text_->InitSimpEditText(scrollPane_, this, SInt16(interior.right - interior.left),
                            SInt16(interior.bottom - interior.top), 0, 0, kElastic, kElastic, -1);
    text_->FitToEnclosureInterior(true, true);
    const Rect inset{3, 3, -3, -3};
    text_->ResizeByDelta(&inset, true);
    text_->SetFontSize(9);
    text_->SetFontNumber(kFontIDGeneva);
    text_->SetFontNumber(applFont);
    SetRememberedTarget(text_);
    SetMainPane(text_);
    scrollPane_->SetPanorama(text_);
    UpdateTitle();
    if (item_) {
        const std::string notes = item_->GetData()->GetNotes();
        if (!notes.empty())
            text_->SetTextPtr(notes.data(), long(notes.size()));
    }

    if (position)
        window->MoveTo(SInt16(position->h + 8), SInt16(position->v + 8));
    window->MoveOntoScreen();

    // Subscribed last, once the window exists for UpdateTitle to work on. Notices other than a
    // rename are ignored, so notes changed elsewhere do not replace the text being edited.
    if (item_)
        subscription_ = item_->Windows().Subscribe(this, [this](std::int32_t code, const ChangeNotice&) {
            if (code == ChangeCode::kRenamed)
                UpdateTitle();
        });
}

// Does nothing before the window is made. The title is cut to the 255 bytes a Pascal string can
// hold.
void CCommentDoc::UpdateTitle()
{
    if (!window_)
        return;
    const std::string title = "{Comments} " + (item_ ? item_->GetName() : std::string());
    Str255 pascal;
    StringToPascal(title.substr(0, 255), pascal);
    window_->SetTitle(pascal);
}

void CCommentDoc::SaveNotes()
{
    if (!item_ || !text_)
        return;
    Handle text = text_->GetTextHandle();
    // The handle is locked because building the string allocates memory, which could move the
    // block while its bytes are copied.
    HandleStateKeeper keep(text);
    try {
        const std::int32_t length = std::int32_t(text_->GetLength());
        const std::string current(text ? *text : "", text ? std::size_t(length) : 0);
        // Unchanged notes return here, so merely opening and closing the window does not mark the
        // item as changed.
        if (current == item_->GetData()->GetNotes())
            return;
        item_->SetNotes(current.data(), length, true, this);
        item_->Touch(this);
    } catch (const std::exception& failure) {
        // The failure is reported and goes no further, so closing continues even when the notes
        // could not be stored.
        ReportException(&failure, kItemErrorContexts, kStoringNotes);
    }
}

void CCommentDoc::CloseNotes()
{
    SaveNotes();
    if (item_ && subscription_)
        item_->Windows().Unsubscribe(subscription_);
    // Zero means no subscription, so a second call or the destructor does not unsubscribe again.
    subscription_ = 0;
}

bool CCommentDoc::RequestClose(bool quitting)
{
    CloseNotes();
    return CDocument::RequestClose(quitting);
}
