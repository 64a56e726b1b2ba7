// The preference table: the one object through which Readweaver reads and writes its keyed
// preferences. It holds no values of its own; every accessor works on the user's attribute store,
// which the preference manager loads from the preference file and hands over with SetUserStore.
//
// Value kinds, as the store keeps them: integer (signed decimal), flag ("1" or "0"), path (the
// UTF-8 path text as a blob; reading falls back when the path names nothing that exists), record
// (the raw bytes as a blob; reading copies at most the record's size over the caller's record).
// Getters never fail for a missing or unreadable value: they answer 0, false, the fallback or
// leave the caller's record as it was. Accessors must not be called before a user store is set.
// Main thread only.
#pragma once

#include "Main/Preferences/AssemblyPreferenceValues.h"
#include "Main/Preferences/HighlighterSettings.h"
#include "Main/Preferences/ToolOptionValues.h"
#include "Main/UIExtensions/MultiPhaseTrimEndsSettings.h"
#include "Main/UIExtensions/Path.h"
#include "Platform/QuickdrawTypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CParameterMgr;
class ClustalOptions;
class ExtendedAttributeStore;
class MuscleOptions;
struct ServiceSettings;
class TiXmlDocument;
class TiXmlElement;

// One column of the project window's item list: its width in pixels and whether it shows. A
// hidden column is drawn 0 wide and keeps its width for when it is shown again.
struct ColumnSizeInfo {
    std::uint16_t width = 0;
    bool visible = true;

    template <class Archive>
    void serialize(Archive& archive, unsigned /*version*/)
    {
        archive & width;
        archive & visible;
    }
    bool operator==(const ColumnSizeInfo&) const = default;
};

// The record kind over any store: reading copies the first min(size, stored length) bytes of the
// key's blob over the caller's record (which holds its defaults beforehand), writing stores exactly
// size bytes. A missing store or record is ignored.
void ReadRecordBlob(const ExtendedAttributeStore* store, std::string_view key, void* record, std::size_t size);
void WriteRecordBlob(ExtendedAttributeStore* store, std::string_view key, const void* record, std::size_t size);
// The two fixed sizes that the window rectangles (8 bytes) and the trim settings (460 bytes) use.
inline void ReadFixedValue8(const ExtendedAttributeStore* store, std::string_view key, void* value) { ReadRecordBlob(store, key, value, 8); }
inline void WriteFixedValue8(ExtendedAttributeStore* store, std::string_view key, const void* value) { WriteRecordBlob(store, key, value, 8); }
inline void ReadFixedValue460(const ExtendedAttributeStore* store, std::string_view key, void* value) { ReadRecordBlob(store, key, value, 460); }

class CentralizedPreferenceManager {
public:
    static CentralizedPreferenceManager& Instance();

    // Also makes the base drawing of the user interface read its colours from this table while a
    // user store is set.
    void SetUserStore(ExtendedAttributeStore* store);
    void SetDefaultsStore(ExtendedAttributeStore* store) { defaultsStore = store; }
    ExtendedAttributeStore* GetUserStore() const { return userStore; }
    ExtendedAttributeStore* GetDefaultsStore() const { return defaultsStore; }

    // The export commands: whether every item is named without asking, the format command last
    // chosen and the folder last exported to, one triple per kind of export.
    bool GetExportConsensusUseDefaultNames() const { return GetFlag("ExportConsensusUseDefaultNames"); }
    void SetExportConsensusUseDefaultNames(bool value) { SetFlag("ExportConsensusUseDefaultNames", value); }
    bool GetExportContigUseDefaultNames() const { return GetFlag("ExportContigUseDefaultNames"); }
    void SetExportContigUseDefaultNames(bool value) { SetFlag("ExportContigUseDefaultNames", value); }
    bool GetExportSequencesUseDefaultNames() const { return GetFlag("ExportSequencesUseDefaultNames"); }
    void SetExportSequencesUseDefaultNames(bool value) { SetFlag("ExportSequencesUseDefaultNames", value); }
    bool GetExportSubprojectUseDefaultNames() const { return GetFlag("ExportSubprojectUseDefaultNames"); }
    void SetExportSubprojectUseDefaultNames(bool value) { SetFlag("ExportSubprojectUseDefaultNames", value); }

    std::int32_t GetExportConsensusFormat() const { return GetInteger("ExportConsensusFormat"); }
    void SetExportConsensusFormat(std::int32_t value) { SetInteger("ExportConsensusFormat", value); }
    std::int32_t GetExportContigFormat() const { return GetInteger("ExportContigFormat"); }
    void SetExportContigFormat(std::int32_t value) { SetInteger("ExportContigFormat", value); }
    std::int32_t GetExportSequencesFormat() const { return GetInteger("ExportSequencesFormat"); }
    void SetExportSequencesFormat(std::int32_t value) { SetInteger("ExportSequencesFormat", value); }
    std::int32_t GetExportSubprojectFormat() const { return GetInteger("ExportSubprojectFormat"); }
    void SetExportSubprojectFormat(std::int32_t value) { SetInteger("ExportSubprojectFormat", value); }

    // Folder paths: the stored folder when it exists, else the user's Documents folder.
    Path GetMRUforExportConsensus() const { return GetFolder("MRUforExportConsensus"); }
    void SetMRUforExportConsensus(const Path& value) { SetPath("MRUforExportConsensus", value); }
    Path GetMRUforExportContig() const { return GetFolder("MRUforExportContig"); }
    void SetMRUforExportContig(const Path& value) { SetPath("MRUforExportContig", value); }
    Path GetMRUforExportSequences() const { return GetFolder("MRUforExportSequences"); }
    void SetMRUforExportSequences(const Path& value) { SetPath("MRUforExportSequences", value); }
    Path GetMRUforExportSubproject() const { return GetFolder("MRUforExportSubproject"); }
    void SetMRUforExportSubproject(const Path& value) { SetPath("MRUforExportSubproject", value); }
    Path GetMRUforReports() const { return GetFolder("MRUforReports"); }
    void SetMRUforReports(const Path& value) { SetPath("MRUforReports", value); }
    Path GetMRUforForensicExport() const { return GetFolder("MRUforForensicExport"); }
    void SetMRUforForensicExport(const Path& value) { SetPath("MRUforForensicExport", value); }

    // The external data home, under which the maker folder "Brindle Works" holds the product data
    // folder "Readweaver", the root of the outside tools' run folders: "MRUforExternalDataHome"
    // while it names something that exists, else an older version's home that exists (then stored
    // under the new key; the older keys are never written), else the user's Documents folder, with
    // nothing stored. Worked out at every call, so a newly chosen home takes effect at once; none of
    // the folders is made here, callers make what they write into.
    Path GetExternalDataHome() const;
    void SetMRUforExternalDataHome(const Path& home) { SetPath("MRUforExternalDataHome", home); }
    Path GetDefaultExternalDataHome() const { return DocumentsFolderPath(); }
    Path GetMakerFolder() const { return GetExternalDataHome() / "Brindle Works"; }
    Path GetProductSupportFolder() const { return GetMakerFolder() / "Readweaver"; }

    // Remembered folders of file dialogs: the stored folder while it exists, else the fallback,
    // which is answered, not stored (the "Sample Data" folder beside the application, or for the
    // condition editor the product data folder).
    Path GetMRUforProject() const { return GetPath("MRUforProject", SampleDataFolderPath()); }
    void SetMRUforProject(const Path& folder) { SetPath("MRUforProject", folder); }
    Path GetMRUforImportFolder() const { return GetPath("MRUforImportFolder", SampleDataFolderPath()); }
    void SetMRUforImportFolder(const Path& folder) { SetPath("MRUforImportFolder", folder); }
    Path GetMRUforInputNGSData() const { return GetPath("MRUforInputNGSData", SampleDataFolderPath()); }
    void SetMRUforInputNGSData(const Path& folder) { SetPath("MRUforInputNGSData", folder); }
    Path GetMRUforRnaSeqConditionEditor() const { return GetPath("MRUforRnaSeqConditionEditor", GetProductSupportFolder()); }
    void SetMRUforRnaSeqConditionEditor(const Path& folder) { SetPath("MRUforRnaSeqConditionEditor", folder); }

    // Flags and numbers read by the folder import, the assembly dialogs and the tool front ends.
    bool GetImportFolderIncludeTextFiles() const { return GetFlag("ImportFolderIncludeTextFiles"); }
    void SetImportFolderIncludeTextFiles(bool value) { SetFlag("ImportFolderIncludeTextFiles", value); }
    bool GetUseIncreasedMinimumOverlapRange() const { return GetFlag("UseIncreasedMinimumOverlapRange"); }
    void SetUseIncreasedMinimumOverlapRange(bool value) { SetFlag("UseIncreasedMinimumOverlapRange", value); }
    std::int32_t GetViewMaqResultsUsing() const { return GetInteger("ViewMaqResultsUsing"); }
    void SetViewMaqResultsUsing(std::int32_t value) { SetInteger("ViewMaqResultsUsing", value); }
    std::int32_t GetMaqAnalysisType() const { return GetInteger("MaqAnalysisType"); }
    void SetMaqAnalysisType(std::int32_t value) { SetInteger("MaqAnalysisType", value); }
    std::int32_t GetViewGsnapResultsUsing() const { return GetInteger("ViewGsnapResultsUsing"); }
    void SetViewGsnapResultsUsing(std::int32_t value) { SetInteger("ViewGsnapResultsUsing", value); }
    std::int32_t GetProjectWindowRowSpacing() const { return GetInteger("ProjectWindowRowSpacing"); }
    void SetProjectWindowRowSpacing(std::int32_t value) { SetInteger("ProjectWindowRowSpacing", value); }
    std::int32_t GetSAMinsertThreshold() const { return GetInteger("SAMinsertThreshold"); }
    void SetSAMinsertThreshold(std::int32_t value) { SetInteger("SAMinsertThreshold", value); }

    // The last amino-acid search of the find command: its text and its reading-frame choice.
    struct LastFindAminoAcid {
        std::string query;
        std::int32_t frames = 0;
    };
    LastFindAminoAcid GetLastFindAminoAcid() const
    {
        return {GetString("LastFindAminoAcidQuery"), GetInteger("LastFindAminoAcidFrames")};
    }
    void SetLastFindAminoAcid(const LastFindAminoAcid& last)
    {
        SetString("LastFindAminoAcidQuery", last.query);
        SetInteger("LastFindAminoAcidFrames", last.frames);
    }

    // The recent projects: the paths in list order, each followed by the character 0x17, stored as
    // one blob. Reading keeps, in order, the pieces that end with 0x17 and name existing objects
    // (text after the last 0x17 is dropped, so the built-in "uninitialized" reads as no paths).
    std::vector<Path> GetMRUforOpenRecent() const;
    void SetMRUforOpenRecent(const std::vector<Path>& paths);
    std::int32_t GetMaxNumMRUProjectPaths() const { return GetInteger("MaxNumMRUProjectPaths"); }
    void SetMaxNumMRUProjectPaths(std::int32_t value) { SetInteger("MaxNumMRUProjectPaths", value); }

    // Point size of the project window's item lists (the item names are measured at it); 9 when
    // unset, the value the built-in defaults give.
    static constexpr std::int32_t kDefaultProjectWindowFontSize = 9;
    std::int32_t GetProjectWindowFontSize() const
    {
        const std::int32_t size = GetInteger("ProjectWindowFontSize");
        return size > 0 ? size : kDefaultProjectWindowFontSize;
    }
    void SetProjectWindowFontSize(std::int32_t value) { SetInteger("ProjectWindowFontSize", value); }

    // The options of sequences made from a consensus. A key the user store lacks reads as the
    // defaults store has it, else as the built-in default: remove gaps on, keep large gaps off,
    // copy features on, append a time stamp on.
    bool GetSeqFromConsensusRemoveGaps() const { return GetFlagOr("SeqFromConsensusRemoveGaps", true); }
    void SetSeqFromConsensusRemoveGaps(bool value) { SetFlag("SeqFromConsensusRemoveGaps", value); }
    bool GetSeqFromConsensusRetainLargeGaps() const { return GetFlagOr("SeqFromConsensusRetainLargeGaps", false); }
    void SetSeqFromConsensusRetainLargeGaps(bool value) { SetFlag("SeqFromConsensusRetainLargeGaps", value); }
    bool GetSeqFromConsensusIncludeFeatures() const { return GetFlagOr("SeqFromConsensusIncludeFeatures", true); }
    void SetSeqFromConsensusIncludeFeatures(bool value) { SetFlag("SeqFromConsensusIncludeFeatures", value); }
    bool GetSeqFromConsensusAppendTimeStamp() const { return GetFlagOr("SeqFromConsensusAppendTimeStamp", true); }
    void SetSeqFromConsensusAppendTimeStamp(bool value) { SetFlag("SeqFromConsensusAppendTimeStamp", value); }

    // The contig and sequence editors' display keys. "ConfidenceHistogram": 0 off, 1 or 2 the
    // two forms of the bars, whose scale is 60 and 100; "TranslationFrame": the base map's
    // translation mode; "LiveRefSeqTranslation": the reference's translation over the base map.
    std::int32_t GetConfidenceHistogram() const { return GetInteger("ConfidenceHistogram"); }
    void SetConfidenceHistogram(std::int32_t value) { SetInteger("ConfidenceHistogram", value); }
    std::int32_t GetTranslationFrame() const { return GetInteger("TranslationFrame"); }
    void SetTranslationFrame(std::int32_t value) { SetInteger("TranslationFrame", value); }
    bool GetLiveRefSeqTranslation() const { return GetFlag("LiveRefSeqTranslation"); }
    void SetLiveRefSeqTranslation(bool value) { SetFlag("LiveRefSeqTranslation", value); }

    // The trace windows: whether new ones open in the one-line (horizontally scrolled) layout, and
    // each layout's last window size, width then height; 0 stands for the size a window works out
    // for itself.
    bool GetTraceHScroll() const { return GetFlag("TraceHScroll"); }
    void SetTraceHScroll(bool value) { SetFlag("TraceHScroll", value); }
    void GetTraceHSize(std::int16_t& width, std::int16_t& height) const { GetPair("TraceHSize", width, height); }
    void SetTraceHSize(std::int16_t width, std::int16_t height) { SetPair("TraceHSize", width, height); }
    void GetTraceVSize(std::int16_t& width, std::int16_t& height) const { GetPair("TraceVSize", width, height); }
    void SetTraceVSize(std::int16_t width, std::int16_t height) { SetPair("TraceVSize", width, height); }

    // The ruler of the contig editor's summary and of the sequence editor (off until set); the
    // summary report's comparison with the contig's reference; the contig editor's chromatograms
    // of SCF traces one step more compressed; the text of the default motif definitions.
    bool GetShowRuler() const { return GetFlag("ShowRuler"); }
    void SetShowRuler(bool value) { SetFlag("ShowRuler", value); }
    bool GetSummaryCompareReference() const { return GetFlag("SummaryCompareReference"); }
    void SetSummaryCompareReference(bool value) { SetFlag("SummaryCompareReference", value); }
    bool GetkContigChromCompressSCFDisplay() const { return GetFlag("kContigChromCompressSCFDisplay"); }
    void SetkContigChromCompressSCFDisplay(bool value) { SetFlag("kContigChromCompressSCFDisplay", value); }
    std::string GetDefaultMotifDefs() const { return GetString("DefaultMotifDefs"); }
    void SetDefaultMotifDefs(std::string_view text) { SetString("DefaultMotifDefs", text); }

    // The genetic code, as the command of its menu item (1604 to 1625); the built-in default is
    // 1604, and readers take a value outside the codes as 1604.
    std::int32_t GetCodonMatrix() const { return GetInteger("CodonMatrix"); }
    void SetCodonMatrix(std::int32_t command) { SetInteger("CodonMatrix", command); }

    // The variance tables' options.
    bool GetVarianceAllAmbiguities() const { return GetFlag("VarianceAllAmbiguities"); }
    void SetVarianceAllAmbiguities(bool value) { SetFlag("VarianceAllAmbiguities", value); }
    bool GetVarianceHideLargeGaps() const { return GetFlag("VarianceHideLargeGaps"); }
    void SetVarianceHideLargeGaps(bool value) { SetFlag("VarianceHideLargeGaps", value); }
    bool GetVariancePopulateAllCells() const { return GetFlag("VariancePopulateAllCells"); }
    void SetVariancePopulateAllCells(bool value) { SetFlag("VariancePopulateAllCells", value); }

    // The multi-phase end-trimming settings: the record's defaults with the stored bytes copied
    // over them (a shorter stored record replaces only its leading bytes).
    MultiPhaseTrimEndsSettings GetMultiPhaseTrimEndsSettings() const;
    void SetMultiPhaseTrimEndsSettings(const MultiPhaseTrimEndsSettings* settings);

    // Whether automatic trimming of imported fragments shows its preview first (on until set).
    bool GetAutoTrimWithPreview() const { return GetFlagOr("AutoTrimWithPreview", true); }
    void SetAutoTrimWithPreview(bool value) { SetFlag("AutoTrimWithPreview", value); }

    // The trim log's limit: "LimitTrimLogSize" and "TrimLogSize" in megabytes; in bytes the
    // megabytes shifted by 20 bits, and a size that does not fit 32 bits is no limit.
    bool GetLimitTrimLogSize() const { return GetFlag("LimitTrimLogSize"); }
    void SetLimitTrimLogSizeFlag(bool value) { SetFlag("LimitTrimLogSize", value); }
    std::int32_t GetTrimLogSize() const { return GetInteger("TrimLogSize"); }
    void SetTrimLogSize(std::int32_t megabytes) { SetInteger("TrimLogSize", megabytes); }
    std::int32_t GetTrimLogSizeBytes() const;

    // The report kind the variance table exports; 2558 (the table itself) until one is chosen.
    std::int32_t GetVarianceTableExportFormat() const;
    void SetVarianceTableExportFormat(std::int32_t kind) { SetInteger("VarianceTableExportFormat", kind); }

    // Window arrangements remembered between sessions: each window's rectangle (top, left, bottom,
    // right, 16-bit each in the machine's order) under its own key. Grouped getters copy each
    // stored rectangle over the caller's and leave the caller's as it was for an absent key (a
    // shorter stored value replaces only its leading numbers); single getters start from zeros.
    void GetContigChromatogramLayout(Rect& editor, Rect& chromatogram) const
    {
        GetRect("ContigChromatogramContigEditor", editor);
        GetRect("ContigChromatogramChromatogram", chromatogram);
    }
    void SetContigChromatogramLayout(Rect editor, Rect chromatogram)
    {
        SetRect("ContigChromatogramContigEditor", editor);
        SetRect("ContigChromatogramChromatogram", chromatogram);
    }
    void GetVarianceReviewLayout(Rect& editor, Rect& chromatogram, Rect& table) const
    {
        GetRect("VarianceReviewContigEditor", editor);
        GetRect("VarianceReviewChromatogram", chromatogram);
        GetRect("VarianceReviewVarianceTable", table);
    }
    void SetVarianceReviewLayout(Rect editor, Rect chromatogram, Rect table)
    {
        SetRect("VarianceReviewContigEditor", editor);
        SetRect("VarianceReviewChromatogram", chromatogram);
        SetRect("VarianceReviewVarianceTable", table);
    }
    void GetVarianceReviewTwoTableLayout(Rect& editor, Rect& chromatogram, Rect& bases, Rect& translation) const
    {
        GetRect("VarianceReviewTwoTableContigEditor", editor);
        GetRect("VarianceReviewTwoTableChromatogram", chromatogram);
        GetRect("VarianceReviewBasesTable", bases);
        GetRect("VarianceReviewTranslationTable", translation);
    }
    void SetVarianceReviewTwoTableLayout(Rect editor, Rect chromatogram, Rect bases, Rect translation)
    {
        SetRect("VarianceReviewTwoTableContigEditor", editor);
        SetRect("VarianceReviewTwoTableChromatogram", chromatogram);
        SetRect("VarianceReviewBasesTable", bases);
        SetRect("VarianceReviewTranslationTable", translation);
    }
    Rect GetVarianceBasesSolo() const { return GetSingleRect("VarianceBasesSolo"); }
    void SetVarianceBasesSolo(Rect rect) { SetRect("VarianceBasesSolo", rect); }
    Rect GetTranslationSolo() const { return GetSingleRect("TranslationSolo"); }
    void SetTranslationSolo(Rect rect) { SetRect("TranslationSolo", rect); }
    Rect GetSequenceEditorSize() const { return GetSingleRect("SequenceEditorSize"); }
    void SetSequenceEditorSize(Rect rect) { SetRect("SequenceEditorSize", rect); }

    // The assembly parameters new blank projects start from, and which a project without a
    // parameter record of its own works with. The setters of the loop size (0 to 6), the match
    // percentage (60 to 100) and the overlap (1 to 500) clamp, as the assembly engine's own do, so
    // that the preferences never hold a value a project could not; the 16-bit ones are narrowed
    // first. Handle names are addressed 0 to 7 ("AssemblyUserHandleName1" to 8) and kept to their
    // first 31 characters; other indexes read empty and write nothing. With no user store set (a
    // tool or test that runs without a preference file) they work on AssemblyPreferences().
    std::int16_t GetAssemblyAlgorithm() const;
    void SetAssemblyAlgorithm(std::int32_t value);
    std::int16_t GetAssemblyMaxLoopSize() const;
    void SetAssemblyMaxLoopSize(std::int32_t value);
    std::int32_t GetAssemblyMinMatchPercentage() const;
    void SetAssemblyMinMatchPercentage(std::int32_t value);
    std::int16_t GetAssemblyMinOverlap() const;
    void SetAssemblyMinOverlap(std::int32_t value);
    std::int32_t GetAssemblyActiveAssemblyHandle() const;
    void SetAssemblyActiveAssemblyHandle(std::int32_t value);
    bool GetAssemblyUseRealigner() const;
    void SetAssemblyUseRealigner(bool value);
    bool GetAssemblyPrefer3PrimeGap() const;
    void SetAssemblyPrefer3PrimeGap(bool value);
    bool GetAssemblyUserParseRuleComplex() const;
    void SetAssemblyUserParseRuleComplex(bool value);
    bool GetAssemblyExprIsDelimiter() const;
    void SetAssemblyExprIsDelimiter(bool value);
    std::string GetAssemblyUserParseRules() const;
    void SetAssemblyUserParseRules(const std::string& value);
    std::string GetAssemblyUserHandleName(std::int32_t index) const;
    void SetAssemblyUserHandleName(std::int32_t index, const std::string& name);
    static constexpr std::int32_t kAssemblyHandleNames = 8;
    static constexpr std::size_t kAssemblyHandleNameLimit = 31;
    // All of them as one record, with the binning mode and the project template: read with the
    // setters' clamping applied to what is stored (an older or hand-edited file), and stored
    // through the clamping setters, every key in the order of the record.
    AssemblyPreferenceValues GetAssemblyPreferenceValues() const;
    void SetAssemblyPreferenceValues(const AssemblyPreferenceValues& values);
    // The setters' clamping, for values that come from elsewhere (an older or hand-edited file).
    static std::int16_t ClampedAssemblyMaxLoopSize(std::int32_t value);
    static std::int32_t ClampedAssemblyMinMatchPercentage(std::int32_t value);
    static std::int16_t ClampedAssemblyMinOverlap(std::int32_t value);

    // The effective assembly parameters: the current project's own set when it has one (its
    // parameter manager holds a record), else the stored preferences above. The setters clamp as
    // the stored ones do before they choose, so the project and the preferences always receive
    // the same value; the parse rule text and its two flags also go to the preferences when the
    // project has no set of its own (the reset after an invalid expression needs them there).
    // A project's active handle is its unsigned 16-bit field.
    std::int16_t GetEffectiveAssemblyAlgorithm() const;
    void SetEffectiveAssemblyAlgorithm(std::int32_t value);
    std::int16_t GetEffectiveAssemblyMaxLoopSize() const;
    void SetEffectiveAssemblyMaxLoopSize(std::int32_t value);
    bool GetEffectiveAssemblyUseRealigner() const;
    void SetEffectiveAssemblyUseRealigner(bool value);
    bool GetEffectiveAssemblyPrefer3PrimeGap() const;
    void SetEffectiveAssemblyPrefer3PrimeGap(bool value);
    std::int32_t GetEffectiveAssemblyMinMatchPercentage() const;
    void SetEffectiveAssemblyMinMatchPercentage(std::int32_t value);
    std::int32_t GetEffectiveMinMatchTenths() const { return GetEffectiveAssemblyMinMatchPercentage() * 10; }
    std::int16_t GetEffectiveAssemblyMinOverlap() const;
    void SetEffectiveAssemblyMinOverlap(std::int32_t value);
    std::int32_t GetEffectiveAssemblyActiveAssemblyHandle() const;
    void SetEffectiveAssemblyActiveAssemblyHandle(std::int32_t value);
    bool GetEffectiveAssemblyUserParseRuleComplex() const;
    void SetEffectiveAssemblyUserParseRuleComplex(bool value);
    bool GetEffectiveAssemblyExprIsDelimiter() const;
    void SetEffectiveAssemblyExprIsDelimiter(bool value);
    std::string GetEffectiveAssemblyUserParseRules() const;
    void SetEffectiveAssemblyUserParseRules(const std::string& value);
    std::string GetEffectiveAssemblyUserHandleName(std::int32_t index) const;
    void SetEffectiveAssemblyUserHandleName(std::int32_t index, const std::string& name);

    // The conversion between a parameter manager and the two places the parameters live. The
    // New... managers (over a record in memory) belong to the caller; the effective one carries
    // the current project's binning mode, so that applying it unchanged leaves the mode as it was.
    // Load... and Store... go in the order algorithm, loop size, realigner, 3' gap, match,
    // overlap, active handle, complex rule, expression-is-delimiter, rule text, handle names.
    std::unique_ptr<CParameterMgr> NewParameterMgrFromPreferences() const;
    std::unique_ptr<CParameterMgr> NewParameterMgrFromEffectiveParameters() const;
    void LoadParameterMgrFromPreferences(CParameterMgr& manager) const;
    void LoadParameterMgrFromEffectiveParameters(CParameterMgr& manager) const;
    void StoreParameterMgrAsPreferences(const CParameterMgr& manager);
    // Makes the manager's values the effective ones: a current project whose binning mode differs
    // takes the manager's (the project's document is marked changed, and the answer is true),
    // then every value goes through the effective setters.
    bool ApplyParameterMgr(const CParameterMgr& manager);

    // A tool's run settings: a fresh run name for the tool's package folder under the base folder.
    // The records are declared in Main/ToolFrontEnds/ServiceOptions.h, which callers include.
    static ServiceSettings MakeToolSettings(const std::string& toolName, const Path& baseFolder);
    // Clustal's and MUSCLE's options hold nothing but their run settings, rooted in the product
    // data folder of the current external data home; their choices are not stored here (the
    // ClustalW command-line addition is a key of its own).
    ClustalOptions GetClustalOptions() const;
    MuscleOptions GetMuscleOptions() const;

    // The tools' last choices: read from their keys with the remembered input folder ("Sample
    // Data" while it is gone), and stored back key by key, the input folder first. GSNAP, BWA-MEM
    // and Velvet share the viewer choice and the first two the insert threshold. The getters hand
    // plain records (ToolOptionValues.h), which the tool front ends' option classes (with their
    // tool-specific run folders and services, above this library) are built from.
    GsnapOptionValues GetGsnapOptions() const;
    void SetGsnapOptions(const GsnapOptionValues& values);
    BwaMemOptionValues GetBwaMemOptions() const;
    void SetBwaMemOptions(const BwaMemOptionValues& values);
    MaqOptionValues GetMaqOptions() const;
    void SetMaqOptions(const MaqOptionValues& values);
    VelvetOptionValues GetVelvetOptions() const;
    void SetVelvetOptions(const VelvetOptionValues& values);
    // The Cufflinks family shares "CufflinksLibraryType" (Cuffdiff and Cuffnorm also the
    // normalization method), so a save from one dialog is what the others open with. Their setters
    // store the choices first and the input folder last. A Cuffmerge fraction never stored reads
    // "0.05"; an empty one stays empty.
    CufflinksOptionValues GetCufflinksOptions() const;
    void SetCufflinksOptions(const CufflinksOptionValues& values);
    CufflinksOptionValues GetCuffquantOptions() const { return GetCufflinksOptions(); }
    void SetCuffquantOptions(const CufflinksOptionValues& values) { SetCufflinksOptions(values); }
    CuffmergeOptionValues GetCuffmergeOptions() const;
    void SetCuffmergeOptions(const CuffmergeOptionValues& values);
    CuffdiffOptionValues GetCuffdiffOptions() const;
    void SetCuffdiffOptions(const CuffdiffOptionValues& values);
    CuffnormOptionValues GetCuffnormOptions() const;
    void SetCuffnormOptions(const CuffnormOptionValues& values);
    // FastQC's report folder ("MRUforFastQReportSaveLocation") is kept as a path, as every other
    // remembered folder is; a file written by an older version holds it as plain text, which is
    // still read. While it names nothing that exists the record gets Documents / "FastQC
    // Reports", which is neither made nor stored by the read. Saving stores the record's folder.
    FastQcOptionValues GetFastQcOptions() const;
    void SetFastQcOptions(const FastQcOptionValues& values);
    // The variant-calling dialog's folder is kept as text; empty or naming nothing that exists it
    // reads as the product data folder, not stored. An empty depth reads as its built-in value.
    // The save leaves the remembered input folder of the other tools alone.
    VariantCallingOptionValues GetVariantCallingWithSamtoolsOptions() const;
    void SetVariantCallingWithSamtoolsOptions(const VariantCallingOptionValues& values);

    // The tool dialogs' Restore Defaults: each tool's keys copied one by one from the defaults
    // store into the user store, each by its kind; a key the defaults store lacks keeps the user's
    // value. The viewer choice that GSNAP, BWA-MEM and Velvet share goes back only when
    // asked for; no reset touches a remembered folder. Nothing without both stores.
    void ResetGsnapOptions(bool alsoViewer);
    void ResetBwaMemOptions(bool alsoViewer);
    void ResetVelvetOptions(bool alsoViewer);
    void ResetMaqOptions();
    void ResetCufflinksOptions();
    void ResetCuffquantOptions() { ResetCufflinksOptions(); }
    void ResetCuffmergeOptions();
    void ResetCuffdiffOptions();
    void ResetCuffnormOptions();
    void ResetVariantCallingWithSamtoolsOptions();

    // How a project's reads are grouped when the project names none: 0 not at all, 1 by name (the
    // "Handle" column shows), 2 by MID barcodes (the "MID" column shows). Read from "BinningMode",
    // else 1 when the older "AssemblyUseAssemblyByName" is set; the setter writes both.
    std::int32_t GetBinningMode() const;
    void SetBinningMode(std::int32_t mode);

    // The project window's ten columns (Name, MID, Handle, Sample, Size, Quality, Kind, Label,
    // Modified, Comments), kept under "ProjectWindowColumnSettings" as a text archive of the list.
    // Without that key the older 36-byte "ProjectWindowColumnWidths" is converted, else the built-in
    // list is used; a text that does not load as an archive (a damaged count included) also gives
    // the built-in list, never a partial one. The list comes back as long as it was stored.
    std::vector<ColumnSizeInfo> GetProjectWindowColumnSettings() const;
    void SetProjectWindowColumnSettings(const std::vector<ColumnSizeInfo>& columns);
    // The built-in list; the MID and Handle columns show as the current binning mode says.
    std::vector<ColumnSizeInfo> DefaultProjectWindowColumnSettings() const;
    std::vector<ColumnSizeInfo> MigrateProjectWindowColumnWidths() const;

    // The project template new projects start from: the stored path while it names something
    // that exists, else the empty path (an empty project).
    Path GetTemplateDefaultProjectBlob() const { return GetPath("TemplateDefaultProjectBlob", Path()); }
    void SetTemplateDefaultProjectBlob(const Path& value) { SetPath("TemplateDefaultProjectBlob", value); }

    // The colours of low-, medium- and high-confidence bases: records of three 16-bit components
    // (red, green, blue, in the machine's byte order). An absent key gives 2500/5C00/B900,
    // 9998/CCCB/FFFE and CCCB/FFFE/FFFE (hex); a shorter record replaces only its leading bytes.
    // There are no setters: the values come with the preference file.
    RGBColor GetLowConfidenceColor() const { return GetColor("LowConfidenceColor", RGBColor{0x2500, 0x5C00, 0xB900}); }
    RGBColor GetMediumConfidenceColor() const { return GetColor("MediumConfidenceColor", RGBColor{0x9998, 0xCCCB, 0xFFFE}); }
    RGBColor GetHighConfidenceColor() const { return GetColor("HighConfidenceColor", RGBColor{0xCCCB, 0xFFFE, 0xFFFE}); }

    // The 344-byte CMF 4.1 metadata record, read into and written from the caller's buffer; a
    // null pointer is ignored.
    static constexpr std::size_t kCMFmetaDataSize = 344;
    void GetCMFmetaData(void* record) const { GetRecord("CMFmetaData", record, kCMFmetaDataSize); }
    void SetCMFmetaData(const void* record) { SetRecord("CMFmetaData", record, kCMFmetaDataSize); }

    // The run flags: references voting like reads (set by the assembly engine) and the live
    // value of "RefSeqFillsInHolesInConsensus". The setter changes only the run flag; the
    // preference manager copies it into the key when it saves (and the application into an open
    // project's header).
    bool GetReferencesAsReads() const;
    bool GetRefSeqFillsInHolesInConsensus() const;
    void SetRefSeqFillsInHolesInConsensus(bool value);

    // The project factory's default database kind, the kind a database gets when its creator names
    // none; the preference manager mirrors it in the preference record.
    std::int32_t GetDefaultDatabaseKind() const;
    void SetDefaultDatabaseKind(std::int32_t kind);

    // The titles of the menu items that get the command key with digit 0, 6, 7, 8 or 9; any other
    // digit reads as empty and is not stored.
    std::string GetUserDefinedCommandKey(int digit) const;
    void SetUserDefinedCommandKey(const std::string& itemText, int digit);

    // The don't-show-again switches: the getter answers whether the question is switched off, the
    // setter switches it off (stores 1), so both can be handed to a suppressible alert.
    bool GetDontShowAgainCallSecondaryPeaks() const { return GetFlag("DontShowAgainCallSecondaryPeaks"); }
    void SetDontShowAgainCallSecondaryPeaks() { SetFlag("DontShowAgainCallSecondaryPeaks", true); }
    bool GetDontShowAgainMultipleRefSeqsForClustal() const { return GetFlag("DontShowAgainMultipleRefSeqsForClustal"); }
    void SetDontShowAgainMultipleRefSeqsForClustal() { SetFlag("DontShowAgainMultipleRefSeqsForClustal", true); }

    // The options added to the ClustalW command line ("ClustalCommandLineAddition"): the stored
    // text, or while none (or an empty one) is stored the option text of the default ClustalW
    // parameters, which is not stored by reading it. That text belongs to the tool services,
    // which lie above this library: they install its source; without one the default is empty.
    std::string GetClustalCommandLineAddition() const;
    void SetClustalCommandLineAddition(const std::string& text) { SetString("ClustalCommandLineAddition", text); }
    void ResetClustalCommandLineAddition() { SetClustalCommandLineAddition(DefaultClustalCommandLineAddition()); }
    void SetClustalDefaultAdditionSource(std::function<std::string()> source) { fClustalDefaultAddition = std::move(source); }
    // The base highlighter's settings ("HighlighterSettings", their text form): a default record
    // with whatever the stored text sets read over it; while nothing is stored, the default record.
    HighlighterSettings GetHighlighterSettings() const;
    void SetHighlighterSettings(const HighlighterSettings& settings) { SetString(kHighlighterSettings, settings.ToString()); }
    static constexpr const char* kHighlighterSettings = "HighlighterSettings";
    bool GetDontShowAgainDissolveContig() const { return GetFlag("DontShowAgainDissolveContig"); }
    void SetDontShowAgainDissolveContig() { SetFlag("DontShowAgainDissolveContig", true); }
    bool GetDontShowAgainOpenMultipleWindows() const { return GetFlag("DontShowAgainOpenMultipleWindows"); }
    void SetDontShowAgainOpenMultipleWindows() { SetFlag("DontShowAgainOpenMultipleWindows", true); }
    bool GetDontShowAgainRemoveSelectedSequences() const { return GetFlag("DontShowAgainRemoveSelectedSequences"); }
    void SetDontShowAgainRemoveSelectedSequences() { SetFlag("DontShowAgainRemoveSelectedSequences", true); }
    bool GetDontShowAgainSelectNextSpacebar() const { return GetFlag("DontShowAgainSelectNextSpacebar"); }
    void SetDontShowAgainSelectNextSpacebar() { SetFlag("DontShowAgainSelectNextSpacebar", true); }
    bool GetDontShowAgainSplitAfterSelection() const { return GetFlag("DontShowAgainSplitAfterSelection"); }
    void SetDontShowAgainSplitAfterSelection() { SetFlag("DontShowAgainSplitAfterSelection", true); }
    bool GetDontShowAgainTrimEndsNonOverlapRefSeq() const { return GetFlag("DontShowAgainTrimEndsNonOverlapRefSeq"); }
    void SetDontShowAgainTrimEndsNonOverlapRefSeq() { SetFlag("DontShowAgainTrimEndsNonOverlapRefSeq", true); }
    bool GetDontShowAgainOpenLargeNumberFastQcReports() const { return GetFlag("DontShowAgainOpenLargeNumberFastQcReports"); }
    void SetDontShowAgainOpenLargeNumberFastQcReports() { SetFlag("DontShowAgainOpenLargeNumberFastQcReports", true); }
    bool GetDontShowAgainTrimEnds() const { return GetFlag("DontShowAgainTrimEnds"); }
    void SetDontShowAgainTrimEnds() { SetFlag("DontShowAgainTrimEnds", true); }
    bool GetMigrated47to48() const { return GetFlag("Migrated47to48"); }
    void SetMigrated47to48() { SetFlag("Migrated47to48", true); }

    // The feature keys: the records of the unknown and the default key (empty when unset), the
    // older stored key list (a count and that many records one after the other), and whether key
    // choosers and the key tree show the hierarchy of key levels (off when unset).
    std::string GetReadweaverUnknownFeatureKey() const { return GetString("ReadweaverUnknownFeatureKey"); }
    void SetReadweaverUnknownFeatureKey(std::string_view record) { SetString("ReadweaverUnknownFeatureKey", record); }
    std::string GetReadweaverDefaultFeatureKey() const { return GetString("ReadweaverDefaultFeatureKey"); }
    void SetReadweaverDefaultFeatureKey(std::string_view record) { SetString("ReadweaverDefaultFeatureKey", record); }
    // The built-in key list in the stored list's form (an element of "key" children, typed
    // "string"), made the first time it is asked for and kept for the run; and the user's list
    // ("CurrentFeatureKeyInfo", owned by the store; null while there is none), which the setter
    // replaces, so that the store holds one list however often it is written.
    const TiXmlElement* GetDefaultFeatureKeyDocument();
    const TiXmlElement* GetCurrentFeatureKeyInfo() const;
    void SetCurrentFeatureKeyInfo(std::unique_ptr<TiXmlElement> element);
    static constexpr const char* kCurrentFeatureKeyInfo = "CurrentFeatureKeyInfo";
    std::int32_t GetCurrentFeatureKeyCount() const { return GetInteger("CurrentFeatureKeyCount"); }
    std::string GetCurrentFeatureKeys() const { return GetString("CurrentFeatureKeys"); }
    bool GetIsFeatureKeyListHierarchical() const { return GetFlagOr("IsFeatureKeyListHierarchical", false); }
    void SetIsFeatureKeyListHierarchical(bool value) { SetFlag("IsFeatureKeyListHierarchical", value); }

    // Strings and pairs ("a.b", two signed 16-bit numbers; an unreadable part reads 0).
    std::string GetString(std::string_view key) const;
    void SetString(std::string_view key, std::string_view value);
    void GetPair(std::string_view key, std::int16_t& first, std::int16_t& second) const;
    void SetPair(std::string_view key, std::int16_t first, std::int16_t second);

    // The kinds, for keys whose accessors are not written out yet.
    std::int32_t GetInteger(std::string_view key) const;
    void SetInteger(std::string_view key, std::int32_t value);
    bool GetFlag(std::string_view key) const;
    void SetFlag(std::string_view key, bool value);
    // The user store's flag, else the defaults store's, else fallback.
    bool GetFlagOr(std::string_view key, bool fallback) const;
    RGBColor GetColor(std::string_view key, RGBColor fallback) const;
    // The stored path when it names an existing object, else the fallback.
    Path GetPath(std::string_view key, const Path& fallback) const;
    void SetPath(std::string_view key, const Path& value);
    // GetPath for a key that older versions wrote as the path's plain text: such a text begins
    // with '/', which the path form never does (its first Base64 digit would stand for a byte of
    // 0xFC or more, never the first byte of a UTF-8 text).
    Path GetPathOrOlderText(std::string_view key, const Path& fallback) const;
    // Where a dialog for the key's files starts: the stored folder while it exists, else the
    // key's fallback folder (the "Sample Data" folder for the project, folder-import and
    // sequencing-input keys while it exists), else the Documents folder (made when missing).
    Path GetFolder(std::string_view key) const;
    void GetRecord(std::string_view key, void* record, std::size_t size) const;
    void SetRecord(std::string_view key, const void* record, std::size_t size);

private:
    static_assert(sizeof(Rect) == 8, "a window rectangle is stored as its eight bytes");
    void GetRect(std::string_view key, Rect& rect) const { ReadFixedValue8(userStore, key, &rect); }
    void SetRect(std::string_view key, const Rect& rect) { WriteFixedValue8(userStore, key, &rect); }
    Rect GetSingleRect(std::string_view key) const
    {
        Rect rect{0, 0, 0, 0};
        GetRect(key, rect);
        return rect;
    }
    CentralizedPreferenceManager();
    ~CentralizedPreferenceManager();
    CentralizedPreferenceManager(const CentralizedPreferenceManager&) = delete;
    CentralizedPreferenceManager& operator=(const CentralizedPreferenceManager&) = delete;

    enum class DefaultKind { kInteger, kFlag, kText };
    void CopyDefaults(DefaultKind kind, std::initializer_list<std::string_view> keys);
    std::string DefaultClustalCommandLineAddition() const { return fClustalDefaultAddition ? fClustalDefaultAddition() : std::string(); }

    ExtendedAttributeStore* userStore = nullptr;
    ExtendedAttributeStore* defaultsStore = nullptr;
    std::function<std::string()> fClustalDefaultAddition;
    std::unique_ptr<TiXmlDocument> featureKeyDocument;
};

inline CentralizedPreferenceManager& ThePreferenceTable() { return CentralizedPreferenceManager::Instance(); }
