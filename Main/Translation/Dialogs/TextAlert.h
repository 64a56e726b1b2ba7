// Two small helpers of the application's dialogs: ShowTextAlert shows one message in the standard
// message alert (129) and waits until it is dismissed; FilteredTextEdit is a dialog edit field
// that refuses the typed characters its owner's predicate names (pasted text is not filtered).
#pragma once

#include "Main/Framework/CDialogText.h"

#include <functional>
#include <string>

// The first 255 characters of the text as the alert's message.
void ShowTextAlert(const std::string& text);

using CharacterFilter = std::function<bool(char)>;

class FilteredTextEdit : public CDialogText {
public:
    // No length limit, not required. The predicate is copied; an empty one raises
    // std::bad_function_call at the first key.
    FilteredTextEdit(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                     std::int32_t v, const std::string& initialText, CharacterFilter reject);
    ~FilteredTextEdit() override;

    // Return first sends OK (100) along the chain; a refused character is consumed untyped.
    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;

private:
    CharacterFilter reject_;
};
