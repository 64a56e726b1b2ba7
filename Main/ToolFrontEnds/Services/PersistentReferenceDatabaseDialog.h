// The dialogs that name a saved reference (Build GSNAP Database, Build BWA Index): the source is
// the one sequence selected in the project window or a reference FASTA file chosen here, and the
// name must pass ValidateReferenceName; "Build" makes the session that builds it. When the
// selected sequence's name holds characters a file name must not, "Reference FASTA Filename" asks
// for another name for the copy of the sequence the build writes.
//
// Name rules: 1 to 35 characters, none of space, tab, line feed, carriage return and
// | ( ) [ ] , ? & % / \ < > * : ; " ', no leading '.', and no entry of that name in the
// databases folder yet. The name field swallows the refused characters as they are typed.
#pragma once

#include "Main/Framework/CDialogText.h"
#include "Main/ToolFrontEnds/ProjectWindowReferenceSequence.h"
#include "Main/ToolFrontEnds/Services/FunctionControls.h"
#include "Main/ToolFrontEnds/Services/NgsInputWidgets.h"
#include "Main/ToolFrontEnds/Services/ReferenceDatabases.h"
#include "Main/ToolFrontEnds/Services/ToolDialogWidgets.h"

#include <cstddef>
#include <memory>
#include <string>

constexpr std::size_t kLongestReferenceName = 35;

bool IsForbiddenNameCharacter(char c);
// Control characters (below 32, 127 and every byte above 127) and the refused characters become
// `replacement`.
std::string ReplaceForbiddenNameCharacters(const std::string& text, char replacement);
// True when the name holds a control or refused character.
bool NeedsFileSafeName(const std::string& name);

struct ReferenceNameCheck {
    bool failed = false;
    std::string message;
};
ReferenceNameCheck ValidateReferenceName(const std::string& name, const Path& databasesFolder);

// The name field: Return accepts the dialog, refused characters and control keys other than the
// editing ones are swallowed.
class ReferenceDbNameEditor : public CDialogText {
public:
    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
    // What the keys cannot bring in (a paste): a text holding a refused character has every
    // refused and control character turned into '_', and a text past 35 characters is cut to
    // 35. The field is redrawn only when its text changed.
    void CleanText();
};

class PersistentReferenceDatabaseDialog : public DialogController {
public:
    static constexpr long kRestoreDefaults = FOUR_CHAR_CODE("RDef");

    // `options` is the command's and must outlive the dialog; its reference FASTA name may change.
    PersistentReferenceDatabaseDialog(CDirectorOwner* supervisor, PersistentReferenceDatabaseOptions& options);
    ~PersistentReferenceDatabaseDialog() override;

    // Modal; the session of a "Build", null for Cancel.
    std::shared_ptr<BasicSession> Run();
    std::shared_ptr<BasicSession> CreateSession();
    void HandleCommand(long command) override;
    // An edit of the name field (its 'DIA0') cleans the field's text.
    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;

    void OnInputChosen(const Path& path);
    void RestoreDefaults();
    void UpdateBuildButton();
    // Settles the reference FASTA name of a project sequence, asking for one while the name in
    // hand needs it; false when the user cancelled the question.
    bool SettleReferenceFastaName();

    class Dlg : public Dialog {
    public:
        Dlg(CDirector* controller, const PersistentReferenceDatabaseOptions& options);

        InputDataBox input;
        ProjectWindowReferenceSequence projectBox;
        CGroupBox optionsBox;
        ReferenceDbNameEditor nameField;
        CStaticText nameLabel;
        ResultsFolderBox resultsBox;
        AcceptRejectResetButtonBox buttons;
        OkButton& build = buttons.accept;
        Path inputPath;
    };

private:
    PersistentReferenceDatabaseOptions& fOptions;
    ServiceSettings fSettings;

public:
    Dlg dlg;
};

// "Reference FASTA Filename": the suggested name, which the user may change; an empty name is
// refused with an alert.
class ReferenceFastaNamingDialog : public DialogController {
public:
    ReferenceFastaNamingDialog(CDirectorOwner* supervisor, const std::string& suggestion);
    void HandleCommand(long command) override;
    std::string Name() { return dlg.nameField.GetTextAsString(); }

    class Dlg : public Dialog {
    public:
        Dlg(CDirector* controller, const std::string& suggestion);
        CStaticText message;
        ReferenceDbNameEditor nameField;
        AcceptRejectButtonBox buttons;
    };
    Dlg dlg;
};
