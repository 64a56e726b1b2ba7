// Small dialogs that ask for one or two values or show a short result, each a framework director
// over its resource-built window: go to a base position, set the number of the first base,
// choose how a sequence is made from a consensus, and the summary of a realignment. Callers run
// them with RunModal (default command 100) and read their results before destroying them.
#pragma once

#include "Main/Framework/CDialog.h"
#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CDocument.h"
#include "Main/UIExtensions/BooleanPreferences.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

constexpr SInt16 kGotoBaseDialogID = 2520, kSetBaseNumberDialogID = 2525, kSeqFromConsensusDialogID = 2590,
                 kReAlignerCompleteDialogID = 1978;
constexpr SInt16 kInvalidEntryAlertID = 129;

// Item 4 the start, items 5 and 6 the end (hidden when no end is asked). OK (100) is refused,
// with alert 129 naming the text, while a text is not a base position: an optional leading
// "-", then digits with at most one "."; an empty text passes and is reported as empty.
class CGotoBaseDialog : public CDialogDirector {
public:
    // startText and endText receive the fields' texts on OK (at most 255 characters and a NUL);
    // each must hold 256 bytes, endText may be null when no end is asked.
    CGotoBaseDialog(CDirectorOwner* supervisor, CDocument* document, char* startText, char* endText,
                    ConstStr255Param initialStart, ConstStr255Param initialEnd, bool askEnd);
    void HandleCommand(long command) override;

    bool IsStartEmpty() const { return startEmpty_; }
    bool IsEndEmpty() const { return endEmpty_; }

private:
    char* startText_;
    char* endText_;
    CDialogText* startField_ = nullptr;
    CDialogText* endField_ = nullptr;
    bool askEnd_;
    bool startEmpty_ = false;
    bool endEmpty_ = false;
};

// Item 4 the number (-1073741823..1073741823), item 5 the check box.
class CSetBaseNumberDialog : public CDialogDirector {
public:
    CSetBaseNumberDialog(CDirectorOwner* supervisor, CDocument* document, std::int32_t number, bool checked);
    void HandleCommand(long command) override;

    std::int32_t GetNumber() const { return number_; }
    bool IsChecked() const { return checked_; }
    bool IsNumberEmpty() const { return numberEmpty_; }

private:
    CIntegerText* numberField_ = nullptr;
    CCheckBox* checkBox_ = nullptr;
    std::int32_t number_;
    bool checked_;
    bool numberEmpty_ = false;
};


class CSFCDialog : public CDLOGDialog {
public:
    using CDLOGDialog::CDLOGDialog;
};

// Items 3 to 6 are check boxes bound to the preferences (commands 20250, 20256, 20252, 20254);
// item 4 is active only while item 3 is checked. A click is written to its preference at once,
// so a later Cancel does not undo it.
class CSeqFromConsensusDlg : public CDialogDirector {
public:
    struct Box {
        std::int32_t item;
        const char* preference;
        long command;
    };
    static const std::array<Box, 4>& Boxes();

    CSeqFromConsensusDlg(CDirectorOwner* supervisor, WindowPtr parent, BooleanPreferences* preferences);
    void HandleCommand(long command) override;

private:
    CCheckBox* box(std::int32_t item);

    BooleanPreferences* preferences_;
};

// Static texts in font 3 size 12, items 2 and 3 bold; every static item is made and numbered,
// also an empty one.
class ReAlignerCompleteDialog : public CDLOGDialog {
public:
    // Made in two steps (then InitDLOGDialog), so that the items are made by this class.
    ReAlignerCompleteDialog() = default;
    CPane* CreateStaticTextItem(const Rect* rect, ConstStr255Param text, CView* enclosure) override;
};

// Items 10 to 15 show the six counts in decimal, in argument order.
class ReAlignerCompleteDirector : public CDialogDirector {
public:
    ReAlignerCompleteDirector(CDirectorOwner* supervisor, WindowPtr parent, const std::array<std::int32_t, 6>& counts);
};
