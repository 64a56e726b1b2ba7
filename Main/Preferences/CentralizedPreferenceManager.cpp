/*
 * Reads and writes preferences by key in a user store that the object only points to, and turns
 * the stored integers, texts, blobs and records into typed values. SetUserStore has to supply that
 * store first; until then the basic getters answer zero, empty or the caller's fallback, and the
 * basic setters do nothing. The per-tool option functions gather several keys into one value
 * struct and write them back, and their Reset partners go through CopyDefaults, which copies the
 * built-in values over the user's. A few settings live outside the store, in the project factory
 * and the shared run flags, and are only forwarded.
 */
#include "Main/Preferences/CentralizedPreferenceManager.h"

#include "Main/ProjectRecords/CProjectFactory.h"

#include "Main/Preferences/DefaultFeatureKeys.h"
#include "Main/Preferences/SharedRunFlags.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/ToolFrontEnds/ServiceOptions.h"
#include "Main/UIExtensions/BaseRuns.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include <tinyxml.h>

CentralizedPreferenceManager& CentralizedPreferenceManager::Instance()
{
    // Never destroyed: other objects that live until exit may still read preferences.
    static auto* instance = new CentralizedPreferenceManager;
    return *instance;
}

// The document starts without a root element, which GetDefaultFeatureKeyDocument takes as the sign
// that the list has not been built yet.
CentralizedPreferenceManager::CentralizedPreferenceManager() : featureKeyDocument(std::make_unique<TiXmlDocument>()) {}

// Defined here because deleting the unique_ptr's TiXmlDocument needs the complete type, which
// tinyxml.h supplies to this file.
CentralizedPreferenceManager::~CentralizedPreferenceManager() = default;

// Builds the built-in feature key list on the first call and hands out the same root element
// afterwards. The element belongs to featureKeyDocument, so callers must not delete it and have to
// clone it before changing or storing it.
const TiXmlElement* CentralizedPreferenceManager::GetDefaultFeatureKeyDocument()
{
    if (!featureKeyDocument->RootElement()) {
        TiXmlElement list("element");
        list.SetAttribute("key", kCurrentFeatureKeyInfo);
        list.SetAttribute("type", "string");
        for (const DefaultFeatureKeyRow& row : DefaultFeatureKeyRows()) {
            TiXmlElement key("key");
            key.SetAttribute("name", row.name);
            key.SetAttribute("level", int(row.level));
            key.SetAttribute("color", row.color);
            key.SetAttribute("alsoShow", row.alsoShow);
            key.SetAttribute("underline", row.underline ? 1 : 0);
            key.SetAttribute("invertCase", row.invertCase ? 1 : 0);
            key.SetAttribute("display", row.display ? 1 : 0);
            key.SetAttribute("displayName", row.displayName);
            // InsertEndChild adds a clone, so the local element may go out of scope at the end of
            // each turn. Attributes set on it after this call would not reach the list.
            list.InsertEndChild(key);
        }
        featureKeyDocument->InsertEndChild(list);
    }
    return featureKeyDocument->RootElement();
}

// Gathers the assembly keys into one struct. Loop size, match percentage and overlap are clamped
// here, at the read, so a stored value outside its range never reaches a caller of this function.
AssemblyPreferenceValues CentralizedPreferenceManager::GetAssemblyPreferenceValues() const
{
    AssemblyPreferenceValues values;
    values.algorithm = GetAssemblyAlgorithm();
    values.maxLoopSize = ClampedAssemblyMaxLoopSize(GetAssemblyMaxLoopSize());
    values.useRealigner = GetAssemblyUseRealigner();
    values.prefer3PrimeGap = GetAssemblyPrefer3PrimeGap();
    // The clamp comes before the narrowing to 16 bits; the other way round, a large stored value
    // could wrap round into the valid range and pass unnoticed.
    values.minMatchPercentage = std::int16_t(ClampedAssemblyMinMatchPercentage(GetAssemblyMinMatchPercentage()));
    values.minOverlap = ClampedAssemblyMinOverlap(GetAssemblyMinOverlap());
    values.activeHandle = std::uint16_t(GetAssemblyActiveAssemblyHandle());
    values.ruleComplex = GetAssemblyUserParseRuleComplex();
    values.exprIsDelimiter = GetAssemblyExprIsDelimiter();
    values.userParseRules = GetAssemblyUserParseRules();
    // The struct's array sets how many handle names are read, and the setter loops over the same
    // size. Each name is cut to kAssemblyHandleNameLimit; substr from 0 also accepts an empty
    // name.
    for (std::size_t index = 0; index < values.handleNames.size(); ++index)
        values.handleNames[index] = GetAssemblyUserHandleName(std::int32_t(index)).substr(0, kAssemblyHandleNameLimit);
    values.binningMode = GetBinningMode();
    values.templateProjectPath = GetTemplateDefaultProjectBlob().utf8();
    return values;
}

// Hands the values on without clamping or cutting them, since GetAssemblyPreferenceValues does
// that when they are read. The binning mode goes through SetBinningMode, which also keeps the
// older by-name flag in step.
void CentralizedPreferenceManager::SetAssemblyPreferenceValues(const AssemblyPreferenceValues& values)
{
    SetAssemblyAlgorithm(values.algorithm);
    SetAssemblyMaxLoopSize(values.maxLoopSize);
    SetAssemblyUseRealigner(values.useRealigner);
    SetAssemblyPrefer3PrimeGap(values.prefer3PrimeGap);
    SetAssemblyMinMatchPercentage(values.minMatchPercentage);
    SetAssemblyMinOverlap(values.minOverlap);
    SetAssemblyActiveAssemblyHandle(values.activeHandle);
    SetAssemblyUserParseRuleComplex(values.ruleComplex);
    SetAssemblyExprIsDelimiter(values.exprIsDelimiter);
    SetAssemblyUserParseRules(values.userParseRules);
    for (std::size_t index = 0; index < values.handleNames.size(); ++index)
        SetAssemblyUserHandleName(std::int32_t(index), values.handleNames[index]);
    SetBinningMode(values.binningMode);
}

ServiceSettings CentralizedPreferenceManager::MakeToolSettings(const std::string& toolName, const Path& baseFolder)
{
    return ServiceSettings(toolName, baseFolder);
}

// Clustal and MUSCLE take their options from a ServiceSettings made for the tool's name in the
// product support folder, not from the key getters used by the tools below. The object is made
// anew on each call.
ClustalOptions CentralizedPreferenceManager::GetClustalOptions() const
{
    return ClustalOptions(MakeToolSettings("Clustal", GetProductSupportFolder()));
}

MuscleOptions CentralizedPreferenceManager::GetMuscleOptions() const
{
    return MuscleOptions(MakeToolSettings("MUSCLE", GetProductSupportFolder()));
}

// The initialisers are positional, so their order must match the fields of GsnapOptionValues;
// several neighbours are integers, and a swap could compile without complaint. The input folder,
// insert threshold and viewer are shared with BWA-MEM.
GsnapOptionValues CentralizedPreferenceManager::GetGsnapOptions() const
{
    return {GetMRUforInputNGSData(), GetViewGsnapResultsUsing(), GetInteger("GsnapQualityEncoding"),
            GetInteger("GsnapAnalysisType"), GetInteger("GsnapUnalignedReadsOption"), GetSAMinsertThreshold()};
}

void CentralizedPreferenceManager::SetGsnapOptions(const GsnapOptionValues& values)
{
    SetMRUforInputNGSData(values.inputFolder);
    SetInteger("GsnapQualityEncoding", values.qualityEncoding);
    SetInteger("GsnapAnalysisType", values.analysisType);
    SetInteger("GsnapUnalignedReadsOption", values.unalignedReadsOption);
    SetSAMinsertThreshold(values.insertThreshold);
    SetViewGsnapResultsUsing(values.viewer);
}

BwaMemOptionValues CentralizedPreferenceManager::GetBwaMemOptions() const
{
    return {GetMRUforInputNGSData(),          GetInteger("BwaMemMatchScore"),          GetInteger("BwaMemMismatchPenalty"),
            GetInteger("BwaMemGapOpenPenalty"), GetInteger("BwaMemGapExtensionPenalty"), GetSAMinsertThreshold(),
            GetViewGsnapResultsUsing()};
}

// Also changes what GSNAP shows next, because the input folder, the insert threshold and the
// results viewer are the same settings for both tools.
void CentralizedPreferenceManager::SetBwaMemOptions(const BwaMemOptionValues& values)
{
    SetMRUforInputNGSData(values.inputFolder);
    SetInteger("BwaMemMatchScore", values.matchScore);
    SetInteger("BwaMemMismatchPenalty", values.mismatchPenalty);
    SetInteger("BwaMemGapOpenPenalty", values.gapOpenPenalty);
    SetInteger("BwaMemGapExtensionPenalty", values.gapExtensionPenalty);
    SetSAMinsertThreshold(values.insertThreshold);
    SetViewGsnapResultsUsing(values.viewer);
}

// MAQ has a viewer setting of its own, unlike BWA-MEM and Velvet, which use GSNAP's. Only the
// input folder is shared with the other tools.
MaqOptionValues CentralizedPreferenceManager::GetMaqOptions() const
{
    return {GetMRUforInputNGSData(), GetViewMaqResultsUsing(), GetMaqAnalysisType()};
}

void CentralizedPreferenceManager::SetMaqOptions(const MaqOptionValues& values)
{
    SetMRUforInputNGSData(values.inputFolder);
    SetMaqAnalysisType(values.analysisType);
    SetViewMaqResultsUsing(values.viewer);
}

// The viewer is the one GSNAP and BWA-MEM use, so choosing another for Velvet changes it for them
// too.
VelvetOptionValues CentralizedPreferenceManager::GetVelvetOptions() const
{
    return {GetMRUforInputNGSData(), GetInteger("VelvetHashLength"), GetFlag("VelvetStrandSpecific"), GetViewGsnapResultsUsing()};
}

void CentralizedPreferenceManager::SetVelvetOptions(const VelvetOptionValues& values)
{
    SetMRUforInputNGSData(values.inputFolder);
    SetInteger("VelvetHashLength", values.hashLength);
    SetFlag("VelvetStrandSpecific", values.strandSpecific);
    SetViewGsnapResultsUsing(values.viewer);
}

CufflinksOptionValues CentralizedPreferenceManager::GetCufflinksOptions() const
{
    return {GetMRUforInputNGSData(), GetInteger("CufflinksLibraryType")};
}

// CufflinksLibraryType is also read and written by the Cuffdiff and Cuffnorm options, so a change
// here shows up in all three.
void CentralizedPreferenceManager::SetCufflinksOptions(const CufflinksOptionValues& values)
{
    SetInteger("CufflinksLibraryType", values.libraryType);
    SetMRUforInputNGSData(values.inputFolder);
}

CuffmergeOptionValues CentralizedPreferenceManager::GetCuffmergeOptions() const
{
    constexpr std::string_view kFraction = "CuffmergeMinimumIsoformFraction";
    CuffmergeOptionValues values{GetMRUforInputNGSData()};
    // The stored fraction replaces the struct's initial value only when the key is present.
    // Presence alone decides: an empty stored text is taken as it is, unlike the read depths in
    // the variant calling options.
    if (userStore && userStore->Has(kFraction))
        values.minimumIsoformFraction = GetString(kFraction);
    return values;
}

void CentralizedPreferenceManager::SetCuffmergeOptions(const CuffmergeOptionValues& values)
{
    SetString("CuffmergeMinimumIsoformFraction", values.minimumIsoformFraction);
    SetMRUforInputNGSData(values.inputFolder);
}

// The library type is shared with Cufflinks and Cuffnorm, and the normalization method with
// Cuffnorm; only the time series flag and the dispersion method are Cuffdiff's own.
CuffdiffOptionValues CentralizedPreferenceManager::GetCuffdiffOptions() const
{
    return {GetMRUforInputNGSData(), GetFlag("CuffdiffTreatAsTimeSeries"), GetInteger("CufflinksLibraryType"),
            GetInteger("CuffdiffDispersionMethod"), GetInteger("CufflinksSuiteLibraryNormalizationMethod")};
}

void CentralizedPreferenceManager::SetCuffdiffOptions(const CuffdiffOptionValues& values)
{
    SetFlag("CuffdiffTreatAsTimeSeries", values.treatAsTimeSeries);
    SetInteger("CufflinksLibraryType", values.libraryType);
    SetInteger("CuffdiffDispersionMethod", values.dispersionMethod);
    SetInteger("CufflinksSuiteLibraryNormalizationMethod", values.normalizationMethod);
    SetMRUforInputNGSData(values.inputFolder);
}

CuffnormOptionValues CentralizedPreferenceManager::GetCuffnormOptions() const
{
    return {GetMRUforInputNGSData(), GetInteger("CufflinksLibraryType"), GetInteger("CufflinksSuiteLibraryNormalizationMethod")};
}

void CentralizedPreferenceManager::SetCuffnormOptions(const CuffnormOptionValues& values)
{
    SetInteger("CufflinksLibraryType", values.libraryType);
    SetInteger("CufflinksSuiteLibraryNormalizationMethod", values.normalizationMethod);
    SetMRUforInputNGSData(values.inputFolder);
}

namespace {

// A folder kept as text: itself while it names something that exists, else the fallback.
Path ExistingFolderOr(const std::string& text, const Path& fallback)
{
    const Path folder(text);
    return folder.empty() || !folder.exists() ? fallback : folder;
}

} // namespace

FastQcOptionValues CentralizedPreferenceManager::GetFastQcOptions() const
{
    // The report folder may be stored as plain text or as a blob, hence GetPathOrOlderText. Its
    // fallback, "FastQC Reports" in Documents, is returned without a check that it exists, so the
    // user of the value must be ready to make it.
    return {GetMRUforInputNGSData(),
            GetPathOrOlderText("MRUforFastQReportSaveLocation", DocumentsFolderPath() / "FastQC Reports"),
            GetFlag("FastQReportViewResultsNow")};
}

void CentralizedPreferenceManager::SetFastQcOptions(const FastQcOptionValues& values)
{
    SetFlag("FastQReportViewResultsNow", values.viewResultsNow);
    SetPath("MRUforFastQReportSaveLocation", values.reportFolder);
    SetMRUforInputNGSData(values.inputFolder);
}

VariantCallingOptionValues CentralizedPreferenceManager::GetVariantCallingWithSamtoolsOptions() const
{
    // This folder is stored as text, written by SetString below, so it cannot be read through
    // GetPath, which expects a blob.
    VariantCallingOptionValues values{ExistingFolderOr(GetString("VariantCallingWithSamtoolsMruPath"), GetProductSupportFolder())};
    // Replaces a value only when the stored text is not empty, so a missing or blank entry leaves
    // the initial value that VariantCallingOptionValues gives the field.
    const auto keep = [this](std::string_view key, std::string& value) {
        if (std::string stored = GetString(key); !stored.empty())
            value = std::move(stored);
    };
    keep("VariantCallingWithSamtoolsMinimumReadDepth", values.minimumReadDepth);
    keep("VariantCallingWithSamtoolsMaximumReadDepth", values.maximumReadDepth);
    keep("VariantCallingWithSamtoolsMinimumAlternateBases", values.minimumAlternateBases);
    return values;
}

void CentralizedPreferenceManager::SetVariantCallingWithSamtoolsOptions(const VariantCallingOptionValues& values)
{
    SetString("VariantCallingWithSamtoolsMruPath", values.folder.utf8());
    SetString("VariantCallingWithSamtoolsMinimumReadDepth", values.minimumReadDepth);
    SetString("VariantCallingWithSamtoolsMaximumReadDepth", values.maximumReadDepth);
    SetString("VariantCallingWithSamtoolsMinimumAlternateBases", values.minimumAlternateBases);
}

// Writes the built-in value of each key into the user store, converted as the kind says; the
// user's key stays present and holds a copy of the default. With either store missing nothing
// changes. The kind must suit how the key is read elsewhere.
void CentralizedPreferenceManager::CopyDefaults(DefaultKind kind, std::initializer_list<std::string_view> keys)
{
    if (!userStore || !defaultsStore)
        return;
    for (const std::string_view key : keys) {
        // A key the built-in document lacks keeps the user's value rather than turning into 0.
        if (!defaultsStore->Has(key))
            continue;
        switch (kind) {
        case DefaultKind::kInteger:
            SetInteger(key, defaultsStore->GetInteger(key));
            break;
        case DefaultKind::kFlag:
            // Any nonzero default becomes 1, so a built-in 5 would be stored as 1.
            SetFlag(key, defaultsStore->GetInteger(key) != 0);
            break;
        case DefaultKind::kText:
            SetString(key, defaultsStore->GetString(key));
            break;
        }
    }
}

// Resetting the insert threshold resets it for BWA-MEM as well. The viewer is shared with BWA-MEM
// and Velvet, so it is reset only when the caller asks for it.
void CentralizedPreferenceManager::ResetGsnapOptions(bool alsoViewer)
{
    CopyDefaults(DefaultKind::kInteger, {"GsnapQualityEncoding", "GsnapAnalysisType", "GsnapUnalignedReadsOption", "SAMinsertThreshold"});
    if (alsoViewer)
        CopyDefaults(DefaultKind::kInteger, {"ViewGsnapResultsUsing"});
}

void CentralizedPreferenceManager::ResetBwaMemOptions(bool alsoViewer)
{
    CopyDefaults(DefaultKind::kInteger, {"BwaMemMatchScore", "BwaMemMismatchPenalty", "BwaMemGapOpenPenalty",
                                         "BwaMemGapExtensionPenalty", "SAMinsertThreshold"});
    if (alsoViewer)
        CopyDefaults(DefaultKind::kInteger, {"ViewGsnapResultsUsing"});
}

void CentralizedPreferenceManager::ResetVelvetOptions(bool alsoViewer)
{
    CopyDefaults(DefaultKind::kInteger, {"VelvetHashLength"});
    CopyDefaults(DefaultKind::kFlag, {"VelvetStrandSpecific"});
    if (alsoViewer)
        CopyDefaults(DefaultKind::kInteger, {"ViewGsnapResultsUsing"});
}

void CentralizedPreferenceManager::ResetMaqOptions()
{
    CopyDefaults(DefaultKind::kInteger, {"MaqAnalysisType", "ViewMaqResultsUsing"});
}

void CentralizedPreferenceManager::ResetCufflinksOptions() { CopyDefaults(DefaultKind::kInteger, {"CufflinksLibraryType"}); }

void CentralizedPreferenceManager::ResetCuffmergeOptions()
{
    CopyDefaults(DefaultKind::kText, {"CuffmergeMinimumIsoformFraction"});
}

// The library type and normalization method belong to the other Cufflinks tools too, so this reset
// changes what Cufflinks and Cuffnorm read.
void CentralizedPreferenceManager::ResetCuffdiffOptions()
{
    CopyDefaults(DefaultKind::kFlag, {"CuffdiffTreatAsTimeSeries"});
    CopyDefaults(DefaultKind::kInteger,
                 {"CufflinksLibraryType", "CuffdiffDispersionMethod", "CufflinksSuiteLibraryNormalizationMethod"});
}

void CentralizedPreferenceManager::ResetCuffnormOptions()
{
    CopyDefaults(DefaultKind::kInteger, {"CufflinksLibraryType", "CufflinksSuiteLibraryNormalizationMethod"});
}

// Resets the three limits and leaves the remembered folder as the user last chose it.
void CentralizedPreferenceManager::ResetVariantCallingWithSamtoolsOptions()
{
    CopyDefaults(DefaultKind::kText, {"VariantCallingWithSamtoolsMinimumReadDepth", "VariantCallingWithSamtoolsMaximumReadDepth",
                                      "VariantCallingWithSamtoolsMinimumAlternateBases"});
}

// Without a store or a stored text the result is a default-constructed HighlighterSettings;
// FromString is not run on an empty text in that case.
HighlighterSettings CentralizedPreferenceManager::GetHighlighterSettings() const
{
    HighlighterSettings settings;
    if (userStore && userStore->Has(kHighlighterSettings))
        settings.FromString(GetString(kHighlighterSettings));
    return settings;
}

// Null without a user store. The built-in list is not substituted here;
// GetDefaultFeatureKeyDocument supplies that one.
const TiXmlElement* CentralizedPreferenceManager::GetCurrentFeatureKeyInfo() const
{
    return userStore ? userStore->GetElement(kCurrentFeatureKeyInfo) : nullptr;
}

// Takes ownership of the element in every case. A null element is ignored and does not clear the
// stored list.
void CentralizedPreferenceManager::SetCurrentFeatureKeyInfo(std::unique_ptr<TiXmlElement> element)
{
    if (!userStore || !element)
        return;
    // The store's ownership rule depends on whether the key exists, so the test must come before
    // the call. Passing release() for an existing key would leak the element, and passing get()
    // for a new key would leave the store with a pointer that is freed on return.
    if (userStore->Has(kCurrentFeatureKeyInfo))
        userStore->SetElement(kCurrentFeatureKeyInfo, element.get()); // the store keeps a copy
    else
        userStore->SetElement(kCurrentFeatureKeyInfo, element.release()); // the store takes it over
}

namespace {

// What base runs are drawn with: the confidence colours from the table, the highlight colour of
// the stored highlighter settings; the colour-index switch, and the highlight colour while no
// settings are stored, keep the values of the process-wide record.
BaseDrawPreferences ReadBaseDrawPreferences()
{
    BaseDrawPreferences values = BaseDrawPreferenceValues();
    const CentralizedPreferenceManager& table = ThePreferenceTable();
    values.lowConfidence = table.GetLowConfidenceColor();
    values.mediumConfidence = table.GetMediumConfidenceColor();
    values.highConfidence = table.GetHighConfidenceColor();
    // The highlighter paints in the colour its settings were given.
    if (table.GetUserStore() && table.GetUserStore()->Has(CentralizedPreferenceManager::kHighlighterSettings))
        values.highlight = table.GetHighlighterSettings().GetColor();
    return values;
}

} // namespace

// The store is not owned: it must outlive its use here, and its owner should pass null before
// deleting it. Null also removes the base drawing reader, so base runs no longer ask this table
// for their colours.
void CentralizedPreferenceManager::SetUserStore(ExtendedAttributeStore* store)
{
    userStore = store;
    SetBaseDrawPreferenceReader(store ? ReadBaseDrawPreferences : nullptr);
}

// Looks in the user store, then in the defaults, then takes the fallback. Presence decides, not
// the value: a user's 0 over a default of 1 gives false.
bool CentralizedPreferenceManager::GetFlagOr(std::string_view key, bool fallback) const
{
    if (userStore && userStore->Has(key))
        return userStore->GetInteger(key) != 0;
    if (defaultsStore && defaultsStore->Has(key))
        return defaultsStore->GetInteger(key) != 0;
    return fallback;
}

std::int32_t CentralizedPreferenceManager::GetTrimLogSizeBytes() const
{
    // The stored size counts units of 1048576 bytes. The shift is done in 64 bits because 2048
    // units make 2147483648, one more than an int32 holds; the clamp then gives 2147483647. A size
    // of 3 gives 3145728.
    const std::int64_t bytes = std::int64_t(GetTrimLogSize()) << 20;
    return std::int32_t(std::clamp<std::int64_t>(bytes, 0, INT32_MAX));
}

MultiPhaseTrimEndsSettings CentralizedPreferenceManager::GetMultiPhaseTrimEndsSettings() const
{
    MultiPhaseTrimEndsSettings settings;
    // The settings need their initial values before the read, because GetRecord leaves them alone
    // when nothing is stored and replaces only the leading bytes when the stored record is
    // shorter. The struct's memory layout is the stored format, so moving or resizing a field
    // changes how existing preferences are read.
    InitMultiPhaseTrimEndsSettings(&settings);
    GetRecord("MultiPhaseTrimEndsSettings", &settings, sizeof settings);
    return settings;
}

void CentralizedPreferenceManager::SetMultiPhaseTrimEndsSettings(const MultiPhaseTrimEndsSettings* settings)
{
    if (settings)
        SetRecord("MultiPhaseTrimEndsSettings", settings, sizeof *settings);
}

// An empty stored text counts as not set and gives the default addition, as does a missing user
// store.
std::string CentralizedPreferenceManager::GetClustalCommandLineAddition() const
{
    const std::string stored = userStore ? GetString("ClustalCommandLineAddition") : std::string();
    return stored.empty() ? DefaultClustalCommandLineAddition() : stored;
}

std::int32_t CentralizedPreferenceManager::GetVarianceTableExportFormat() const
{
    constexpr std::int32_t kVarianceTableReport = 2558;
    const bool stored = (userStore && userStore->Has("VarianceTableExportFormat")) ||
                        (defaultsStore && defaultsStore->Has("VarianceTableExportFormat"));
    return stored ? GetInteger("VarianceTableExportFormat") : kVarianceTableReport;
}

RGBColor CentralizedPreferenceManager::GetColor(std::string_view key, RGBColor fallback) const
{
    // Three 16-bit components, six bytes, in the machine's order (RGBColor's own layout).
    static_assert(sizeof(RGBColor) == 6, "a colour record is six bytes");
    // The by-value parameter doubles as the buffer: a missing key leaves the caller's colour in
    // it, and a stored one overwrites it.
    GetRecord(key, &fallback, sizeof fallback);
    return fallback;
}

std::int32_t CentralizedPreferenceManager::GetInteger(std::string_view key) const
{
    return userStore ? userStore->GetInteger(key) : 0;
}

void CentralizedPreferenceManager::SetInteger(std::string_view key, std::int32_t value)
{
    if (userStore)
        userStore->SetInteger(key, value);
}

bool CentralizedPreferenceManager::GetFlag(std::string_view key) const
{
    return GetInteger(key) != 0;
}

void CentralizedPreferenceManager::SetFlag(std::string_view key, bool value)
{
    if (userStore)
        userStore->SetInteger(key, value ? 1 : 0);
}

// Returns the stored path only while something exists there; a missing key, an empty path or a
// vanished target gives the fallback, which is not checked itself.
Path CentralizedPreferenceManager::GetPath(std::string_view key, const Path& fallback) const
{
    if (!userStore || !userStore->Has(key))
        return fallback;
    const Path stored(userStore->GetBlob(key));
    // The error_code overload keeps exists from throwing, for instance on a folder that may not be
    // searched; such a path counts as missing.
    std::error_code error;
    if (stored.empty() || !std::filesystem::exists(stored.toFilesystemPath(), error))
        return fallback;
    return stored;
}

Path CentralizedPreferenceManager::GetPathOrOlderText(std::string_view key, const Path& fallback) const
{
    if (!userStore || !userStore->Has(key))
        return fallback;
    const std::string text = userStore->GetString(key);
    // Text starting with a slash is the older form and is used as the path itself. Anything else
    // is left to GetPath, which reads the same key as a blob, the form SetPath writes.
    if (text.empty() || text.front() != '/')
        return GetPath(key, fallback);
    const Path stored(text);
    std::error_code error;
    return std::filesystem::exists(stored.toFilesystemPath(), error) ? stored : fallback;
}

void CentralizedPreferenceManager::SetPath(std::string_view key, const Path& value)
{
    if (userStore)
        userStore->SetBlob(key, value.utf8());
}

namespace {
// Ends every path in the stored list, the last one included, so it is a terminator and not a
// separator. A path containing this character would be read back as two.
constexpr char kPathListEnd = '\x17';
} // namespace

// Returns the recent files in stored order, leaving out those that no longer exist. The stored
// list is not changed, so a file on a volume that is away for a while appears again once it is
// back, unless the shortened list has been saved meanwhile.
std::vector<Path> CentralizedPreferenceManager::GetMRUforOpenRecent() const
{
    std::vector<Path> paths;
    if (!userStore || !userStore->Has("MRUforOpenRecent"))
        return paths;
    const std::string text = userStore->GetBlob("MRUforOpenRecent");
    std::size_t start = 0;
    // With "/a" and "/b" stored, terminators stand at 2 and 5: the first piece is characters 0 to
    // 1, start moves to 3, the second piece is 3 to 4, and the next search finds nothing. Text
    // after the last terminator is dropped.
    for (std::size_t end = text.find(kPathListEnd); end != std::string::npos; end = text.find(kPathListEnd, start)) {
        const Path piece(text.substr(start, end - start));
        start = end + 1;
        std::error_code error;
        if (!piece.empty() && std::filesystem::exists(piece.toFilesystemPath(), error))
            paths.push_back(piece);
    }
    return paths;
}

void CentralizedPreferenceManager::SetMRUforOpenRecent(const std::vector<Path>& paths)
{
    if (!userStore)
        return;
    std::string text;
    for (const Path& path : paths) {
        text += path.utf8();
        text += kPathListEnd;
    }
    userStore->SetBlob("MRUforOpenRecent", text);
}

Path CentralizedPreferenceManager::GetFolder(std::string_view key) const
{
    // An empty fallback lets the next test tell "nothing usable stored" from a real folder.
    const Path stored = GetPath(key, Path());
    if (!stored.empty())
        return stored;
    // The project, folder-import and sequencing-input folders fall back to the shipped sample
    // data, where a new user finds something to open; a dialog cannot start in a folder that an
    // installation without it lacks, so then Documents.
    for (const std::string_view sampleKey : {"MRUforProject", "MRUforImportFolder", "MRUforInputNGSData"})
        if (key == sampleKey)
            if (const Path sampleData = SampleDataFolderPath(); sampleData.isDirectory())
                return sampleData;
    return DocumentsFolderPath();
}

// Copies the stored bytes over the caller's record, which must hold its defaults beforehand and be
// of a type that may be copied bytewise. Nothing is touched without a record, store or key.
void ReadRecordBlob(const ExtendedAttributeStore* store, std::string_view key, void* record, std::size_t size)
{
    if (!record || !store || !store->Has(key))
        return;
    const std::string bytes = store->GetBlob(key);
    // The smaller size bounds the copy. A 4-byte blob read into a 6-byte colour replaces red and
    // green and keeps the caller's blue; bytes beyond the record's size are ignored.
    std::memcpy(record, bytes.data(), std::min(bytes.size(), size));
}

void WriteRecordBlob(ExtendedAttributeStore* store, std::string_view key, const void* record, std::size_t size)
{
    if (!record || !store)
        return;
    // The explicit length keeps zero bytes inside the record from ending it early.
    store->SetBlob(key, std::string_view(static_cast<const char*>(record), size));
}

void CentralizedPreferenceManager::GetRecord(std::string_view key, void* record, std::size_t size) const
{
    ReadRecordBlob(userStore, key, record, size);
}

void CentralizedPreferenceManager::SetRecord(std::string_view key, const void* record, std::size_t size)
{
    WriteRecordBlob(userStore, key, record, size);
}

// Tries the current key, then the two older ones from newer to older, then the default. Although
// const, it may write: an older home that still exists is copied to the current key, so the next
// call finds it at once. The older keys stay as they are.
Path CentralizedPreferenceManager::GetExternalDataHome() const
{
    if (!userStore)
        return GetDefaultExternalDataHome();
    const Path stored = GetPath("MRUforExternalDataHome", Path());
    if (!stored.empty())
        return stored;
    // The homes older versions stored: a POSIX path, and before it a colon-separated volume path.
    // Taking one over writes the store, which the table only points to.
    const auto existing = [](const Path& path) { return !path.empty() && path.exists(); };
    const Path folder(GetString("BrindleWorksHomeFolder"));
    if (existing(folder)) {
        userStore->SetBlob("MRUforExternalDataHome", folder.utf8());
        return folder;
    }
    const std::string oldest = GetString("BrindleWorksHome");
    // A colon marks the volume form, which needs conversion; text without one is taken as a path
    // already.
    const Path converted = oldest.find(':') != std::string::npos ? PosixPathFromColonPath(oldest) : Path(oldest);
    if (existing(converted)) {
        userStore->SetBlob("MRUforExternalDataHome", converted.utf8());
        return converted;
    }
    return GetDefaultExternalDataHome();
}

// Without a store the process-wide assembly preferences hold the mode. With one, BinningMode wins
// when present; otherwise the older by-name flag is translated, nonzero to 1 and zero to 0.
std::int32_t CentralizedPreferenceManager::GetBinningMode() const
{
    if (!userStore)
        return AssemblyPreferences().binningMode;
    if (userStore->Has("BinningMode"))
        return userStore->GetInteger("BinningMode");
    return GetInteger("AssemblyUseAssemblyByName") != 0 ? 1 : 0;
}

void CentralizedPreferenceManager::SetBinningMode(std::int32_t mode)
{
    if (!userStore)
        AssemblyPreferences().binningMode = mode;
    // Both keys are written so that readers of the older flag agree with the mode: mode 1 sets the
    // flag, while 0 or 2 clears it. Without a store these two calls do nothing and only the
    // process-wide value changes.
    SetInteger("BinningMode", mode);
    SetInteger("AssemblyUseAssemblyByName", mode == 1 ? 1 : 0);
}

// The project factory holds this value, so it can be read and set without a user store.
std::int32_t CentralizedPreferenceManager::GetDefaultDatabaseKind() const
{
    return TheProjectFactory().GetDefaultKind();
}

void CentralizedPreferenceManager::SetDefaultDatabaseKind(std::int32_t kind)
{
    TheProjectFactory().SetDefaultKind(kind);
}

// This and the two functions below use the shared run flags and not the store, so SetUserStore
// does not affect them.
bool CentralizedPreferenceManager::GetReferencesAsReads() const
{
    return SharedRunFlags::Instance().GetReferencesAsReads();
}

bool CentralizedPreferenceManager::GetRefSeqFillsInHolesInConsensus() const
{
    return SharedRunFlags::Instance().GetRefSeqFillsInHoles();
}

void CentralizedPreferenceManager::SetRefSeqFillsInHolesInConsensus(bool value)
{
    SharedRunFlags::Instance().SetRefSeqFillsInHoles(value);
}

namespace {

// Only 0 and 6 to 9 can be assigned by the user. The getter answers empty text for other digits
// and the setter ignores them, so no keys such as UserDefinedCommandKey3 are created.
bool IsCommandKeyDigit(int digit)
{
    return digit == 0 || (digit >= 6 && digit <= 9);
}

} // namespace

std::string CentralizedPreferenceManager::GetUserDefinedCommandKey(int digit) const
{
    return IsCommandKeyDigit(digit) ? GetString("UserDefinedCommandKey" + std::to_string(digit)) : std::string();
}

void CentralizedPreferenceManager::SetUserDefinedCommandKey(const std::string& itemText, int digit)
{
    if (IsCommandKeyDigit(digit))
        SetString("UserDefinedCommandKey" + std::to_string(digit), itemText);
}

std::string CentralizedPreferenceManager::GetString(std::string_view key) const
{
    return userStore ? userStore->GetString(key) : std::string();
}

void CentralizedPreferenceManager::SetString(std::string_view key, std::string_view value)
{
    if (userStore)
        userStore->SetString(key, value);
}

void CentralizedPreferenceManager::GetPair(std::string_view key, std::int16_t& first, std::int16_t& second) const
{
    // Both results are cleared first, so a missing store or key gives 0 and 0 and not whatever the
    // caller's variables held.
    first = second = 0;
    if (!userStore || !userStore->Has(key))
        return;
    const std::uint32_t packed = userStore->GetFloatPair(key);
    // The low half is the first value and the high half the second, each taken as signed 16 bits:
    // 0x0002FFFF gives -1 and 2.
    first = std::int16_t(packed & 0xFFFF);
    second = std::int16_t(packed >> 16);
}

void CentralizedPreferenceManager::SetPair(std::string_view key, std::int16_t first, std::int16_t second)
{
    if (userStore)
        userStore->SetFloatPair(key, first, second);
}
