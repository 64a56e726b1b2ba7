/*
 * Keeps the application's settings in memory and on disk as a fixed-size binary record followed by
 * an XML text of keyed values, with the page set-up in a property list beside it. Load checks the
 * file and fills fRecord and userStore; PublishValues then hands them to the preference table, the
 * shared flags and the global legacy record that other code works on. Save goes the other way,
 * CollectValues before WriteFiles. CreatePreferenceManager makes the one global manager, and
 * ReleasePreferenceManager deletes it, which runs a last Save. A missing, damaged or newer file
 * leads to ResetToDefaults.
 */
#include "Main/Preferences/CPreferenceMgr.h"

#include "Main/Framework/CPrinter.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Preferences/DefaultFeatureKeys.h"
#include "Main/Preferences/PreferenceStringEscaping.h"
#include "Main/Preferences/PreferencesDialog.h"
#include "Main/Preferences/RecentGenomeSizeList.h"
#include "Main/Preferences/SharedRunFlags.h"
#include "Main/ProjectRecords/Base64.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/ColorIndexes.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/MenuColors.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"
#include "Main/UIExtensions/SmarterPrinter.h"
#include "Platform/MacMemory.h"
#include "Platform/UI/Printing.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Menus.h"
#include "Main/UIExtensions/MultiPhaseTrimEndsSettings.h"
#include "Main/UIExtensions/ResourceWrappers.h"
#include "Platform/Folders.h"
#include "Platform/Resources.h"

#include <tinyxml.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Set once the constructor has returned and cleared after the delete. It is therefore still null
// throughout the first Load, and a test against it fails there (see ResetToDefaults).
CPreferenceMgr* thePreferenceManager = nullptr;

// One factory value. The type becomes the XML attribute and the text the element's content, so a
// number is written as its digits, for example "85" for an integer.
struct DefaultRow {
    const char* key;
    const char* type;
    const char* text;
};

// Serves two purposes: it is the source of defaultStore, from which missing keys are filled, and
// the starting content of userStore after a reset. A row alone does not put its key into the store
// of a loaded file; for that the key must also be in RepairedKeys.
constexpr DefaultRow kDefaultRows[] = {
    {"AssemblyAlgorithm", "integer", "0"},
    {"AssemblyActiveAssemblyHandle", "integer", "0"},
    {"AssemblyExprIsDelimiter", "integer", "1"},
    {"AssemblyMaxLoopSize", "integer", "2"},
    {"AssemblyMinMatchPercentage", "integer", "85"},
    {"AssemblyMinOverlap", "integer", "20"},
    {"AssemblyPrefer3PrimeGap", "integer", "1"},
    {"AssemblyUseRealigner", "integer", "1"},
    {"AssemblyUserHandleName1", "string", "Handle1"},
    {"AssemblyUserHandleName2", "string", "Handle2"},
    {"AssemblyUserHandleName3", "string", "Handle3"},
    {"AssemblyUserHandleName4", "string", "Handle4"},
    {"AssemblyUserHandleName5", "string", "Handle5"},
    {"AssemblyUserHandleName6", "string", "Handle6"},
    {"AssemblyUserHandleName7", "string", "Handle7"},
    {"AssemblyUserHandleName8", "string", "Handle8"},
    {"AssemblyUserParseRules", "string", "_"},
    {"AssemblyUserParseRuleComplex", "string", "0"},
    {"AutoTrimWithPreview", "integer", "1"},
    {"BwaMemMatchScore", "integer", "1"},
    {"BwaMemMismatchPenalty", "integer", "4"},
    {"BwaMemGapExtensionPenalty", "integer", "1"},
    {"BwaMemGapOpenPenalty", "integer", "6"},
    {"CodonMatrix", "integer", "1604"},
    {"ConfidenceHistogram", "integer", "0"},
    {"CuffdiffTreatAsTimeSeries", "integer", "0"},
    {"CuffdiffDispersionMethod", "integer", "0"},
    {"CufflinksSuiteLibraryNormalizationMethod", "integer", "0"},
    {"CufflinksLibraryType", "integer", "0"},
    {"CuffmergeMinimumIsoformFraction", "string", "0.05"},
    {"CurrentFeatureKeyCount", "integer", "71"},
    {"CurrentFeatureKeys", "string", ""}, // the built-in keys' text, made below
    {"DefaultMotifDefs", "string", ""},
    {"DontShowAgainCallSecondaryPeaks", "integer", "0"},
    {"DontShowAgainDissolveContig", "integer", "0"},
    {"DontShowAgainEditReference", "integer", "0"},
    {"DontShowAgainOpenLargeNumberFastQcReports", "integer", "0"},
    {"DontShowAgainOpenMultipleWindows", "integer", "0"},
    {"DontShowAgainRemoveFromProject", "integer", "0"},
    {"DontShowAgainRemoveSelectedSequences", "integer", "0"},
    {"DontShowAgainSelectNextSpacebar", "integer", "0"},
    {"DontShowAgainSplitAfterSelection", "integer", "0"},
    {"DontShowAgainTrimEnds", "integer", "0"},
    {"ExportConsensusFirstTime", "integer", "1"},
    {"ExportConsensusFormat", "integer", "19055"},
    {"ExportConsensusUseDefaultNames", "integer", "1"},
    {"ExportContigFirstTime", "integer", "1"},
    {"ExportContigFormat", "integer", "19047"},
    {"ExportContigUseDefaultNames", "integer", "1"},
    {"ExportSequencesFirstTime", "integer", "1"},
    {"ExportSequencesFormat", "integer", "19055"},
    {"ExportSequencesUseDefaultNames", "integer", "1"},
    {"ExportSubprojectFirstTime", "integer", "1"},
    {"ExportSubprojectFormat", "integer", "19050"},
    {"ExportSubprojectUseDefaultNames", "integer", "1"},
    {"FastQReportViewResultsNow", "integer", "1"},
    {"FirstTimeOpenACEProject", "integer", "1"},
    {"FirstTimeOpenCAFProject", "integer", "1"},
    {"FirstTimeOpenGCGContig", "integer", "1"},
    {"FirstTimeOpenSequences", "integer", "1"},
    {"FirstTimeOpenVozevuv", "integer", "1"},
    {"GsnapAnalysisType", "integer", "0"},
    {"GsnapQualityEncoding", "integer", "2"},
    {"GsnapUnalignedReadsOption", "integer", "0"},
    {"ImportFolderIncludeTextFiles", "integer", "1"},
    {"IsFeatureKeyListHierarchical", "integer", "1"},
    {"LastFindAminoAcidQuery", "string", ""},
    {"LastFindAminoAcidFrames", "integer", "0"},
    {"LastSelectedFeatureKey", "string", "Unknown"},
    {"LimitTrimLogSize", "integer", "1"},
    {"MaqAnalysisType", "integer", "0"},
    {"MaxNumMRUProjectPaths", "integer", "4"},
    {"Migrated47to48", "integer", "0"},
    {"MRUforExternalDataHome", "string", ""},
    {"MRUforExportSequences", "string", ""},
    {"MRUforExportConsensus", "string", ""},
    {"MRUforExportContig", "string", ""},
    {"MRUforExportSubproject", "string", ""},
    {"MRUforFastQReportSaveLocation", "string", ""},
    {"MRUforForensicExport", "string", ""},
    {"MRUforImportFolder", "string", ""},
    {"MRUforInputNGSData", "string", ""},
    {"MRUforProject", "string", ""},
    {"MRUforReports", "string", ""},
    {"MRUforRnaSeqConditionEditor", "string", ""},
    {"MRUforOpenRecent", "string", "uninitialized"},
    {"ProjectWindowFontSize", "integer", "9"},
    {"ProjectWindowRowSpacing", "integer", "16"},
    {"RefSeqFillsInHolesInConsensus", "integer", "0"},
    {"SAMinsertThreshold", "integer", "10"},
    {"SeqFromConsensusAppendTimeStamp", "integer", "1"},
    {"SeqFromConsensusIncludeConfidence", "integer", "0"},
    {"SeqFromConsensusIncludeFeatures", "integer", "1"},
    {"SeqFromConsensusRemoveGaps", "integer", "1"},
    {"SeqFromConsensusRetainLargeGaps", "integer", "0"},
    {"ShowRuler", "integer", "0"},
    {"TemplateDefaultProject", "string", ""},
    {"TemplateDefaultProjectBlob", "string", ""},
    {"TraceHScroll", "integer", "0"},
    {"TraceHSize", "float", "0.0"},
    {"TraceVSize", "float", "0.0"},
    {"TrimLogSize", "integer", "10"},
    {"UseIncreasedMinimumOverlapRange", "integer", "0"},
    {"UserDefinedCommandKey0", "string", ""},
    {"UserDefinedCommandKey6", "string", ""},
    {"UserDefinedCommandKey7", "string", ""},
    {"UserDefinedCommandKey8", "string", ""},
    {"UserDefinedCommandKey9", "string", ""},
    {"VarianceAllAmbiguities", "integer", "0"},
    {"VarianceHideLargeGaps", "integer", "0"},
    {"VariantCallingWithSamtoolsMaximumReadDepth", "string", "100"},
    {"VariantCallingWithSamtoolsMinimumAlternateBases", "string", "2"},
    {"VariantCallingWithSamtoolsMinimumReadDepth", "string", "2"},
    {"VariantCallingWithSamtoolsMruPath", "string", ""},
    {"VelvetHashLength", "integer", "35"},
    {"VelvetStrandSpecific", "integer", "0"},
    {"ViewGsnapResultsUsing", "integer", "1"},
    {"ViewMaqResultsUsing", "integer", "1"},
};

// The texts are put between the tags unescaped, so a row whose text held an ampersand or a
// less-than sign would break the document that both stores are parsed from.
std::string BuildDefaultDocument()
{
    std::string text = "<HXPrefDoc>\n";
    for (const DefaultRow& row : kDefaultRows) {
        // The older feature key list is the built-in keys, each shown by its own name.
        const std::string content = std::string_view(row.key) == "CurrentFeatureKeys" ? DefaultCurrentFeatureKeysText() : row.text;
        text += std::string("<element key=\"") + row.key + "\" type=\"" + row.type + "\">" + content + "</element>\n";
    }
    text += "</HXPrefDoc>\n";
    return text;
}

// The 32-bit values of each 92-byte trim phase; the bytes between them are flags, kept as they are.
constexpr std::size_t kTrimPhase32BitPositions[] = {2, 8, 12, 18, 22, 26, 32, 38, 42, 48, 52, 56, 62, 66, 72, 76, 80, 86};

// Keys holding four 16-bit numbers (rectangles and a format record), big-endian in the file.
constexpr const char* kEightByteKeys[] = {
    "ContigChromatogramContigEditor", "ContigChromatogramChromatogram", "VarianceReviewContigEditor",
    "VarianceReviewChromatogram", "VarianceReviewVarianceTable", "VarianceReviewTwoTableContigEditor",
    "VarianceReviewTwoTableChromatogram", "VarianceReviewBasesTable", "VarianceReviewTranslationTable",
    "VarianceBasesSolo", "TranslationSolo", "SequenceEditorSize", "VarianceTableExportFormat"};

// One blob of 460 bytes, five phases of 92 bytes one after the other.
constexpr const char* kTrimSettingsKey = "MultiPhaseTrimEndsSettings";

// The record's mirror of trim phase 1: record offset, record width (1 or 4), phase position,
// and whether the value is a flag (stored as 0 or 1 in one phase byte).
struct TrimMirrorRow {
    std::size_t recordOffset;
    std::size_t recordWidth;
    // Counted in bytes from the start of the phase and not aligned to four (2 and 18 occur), so
    // the 32-bit values are moved with memcpy and not through an integer pointer.
    std::size_t phasePosition;
    bool flag;
};

// The rows that are not flags name the same 18 phase positions as kTrimPhase32BitPositions, and
// the flags sit on bytes between them. The two tables must change together: a 32-bit position
// missing from the other one would be saved in the processor's byte order.
constexpr TrimMirrorRow kTrimMirror[] = {
    {LegacyOffset::trimFlags, 1, 1, true},
    {LegacyOffset::trimFlags + 1, 1, 6, true},
    {LegacyOffset::trimValues + 36, 4, 2, false},
    {LegacyOffset::trimValues, 4, 8, false},
    {LegacyOffset::trimValues + 4, 4, 12, false},
    {LegacyOffset::trimExtraFlag, 1, 16, true},
    {LegacyOffset::trimExtraValues, 4, 18, false},
    {LegacyOffset::trimExtraValues + 4, 4, 22, false},
    {LegacyOffset::trimExtraBytes, 1, 26, false},
    {LegacyOffset::trimFlags + 2, 1, 30, true},
    {LegacyOffset::trimValues + 8, 4, 32, false},
    {LegacyOffset::trimFlags + 7, 1, 36, true},
    {LegacyOffset::trimValues + 40, 4, 38, false},
    {LegacyOffset::trimValues + 44, 4, 42, false},
    {LegacyOffset::trimFlags + 4, 1, 46, true},
    {LegacyOffset::trimValues + 20, 4, 48, false},
    {LegacyOffset::trimValues + 24, 4, 52, false},
    {LegacyOffset::trimValues + 28, 4, 56, false},
    {LegacyOffset::trimFlags + 3, 1, 60, true},
    {LegacyOffset::trimValues + 12, 4, 62, false},
    {LegacyOffset::trimValues + 16, 4, 66, false},
    {LegacyOffset::trimExtraBytes + 1, 1, 70, true},
    {LegacyOffset::trimFinalValues, 4, 72, false},
    {LegacyOffset::trimFinalValues + 4, 4, 76, false},
    {LegacyOffset::trimFinalByte, 1, 80, false},
    {LegacyOffset::trimFlags + 5, 1, 84, true},
    {LegacyOffset::trimValues + 32, 4, 86, false},
    {LegacyOffset::trimFlags + 6, 1, 90, true},
};

// The built-in defaults are put in place before the read, so bytes that the read does not fill
// keep a usable value.
MultiPhaseTrimEndsSettings ReadTrimSettings(const ExtendedAttributeStore& store)
{
    MultiPhaseTrimEndsSettings settings;
    InitMultiPhaseTrimEndsSettings(&settings);
    ReadFixedValue460(&store, kTrimSettingsKey, &settings);
    return settings;
}

// The struct is stored exactly as it lies in memory. Its layout is thus part of the file format,
// and its byte order has to be dealt with separately, by ConvertStoredBinaryValues.
void WriteTrimSettings(ExtendedAttributeStore& store, const MultiPhaseTrimEndsSettings& settings)
{
    store.SetBlob(kTrimSettingsKey, std::string_view(reinterpret_cast<const char*>(&settings), sizeof settings));
}

// False when the file cannot be opened, which Load takes as having no preferences yet. An empty
// file succeeds with empty contents, and the callers turn it down by its length.
bool ReadWholeFile(const std::string& path, std::string& contents)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

constexpr OSType kPreferenceFileType = FOUR_CHAR_CODE("PREF");
constexpr OSType kApplicationCreator = 0xA447454C;

// The preference files are of the program's own type and creator, by which the program knows a
// preference file it is asked to open and makes it the current one. The atomic write's rename
// leaves a new file each time, which has neither until it is given them.
void MarkAsPreferenceFile(const std::string& path)
{
    FSSpec spec{};
    if (FSSpecFromPOSIXPath(path, &spec) != noErr)
        return;
    // The present Finder information is fetched first so that its other fields survive the write;
    // only the type and the creator are replaced.
    FInfo info{};
    (void)FSpGetFInfo(&spec, &info);
    info.fdType = kPreferenceFileType;
    info.fdCreator = kApplicationCreator;
    (void)FSpSetFInfo(&spec, &info);
}

// Writes a temporary file beside the target, syncs it and renames it over the target; a target
// that exists and is not a regular file is left alone. False on any failure (nothing replaced).
bool WriteAtomically(const std::string& path, std::string_view contents)
{
    // lstat does not follow a symbolic link, so a link at this path counts as not regular and the
    // write is refused; a rename would have replaced the link itself. A path with nothing at it
    // passes, because lstat fails there.
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return false;
    const std::string temporary = path + ".saving";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    std::size_t written = 0;
    // A write may take fewer bytes than it was offered: with 1000 bytes and a first write of 600,
    // the next call starts at byte 600 and offers 400. An interrupted call is tried again, but a
    // result of zero counts as a failure, since repeating it might never end.
    while (written < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            ::unlink(temporary.c_str());
            return false;
        }
        written += std::size_t(n);
    }
    // The data is forced to disk before the rename gives it the target's name, so a crash in
    // between leaves the old file and not a half-written new one. The tests run from left to right
    // and stop at the first failure, so nothing is renamed after a failed sync or close.
    if (::fsync(fd) != 0 || ::close(fd) != 0 || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

// An error while creating the folder is not acted on at once; what counts is whether a directory
// stands there afterwards. If none does, the code is -36 when the creation reported an error and
// -43 when it did not. A system that names no preferences folder gives -43 as well.
std::string PreferencesFolder()
{
    const std::optional<std::string> folder = Platform::StandardFolderPath(kPreferencesFolderType);
    if (!folder)
        throw CException(-43);
    std::error_code error;
    std::filesystem::create_directories(*folder, error);
    if (!std::filesystem::is_directory(*folder))
        throw CException(error ? std::int16_t(-36) : std::int16_t(-43));
    return *folder;
}

// What was wrong with the file the preferences were read from: a caution with one button, since
// the factory settings are in use whatever the answer.
void TellOfPreferenceFile(const std::string& message)
{
    AlertStdAlertParamRec param{};
    param.defaultText = kAlertDefaultOKText;
    param.defaultButton = kAlertStdAlertOKButton;
    Str255 text;
    // The length of a Pascal string is a single byte, so 255 bytes is the most the alert can show;
    // a longer message loses its end.
    StringToPascal(message.substr(0, 255), text);
    InitCursor();
    SInt16 hit = 0;
    (void)StandardAlert(kAlertCautionAlert, text, nullptr, &param, &hit);
}

// Items 4 to 10 of the label menu as its resource has them, shown without their command numbers.
void RestoreLabelMenuTexts()
{
    constexpr SInt16 kLabelMenu = 120, kFirstLabelItem = 4, kLastLabelItem = 10;
    MenuHandle installed = GetMenuHandle(kLabelMenu);
    // A second menu is made from the resource to read the original texts from, while the changes
    // go to the installed one. It belongs to this function, which disposes of it after the loop.
    MenuHandle original = installed ? GetMenu(kLabelMenu) : nullptr;
    if (!original)
        return;
    for (SInt16 item = kFirstLabelItem; item <= kLastLabelItem; ++item) {
        // Either menu may be shorter than expected. The loop stops at the first item that one of
        // them lacks, and the items before it are still restored.
        if (CountMenuItems(original) < std::size_t(item) || CountMenuItems(installed) < std::size_t(item))
            break;
        Str255 text;
        GetMenuItemText(original, item, text);
        // The resource's text without its command number, as the menu bar shows it.
        std::string shown = PascalToString(text);
        // "Urgent#1234" becomes "Urgent". A text without the sign is kept whole, because find then
        // gives npos and substr takes everything.
        shown = shown.substr(0, shown.find('#'));
        StringToPascal(shown, text);
        SetMenuItemText(installed, item, text);
    }
    DisposeMenu(original);
}

} // namespace

std::string_view CPreferenceMgr::DefaultPreferenceDocument()
{
    // Built on the first call and kept until the program ends, so the returned view stays valid
    // for its users.
    static const std::string document = BuildDefaultDocument();
    return document;
}

// The keys that RepairValues makes sure of in userStore. A key left out, such as
// AssemblyUserHandleName1, stays absent from the store of a loaded file until something writes it,
// whereas a store made by a reset starts with it.
const std::vector<std::string_view>& CPreferenceMgr::RepairedKeys()
{
    static const std::vector<std::string_view> keys = {
        "AssemblyExprIsDelimiter",
        "AssemblyMaxLoopSize",
        "AssemblyUserParseRules",
        "AssemblyUserParseRuleComplex",
        "SeqFromConsensusRemoveGaps",
        "SeqFromConsensusRetainLargeGaps",
        "RefSeqFillsInHolesInConsensus",
        "AssemblyAlgorithm",
        "AssemblyUseRealigner",
        "AssemblyPrefer3PrimeGap",
        "AssemblyMinMatchPercentage",
        "AssemblyMinOverlap",
        "ExportSequencesFirstTime",
        "ExportSequencesUseDefaultNames",
        "ExportSequencesFormat",
        "ExportConsensusFirstTime",
        "ExportConsensusUseDefaultNames",
        "ExportConsensusFormat",
        "ExportContigFirstTime",
        "ExportContigUseDefaultNames",
        "ExportContigFormat",
        "ExportSubprojectFirstTime",
        "ExportSubprojectUseDefaultNames",
        "ExportSubprojectFormat",
        "CodonMatrix",
        "FirstTimeOpenSequences",
        "FirstTimeOpenACEProject",
        "FirstTimeOpenCAFProject",
        "FirstTimeOpenGCGContig",
        "FirstTimeOpenVozevuv",
        "MaxNumMRUProjectPaths",
        "MRUforOpenRecent",
        "CurrentFeatureKeyCount",
        "CurrentFeatureKeys",
        "ReadweaverDefaultFeatureKey",
        "IsFeatureKeyListHierarchical",
        "UserDefinedCommandKey0",
        "UserDefinedCommandKey6",
        "UserDefinedCommandKey7",
        "UserDefinedCommandKey8",
        "UserDefinedCommandKey9",
        "AutoTrimWithPreview",
        "LimitTrimLogSize",
        "TrimLogSize",
        "MaqAnalysisType",
        "VelvetHashLength",
        "VelvetStrandSpecific",
        "ViewMaqResultsUsing",
        "ViewGsnapResultsUsing",
        "GsnapQualityEncoding",
        "GsnapAnalysisType",
        "GsnapUnalignedReadsOption",
        "BwaMemMatchScore",
        "BwaMemMismatchPenalty",
        "BwaMemGapOpenPenalty",
        "BwaMemGapExtensionPenalty",
        "CufflinksLibraryType",
        "CuffdiffTreatAsTimeSeries",
        "CuffdiffDispersionMethod",
        "CufflinksSuiteLibraryNormalizationMethod",
        "CuffmergeMinimumIsoformFraction",
        "VariantCallingWithSamtoolsMinimumReadDepth",
        "VariantCallingWithSamtoolsMaximumReadDepth",
        "VariantCallingWithSamtoolsMinimumAlternateBases",
        "VariantCallingWithSamtoolsMruPath",
        "SAMinsertThreshold",
        "ProjectWindowFontSize",
        "ProjectWindowRowSpacing",
        "TemplateDefaultProject",
        "TemplateDefaultProjectBlob",
        "LastFindAminoAcidQuery",
        "LastFindAminoAcidFrames",
        "UseIncreasedMinimumOverlapRange",
        "ImportFolderIncludeTextFiles",
        "MRUforProject",
        "MRUforRnaSeqConditionEditor",
        "MRUforImportFolder",
        "MRUforInputNGSData",
        "MRUforReports",
        "MRUforForensicExport",
        "MRUforExternalDataHome",
        "MRUforExportSequences",
        "MRUforExportConsensus",
        "MRUforExportContig",
        "MRUforExportSubproject"};
    return keys;
}

// The order matters. Load needs both paths, and it needs defaultStore because EnsureKey copies
// missing values from it; MakeApplicationPrinter needs the printPreferences that Load has read. An
// empty folder argument means the user's own preferences folder, and failing to get that one
// throws.
CPreferenceMgr::CPreferenceMgr(std::string folder) : fFolder(folder.empty() ? PreferencesFolder() : std::move(folder))
{
    fRecord.bytes.fill(0);
    defaultStore = ExtendedAttributeStore::FromText(DefaultPreferenceDocument());
    legacyFile = (std::filesystem::path(fFolder) / kFileName).string();
    plistFile = (std::filesystem::path(fFolder) / kPlistFileName).string();
    Load();
    MakeApplicationPrinter();
}

CPreferenceMgr::~CPreferenceMgr()
{
    try {
        Save();
    } catch (...) {
        // A save that fails on the way out must not take the application down with it.
    }
    // The table holds plain pointers to the two stores, which die with this object. They are
    // withdrawn only if they are still this manager's, since another manager may have published
    // its own stores in the meantime and those must stay in use.
    CentralizedPreferenceManager& table = ThePreferenceTable();
    if (table.GetUserStore() == userStore.get())
        table.SetUserStore(nullptr);
    if (table.GetDefaultsStore() == defaultStore.get())
        table.SetDefaultsStore(nullptr);
}

// Common end of the checks in Load for a file that cannot be used. The file is copied and not
// moved, so it also stays in place until the next save overwrites it; an earlier damaged copy is
// replaced. The message is composed after the copy because it says whether the copy succeeded. The
// caller must return afterwards, since the reset has already filled and published everything.
void CPreferenceMgr::Damaged(const std::string& what)
{
    std::error_code error;
    const std::string aside = (std::filesystem::path(fFolder) / kDamagedFileName).string();
    std::filesystem::copy_file(legacyFile, aside, std::filesystem::copy_options::overwrite_existing, error);
    fLoadMessage = "The preferences file \"" + std::string(kFileName) + "\" " + what +
                   ". The factory settings are used" +
                   (error ? std::string(".") : ", and the damaged file was kept as \"" + std::string(kDamagedFileName) + "\".");
    std::cerr << "Readweaver: " << fLoadMessage << '\n';
    ResetToDefaults();
}

namespace {
// Declared ahead because Load uses both before their definitions further down; the unnamed
// namespaces of one source file are one and the same namespace.
FileFormatMirror& TheFileFormatMirror();
std::unique_ptr<TiXmlDocument> ReadPropertyList(const std::string& path);
} // namespace

// Checks the file from the outside in: length, record version, length of the settings text, then
// whether that text parses. The first failure ends in the factory settings, and userStore is not
// replaced from the file until the last check has passed. It can run again on the same manager, as
// AdoptPreferenceFile does, so the message and the newer-file flag are cleared first.
void CPreferenceMgr::Load()
{
    fLoadMessage.clear();
    fNewerFileOnDisk = false;
    // The page set-up has a file of its own, so it is read whatever state the record's file is in:
    // a damaged or missing record does not cost the user the page set-up too.
    printPreferences = ReadPropertyList(plistFile);
    std::string contents;
    if (!ReadWholeFile(legacyFile, contents)) {
        ResetToDefaults();
        return;
    }
    if (contents.size() < LegacyPreferenceFileRecord::kShortestAccepted) {
        Damaged("is too short (" + std::to_string(contents.size()) + " bytes)");
        return;
    }
    fRecord = LegacyPreferenceFileRecord::FromFileBytes(reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size());
    const std::int32_t version = fRecord.Int32(LegacyOffset::version);
    // Tested before the general mismatch below, so that a newer file is not treated as damaged: it
    // is not copied aside, and the flag stops WriteFiles from overwriting it.
    if (version >= 6) {
        fNewerFileOnDisk = true;
        fLoadMessage = "The preferences file \"" + std::string(kFileName) +
                       "\" was written by a newer version of Readweaver. The factory settings are used, and the file is left as it is.";
        std::cerr << "Readweaver: " << fLoadMessage << '\n';
        ResetToDefaults();
        return;
    }
    if (version != std::int32_t(LegacyPreferenceFileRecord::kVersion)) {
        Damaged("has record version " + std::to_string(version) + ", which this version does not read");
        return;
    }
    // The stored length is read as unsigned, so a corrupt negative value turns into a huge one and
    // fails the test below: -1 becomes 4294967295. A record that is shorter than kSize but still
    // accepted has no room for a text, so its available length is 0.
    const std::int64_t xmlLength = std::uint32_t(fRecord.Int32(LegacyOffset::xmlLength));
    const std::int64_t available = contents.size() > LegacyPreferenceFileRecord::kSize ? std::int64_t(contents.size() - LegacyPreferenceFileRecord::kSize) : 0;
    if (xmlLength > available) {
        Damaged("ends before its settings text (" + std::to_string(available) + " of " + std::to_string(xmlLength) + " bytes)");
        return;
    }
    // The stored length counts the bytes as they are in the file, with the escapes still in them,
    // so the piece is cut out first and unescaped afterwards.
    const std::string text = xmlLength > 0 ? UnescapePreferenceBullets(std::string_view(contents).substr(LegacyPreferenceFileRecord::kSize, std::size_t(xmlLength)))
                                           : std::string();
    // The text is parsed once just to test it, so that unreadable settings lead to Damaged with
    // the parser's reason. An empty text skips the test, and RepairValues later supplies the
    // listed keys.
    if (!text.empty()) {
        TiXmlDocument probe;
        probe.Parse(text.c_str());
        if (probe.Error() || !probe.RootElement()) {
            Damaged("holds settings text that cannot be read (" + std::string(probe.Error() ? probe.ErrorDesc() : "no root element") + ")");
            return;
        }
    }
    userStore = ExtendedAttributeStore::FromText(text);

    // The trim settings: the built-in defaults with whatever the file holds read over them, then
    // every binary value taken from the file's byte order; a missing key gets the defaults.
    const bool hasTrimSettings = userStore->Has(kTrimSettingsKey);
    if (hasTrimSettings)
        WriteTrimSettings(*userStore, ReadTrimSettings(*userStore));
    ConvertStoredBinaryValues(false);
    // Added after the conversion because these defaults are already in the processor's order.
    // Converted along with the file's values on a little-endian machine, a 20 (hex 00000014) would
    // turn into 335544320 (hex 14000000).
    if (!hasTrimSettings) {
        MultiPhaseTrimEndsSettings settings;
        InitMultiPhaseTrimEndsSettings(&settings);
        WriteTrimSettings(*userStore, settings);
    }
    // Repair comes before publishing, so that readers of the table and of the legacy record do not
    // meet values that are still to be corrected. Publishing is also required after each
    // replacement of userStore, because the table keeps a plain pointer to it.
    RepairValues();
    PublishValues();
    if (TheFileFormatMirror().checkExportFormat)
        TheFileFormatMirror().checkExportFormat();
    MigrateCommandKeys();
}

// The file keeps these numbers big-endian and the store in memory keeps them in the processor's
// order, so a big-endian machine has nothing to do. Calls must be balanced: a second one in the
// same state would undo the first.
void CPreferenceMgr::ConvertStoredBinaryValues(bool /*toFileOrder*/)
{
    // Both directions swap the same positions: a swap is its own inverse.
    if (std::endian::native == std::endian::big)
        return;
    if (userStore->Has(kTrimSettingsKey)) {
        std::array<char, sizeof(MultiPhaseTrimEndsSettings)> stored{};
        ReadFixedValue460(userStore.get(), kTrimSettingsKey, stored.data());
        // Phase 2 with position 8 is byte 2 * 92 + 8 = 192, so bytes 192 to 195 are reversed. The
        // flag bytes in between are not touched, as a single byte has no order.
        for (std::size_t phase = 0; phase < 5; ++phase)
            for (const std::size_t position : kTrimPhase32BitPositions) {
                char* value = stored.data() + phase * sizeof(TrimEndsPhase) + position;
                std::reverse(value, value + 4);
            }
        userStore->SetBlob(kTrimSettingsKey, std::string_view(stored.data(), stored.size()));
    }
    for (const char* key : kEightByteKeys) {
        if (!userStore->Has(key))
            continue;
        std::array<char, 8> stored{};
        ReadFixedValue8(userStore.get(), key, stored.data());
        // Four separate 16-bit numbers, so the bytes change places within each pair and not across
        // all eight: 12 34 56 78 becomes 34 12 78 56.
        for (std::size_t number = 0; number < 4; ++number)
            std::swap(stored[2 * number], stored[2 * number + 1]);
        WriteFixedValue8(userStore.get(), key, stored.data());
    }
}

// Replaces the record and userStore with the factory values and then takes the same steps as a
// load: repair, publish, migrate. fLoadMessage is left alone, so a reason set by Load or Damaged
// is still there for the user to be told.
void CPreferenceMgr::ResetToDefaults()
{
    fRecord.SetFactoryDefaults();
    // A new user's page texts are the print vocabulary's (string list 2005, items 2 and 3): the
    // page's number under the title and the date at the foot. The title already names the
    // project on a project window's pages.
    constexpr SInt16 kPrintVocabulary = 2005;
    for (const auto& [offset, item] : {std::pair<std::size_t, short>{LegacyOffset::pageHeaderText, 2},
                                       std::pair<std::size_t, short>{LegacyOffset::pageFooterText, 3}}) {
        Str255 text{};
        GetIndString(text, kPrintVocabulary, item);
        // The first byte is the length. When the resource has no such string, the text that
        // SetFactoryDefaults left in the record stays.
        if (text[0] > 0)
            fRecord.SetText(offset, 255, PascalToString(text));
    }
    fRecord.SetInt32(LegacyOffset::xmlLength, 0);
    userStore = ExtendedAttributeStore::FromText(DefaultPreferenceDocument());
    RepairValues();
    PublishValues();
    MigrateCommandKeys();
    // The recent genome sizes go with a reset of the one manager (another manager's reset, of a
    // file read aside, leaves the running list alone).
    if (this == ThePreferenceManager()) {
        // Not reached while the constructor runs, as the global pointer is still null then;
        // CreatePreferenceManager loads the list and applies the label menu itself after a first
        // start.
        RecentGenomeSizeList::Instance().Clear();
        // The label menu goes back to its resource texts and the factory colours: the label page
        // shows the menu's texts, and would store the names of before the reset back otherwise.
        RestoreLabelMenuTexts();
        ApplyLabelMenu();
    }
    // The listeners run last, when the record, the table and the label menu already show the new
    // values.
    if (notifyResetListeners)
        for (const std::function<void()>& listener : resetListeners)
            listener();
}

void CPreferenceMgr::RepairValues()
{
    fRecord.RepairValues();
    for (const std::string_view key : RepairedKeys())
        EnsureKey(key);
}

// Copies the default only when the key is absent. A key that is present with an empty text counts
// as the user's choice and is kept.
void CPreferenceMgr::EnsureKey(std::string_view key)
{
    if (!userStore->Has(key))
        userStore->SetString(key, defaultStore->GetString(key));
}

namespace {

// Made on first use, so it can be installed before a manager exists. Until then its functions are
// empty, which is why they are tested before each call.
FileFormatMirror& TheFileFormatMirror()
{
    static FileFormatMirror mirror;
    return mirror;
}

} // namespace

// Works in either order of start-up. With a manager already there, its loaded record is published
// to the new mirror at once; without one, the manager's first load does it.
void InstallFileFormatMirror(FileFormatMirror mirror)
{
    TheFileFormatMirror() = mirror;
    if (CPreferenceMgr* manager = ThePreferenceManager(); manager && mirror.publish)
        mirror.publish(manager->Record());
}

// Brings everything outside the manager into line with the record and the store. For trim phase 1
// the record wins here: its values are written over those in the blob, while CollectValues copies
// them the other way. The remaining four phases exist only in the blob and pass through unchanged.
void CPreferenceMgr::PublishValues()
{
    if (TheFileFormatMirror().publish)
        TheFileFormatMirror().publish(fRecord);
    CentralizedPreferenceManager& table = ThePreferenceTable();
    table.SetUserStore(userStore.get());
    table.SetDefaultsStore(defaultStore.get());
    table.SetDefaultDatabaseKind(fRecord.Int32(LegacyOffset::defaultDatabaseKind));
    SharedRunFlags::Instance().SetRefSeqFillsInHoles(userStore->GetInteger("RefSeqFillsInHolesInConsensus") != 0);
    fRecord.PublishTo(LegacyPreferenceRecord());

    MultiPhaseTrimEndsSettings settings = ReadTrimSettings(*userStore);
    auto* phase = reinterpret_cast<std::uint8_t*>(&settings.phases[0]);
    // A flag becomes exactly 0 or 1 whatever non-zero byte the record holds. A value kept in one
    // record byte is widened to the four bytes the phase uses, so 200 is stored as the 32-bit
    // number 200.
    for (const TrimMirrorRow& row : kTrimMirror) {
        if (row.flag) {
            phase[row.phasePosition] = fRecord.Byte(row.recordOffset) != 0 ? 1 : 0;
        } else {
            const std::int32_t value = row.recordWidth == 4 ? fRecord.Int32(row.recordOffset) : fRecord.Byte(row.recordOffset);
            std::memcpy(phase + row.phasePosition, &value, 4);
        }
    }
    WriteTrimSettings(*userStore, settings);
}

// The counterpart of PublishValues, needed before writing because the program changes the outside
// copies and not fRecord. The legacy record is taken over first, so the later steps decide where
// they cover the same bytes: trim phase 1, for example, ends up as the blob has it.
void CPreferenceMgr::CollectValues()
{
    fRecord.CollectFrom(LegacyPreferenceRecord());
    if (TheFileFormatMirror().collect)
        TheFileFormatMirror().collect(fRecord);
    fRecord.SetInt32(LegacyOffset::defaultDatabaseKind, ThePreferenceTable().GetDefaultDatabaseKind());
    const MultiPhaseTrimEndsSettings settings = ReadTrimSettings(*userStore);
    const auto* phase = reinterpret_cast<const std::uint8_t*>(&settings.phases[0]);
    for (const TrimMirrorRow& row : kTrimMirror) {
        if (row.flag) {
            fRecord.SetByte(row.recordOffset, phase[row.phasePosition] != 0 ? 1 : 0);
            continue;
        }
        std::int32_t value = 0;
        std::memcpy(&value, phase + row.phasePosition, 4);
        // The rows of width 1 keep the low byte alone, so their phase values have to stay within 0
        // to 255 to come back unchanged.
        if (row.recordWidth == 4)
            fRecord.SetInt32(row.recordOffset, value);
        else
            fRecord.SetByte(row.recordOffset, std::uint8_t(value & 0xFF));
    }
    userStore->SetInteger("RefSeqFillsInHolesInConsensus", SharedRunFlags::Instance().GetRefSeqFillsInHoles() ? 1 : 0);
}

// Takes the menu items for the five command keys from the record's old fields into the store, once
// per store. The mark set at the end matters: without it the old fields would be copied again at
// the next load and undo what the user had changed since.
void CPreferenceMgr::MigrateCommandKeys()
{
    if (userStore->GetInteger("Migrated47to48") != 0)
        return;
    const char digits[] = {'6', '7', '8', '9', '0'};
    // The old fields run in the order 6, 7, 8, 9, 0, each 32 bytes apart. Entry 4 is therefore at
    // offset 128 from the first and goes to UserDefinedCommandKey0. An empty field leaves the
    // stored key as it is.
    for (std::size_t entry = 0; entry < 5; ++entry) {
        const std::string item = fRecord.Text(LegacyOffset::legacyCommandKeyItems + 32 * entry, 31);
        if (!item.empty())
            userStore->SetString(std::string("UserDefinedCommandKey") + digits[entry], item);
    }
    userStore->SetInteger("Migrated47to48", 1);
}

void CPreferenceMgr::Save()
{
    fRecord.SetInt16(LegacyOffset::savedAsZero, 0);
    CollectValues();
    // The 24 bytes are carried over from the loaded record only when the record's own setting is
    // non-zero; otherwise they are written as zeros.
    if (fRecord.Int16(LegacyOffset::keepReservedBlock) == 0)
        std::fill_n(&fRecord.bytes[LegacyOffset::reservedBlock], 24, std::uint8_t(0));
    WriteFiles();
}

void CPreferenceMgr::WriteFiles()
{
    // A file of a newer record version is never overwritten, nor is the property list then.
    if (fNewerFileOnDisk)
        return;
    std::string existing;
    // A newer version may have written the file since it was loaded. Only a whole record counts:
    // four bytes of a damaged file (kept aside when it was loaded) must not stop every later save,
    // or the settings of every run after it would be lost.
    if (ReadWholeFile(legacyFile, existing) && existing.size() >= LegacyPreferenceFileRecord::kShortestAccepted) {
        const auto* head = reinterpret_cast<const std::uint8_t*>(existing.data());
        // The version is the first four bytes of the file, highest byte first, and is put together
        // by hand because this is the raw file and not a converted record. Bytes 00 00 00 07 give
        // 7, which stops the save. Just the range 6 to 65535 is taken as a newer version here.
        const std::uint32_t version = (std::uint32_t(head[0]) << 24) | (std::uint32_t(head[1]) << 16) | (std::uint32_t(head[2]) << 8) | head[3];
        if (version >= 6 && version <= 0xFFFF)
            return;
    }
    fRecord.SetInt32(LegacyOffset::version, std::int32_t(LegacyPreferenceFileRecord::kVersion));
    // The file's byte order goes into the store only for the text written; the store in memory
    // keeps the processor's order, so the manager stays usable after a save.
    ConvertStoredBinaryValues(true);
    const std::string text = EscapePreferenceStrings(userStore->GetXml());
    ConvertStoredBinaryValues(false);
    // The length is that of the escaped text, because Load cuts this many bytes from the file
    // before it unescapes them. It has to be set before ToFileBytes, which turns the record into
    // the bytes written.
    fRecord.SetInt32(LegacyOffset::xmlLength, std::int32_t(text.size()));
    const auto record = fRecord.ToFileBytes();
    std::string contents(reinterpret_cast<const char*>(record.data()), record.size());
    contents += text;
    // The two files are written independently, so a failure with the record does not keep the page
    // set-up from being saved. A file is marked only after it has been replaced.
    if (WriteAtomically(legacyFile, contents))
        MarkAsPreferenceFile(legacyFile);
    if (WriteAtomically(plistFile, BuildPrintPreferences()))
        MarkAsPreferenceFile(plistFile);
}

CPrinter* CPreferenceMgr::ApplicationPrinter() const { return applicationPrinter.get(); }

namespace {

// A Pascal string: the leading byte 0d is the length, 13 characters. The escape ends there because
// V is not a hexadecimal digit; a name beginning with a digit or with a letter from A to F would
// be drawn into it.
const unsigned char kVectorLibraryAliasName[] = "\x0dVozEvuv Alias";

// The preference file's resource part, opened for one read or write: the resource file wrapper
// confines each lookup and change to it, and the resource file current before comes back once it
// is closed.
class PreferenceResourceFile {
public:
    // The resource file current at this moment is noted before anything is opened. The constructor
    // does not report failure by an exception of its own: callers must look at Error first and may
    // use File only when it is noErr.
    PreferenceResourceFile(const std::string& path, SInt8 permission) : previous_(CurResFile())
    {
        FSSpec spec{};
        error_ = FSSpecFromPOSIXPath(path, &spec);
        if (error_ != noErr)
            return;
        file_.emplace(&spec);
        error_ = open(permission);
        // A preference file without a resource part gets an empty one when it is to be written,
        // and is opened again.
        if (error_ != noErr && permission != fsRdPerm) {
            // dupFNErr means that a resource part is already there, so it is not a failure at this
            // point; the second attempt to open then gives the final answer.
            if (const OSErr made = file_->CreateResourceForkIfFileExists(); made != noErr && made != dupFNErr) {
                error_ = made;
                return;
            }
            error_ = open(permission);
        }
    }
    ~PreferenceResourceFile()
    {
        // Closed before the former file is made current again, because closing can itself change
        // which resource file is current.
        file_.reset();
        UseResFile(previous_);
    }
    PreferenceResourceFile(const PreferenceResourceFile&) = delete;
    PreferenceResourceFile& operator=(const PreferenceResourceFile&) = delete;

    OSErr Error() const { return error_; }
    CResourceFile& File() { return *file_; }

private:
    // Turns both ways of failing into an error code: an exception carries its own, and a file that
    // is not open although nothing was thrown counts as resFNotFound.
    OSErr open(SInt8 permission)
    {
        try {
            file_->Open(permission);
        } catch (const CException& error) {
            return OSErr(error.code);
        }
        return file_->IsOpen() ? OSErr(noErr) : OSErr(resFNotFound);
    }

    ResFileRefNum previous_;
    std::optional<CResourceFile> file_;
    OSErr error_ = noErr;
};

} // namespace

// Gives the caller a handle of its own, to be disposed of by the caller. On failure the handle is
// null, so it can be tested in place of the error.
OSErr CPreferenceMgr::ReadPreferenceResource(ResType type, ResID id, Handle* data) const
{
    if (!data)
        return paramErr;
    *data = nullptr;
    std::error_code missing;
    if (!std::filesystem::exists(legacyFile, missing))
        return resNotFound;
    PreferenceResourceFile file(legacyFile, fsRdPerm);
    // No resource part is the same as no resource.
    if (file.Error() != noErr)
        return file.Error() == eofErr ? resNotFound : file.Error();
    Handle resource = file.File().GetResource(type, id);
    if (!resource)
        return file.File().LastError() != noErr ? file.File().LastError() : resNotFound;
    const Size size = GetHandleSize(resource);
    // The resource's handle belongs to the open resource file and goes away when that is closed at
    // the end of this method, so the bytes are copied into an independent handle first.
    Handle copy = NewHandle(size);
    if (!copy)
        return memFullErr;
    std::memcpy(*copy, *resource, std::size_t(size));
    ReleaseResource(resource);
    *data = copy;
    return noErr;
}

// Replaces the resource with this type and number or adds it when there is none. The data goes
// straight to the file, without waiting for Save.
OSErr CPreferenceMgr::WritePreferenceResource(ResType type, ResID id, Handle data)
{
    if (!data)
        return paramErr;
    // A newer version's file is never changed, its resources no more than its record.
    if (fNewerFileOnDisk)
        return wrPermErr;
    // The resource needs a file to live in. Without one the current settings are written first; if
    // that fails, the open below reports the error.
    std::error_code missing;
    if (!std::filesystem::exists(legacyFile, missing))
        WriteFiles();
    PreferenceResourceFile file(legacyFile, fsRdWrPerm);
    if (file.Error() != noErr)
        return file.Error();
    const Size size = GetHandleSize(data);
    // An existing resource is resized and overwritten, which keeps its name; the name constant is
    // used just for a newly added one.
    if (Handle resource = file.File().GetResource(type, id)) {
        SetHandleSize(resource, size);
        // SetHandleSize returns no result, so the size is read back to see whether it worked.
        // Copying without this test could write past the end of the block.
        if (GetHandleSize(resource) < size)
            return -116; // the resource could not be made large enough
        std::memcpy(*resource, *data, std::size_t(size));
        if (const OSErr error = file.File().WriteChangedResource(resource); error != noErr)
            return error;
        return file.File().UpdateFile();
    }
    return file.File().AddResource(type, id, kVectorLibraryAliasName, *data, size);
}

// The upper limit belongs to the high colour and the lower limit to the low one. With limits of 30
// and 20, a confidence of 30 or more is high, 21 to 29 is medium, and 20 or less is low.
RGBColor CPreferenceMgr::ConfidenceColor(std::int32_t confidence) const
{
    const CentralizedPreferenceManager& table = ThePreferenceTable();
    if (confidence >= fRecord.Byte(LegacyOffset::highConfidence))
        return table.GetHighConfidenceColor();
    if (confidence > fRecord.Byte(LegacyOffset::lowConfidence))
        return table.GetMediumConfidenceColor();
    return table.GetLowConfidenceColor();
}

namespace {

// The property list of an XML file, or none when nothing was read or the text does not parse.
std::unique_ptr<TiXmlDocument> ReadPropertyList(const std::string& path)
{
    std::string text;
    // An empty file is treated like a missing one, so callers have just one case of no list to
    // deal with.
    if (!ReadWholeFile(path, text) || text.empty())
        return nullptr;
    auto list = std::make_unique<TiXmlDocument>();
    list->Parse(text.c_str());
    if (list->Error())
        return nullptr;
    return list;
}

// The "printPrefs" data of the property list: its bytes, or empty when the list, the key or the
// data is missing or unreadable.
std::string StoredPageFormat(const TiXmlDocument* propertyList)
{
    const TiXmlElement* plist = propertyList ? propertyList->RootElement() : nullptr;
    const TiXmlElement* dict = plist ? plist->FirstChildElement("dict") : nullptr;
    // A property list puts each value right after its key as a sibling element. The loop steps
    // from key to key, and the element after the matching key is the value.
    for (const TiXmlElement* key = dict ? dict->FirstChildElement("key") : nullptr; key; key = key->NextSiblingElement("key")) {
        if (!key->GetText() || std::string(key->GetText()) != "printPrefs")
            continue;
        const TiXmlElement* value = key->NextSiblingElement();
        // The first matching key decides. If its value is not usable, the search ends with an
        // empty result, and the printer is made without a stored format.
        if (!value || value->ValueStr() != "data" || !value->GetText())
            return {};
        return MimeBase64DecodeText(value->GetText());
    }
    return {};
}

} // namespace

// Builds the printer from the page format in the property list. Any failure to restore one leaves
// record null, and the printer is then made without a stored format; bad page data thus does not
// stop the start-up.
void CPreferenceMgr::MakeApplicationPrinter()
{
    Handle record = nullptr;
    PMPageFormat format = nullptr;
    const std::string flat = StoredPageFormat(printPreferences.get());
    if (!flat.empty()) {
        Handle data = NewHandle(Size(flat.size()));
        if (data) {
            std::memcpy(*data, flat.data(), flat.size());
            if (PMUnflattenPageFormat(data, &format) != kPMNoError)
                format = nullptr;
            DisposeHandle(data);
        }
    }
    if (format) {
        record = NewHandleClear(sizeof(PrintRecord));
        if (!record) {
            PMRelease(format);
            throw CException(-108);
        }
        // The handle carries just the pointer to the format, not the format itself. Both must be
        // given up after use, on the normal path and on the failing one: PMRelease for the format
        // and DisposeHandle for the record.
        reinterpret_cast<PrintRecord*>(*record)->pageFormat = format;
    }
    // The new printer takes a copy of the restored format; sharing is off while it is made, so
    // that it does not start from another manager's printer.
    const bool sharing = gSharePageSetup;
    gSharePageSetup = false;
    try {
        applicationPrinter = std::make_unique<CSmarterPrinter>(nullptr, record);
    } catch (...) {
        // The sharing setting is global and has to be put back before the exception leaves, or
        // later printers would go without the shared page set-up.
        gSharePageSetup = sharing;
        if (record) {
            PMRelease(format);
            DisposeHandle(record);
        }
        throw;
    }
    gSharePageSetup = sharing;
    if (record) {
        PMRelease(format);
        DisposeHandle(record);
    }
}

// Writes the text that StoredPageFormat reads. Without a printer, or when its format cannot be
// flattened, the list is still complete but has no printPrefs key, and the next start takes that
// as no stored format.
std::string CPreferenceMgr::BuildPrintPreferences() const
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                       "<plist version=\"1.0\">\n<dict>\n\t<key>PrefVersionExtended</key>\n\t<string>1.0</string>\n";
    Handle flat = nullptr;
    const PrintRecord* record =
        applicationPrinter ? reinterpret_cast<const PrintRecord*>(*applicationPrinter->GetPrintRecord()) : nullptr;
    if (record && record->pageFormat && PMFlattenPageFormat(record->pageFormat, &flat) == kPMNoError && flat) {
        std::string encoded = Base64EncodeText(std::string_view(*flat, std::size_t(GetHandleSize(flat))));
        // Line ends after the encoded data are removed because the closing tag brings its own.
        while (!encoded.empty() && encoded.back() == '\n')
            encoded.pop_back();
        text += "\t<key>printPrefs</key>\n\t<data>\n" + encoded + "\n\t</data>\n";
    }
    if (flat)
        DisposeHandle(flat);
    return text + "</dict>\n</plist>\n";
}

// Makes another file the current one. The old values are saved while legacyFile still names the
// old file; changing the path first would write them over the file being adopted. plistFile stays
// the same, so the page set-up does not move with the chosen file.
bool CPreferenceMgr::AdoptPreferenceFile(const std::string& path)
{
    // The open dialog's page stores its fields as the dialog closes: closed first, they go into
    // the file being left, not over the values of the one adopted.
    if (CPreferenceDlg* dialog = ThePreferenceDialog())
        (void)dialog->RequestClose(false);
    Save();
    legacyFile = path;
    Load();
    ApplyMenuShortcuts(true);
    ApplyLabelMenu();
    // The windows that show preference values follow the adopted ones.
    NotifyChangeListeners();
    // Told after the menus and windows have been updated, so what the user sees behind the alert
    // is already what is in use, including the factory settings if the file could not be read.
    if (!fLoadMessage.empty())
        TellOfPreferenceFile(fLoadMessage);
    ShowPreferences(0);
    return true;
}

// Works from the global legacy record and not from fRecord, so PublishValues must have run before
// it. Label 0 is menu item 4, and a menu with fewer items ends the loop early.
void CPreferenceMgr::ApplyLabelMenu()
{
    constexpr MenuID kLabelMenu = 120;
    constexpr SInt16 kFirstLabelItem = 4;
    MenuHandle menu = GetMenuHandle(kLabelMenu);
    if (!menu)
        return;
    const LegacyPreferenceValues& values = LegacyPreferenceRecord();
    const RGBColor background = ColorIndexToRGB(1);
    for (std::size_t label = 0; label < values.labelNames.size(); ++label) {
        const SInt16 item = SInt16(kFirstLabelItem + label);
        if (CountMenuItems(menu) < std::size_t(item))
            break;
        const std::string& name = values.labelNames[label];
        // An empty name would blank the item, and the Menu Manager shows an item that starts with
        // a hyphen as a dividing line, so in both cases the present text stays.
        if (!name.empty() && name[0] != '-') {
            Str255 shown;
            GetMenuItemText(menu, item, shown);
            const std::string current = PascalToString(shown);
            // A stored name can be the menu's own text cut to the limit. If the limit were 5, a
            // stored "Impor" would leave a shown "Important" alone and not shorten it, while
            // "Other" would replace it.
            const bool cutNameOfShownText = name.size() == kLabelTextLimit && current.size() > name.size() && current.rfind(name, 0) == 0;
            if (!cutNameOfShownText) {
                Str255 text;
                StringToPascal(name, text);
                SetMenuItemText(menu, item, text);
            }
        }
        const RGBColor colour = ColorIndexToRGB(values.labelColors[label]);
        // The mark, the text and the command key share the label's colour; the fourth colour is
        // the background.
        const MCEntry entry{kLabelMenu, item, colour, colour, colour, background, 0};
        SetMCEntries(1, &entry);
    }
}

CPreferenceMgr* ThePreferenceManager()
{
    return thePreferenceManager;
}

namespace {
// The plain getters below may be called before the manager is made or after it is released; they
// answer 0 then.
std::uint8_t RecordByte(std::size_t offset) { return thePreferenceManager ? thePreferenceManager->Record().Byte(offset) : 0; }
} // namespace

std::uint8_t GetFeatureTagComplement() { return RecordByte(LegacyOffset::featureTagComplement); }
std::uint8_t GetFeatureTagRna() { return RecordByte(LegacyOffset::featureTagRna); }
std::uint8_t GetFeatureTagTranslation() { return RecordByte(LegacyOffset::featureTagTranslation); }
std::uint8_t GetConfidenceRedrawFlag() { return RecordByte(LegacyOffset::confidenceRedrawFlag); }
std::uint8_t GetHeterozygoteOptionA() { return RecordByte(LegacyOffset::heterozygoteOptionA); }
std::uint8_t GetHeterozygoteOptionB() { return RecordByte(LegacyOffset::heterozygoteOptionB); }
std::uint8_t GetHeterozygoteOptionD() { return RecordByte(LegacyOffset::heterozygoteOptionD); }
std::uint8_t GetContigFragmentOrder() { return RecordByte(LegacyOffset::contigFragmentOrder); }
std::int16_t GetAminoAcidNameStyleSetting()
{
    return thePreferenceManager ? thePreferenceManager->Record().Int16(LegacyOffset::aminoAcidNameStyle) : 0;
}

// A second call does nothing, even with a different folder. The printer, the genome size list and
// the label menu are set up here and not in the constructor, so that a manager made for another
// purpose does not take over these shared things.
void CreatePreferenceManager(std::string folder)
{
    if (thePreferenceManager)
        return;
    thePreferenceManager = new CPreferenceMgr(std::move(folder));
    // The one manager's printer is the application's: printers made from now on start from it.
    gMasterPrinter = static_cast<CSmarterPrinter*>(thePreferenceManager->ApplicationPrinter());
    gSharePageSetup = gMasterPrinter != nullptr;
    RecentGenomeSizeList::Instance().Load(thePreferenceManager->Record());
    thePreferenceManager->ApplyLabelMenu();
    // A damaged or newer file is not silently replaced by the factory settings: the user is told,
    // and where the damaged file was kept.
    if (!thePreferenceManager->LoadMessage().empty())
        TellOfPreferenceFile(thePreferenceManager->LoadMessage());
}

bool CPreferenceMgr::RequestClose(bool quitting)
{
    // The dialog's pages store their fields as the dialog closes; its answer is not waited for.
    if (CPreferenceDlg* dialog = ThePreferenceDialog())
        (void)dialog->RequestClose(quitting);
    return true;
}

// The dialog is closed first, so that its fields are stored before the destructor saves.
void ReleasePreferenceManager()
{
    if (thePreferenceManager && !thePreferenceManager->RequestClose(true))
        return;
    delete thePreferenceManager;
    thePreferenceManager = nullptr;
}

namespace {

// The key of a command's first menu item (0 without a key); -1 when no menu item has the command.
SInt16 CommandKeyOf(long command)
{
    short menuID = 0, item = 0;
    MenuHandle menu = nullptr;
    gBartender->FindCommand(command, &menuID, &menu, &item);
    if (!menu || item <= 0)
        return -1;
    SInt16 key = 0;
    GetItemCmd(menu, item, &key);
    return key;
}

} // namespace

void CPreferenceMgr::ApplyMenuShortcuts(bool applyCommandKeys)
{
    if (!gBartender)
        return;
    constexpr long kOpenCommand = 10005, kOpenProjectCommand = 10071, kStartStopCommand = 15557;
    // The Open key moves only between two commands that both have menu items: with one of them
    // missing, moving the key there would leave no item answering it.
    const SInt16 openKey = CommandKeyOf(kOpenCommand), projectKey = CommandKeyOf(kOpenProjectCommand);
    // The move is made only from a clear starting state: the letter on one of the two commands and
    // nothing on the other. If either has some other key, both are left as they are.
    const bool onOpen = openKey == 'O' && projectKey == 0, onProject = projectKey == 'O' && openKey == 0;
    if (onOpen || onProject) {
        const bool toProject = fRecord.Int16(LegacyOffset::openKeyOnCommand10071) != 0;
        // The key is taken from one command before it is given to the other, so both do not hold
        // it at once. If it is already where the setting wants it, these calls change nothing.
        gBartender->SetCommandKey(toProject ? kOpenCommand : kOpenProjectCommand, 0);
        gBartender->SetCommandKey(toProject ? kOpenProjectCommand : kOpenCommand, 'O');
    }

    // The start-stop item names its minimum length between its parentheses.
    Str255 text{};
    gBartender->GetCommandText(kStartStopCommand, text);
    if (text[0] > 0) {
        const std::string item = PascalToString(text);
        // Without an opening parenthesis the second search is skipped and close is npos as well,
        // so one test covers both being absent.
        const std::size_t open = item.find('('), close = open == std::string::npos ? open : item.find(')', open + 1);
        if (close != std::string::npos) {
            const std::string built = " > " + std::to_string(fRecord.Int16(LegacyOffset::minimumOrfLength)) + "b ";
            // With a minimum of 300, "Open Frames (x)" becomes "Open Frames ( > 300b )". The
            // parentheses are kept, so the next call finds them again and replaces the text
            // between them.
            const std::string changed = item.substr(0, open + 1) + built + item.substr(close);
            if (changed.size() <= 255) {
                Str255 pascal;
                StringToPascal(changed, pascal);
                gBartender->SetCommandText(kStartStopCommand, pascal);
            }
        }
    }

    auto* better = dynamic_cast<CBetterBartender*>(gBartender);
    if (!applyCommandKeys || !better)
        return;
    // The keys are stored by the text of their menu item, so the command is looked up by that
    // text. An empty entry or a text that no item has any more is passed over, and the menus keep
    // the keys they have.
    for (const int digit : {6, 7, 8, 9, 0}) {
        const std::string stored = CentralizedPreferenceManager::Instance().GetUserDefinedCommandKey(digit).substr(0, 254);
        if (stored.empty())
            continue;
        Str255 pascal;
        StringToPascal(stored, pascal);
        short menuID = 0;
        bool enabled = false;
        if (const long command = better->FindCommandByItemText(pascal, &menuID, &enabled); command != 0)
            gBartender->SetCommandKey(command, char('0' + digit));
    }
}

// A name that is already known has its function replaced in place, so a window that registers
// again is not told twice and keeps its turn.
void CPreferenceMgr::AddChangeListener(const std::string& name, std::function<void()> listener)
{
    for (auto& [known, existing] : fChangeListeners)
        if (known == name) {
            existing = std::move(listener);
            return;
        }
    fChangeListeners.emplace_back(name, std::move(listener));
}

void CPreferenceMgr::NotifyChangeListeners()
{
    // A listener may add another; that one runs from the next time.
    const std::size_t count = fChangeListeners.size();
    for (std::size_t k = 0; k < count; ++k) {
        // Called through a copy, because the listener may register again under its own name and so
        // replace the stored function while it is still running.
        const std::function<void()> listener = fChangeListeners[k].second;
        listener();
    }
}
