// The find amino acids dialog: the user types a run of amino acids and chooses three or six
// reading frames; Find searches the document's translation from the start, Find Next after the
// current selection, and the dialog stays up until Done or its close box. The search and the
// selection of a match belong to the document; the dialog only asks.
#pragma once

#include "Main/Framework/CControl.h"
#include "Main/Translation/Dialogs/AminoAcidTextWidget.h"
#include "Main/UIExtensions/DialogKit.h"

#include <cstdint>
#include <string>

struct FindAminoAcidSettings {
    std::string query;
    std::int32_t frames = 0; // 0 three reading frames, 1 six
};

// What the dialog asks of the document it searches.
class AminoAcidSearchTarget {
public:
    static constexpr long kFromStart = FOUR_CHAR_CODE("Find");
    static constexpr long kAfterSelection = FOUR_CHAR_CODE("Next");
    static constexpr long kThreeFrames = FOUR_CHAR_CODE("Amn3");
    static constexpr long kSixFrames = FOUR_CHAR_CODE("Amn6");
    virtual ~AminoAcidSearchTarget() = default;
    // True when a match was found (and selected by the document).
    virtual bool FindItem(long mode, long kind, const std::string& query) = 0;
};

// "Reading Frames" with "Three Frame" and "Six Frame", which switch each other off.
class FindFramesSelectionBox {
public:
    FindFramesSelectionBox(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                           std::int32_t v, std::int32_t frames);
    virtual ~FindFramesSelectionBox() = default;
    // True whenever "Three Frame" is off (so also when neither is on).
    virtual bool IsSixFrame();

    CGroupBox box;
    CRadioControl* three = nullptr; // owned by the enclosure, drawn over the box
    CRadioControl* six = nullptr;
};

class FindDialogController : public DialogController {
public:
    using DialogController::DialogController;
};

// The find dialogs' small window: a document window without a size box.
class FindDialog : public Dialog {
public:
    FindDialog(CDirector* supervisor, const Rect& bounds, const std::string& title);
};

class FindAminoAcidDialog : public FindDialogController {
public:
    static constexpr long kFindCommand = 15600;
    static constexpr long kFindNextCommand = 15601;
    static constexpr const char* kNotFound = "The item you are searching for does not exist.";
    static constexpr const char* kNotFoundAfterSelection =
        "The item you are searching for does not exist after the current selection.";

    FindAminoAcidDialog(CDirectorOwner* supervisor, AminoAcidSearchTarget& document,
                        const FindAminoAcidSettings& settings);
    ~FindAminoAcidDialog() override;

    // Runs until Done or the close box.
    long Run();
    long RunModal(long defaultCommand) override;
    void HandleCommand(long command) override;
    void OnFind();
    void OnFindNext();

    class Dlg : public FindDialog {
    public:
        Dlg(CDirector* supervisor, const FindAminoAcidSettings& settings);
        FindAminoAcidSettings GetSettings();
        // Another window taken in this one's place (a click on it) ends the dialog with Done, and
        // the click goes on to that window.
        void ActivationRefused();
        bool ClickOutsideModal(EventRecord* event) override;

        // A label never takes typing: the query field is the dialog's first and only field.
        class Label : public CStaticText {
        public:
            using CStaticText::CStaticText;
            bool CanBecomeTarget() override { return false; }
        };

        FindFramesSelectionBox frames;
        Label label;
        AminoAcidTextWidget query;
        CButton find;
        CButton findNext;
        OkButton done;
    };
    Dlg dlg;

private:
    void Search(long mode, const char* notFound);
    AminoAcidSearchTarget& document_;
};

// The application side of command 15651 in a document: seeds the dialog from the preferences'
// last query and frames, runs it, and hands back what to store again however it ended.
FindAminoAcidSettings RunFindAminoAcidDialog(CDirectorOwner* supervisor, AminoAcidSearchTarget& document,
                                             const FindAminoAcidSettings& last);
