// The query field of the find amino acids dialog: it admits only the one-letter codes of the amino
// acid table as it stands, always in upper case, at most 500 of them, whether typed or pasted.
// Selection, cut, copy, clear and validation are those of a dialog edit field.
#pragma once

#include "Main/Framework/CDialogText.h"

#include <string>

class AminoAcidTextWidget : public CDialogText {
public:
    // The initial query is shown as it is, neither filtered nor cut.
    AminoAcidTextWidget(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                        std::int32_t v, const std::string& initialQuery);
    ~AminoAcidTextWidget() override;

    // Editing keys pass; an admitted letter is typed in upper case when there is room; any other
    // key goes on along the chain of command (so Return and Tab reach the dialog).
    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
    // Paste keeps the clipboard's amino acid letters and tells the user when they do not fit.
    void PerformClipboardCommand(long command) override;
};
