/*
 * Exports a list of alignment items (consensus sequences, contigs, single sequences or a
 * sub-project) to files in a folder the user picked. The base class loads name, format and folder
 * settings from the preferences, lets a dialog change them and stores them once confirmed. Each
 * Run then starts with BeginRun, which fixes the extension and the folder, settles a name for each
 * output and hands items to the format writer or the project saver. The settings are shared state
 * that changes during a run: an answer in one naming dialog can alter the names and extension of
 * later items. Cancelling a dialog ends the run, and files written earlier stay.
 */
#include "Main/FileFormats/Export/CExport.h"

#include "Main/ContigModel/CAlignmentList.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/ItemFactory.h"
#include "Main/FileFormats/Export/ExportDialogs.h"
#include "Main/FileFormats/Export/SaveItemsAsProject.h"
#include "Main/FileFormats/Export/ExportWriting.h"
#include "Main/Framework/CApplication.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/FileHelpers.h"
#include "Main/UIExtensions/Path.h"
#include "Main/UIExtensions/TextUtilities.h"
#include "Platform/MacRoman.h"

#include <cstring>
#include <stdexcept>

namespace {

// The longest text a Str255 can hold, since its length sits in one byte.
constexpr std::size_t kMaxName = 255;
constexpr std::size_t kMaxExtension = 31;
constexpr std::size_t kMaxFileName = 31;
const char* const kMissingLocation = "Export Location does not exist.";

std::string Cut(const std::string& text, std::size_t size) { return text.substr(0, std::min(text.size(), size)); }

// The name shortened to the file system's 31 characters, its extension kept.
std::string Shortened(const std::string& name)
{
    // A Pascal string keeps its length in byte 0 and its characters after it. ShortenFileName
    // works in place, so the length is read again from byte 0 afterwards. The min keeps both the
    // length byte and the copy within the 256-byte buffer.
    Str255 pascal;
    pascal[0] = static_cast<unsigned char>(std::min(name.size(), kMaxName));
    std::memcpy(pascal + 1, name.data(), pascal[0]);
    ShortenFileName(pascal);
    return std::string(reinterpret_cast<const char*>(pascal + 1), pascal[0]);
}

// The path of a Mac Roman name inside a folder.
Path Target(const Path& folder, const std::string& name) { return folder / MacRomanToUTF8(name); }

// Also true for a symbolic link whose target is gone: exists() follows the link and would report
// nothing there, though the name is taken. The error_code overloads turn a file system error into
// "not there" instead of an exception.
bool Exists(const Path& path)
{
    std::error_code error;
    return std::filesystem::exists(path.toFilesystemPath(), error) ||
           std::filesystem::is_symlink(path.toFilesystemPath(), error);
}

// Recognises a location that was never set: zero volume and parent and the 13-character name
// "uninitialized". Byte 0 of the name is its length, so it is checked before the characters are
// compared.
bool IsPlaceholder(const FSSpec& spec)
{
    return spec.vRefNum == 0 && spec.parID == 0 && spec.name[0] == 13 &&
           std::memcmp(spec.name + 1, "uninitialized", 13) == 0;
}

// The caller owns the dialog because it reads the typed name and the other answers from it after
// the modal loop has ended. Any result but 100 counts as cancelled.
void AskOneName(const std::string& proposed, bool projectMode, bool checkExtension, bool& cancelled,
                CManualNameDialog& dialog)
{
    dialog.InitManualName(gApplication, proposed, projectMode, checkExtension);
    cancelled = dialog.RunModal(100) != 100;
}

// Whether the item, or for a contig one of its fragments, holds trace data to revert to.
bool HasTraceData(CPersistentAlignment& item) { return item.GetData() && item.GetData()->CanRevert(); }

} // namespace

// The dot is part of the result, and the last one counts: "a.b.SCF" gives ".SCF", "name." gives
// "." and a name without a dot gives an empty string.
std::string ExtensionOfName(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

bool IsProjectFileType(std::uint32_t fileType)
{
    return fileType == ExportTypes::kProject30 || fileType == ExportTypes::kProject40 ||
           fileType == ExportTypes::kProject41 || fileType == ExportTypes::kProject;
}

// ---- CExport

CExport::CExport(CAlignmentList& list, const char* kind, std::int16_t menuId, PreferenceKeys keys)
    : kindName(kind), formatMenuId(menuId), items(list), fKeys(keys)
{
    // Brings back the choices last confirmed for this kind of export, as each subclass passes its
    // own three keys. fileType is not loaded here, yet BeginRun relies on it for the extension.
    CentralizedPreferenceManager& preferences = ThePreferenceTable();
    useDefaultNames = preferences.GetFlag(fKeys.useDefaultNames);
    formatCommand = preferences.GetInteger(fKeys.format);
    location = static_cast<FSSpec>(preferences.GetFolder(fKeys.folder));
}

CExport::~CExport() = default;

bool CExport::AskForOptions()
{
    // A location that was never set falls back to the documents folder before the dialog opens,
    // but only while default names are in use.
    if (useDefaultNames && IsPlaceholder(location))
        location = static_cast<FSSpec>(DocumentsFolderPath());
    CExportOptionsDialog dialog;
    dialog.InitExportOptions(gApplication, *this);
    if (dialog.RunModal(100) != 100)
        return false;
    // Reached only after confirmation, so a cancelled dialog leaves the stored preferences as they
    // were.
    CentralizedPreferenceManager& preferences = ThePreferenceTable();
    preferences.SetFlag(fKeys.useDefaultNames, useDefaultNames);
    preferences.SetInteger(fKeys.format, formatCommand);
    preferences.SetPath(fKeys.folder, Path(location));
    return true;
}

// Every type without a case of its own ends up as ".TXT". That includes kAFDIL, although
// IsChromatogramFormat counts it as a trace format.
std::string CExport::ChooseExtension(std::uint32_t type)
{
    using namespace ExportTypes;
    if (type == kSCF2 || type == kSCF3)
        return ".SCF";
    if (type == kCAF2 || type == kCAF3)
        return ".CAF";
    if (type == kMSF)
        return ".MSF";
    if (IsProjectFileType(type))
        return ".RWP";
    return ".TXT";
}

bool CExport::IsChromatogramFormat(std::uint32_t type)
{
    return type == ExportTypes::kSCF2 || type == ExportTypes::kSCF3 || type == ExportTypes::kAFDIL;
}

// Must run before any item is named, because NameItem appends the extension set here. An empty
// list returns false and leaves folder untouched. A missing location, or one that is not a folder,
// both alerts the user and throws, so callers need no check of their own.
bool CExport::BeginRun(Path& folder)
{
    if (items.GetCount() == 0)
        return false;
    // Set afresh for each run, so an extension typed during an earlier run does not carry over.
    extension = Cut(ChooseExtension(fileType), kMaxExtension);
    if (!FSSpecExists(location) || !Path(location).isDirectory()) {
        ShowMessageAlert(kMissingLocation);
        throw std::runtime_error(kMissingLocation);
    }
    folder = Path(location);
    return true;
}

// Gives the item's proposed name, or the one the user typed; false means the user cancelled. The
// name is not yet fit for the file system: the caller still has to pass it through one of the
// resolving methods.
bool CExport::NameItem(CPersistentAlignment& item, bool withExtension, bool onlyEverSet, std::string& name)
{
    name = Cut(item.GetName(), kMaxName);
    if (withExtension)
        name = Cut(name + extension, kMaxName);
    // Once this flag is set, by the options or by an earlier item's dialog, the remaining items
    // get their default names without a question.
    if (useDefaultNames)
        return true;
    CManualNameDialog dialog;
    bool cancelled = false;
    AskOneName(name, false, items.GetCount() > 1, cancelled, dialog);
    if (cancelled)
        return false;
    if (onlyEverSet)
        useDefaultNames = useDefaultNames || dialog.useDefaultForRest;
    else
        useDefaultNames = dialog.useDefaultForRest;
    name = dialog.GetName();
    // A changed extension replaces the shared one, so it also applies to the items that follow
    // and, in a sequence export, to the fragments of a contig.
    std::string changed;
    if (dialog.TakeChangedExtension(changed))
        extension = Cut(changed, kMaxExtension);
    return true;
}

bool CExport::AskForOneFileName(const Path& folder, std::string& name)
{
    CManualNameDialog dialog;
    bool cancelled = false;
    AskOneName("FASTA Filename.TXT", true, items.GetCount() > 1, cancelled, dialog);
    if (cancelled)
        return false;
    name = dialog.GetName();
    return ResolveTargetName(folder, name);
}

// Rewrites name into the one to write to, so callers must build their path from it after the call.
// True means the name is free or the user kept one already in use; false means cancelled. A newly
// typed name goes round the loop again, since it may be too long or taken as well.
bool CExport::ResolveTargetName(const Path& folder, std::string& name)
{
    ReplaceSlashes(name);
    for (;;) {
        name = Shortened(name);
        if (!Exists(Target(folder, name)))
            return true;
        CDuplicateNameDialog dialog;
        dialog.InitDuplicateName(gApplication, name);
        if (dialog.RunModal(100) != 100)
            return false;
        if (!dialog.rename)
            return true;
        name = dialog.GetName();
        // A sub-project's name is a project file name: a typed dot at its end would hide the
        // extension the project formats rely on.
        if (IsSubproject() && !name.empty() && name.back() == '.')
            name.pop_back();
    }
}

// The writer takes only lists, so a single item is wrapped in a list of one.
void CExport::ExportOne(CPersistentAlignment& item, const Path& target, std::uint32_t type)
{
    CAlignmentList one;
    one.Append(&item);
    ExportList(one, target, type);
}

void CExport::ExportList(const CAlignmentList& list, const Path& target, std::uint32_t type)
{
    ExportItemsWithFormat(target.utf8(), list, type);
}

// ---- the consensus

CExportConsensus::CExportConsensus(CAlignmentList& list)
    : CExport(list, "Export Consensus", 3721,
              {"ExportConsensusUseDefaultNames", "ExportConsensusFormat", "MRUforExportConsensus"})
{
}

void CExportConsensus::Run()
{
    Path folder;
    if (!BeginRun(folder))
        return;
    // The results are dropped: the calls are made for their effect on the items, and for the whole
    // list before the first name is asked or file written.
    for (std::int32_t i = 1; i <= items.GetCount(); ++i)
        if (CPersistentAlignment* item = items.GetAt(i))
            item->GetChildExtent();

    // The file type alone does not decide this: kFastaQual also serves the one-file-per-item
    // export, and only the menu command tells the two apart.
    if (fileType == ExportTypes::kFastaQual && formatCommand == kCommandFastaOneFile) {
        std::string name;
        if (!AskForOneFileName(folder, name))
            return;
        ExportList(items, Target(folder, name), ExportTypes::kFastaQual);
        return;
    }

    for (std::int32_t i = 1; i <= items.GetCount(); ++i) {
        CPersistentAlignment* item = items.GetAt(i);
        if (!item)
            continue;
        std::string name;
        if (!NameItem(*item, true, false, name) || !ResolveTargetName(folder, name))
            return;
        // Adopt takes over the new object's reference, so the handle must outlive the ExportOne
        // call; the sequence is let go at the end of this block. The name still comes from the
        // contig itself.
        if (item->IsContig() && (fileType == ExportTypes::kNexus || fileType == ExportTypes::kPaup)) {
            // These writers take sequences, not contigs: a throw-away sequence made from the
            // contig's consensus stands in for it and never joins the project.
            auto sequence = HXCounted<CPersistentAlignment>::Adopt(
                NewPersistentAlignmentFrom(item->GetData()->GetDatabase(), item, false));
            if (!sequence)
                throw CException(-108);
            ExportOne(*sequence, Target(folder, name), fileType);
        } else {
            ExportOne(*item, Target(folder, name), fileType);
        }
    }
}

// ---- whole contigs

CExportContig::CExportContig(CAlignmentList& list)
    : CExport(list, "Export Contig", 3722, {"ExportContigUseDefaultNames", "ExportContigFormat", "MRUforExportContig"})
{
}

void CExportContig::Run()
{
    Path folder;
    if (!BeginRun(folder))
        return;
    // Items count from 1. Unlike the consensus and sequence exports, which pass over a null entry,
    // this one throws; entries that are not contigs are skipped silently.
    for (std::int32_t i = 1; i <= items.GetCount(); ++i) {
        CPersistentAlignment* item = items.GetAt(i);
        if (!item)
            throw CException(10001);
        if (!item->IsContig())
            continue;
        item->GetChildExtent();
        std::string name;
        if (!NameItem(*item, true, false, name) || !ResolveTargetName(folder, name))
            return;
        const Path target = Target(folder, name);
        // kProject30 is not in this test: it gets the ".RWP" extension like the other project
        // types, but is written by the format writer.
        if (fileType == ExportTypes::kProject40 || fileType == ExportTypes::kProject41 ||
            fileType == ExportTypes::kProject)
            SaveItemsAsProject(static_cast<FSSpec>(target), projectVersion, item, nullptr);
        else
            ExportOne(*item, target, fileType);
    }
}

// ---- sequences

CExportSequences::CExportSequences(CAlignmentList& list)
    : CExport(list, "Export Sequences", 3720,
              {"ExportSequencesUseDefaultNames", "ExportSequencesFormat", "MRUforExportSequences"})
{
}

// Finds or creates the contig's folder, then settles the file name inside it. Both names are
// changed in place, and the caller needs the changed forms to build the same path. An existing
// folder is used again, which lets all fragments of one contig land together. Returns false only
// when the user cancels.
bool CExportSequences::ResolveTargetInSubfolder(const Path& folder, std::string& folderName, std::string& fileName)
{
    ReplaceSlashes(folderName);
    ReplaceSlashes(fileName);
    folderName = Cut(folderName, kMaxFileName);
    fileName = Cut(fileName, kMaxFileName);

    FSSpec spec{};
    const Path subfolder = Target(folder, folderName);
    OSErr error = FSSpecFromPOSIXPath(subfolder.utf8(), &spec);
    // Not found is the normal case for a contig's first fragment: the spec is filled in for the
    // missing folder and serves to create it. Any other error, or a failed creation, ends in the
    // exception below.
    if (error == fnfErr) {
        SInt32 createdId = 0;
        error = FSpDirCreate(&spec, -1, &createdId);
    } else if (error == noErr && !subfolder.isDirectory()) {
        error = dupFNErr; // a file holds the name the folder needs
    }
    if (error != noErr)
        throw CException(error);

    for (;;) {
        if (!Exists(Target(subfolder, fileName)))
            return true;
        CDuplicateNameDialog dialog;
        dialog.InitDuplicateName(gApplication, fileName);
        if (dialog.RunModal(100) != 100)
            return false;
        if (!dialog.rename)
            return true;
        fileName = dialog.GetName();
    }
}

void CExportSequences::Run()
{
    Path folder;
    if (!BeginRun(folder))
        return;

    if (fileType == ExportTypes::kFastaQual && formatCommand == kCommandFastaOneFile) {
        std::string name;
        if (!AskForOneFileName(folder, name))
            return;
        // Contigs are replaced by their fragments in list order: a contig with fragments r1 and r2
        // followed by sequence s gives r1, r2, s in the one file.
        CAlignmentList flat;
        for (std::int32_t i = 1; i <= items.GetCount(); ++i) {
            CPersistentAlignment* item = items.GetAt(i);
            if (!item)
                continue;
            if (item->IsContig()) {
                for (std::int32_t child = 1; child <= item->CountChildren(); ++child)
                    if (CPersistentAlignment* fragment = item->GetChild(child))
                        flat.Append(fragment);
            } else {
                flat.Append(item);
            }
        }
        ExportList(flat, Target(folder, name), ExportTypes::kFastaQual);
        return;
    }

    const bool chromatograms = IsChromatogramFormat(fileType);
    for (std::int32_t i = 1; i <= items.GetCount(); ++i) {
        CPersistentAlignment* item = items.GetAt(i);
        if (!item)
            continue;
        const std::string itemName = Cut(item->GetName(), kMaxName);
        // Tested before naming, so the user is not asked to name something that cannot be
        // exported. A contig passes if one fragment has traces, which is why each fragment is
        // tested again below.
        if (chromatograms && !HasTraceData(*item)) {
            ShowExportNote("Export Note: " + itemName + " was not exported because it does not contain chromatogram data.");
            continue;
        }
        std::string name;
        // A contig's name becomes a folder name, so it is asked for without the extension; its
        // fragments get the extension instead.
        if (!NameItem(*item, !item->IsContig(), true, name))
            return;
        if (!item->IsContig()) {
            if (!ResolveTargetName(folder, name))
                return;
            ExportOne(*item, Target(folder, name), fileType);
            continue;
        }
        for (std::int32_t child = 1; child <= item->CountChildren(); ++child) {
            CPersistentAlignment* fragment = item->GetChild(child);
            if (!fragment)
                continue;
            // Fragments are never asked about one by one. With contig "C1", fragment "r1" and
            // extension ".SCF" the file is r1.SCF inside the folder C1.
            std::string fileName = Cut(Cut(fragment->GetName(), kMaxName) + extension, kMaxName);
            if (chromatograms && !HasTraceData(*fragment)) {
                ShowExportNote("Export Note: " + fileName + " of contig " + name +
                               " was not exported because it does not contain chromatogram data.");
                continue;
            }
            // A copy for each fragment, because the call rewrites its argument while name is still
            // needed unchanged for later fragments and notes.
            std::string folderName = name;
            if (!ResolveTargetInSubfolder(folder, folderName, fileName))
                return;
            ExportOne(*fragment, Target(Target(folder, folderName), fileName), fileType);
        }
    }
}

// ---- a sub-project

CExportSubproject::CExportSubproject(CAlignmentList& list)
    : CExport(list, "Export Subproject", 3724,
              {"ExportSubprojectUseDefaultNames", "ExportSubprojectFormat", "MRUforExportSubproject"})
{
}

// An empty result means cancelled. The extension is added only when missing, whatever its case:
// with ".RWP", "Clones" becomes "Clones.RWP" and "Clones.rwp" stays as typed.
std::string CExportSubproject::AskForProjectFileName()
{
    CManualNameDialog dialog;
    bool cancelled = false;
    AskOneName(Cut("New Project Filename" + extension, kMaxName), true, false, cancelled, dialog);
    if (cancelled)
        return {};
    std::string name = dialog.GetName();
    if (!EndsWithNoCase(name.c_str(), extension.c_str()))
        name = Cut(name + extension, kMaxName);
    return name;
}

void CExportSubproject::Run()
{
    Path folder;
    if (!BeginRun(folder))
        return;
    std::string name = AskForProjectFileName();
    if (name.empty() || !ResolveTargetName(folder, name))
        return;
    const Path target = Target(folder, name);
    // These formats go through the list writer. The others use the project saver, which here
    // receives the whole list as its last argument, where a contig export passes a single item
    // instead.
    if (fileType == ExportTypes::kCAF2 || fileType == ExportTypes::kCAF3 || fileType == ExportTypes::kFastaQual) {
        ExportList(items, target, fileType);
        return;
    }
    if (projectVersion != 0)
        SaveItemsAsProject(static_cast<FSSpec>(target), projectVersion, nullptr, &items);
}
