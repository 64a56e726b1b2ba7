// The four export commands: the consensus sequences of contigs, whole contigs (one file each),
// sequences (a contig becomes a folder with one file per fragment) and a sub-project (the whole
// selection in one file or a new project file). Every caller follows one protocol: build the
// list of items, make the export on its stack, call AskForOptions and, only when that answers
// true, Run.
//
// AskForOptions is the only place that writes preferences (default naming, the format command and
// the folder, one triple per kind). What changes during Run (default naming switched on from a
// name dialog, a new extension for the remaining items) lives in the object only. Items written
// before a Cancel stay written; nothing is rolled back. Cancel in any name dialog ends Run
// quietly; failures leave Run as exceptions (CException from the writers, std::runtime_error
// "Export Location does not exist." when the folder has gone).
//
// Names are Mac Roman texts of at most 255 characters; a path is the folder's path joined with
// the UTF-8 form of the name. Text and chromatogram formats are written through the export
// driver; the project-file formats through SaveItemsAsProject.
#pragma once

#include "Platform/Files.h"

#include <cstdint>
#include <string>

class CAlignmentList;
class CPersistentAlignment;
class Path;

// The file types of the formats that the export commands name apart.
namespace ExportTypes {
constexpr std::uint32_t kSCF2 = 0x53434632u;      // 'SCF2'
constexpr std::uint32_t kSCF3 = 0x53434633u;      // 'SCF3'
constexpr std::uint32_t kCAF2 = 0x43414632u;      // 'CAF2'
constexpr std::uint32_t kCAF3 = 0x43414633u;      // 'CAF3'
constexpr std::uint32_t kMSF = 0x5F4D5346u;       // '_MSF'
constexpr std::uint32_t kAFDIL = 0x4146444Cu;     // 'AFDL'
constexpr std::uint32_t kFastaQual = 0x50525351u; // 'PRSQ'
constexpr std::uint32_t kNexus = 0x4E455853u;     // 'NEXS'
constexpr std::uint32_t kPaup = 0x50415550u;      // 'PAUP'
// The project files: the first byte is 0xA4.
constexpr std::uint32_t kProject30 = 0xA4335072u; // '§3Pr'
constexpr std::uint32_t kProject40 = 0xA4345072u; // '§4Pr'
constexpr std::uint32_t kProject41 = 0xA4355072u; // '§5Pr'
constexpr std::uint32_t kProject = 0xA4365072u;   // '§6Pr', the current version
// Before any format command is handled: a type no registered format writes, so that the export
// driver refuses it (10022) rather than writing something the user did not choose.
constexpr std::uint32_t kNone = 0;
} // namespace ExportTypes

constexpr long kCommandFastaOneFile = 19058;

// The extension of a name: from its last '.' to its end, the dot included; empty without a '.'.
std::string ExtensionOfName(const std::string& name);
bool IsProjectFileType(std::uint32_t fileType);

class CExport {
public:
    virtual ~CExport();
    CExport(const CExport&) = delete;
    CExport& operator=(const CExport&) = delete;

    // The options dialog; false when the user cancels. On OK the kind's three preferences are
    // stored.
    bool AskForOptions();
    virtual void Run() = 0;

    // ".SCF", ".CAF", ".MSF", ".RWP" or ".TXT" for the file type.
    static std::string ChooseExtension(std::uint32_t fileType);
    static bool IsChromatogramFormat(std::uint32_t fileType);

    // The fields the options dialog edits in place.
    const std::string kindName;
    const std::int16_t formatMenuId;
    std::uint32_t fileType = ExportTypes::kNone;
    std::int32_t projectVersion = 0;
    std::int32_t formatCommand = 0;
    bool useDefaultNames = false;
    FSSpec location{};
    CAlignmentList& items;
    std::string extension;

    bool IsSubproject() const { return kindName == "Export Subproject"; }

protected:
    struct PreferenceKeys {
        const char* useDefaultNames;
        const char* format;
        const char* folder;
    };
    CExport(CAlignmentList& items, const char* kindName, std::int16_t formatMenuId, PreferenceKeys keys);

    // The start of every Run: false for an empty list; else the extension is chosen, the folder
    // checked (the alert and the runtime error when it has gone) and its path given.
    bool BeginRun(Path& folder);
    // The item's proposed name (with the extension unless `withExtension` is false), through the
    // manual name dialog unless default names are on; false when the user cancelled.
    // `onlyEverSet`: the sequences export only ever switches default names on.
    bool NameItem(CPersistentAlignment& item, bool withExtension, bool onlyEverSet, std::string& name);
    // One name for one file of all items ("FASTA Filename.TXT"); false on Cancel.
    bool AskForOneFileName(const Path& folder, std::string& name);
    // Makes the name unique in the folder (asking the user); false when the user cancelled.
    bool ResolveTargetName(const Path& folder, std::string& name);
    void ExportOne(CPersistentAlignment& item, const Path& target, std::uint32_t type);
    void ExportList(const CAlignmentList& list, const Path& target, std::uint32_t type);

    PreferenceKeys fKeys;
};

class CExportConsensus : public CExport {
public:
    explicit CExportConsensus(CAlignmentList& items);
    void Run() override;
};

class CExportContig : public CExport {
public:
    explicit CExportContig(CAlignmentList& items);
    void Run() override;
};

class CExportSequences : public CExport {
public:
    explicit CExportSequences(CAlignmentList& items);
    void Run() override;
    // Makes the sub-folder when missing and the file name unique inside it; false on Cancel.
    // File-system failures raise CException with the error code.
    bool ResolveTargetInSubfolder(const Path& folder, std::string& folderName, std::string& fileName);
};

class CExportSubproject : public CExport {
public:
    explicit CExportSubproject(CAlignmentList& items);
    void Run() override;
    // The chosen project file name with the extension, or the empty string on Cancel.
    virtual std::string AskForProjectFileName();
};
