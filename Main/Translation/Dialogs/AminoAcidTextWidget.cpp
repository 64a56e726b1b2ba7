// The amino acid query field.
#include "Main/Translation/Dialogs/AminoAcidTextWidget.h"

#include "Main/Framework/CClipboard.h"
#include "Main/Translation/AminoAcidQuery.h"
#include "Main/Translation/Dialogs/TextAlert.h"

#include <vector>

namespace {
// Typed keys and pasted text reach the field by separate paths, and both are filtered before the
// base class stores them. A key is checked alone against the room left; a paste is fetched,
// filtered as a whole against the current length and inserted in one step. Length and selection
// are asked of the field each time, so no count is kept here.
constexpr long kPasteCommand = 20;
constexpr long kClearCommand = 21;
} // namespace

AminoAcidTextWidget::AminoAcidTextWidget(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                         std::int32_t h, std::int32_t v, const std::string& initialQuery)
    : CDialogText(enclosure, supervisor, width, height, h, v, kSizeFixed, kSizeFixed, -1, false, false,
                  kMaximumAminoAcidQuery, true)
{
    SetTextPtr(initialQuery.data(), long(initialQuery.size()));
}

AminoAcidTextWidget::~AminoAcidTextWidget() = default;

void AminoAcidTextWidget::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    switch (static_cast<unsigned char>(character)) {
    // These control codes edit or move rather than add a letter, so they skip the filter and still
    // work when the field is full.
    case 3: case 8: case 27: case 28: case 29: case 30: case 31: case 127:
        CDialogText::HandleKeyDown(character, keyCode, event);
        return;
    default:
        break;
    }
    long start = 0, end = 0;
    GetSelection(&start, &end);
    const char letter = AminoAcidQueryLetter(character);
    // Selected characters will be replaced, so they count as room: at 500 with 3 selected, 497
    // passes; with none selected, the key is refused.
    if (letter && GetLength() - (end - start) < kMaximumAminoAcidQuery) {
        CDialogText::HandleKeyDown(letter, keyCode, event);
        return;
    }
    if (event && event->what != nullEvent && nextHandler_)
        nextHandler_->HandleKeyDown(character, keyCode, event);
}

void AminoAcidTextWidget::PerformClipboardCommand(long command)
{
    if (command != kPasteCommand) {
        CDialogText::PerformClipboardCommand(command);
        return;
    }
    if (!gClipboard)
        return;
    const Size size = gClipboard->GetDataSize(FOUR_CHAR_CODE("TEXT"));
    if (size <= 0)
        return;
    long start = 0, end = 0;
    GetSelection(&start, &end);
    // Clearing first makes the length given to the filter count only the text that stays.
    if (end > start)
        CDialogText::PerformClipboardCommand(kClearCommand);
    std::vector<char> buffer(static_cast<std::size_t>(size));
    if (!gClipboard->GetText(buffer.data(), size)) {
        ShowTextAlert("An error was encountered retrieving data from the clipboard.");
        return;
    }
    const AminoAcidPaste paste =
        FilterAminoAcidPaste(std::string(buffer.begin(), buffer.end()), std::int32_t(GetLength()));
    if (!paste.message.empty())
        ShowTextAlert(paste.message);
    // A message does not end the paste: whatever text the filter kept is still inserted.
    if (paste.text.empty())
        return;
    InsertTextPtr(paste.text.data(), long(paste.text.size()), true);
    ScrollToSelection();
}
