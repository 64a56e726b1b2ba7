// The ClustalW parameters, confirmed or edited before every direct ClustalW run: the dialog shows
// the stored argument text ("ClustalCommandLineAddition") as radio buttons, number fields and
// pop-ups, previews the argument text while the user edits, and stores it on OK. Defaults resets
// the stored text at once (Cancel afterwards keeps the defaults).
//
// The fast pairwise group (score, ktuple, top diagonals, window, pair gap) is live while the
// quick tree is chosen, the slow group (pairwise matrix, pairwise gap opening and extension)
// otherwise; the multiple-alignment items always are.
#pragma once

#include "Main/Framework/CDialog.h"
#include "Main/Framework/CDialogText.h"

#include <string>

class CPopUpMenuExt;
class CRadioControl;

inline constexpr SInt16 kClustalPreferencesDialogID = 8010;

// The stored argument text, the defaults' text while none is stored.
std::string StoredClustalArgumentText();
void StoreClustalArgumentText(const std::string& text);

// A decimal field: one real number, optionally after blanks, within a range.
class FloatingPointText : public CDialogText {
public:
    FloatingPointText(double minimum, double maximum) : fMinimum(minimum), fMaximum(maximum) {}

    // True when the whole text, after leading blanks, is one number; the value is then kept.
    bool ParseValue(double& value);
    // Alert 129 with message 4 of 'STR#' 133 (^1 and ^2 the bounds, "%.1f") when out of range.
    bool Validate() override;

    double Value() const { return fValue; }
    double Minimum() const { return fMinimum; }
    double Maximum() const { return fMaximum; }

private:
    double fValue = 0.0;
    double fMinimum = 0.0;
    double fMaximum = 0.0;
};

class ClustalPreferencesDialog : public CDLOGDialog {
public:
    explicit ClustalPreferencesDialog(CDirector* supervisor);

    // Item 3, the argument text, in 10-point type.
    CPane* CreateStaticTextItem(const Rect* rect, ConstStr255Param text, CView* enclosure) override;
    // The whole-number and decimal fields, with their defaults shown.
    CPane* CreateEditTextItem(const Rect* rect, ConstStr255Param text, CView* enclosure) override;
    // The two radio buttons and the four pop-ups.
    CPane* CreateUserItem(const Rect* rect, CView* enclosure) override;
};

class ClustalPreferencesController : public CDialogDirector {
public:
    enum : long { kFastCommand = 1000, kSlowCommand = 1001, kDefaultsCommand = 987987 };
    enum : SInt16 {
        kArgumentText = 3,
        kFastRadio = 4,
        kSlowRadio = 5,
        kScorePopUp = 6,
        kKtuple = 8,
        kTopDiagonals = 10,
        kWindow = 12,
        kPairGap = 14,
        kPairwiseMatrixPopUp = 16,
        kPairwiseGapOpening = 18,
        kPairwiseGapExtension = 20,
        kGapOpening = 23,
        kGapExtension = 25,
        kEndGapsPopUp = 27,
        kMatrixPopUp = 29,
    };

    // Builds the window under the application and fills it from the stored argument text.
    explicit ClustalPreferencesController(CDirectorOwner* application);

    void FillFromArgumentText(const std::string& text);
    std::string ReadArgumentText();
    // Makes the fast group live and the slow one dead, or the other way round.
    void EnableGroup(bool fast);

    void HandleCommand(long command) override;
    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;

    template <class Item> Item* ItemAt(SInt16 id) const
    {
        return window_ ? dynamic_cast<Item*>(window_->FindSubviewByID(id)) : nullptr;
    }

private:
    CIntegerText& IntegerField(SInt16 id) const;
    FloatingPointText& DecimalField(SInt16 id) const;
    CPopUpMenuExt& PopUp(SInt16 id) const;
    CRadioControl& Radio(SInt16 id) const;
    void ShowArgumentText();
};

// Runs the dialog modally; true when it ended with OK (the text is then stored).
bool AskForClustalPreferences(CDirectorOwner* application);
