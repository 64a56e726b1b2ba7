// The saved reference dialogs.
#include "Main/ToolFrontEnds/Services/PersistentReferenceDatabaseDialog.h"

#include "Main/ToolFrontEnds/Services/VariantCallingWithSamtoolsDialog.h"
#include "Main/UIExtensions/Alerts.h"

#include <algorithm>
#include <cstring>

namespace {

// 600 x 240 and 400 x 230, their top left corners at (200, 200).
const Rect kDatabaseDialogBounds{200, 200, 440, 800};
// Rect fields run top, left, bottom, right, so this window is 430 - 200 = 230 high and 600 - 200 =
// 400 wide.
const Rect kNamingBounds{200, 200, 430, 600};

bool IsControlCharacter(unsigned char c)
{
    return c < 32 || c >= 127;
}

std::string DescribeNameCharacter(char c, bool leading)
{
    // A period is refused at the start of a name alone, so a later one, as in "a.b", is never
    // described this way.
    if (leading && c == '.')
        return "<leading-period>";
    switch (c) {
    case '\t': return "<tab>";
    case '\n': return "<new-line>";
    case '\r': return "<carriage-return>";
    case ' ': return "<space>";
    default: return std::string(1, c);
    }
}

void SetFieldText(CDialogText& field, const std::string& text)
{
    field.SetTextPtr(text.data(), long(text.size()));
}

} // namespace

bool IsForbiddenNameCharacter(char c)
{
    // strchr treats the closing zero of the set as part of it, so without the first test '\0'
    // would count as found. Callers that must catch a zero byte get it from IsControlCharacter.
    return c != '\0' && std::strchr(" \t\n\r|()[],?&%/\\<>*:;\"'", c) != nullptr;
}

std::string ReplaceForbiddenNameCharacters(const std::string& text, char replacement)
{
    // Works byte by byte and keeps the length: "chr 1|x" with '_' gives "chr_1_x", while an
    // accented letter stored as two UTF-8 bytes gives two underscores.
    std::string out = text;
    for (char& c : out)
        if (IsControlCharacter(static_cast<unsigned char>(c)) || IsForbiddenNameCharacter(c))
            c = replacement;
    return out;
}

bool NeedsFileSafeName(const std::string& name)
{
    for (char c : name)
        if (IsControlCharacter(static_cast<unsigned char>(c)) || IsForbiddenNameCharacter(c))
            return true;
    return false;
}

// The tests run in order and the first that fails supplies the message, so a name with several
// faults shows one alert at a time. Nothing is changed on disk; the folder is just asked whether
// the entry exists.
ReferenceNameCheck ValidateReferenceName(const std::string& name, const Path& databasesFolder)
{
    if (name.empty())
        return {true, "You must supply a unique reference name to continue."};
    // The length is counted in bytes: 35 pass, 36 are refused.
    if (name.size() > kLongestReferenceName)
        return {true, "The unique reference name provided exceeds maximum allowed length of " +
                          std::to_string(kLongestReferenceName) + " characters. Please select a new name and try again."};
    if ((databasesFolder / name).exists())
        return {true, "A saved reference with that name already exists. Please select a new name and try again."};
    // The index is needed because '.' is refused at position 0 alone. "my ref" stops at index 2
    // and the message names "<space>".
    for (std::size_t index = 0; index < name.size(); ++index) {
        const char c = name[index];
        if ((index == 0 && c == '.') || IsForbiddenNameCharacter(c))
            return {true, "A database name cannot contain the \"" + DescribeNameCharacter(c, index == 0) +
                              "\" character. Please select a new name and try again."};
    }
    return {};
}

void ReferenceDbNameEditor::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    const auto code = static_cast<unsigned char>(character);
    // Backspace, left arrow, right arrow, forward delete and Return. They are let through before
    // the character tests, which would otherwise swallow them all: four lie below 32 and forward
    // delete, 127, lies above 126.
    const bool editing = code == 8 || code == 28 || code == 29 || code == 127 || code == 13;
    if (!editing && (IsForbiddenNameCharacter(character) || code < 32 || code > 126))
        return;
    CDialogText::HandleKeyDown(character, keyCode, event);
}

void ReferenceDbNameEditor::CleanText()
{
    const std::string text = GetTextAsString();
    std::string cleaned = text;
    // Replacement starts only when a refused character is present, and it runs before the cut.
    // Since '_' is itself allowed, the result passes this test on the next call and the chain of
    // change notices ends.
    if (std::any_of(text.begin(), text.end(), IsForbiddenNameCharacter))
        cleaned = ReplaceForbiddenNameCharacters(text, '_');
    if (cleaned.size() > kLongestReferenceName)
        cleaned.resize(kLongestReferenceName);
    // Setting the text tells the observers again; the clean text then changes nothing.
    if (cleaned != text)
        SetFieldText(*this, cleaned);
}

// The file selector and the project box share the place at (10, 10); the owning dialog's
// constructor hides one of them. Both the file choice and "Restore Defaults" are sent back through
// the owner's methods, so the window itself decides nothing.
PersistentReferenceDatabaseDialog::Dlg::Dlg(CDirector* controller, const PersistentReferenceDatabaseOptions& options)
    : Dialog(controller, kDatabaseDialogBounds, "Build " + options.KindLabel()),
      input(GetContents(), this, 580, 60, 10, 10, MakeFastaFilters(), options.InputFolder(),
            [controller](const Path& path) { static_cast<PersistentReferenceDatabaseDialog*>(controller)->OnInputChosen(path); },
            "Reference FASTA", "Input Reference"),
      projectBox(GetContents(), this, 580, 60, 10, 10, options.SelectedSequenceName()),
      optionsBox(GetContents(), this, 580, 60, 10, 80, kSizeFixed, kSizeFixed),
      resultsBox(GetContents(), this, 580, 40, 10, 150, options.ToolFolder()),
      buttons(GetContents(), this, 580, 20, 10, 210, "Build", [this] { HandleCommand(kRestoreDefaults); }, 120, 150,
              "Restore Defaults"),
      inputPath(options.ToolFolder())
{
    optionsBox.SetTitle("Options");
    nameField.InitDialogText(GetContents(), this, 300, 20, 20, 105, kSizeFixed, kSizeFixed, -1);
    nameField.SetConstraints(false, std::int32_t(kLongestReferenceName));
    nameLabel.InitStaticText(GetContents(), this, 240, 20, 330, 105, kSizeFixed, kSizeFixed, -1);
    SetStaticText(nameLabel, options.KindLabel() + " Name (required)");
    SetAcceptsClicks(true);
}

PersistentReferenceDatabaseDialog::PersistentReferenceDatabaseDialog(CDirectorOwner* supervisor,
                                                                     PersistentReferenceDatabaseOptions& options)
    : DialogController(supervisor), fOptions(options), fSettings(options.ExternalDataKey().location(), options.RootFolder()),
      dlg(this, options)
{
    fSettings.runKey = options.ExternalDataKey();
    SetWindow(&dlg);
    // A project sequence is a complete source, so "Build" is enabled at once. Otherwise the button
    // follows the file selector, which starts the dimming or enabling through UpdateBuildButton.
    if (fOptions.HasProjectSelection()) {
        dlg.input.Hide();
        dlg.build.Activate();
    } else {
        dlg.projectBox.Hide();
        UpdateBuildButton();
    }
}

PersistentReferenceDatabaseDialog::~PersistentReferenceDatabaseDialog() = default;

void PersistentReferenceDatabaseDialog::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    // Edits of the name field end here and are not passed to the base class. This also runs for
    // the change CleanText makes itself, which is why CleanText must leave already clean text
    // alone.
    if (reason == kDialogTextChanged && source == &dlg.nameField) {
        dlg.nameField.CleanText();
        return;
    }
    DialogController::OnSourceChanged(source, reason, info);
}

void PersistentReferenceDatabaseDialog::UpdateBuildButton()
{
    // With a project selection the button keeps the state the constructor gave it, because the
    // hidden file selector has no path and would dim it.
    if (!fOptions.HasProjectSelection())
        ActivateWhen(dlg.build, dlg.input.HasPath());
}

void PersistentReferenceDatabaseDialog::OnInputChosen(const Path& path)
{
    dlg.input.selector.SetPath(path);
    // An empty choice clears the selector but leaves inputPath at its last value. HandleCommand
    // tests the selector, so that older path is not built from.
    if (!path.empty())
        dlg.inputPath = path;
    UpdateBuildButton();
}

void PersistentReferenceDatabaseDialog::RestoreDefaults()
{
    SetFieldText(dlg.nameField, "");
    dlg.input.selector.SetPath(Path());
    UpdateBuildButton();
}

bool PersistentReferenceDatabaseDialog::SettleReferenceFastaName()
{
    // Starts from the sequence's own name, not from the stored FASTA name. When it needs no change
    // the loop is skipped and the options keep the name they already hold.
    std::string candidate = fOptions.SelectedSequenceName();
    while (NeedsFileSafeName(candidate)) {
        // The suggestion is already clean, but the user may edit it, and pasted text is not
        // cleaned in that dialog. The loop therefore tests the answer and asks again, offering a
        // cleaned form of what was entered.
        ReferenceFastaNamingDialog naming(this, ReplaceForbiddenNameCharacters(candidate, '_'));
        if (naming.RunModal(kCommandOK) != kCommandOK)
            return false;
        candidate = naming.Name();
        fOptions.SetReferenceFastaName(candidate);
    }
    return true;
}

void PersistentReferenceDatabaseDialog::HandleCommand(long command)
{
    if (command == kRestoreDefaults) {
        RestoreDefaults();
        return;
    }
    if (command == kCommandOK) {
        // Repeats the condition of the button, for an OK command that arrives without a source.
        if (!fOptions.HasProjectSelection() && !dlg.input.HasPath())
            return;
        const ReferenceNameCheck check = ValidateReferenceName(dlg.nameField.GetTextAsString(), fOptions.ToolFolder());
        if (check.failed) {
            ShowMessageAlert(check.message.c_str());
            return;
        }
        // Asked last, so the user is not questioned about the FASTA file until the reference name
        // has passed. Returning here keeps the dialog open, as the base class never sees the
        // command.
        if (fOptions.HasProjectSelection() && !SettleReferenceFastaName())
            return;
    }
    DialogController::HandleCommand(command);
}

std::shared_ptr<BasicSession> PersistentReferenceDatabaseDialog::CreateSession()
{
    // Holds one sequence or none; an empty list is what makes the new options build from the input
    // file.
    std::vector<CPersistentAlignment*> selection;
    if (CPersistentAlignment* sequence = fOptions.SelectedSequence())
        selection.push_back(sequence);
    const std::string name = dlg.nameField.GetTextAsString();
    const std::vector<std::string> inputFiles{dlg.inputPath.utf8()};
    const Path inputFolder = dlg.inputPath.parent();
    // The concrete type of the caller's options decides between BWA and GSNAP; whatever is not a
    // BWA index becomes a GSNAP database. A further kind would need its own branch here.
    if (dynamic_cast<const PersistentBwaReferenceIndexOptions*>(&fOptions)) {
        ServiceSettings settings(PersistentBwaReferenceIndexOptions::kPackage, fSettings.rootFolder);
        settings.runKey = fSettings.runKey;
        return std::make_shared<PersistentBwaReferenceIndexSession>(PersistentBwaReferenceIndexOptions(
            inputFolder, settings, selection, fOptions.ReferenceFastaName(), inputFiles, name));
    }
    ServiceSettings settings(PersistentGsnapReferenceDatabaseOptions::kPackage, fSettings.rootFolder);
    settings.runKey = fSettings.runKey;
    return std::make_shared<PersistentGsnapReferenceDatabaseSession>(PersistentGsnapReferenceDatabaseOptions(
        inputFolder, settings, selection, fOptions.ReferenceFastaName(), inputFiles, name));
}

std::shared_ptr<BasicSession> PersistentReferenceDatabaseDialog::Run()
{
    // The session is made after the dialog was accepted, since its constructor already stores
    // defaults; a cancelled dialog leaves them untouched.
    if (RunModal(kCommandOK) != kCommandOK)
        return nullptr;
    return CreateSession();
}

ReferenceFastaNamingDialog::Dlg::Dlg(CDirector* controller, const std::string& suggestion)
    : Dialog(controller, kNamingBounds, "Reference FASTA Filename"), buttons(GetContents(), this, 380, 20, 10, 200, "Build", 120)
{
    message.InitStaticText(GetContents(), this, 380, 150, 10, 10, kSizeFixed, kSizeFixed, -1);
    SetStaticText(message, "Readweaver creates a copy of your reference sequence in the External Data Home folder for this "
                           "GSNAP Database/BWA Index.\r\rSome of the characters you used in naming your reference sequence "
                           "cannot be used.\r\rReadweaver replaced these with underscores (_). You can replace these if "
                           "you prefer.");
    nameField.InitDialogText(GetContents(), this, 380, 20, 10, 170, kSizeFixed, kSizeFixed, -1);
    SetFieldText(nameField, suggestion);
    SetAcceptsClicks(true);
}

ReferenceFastaNamingDialog::ReferenceFastaNamingDialog(CDirectorOwner* supervisor, const std::string& suggestion)
    : DialogController(supervisor), dlg(this, suggestion)
{
    SetWindow(&dlg);
}

void ReferenceFastaNamingDialog::HandleCommand(long command)
{
    // Only emptiness is tested here. Refused characters are left to the loop in
    // SettleReferenceFastaName.
    if (command == kCommandOK && Name().empty()) {
        ShowMessageAlert("The reference fasta file name cannot be empty. Please provide a name for the reference fasta name.");
        return;
    }
    DialogController::HandleCommand(command);
}
