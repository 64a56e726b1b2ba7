// The dialogs of Cufflinks, Cuffmerge and Cuffquant, and what the RNA-Seq dialogs share: the
// GTF filter list, a titled box of file selectors each with a help line under it, and the "Options"
// box with the library type pop-up and "Advanced (Edit)".
//
// Every dialog answers "Analyze" (or "Merge") only with its required files chosen; the button is
// dimmed otherwise and Return is held back as well. "Restore Defaults" writes the stored defaults
// back at once and keeps the chosen files. The options are saved as the next run's defaults only
// when a session is made, never on Cancel.
#pragma once

#include "Main/Framework/CDialogText.h"
#include "Main/ToolFrontEnds/Services/CufflinksFrontEnd.h"
#include "Main/ToolFrontEnds/Services/FileListWidgets.h"
#include "Main/ToolFrontEnds/Services/FunctionControls.h"
#include "Main/ToolFrontEnds/Services/ToolDialogWidgets.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A dialog window of the given size with its top left corner at (200, 200).
Rect RnaSeqDialogBounds(SInt16 width, SInt16 height);
// The run the options name, kept by a dialog for the session it makes.
ServiceSettings RunSettingsOf(const ServiceOptions& options, const char* package);
// The companion's editor of a tool's advanced arguments; a broken link throws its failure.
void OpenAdvancedOptionsEditor(void (*open)());

// "GTF Files" (gtf) only.
FileTypeFilterList MakeGtfFilters();

// The library type pop-up (menu 4051) shows code c as item c + 1; a code outside 1 to 6 shows
// item 1, and an item outside 2 to 7 reads as code 0.
std::int32_t LibraryTypeItemForCode(std::int32_t code);
std::int32_t LibraryTypeCodeForItem(std::int32_t item);

// One selector of an input box: its button title, the placeholder shown until a file is chosen,
// the chooser's filters, where the chooser starts and the help line under it.
struct InputFileRow {
    std::string buttonTitle;
    std::string placeholder;
    FileTypeFilterList filters;
    Path startFolder;
    std::string help;
};

// A titled group box of selectors, 50 apart from `firstTop`, each with its 10-point help line 25
// below it. A selector's button sends kFirstSelectorCommand + its index.
class InputFilesBox {
public:
    static constexpr long kFirstSelectorCommand = FOUR_CHAR_CODE("InF0");

    InputFilesBox(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v,
                  std::int32_t selectorLeft, SInt16 selectorWidth, std::int32_t firstTop, const std::vector<InputFileRow>& rows);
    virtual ~InputFilesBox() = default;
    InputFilesBox(const InputFilesBox&) = delete;
    InputFilesBox& operator=(const InputFilesBox&) = delete;

    // The index of the selector whose button sends the command, or -1.
    int SelectorForCommand(long command) const;
    // A non-empty path becomes the input folder, and every selector still without a file starts
    // its next choice there (the path itself when it is a folder, else its parent).
    void RememberInputPath(const Path& path, Path& inputDataPath);
    const Path& PathAt(std::size_t index) const { return selectors.at(index)->GetPath(); }

    CGroupBox box;
    std::vector<std::unique_ptr<PathSelector>> selectors;
    std::vector<std::unique_ptr<CStaticText>> helps;
};

// "Options": the library type pop-up and its label, and "Advanced (Edit)" at the box's right.
class LibraryTypeBox {
public:
    LibraryTypeBox(CView* enclosure, CBureaucrat* supervisor, SInt16 width, std::int32_t h, std::int32_t v,
                   std::int32_t libraryType, FunctionDropDown::Action onChoice, FunctionButton::Action openAdvancedEditor);
    virtual ~LibraryTypeBox() = default;
    std::int32_t LibraryType() { return LibraryTypeCodeForItem(popUp.GetValue()); }
    void SetLibraryType(std::int32_t code) { popUp.SetValue(LibraryTypeItemForCode(code)); }

    CGroupBox box;
    FunctionDropDown popUp;
    CStaticText label;
    FunctionButton advanced;
};

// What the RNA-Seq dialogs share: the selectors' commands (choose, take the file, remember where
// it lay, re-evaluate the accepting button) and the accepting button held back while the input is
// incomplete.
class RnaSeqDialog : public DialogController {
public:
    RnaSeqDialog(CDirectorOwner* supervisor, ServiceSettings settings, Path inputDataPath)
        : DialogController(supervisor), fInputDataPath(std::move(inputDataPath)), fSettings(std::move(settings))
    {
    }
    void HandleCommand(long command) override;
    // A file taken by the selector at the index (what a choice in its chooser does).
    void OnFileChosen(std::size_t index, const Path& path);
    // Whether the required input is there; the accepting button follows it.
    virtual bool IsReady() = 0;
    void UpdateAcceptButton();
    const Path& InputDataPath() const { return fInputDataPath; }

protected:
    // The dialog's window, built, with its input files and its accepting button.
    void Attach(Dialog& window, InputFilesBox& files, CControl& acceptButton)
    {
        SetWindow(&window);
        fFilesBox = &files;
        fAcceptButton = &acceptButton;
    }
    InputFilesBox& FilesBox() { return *fFilesBox; }
    CControl& AcceptButton() { return *fAcceptButton; }
    // Modal: true when the dialog closed with its accepting button.
    bool RunAccepted() { return RunModal(kCommandOK) == kCommandOK; }

    Path fInputDataPath;
    // What every run of the dialog's tool is given.
    ServiceSettings fSettings;

private:
    InputFilesBox* fFilesBox = nullptr;
    CControl* fAcceptButton = nullptr;
};

class CufflinksDialog : public RnaSeqDialog {
public:
    CufflinksDialog(CDirectorOwner* supervisor, const CufflinksOptions& options);
    ~CufflinksDialog() override;

    // Modal; the session of an "Analyze", null otherwise.
    std::shared_ptr<BasicDataSession> RunAndMakeSession();
    std::shared_ptr<CufflinksSession> CreateSession();
    void RestoreDefaults();
    bool IsReady() override { return !dlg.inputBox.PathAt(0).empty(); }

    class Dlg : public Dialog {
    public:
        Dlg(CufflinksDialog* controller, const CufflinksOptions& options);
        InputFilesBox inputBox;
        LibraryTypeBox libraryBox;
        ResultsFolderBox resultsBox;
        DialogButtonRow buttons;
    };

    Dlg dlg;
};

class CuffmergeDialog : public RnaSeqDialog {
public:
    CuffmergeDialog(CDirectorOwner* supervisor, const CuffmergeOptions& options);
    ~CuffmergeDialog() override;

    std::shared_ptr<BasicDataSession> RunAndMakeSession();
    std::shared_ptr<CuffmergeSession> CreateSession();
    void HandleCommand(long command) override;
    void RestoreDefaults();
    // A GTF reference and at least two transcripts files: a merge of one file is never started.
    bool IsReady() override { return !dlg.inputBox.PathAt(0).empty() && dlg.files.Files().size() >= 2; }
    void OnFilesAdded();

    class Dlg : public Dialog {
    public:
        Dlg(CuffmergeDialog* controller, const CuffmergeOptions& options, std::shared_ptr<FileList> list);
        FileListSelectionWidget files;
        InputFilesBox inputBox;
        CGroupBox optionsBox;
        CDialogText MinimumIsoformFractionEditor;
        CStaticText MinimumIsoformFractionLabel;
        CStaticText hint;
        ResultsFolderBox resultsBox;
        DialogButtonRow buttons;
    };

private:
    std::shared_ptr<FileList> fList;

public:
    Dlg dlg;
};

class CuffquantDialog : public RnaSeqDialog {
public:
    CuffquantDialog(CDirectorOwner* supervisor, const CuffquantOptions& options);
    ~CuffquantDialog() override;

    std::shared_ptr<BasicDataSession> RunAndMakeSession();
    std::shared_ptr<CuffquantSession> CreateSession();
    void RestoreDefaults();
    bool IsReady() override { return !dlg.inputBox.PathAt(0).empty() && !dlg.inputBox.PathAt(1).empty(); }

    class Dlg : public Dialog {
    public:
        Dlg(CuffquantDialog* controller, const CuffquantOptions& options);
        InputFilesBox inputBox;
        LibraryTypeBox libraryBox;
        ResultsFolderBox resultsBox;
        DialogButtonRow buttons;
    };

    Dlg dlg;
};
