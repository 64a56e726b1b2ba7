/*
 * Shows an item's notes as editable text and writes changed text back when the document is
 * destroyed. ReloadItem fills the window and remembers the text in shown_; StoreNotes compares
 * against it and writes nothing when the two are equal. Both do nothing without a text view or an
 * attached item.
 */
#include "Main/SequenceEditor/CCommentDoc.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/Framework/CText.h"
#include "Main/Framework/CWindow.h"
#include "Main/UIExtensions/Alerts.h"

namespace {
constexpr std::int16_t kItemContexts = 4003, kStoringNotes = 24;
} // namespace

CCommentDoc::~CCommentDoc()
{
    // A failure here must not escape a destructor: it is reported and the notes stay as they were.
    try {
        StoreNotes();
    } catch (const std::exception& error) {
        ReportException(&error, kItemContexts, kStoringNotes);
    }
}

void CCommentDoc::ICommentDoc(Point position)
{
    MakeTextWindow(Rect{}, "Notes: " + GetItem().GetName(), true);
    if (position.h != 0 || position.v != 0)
        window_->MoveTo(position.h, position.v);
    // Filled last, since ReloadItem returns at once while text_ is null.
    ReloadItem();
}

void CCommentDoc::ReloadItem()
{
    if (!text_ || !IsItemAttached())
        return;
    shown_ = GetItem().GetData()->GetNotes();
    text_->SetTextCString(shown_.c_str());
}

void CCommentDoc::StoreNotes()
{
    if (!text_ || !IsItemAttached())
        return;
    const std::string text = text_->GetTextAsString();
    if (text == shown_)
        return;
    GetItem().SetNotes(text.data(), std::int32_t(text.size()), true, this);
    shown_ = text;
}
