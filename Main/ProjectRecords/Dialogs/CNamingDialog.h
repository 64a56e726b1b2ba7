// The small modal dialog that asks for one short name (a new label's text, an enzyme's name):
// a prompt, one text field and, for callers that need more, an extra area below the field that
// they fill with panes of their own. It runs, answers and is destroyed as any dialog director.
#pragma once

#include "Main/Framework/CDialog.h"
#include "Platform/MacTypes.h"

#include <cstdint>
#include <string>

class CDialogText;
class CPane;

constexpr SInt16 kNamingDialogID = 2580;

// Items of 'DLOG'/'DITL' 2580: 1 OK (100), 2 Cancel (101), 3 the prompt, 4 the name. The field
// and the prompt must lie above vertical 50, where the extra area begins.
class CNamingDialog : public CDialogDirector {
public:
    static constexpr std::int32_t kPromptItem = 3, kTextItem = 4;
    static constexpr SInt16 kExtraAreaTop = 50, kExtraAreaWidth = 325;

    CNamingDialog() = default;

    // Placed over parent (half out at its bottom), or centred on the main screen without one.
    // maxLength is checked when OK is pressed (the field's alert; the dialog stays open).
    // extraHeight > 0 adds an empty pane 325 wide at (0, 50), the window grown to hold it.
    // A failure (a missing template among them) leaves nothing of the window behind and is
    // passed on as the CException it was.
    void InitNamingDialog(CDirectorOwner* application, CWindow* parent, const std::string& prompt,
                          ConstStr255Param initialText, std::int32_t maxLength, SInt16 extraHeight);

    // The field's text, cut to 255 characters; always true.
    bool GetEnteredText(Str255 buffer) const;
    std::string GetEnteredString() const;
    // None when the extra height was 0.
    CPane* GetExtraPane() const { return extraPane_; }
    CDialogText* GetTextItem() const { return textItem_; }
    const std::string& GetPrompt() const { return prompt_; }
    std::int32_t GetMaxLength() const { return maxLength_; }

private:
    void buildWindow();

    CWindow* parent_ = nullptr;
    std::string prompt_;
    std::string initialText_;
    std::int32_t maxLength_ = 255;
    SInt16 extraHeight_ = 0;
    CDialogText* textItem_ = nullptr;
    CPane* extraPane_ = nullptr;
};
