#include "Main/Application/ScriptingObjects.h"

#include "Main/Application/CGelApp.h"
#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/DocumentEvents.h"
#include "Main/Application/LongPassWait.h"
#include "Main/Application/ProjectFiles.h"
#include "Main/Application/ProjectImports.h"
#include "Main/Application/ProjectViews/CFinderPane.h"
#include "Main/Application/ProjectViews/CFinderView.h"
#include "Main/Application/ProjectCommands/CompanionCommands.h"
#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"
#include "Main/Assembly/CAssembler.h"
#include "Main/ContigModel/CParameterMgr.h"
#include "Main/Assembly/ParameterDialogs.h"
#include "Main/Assembly/CParamStatus.h"
#include "Main/ContigModel/ProjectConsensusMethod.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/FileFormats/Formats/FileFormatSettings.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/UIExtensions/ModelBound/BaseRangeExport.h"
#include "Main/UIExtensions/Path.h"
#include "Main/UIExtensions/TextUtilities.h"
#include "Main/UIExtensions/MultiPhaseTrimEndsSettings.h"
#include "Main/Trimming/TrimPhaseSettings.h"
#include "Main/Features/CFeatureList.h"
#include "Main/SequenceEditor/CGetAbiInfoDoc.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Variance/CDifference.h"
#include "Main/Variance/DifferenceReport.h"
#include "Main/Variance/VarianceAdapter.h"
#include "Platform/Resources.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CDesktop.h"
#include "Main/Framework/CWindow.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/UIExtensions/ErrorCodes.h"
#include "Main/UIExtensions/ModelBound/NoticeWindows.h"
#include "Platform/Files.h"
#include "Platform/UI/WindowModality.h"

#include <algorithm>
#include <cstring>
#include <array>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The windows a script sees are those a person sees, front first: a window kept hidden (the motif
// manager's until it is asked for) is none of them.
std::vector<CWindow*> ScriptableWindows()
{
    std::vector<CWindow*> windows;
    if (!gDesktop)
        return windows;
    for (long index = 1; index <= gDesktop->CountWindows(); ++index)
        if (CWindow* window = gDesktop->GetWindowByIndex(index); window && window->IsVisible())
            windows.push_back(window);
    return windows;
}

// The registry of live scripting objects: tokens carry the number, never an address.
struct Registry {
    std::map<std::int32_t, CAE_ClassDesc*> live;
    std::int32_t next = 1;
};
Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

std::unique_ptr<CAE_Application>& ApplicationObject()
{
    static std::unique_ptr<CAE_Application> object;
    return object;
}

void Check(OSErr err)
{
    if (err != noErr)
        throw CException(err);
}

std::string TextOf(const AEDesc* desc)
{
    AEDesc text{typeNull, nullptr};
    Check(AECoerceDesc(desc, typeText, &text));
    std::string value(std::size_t(AEGetDescDataSize(&text)), '\0');
    if (!value.empty())
        AEGetDescData(&text, value.data(), Size(value.size()));
    AEDisposeDesc(&text);
    return value;
}

SInt16 ShortOf(const AEDesc* desc)
{
    AEDesc number{typeNull, nullptr};
    Check(AECoerceDesc(desc, typeSInt16, &number));
    SInt16 value = 0;
    AEGetDescData(&number, &value, sizeof value);
    AEDisposeDesc(&number);
    return value;
}

DescType TypeOf(const AEDesc* desc)
{
    if (desc->descriptorType == typeType && AEGetDescDataSize(desc) == 4) {
        DescType value = 0;
        AEGetDescData(desc, &value, sizeof value);
        return value;
    }
    AEDesc coerced{typeNull, nullptr};
    Check(AECoerceDesc(desc, typeType, &coerced));
    DescType value = 0;
    AEGetDescData(&coerced, &value, sizeof value);
    AEDisposeDesc(&coerced);
    return value;
}

void PutReply(AppleEvent* reply, DescType type, const void* data, Size size)
{
    if (!reply || reply->descriptorType == typeNull)
        return;
    Check(AEPutParamPtr(reply, keyDirectObject, type, data, size));
}

void PutText(AppleEvent* reply, const std::string& text) { PutReply(reply, typeText, text.data(), Size(text.size())); }

template <typename T>
void PutValue(AppleEvent* reply, DescType type, T value)
{
    PutReply(reply, type, &value, sizeof value);
}

CPersistentAlignment* ProjectRoot()
{
    if (!HasTheGelApp())
        return nullptr;
    CProject* project = TheGelApp()->GetProject();
    return project ? project->GetRootFolder() : nullptr;
}

bool IsOfClass(CPersistentAlignment& item, DescType desiredClass)
{
    CPersistentAlignmentData* data = item.GetData();
    switch (desiredClass) {
    case ScriptingClass::kContig: return data->IsContig();
    case ScriptingClass::kFragment: return data->IsFragment();
    case ScriptingClass::kRefrigerator: return data->IsFreezer();
    default: return false;
    }
}

// A top-level item of the class by index (counting only that class) or by exact name; -1703 for
// another key form.
CPersistentAlignment* TopLevelItem(CPersistentAlignment& root, DescType desiredClass, DescType keyForm, const AEDesc* keyData)
{
    if (keyForm == formAbsolutePosition) {
        const long index = ShortOf(keyData);
        if (index <= 0)
            return nullptr;
        long seen = 0;
        for (std::int32_t at = 1; at <= root.CountChildren(); ++at)
            if (CPersistentAlignment* item = root.GetChild(at); item && IsOfClass(*item, desiredClass) && ++seen == index)
                return item;
        return nullptr;
    }
    if (keyForm == formName) {
        const std::string name = TextOf(keyData);
        if (name.size() > 255)
            return nullptr;
        for (std::int32_t at = 1; at <= root.CountChildren(); ++at)
            if (CPersistentAlignment* item = root.GetChild(at); item && IsOfClass(*item, desiredClass) && item->GetName() == name)
                return item;
        return nullptr;
    }
    throw CException(errAEWrongDataType);
}

CAE_ClassDesc* ObjectForItem(CPersistentAlignment* item, DescType desiredClass)
{
    if (!item)
        return nullptr;
    switch (desiredClass) {
    case ScriptingClass::kContig: return new CAE_Contig(item);
    case ScriptingClass::kRefrigerator: return new CAE_Refridgerator(item);
    default: return new CAE_Fragment(item);
    }
}

// The property code a property specifier names; CException with the coercion's code.
DescType PropertyCode(DescType keyForm, const AEDesc* keyData)
{
    if (keyForm != formPropertyID)
        return 0;
    return TypeOf(keyData);
}

// The letters of an item's kept bases, upper case, through the project's ambiguity set.
std::string LettersOf(CPersistentAlignment& item)
{
    CDBAlignment* record = item.GetRecord();
    if (!record)
        return {};
    RecordView view = record->ViewTrimmedBases();
    std::string letters;
    if (!view.bytes || view.end <= view.start)
        return letters;
    CProject* project = HasTheGelApp() ? TheGelApp()->GetProject() : nullptr;
    CAmbiguityMgr* ambiguity = project ? project->GetAmbiguityManager() : nullptr;
    letters.reserve(std::size_t(view.end - view.start));
    for (std::int32_t at = view.start; at < view.end; ++at) {
        const std::uint8_t code = view.bytes[at] & 0x3F;
        letters.push_back(ambiguity ? char(ambiguity->GetLetterForCode(code, true)) : "?ACMGRSVTWYHKDBN-"[code <= 16 ? code : 0]);
    }
    return letters;
}

// ---- an item's base statistics ----

// The kept bases' codes, in trimmed coordinates.
std::vector<std::uint8_t> KeptCodes(CPersistentAlignment& item)
{
    std::vector<std::uint8_t> codes;
    if (CDBAlignment* record = item.GetRecord()) {
        RecordView view = record->ViewTrimmedBases();
        if (view.bytes && view.end > view.start)
            codes.assign(view.bytes + view.start, view.bytes + view.end);
    }
    return codes;
}

// The kept bases' confidence values; empty when the item has none.
std::vector<std::uint8_t> KeptConfidences(CPersistentAlignment& item)
{
    std::vector<std::uint8_t> values;
    if (CDBAlignment* record = item.GetRecord()) {
        RecordView view = record->ViewTrimmedConfidences();
        if (view.bytes && view.end > view.start)
            values.assign(view.bytes + view.start, view.bytes + view.end);
    }
    return values;
}

// A byte whose top two bits are 10: an edited base.
bool IsEditedCode(std::uint8_t code) { return (code & 0xC0) == 0x80; }

struct BaseCounts {
    std::int32_t ambiguous = 0, gaps = 0, unknown = 0, edited = 0;
};

// One pass over the kept bases: a 6-bit code above 40 counts as N; ambiguous is anything but
// A, C, G, T and the gap.
BaseCounts CountBases(CPersistentAlignment& item)
{
    BaseCounts counts;
    for (const std::uint8_t byte : KeptCodes(item)) {
        std::uint8_t code = byte & 0x3F;
        if (code > 40)
            code = 15;
        counts.ambiguous += code != 1 && code != 2 && code != 4 && code != 8 && code != 16;
        counts.gaps += code == 16;
        counts.unknown += code == 15;
        counts.edited += IsEditedCode(byte);
    }
    return counts;
}

// The bases of low, medium and high confidence by the preference store's two thresholds: a value
// equal to the low one is low, one equal to the high one high; a confidence of 255 and an edited
// base fall in none.
std::array<std::int32_t, 3> CountBasesByConfidenceClass(CPersistentAlignment& item)
{
    const std::vector<std::uint8_t> codes = KeptCodes(item), values = KeptConfidences(item);
    if (values.empty())
        return {0, 0, 0};
    auto atOrBelow = [&](std::int32_t threshold) {
        std::int32_t count = 0;
        for (std::size_t at = 0; at < values.size() && at < codes.size(); ++at)
            count += !IsEditedCode(codes[at]) && values[at] != 255 && values[at] <= threshold;
        return count;
    };
    const std::int32_t lowThreshold = std::int8_t(GetDefaultLowConfidence());
    const std::int32_t highThreshold = std::int8_t(GetDefaultHighConfidence());
    const std::int32_t low = atOrBelow(lowThreshold);
    const std::int32_t medium = atOrBelow(highThreshold - 1) - low;
    return {low, medium, atOrBelow(256) - low - medium};
}

// A mark per kept base: the bullet (0xA5 in the classic character set) where both flag bits 0x40
// and 0x80 are set, "+" where only 0x40 is, a blank otherwise.
std::string FlagMarks(CPersistentAlignment& item)
{
    std::string marks;
    for (const std::uint8_t byte : KeptCodes(item))
        marks.push_back((byte & 0xC0) == 0xC0 ? '\xA5' : (byte & 0x40) ? '+' : ' ');
    return marks;
}

// True when the item, or an item inside it, can go back to its experimental data.
bool CanRevertWithin(CPersistentAlignment& item)
{
    if (item.GetData() && item.GetData()->CanRevert())
        return true;
    for (std::int32_t at = 1; at <= item.CountChildren(); ++at)
        if (CPersistentAlignment* child = item.GetChild(at); child && CanRevertWithin(*child))
            return true;
    return false;
}

std::int32_t KeptLength(CPersistentAlignment& item) { return item.GetRecord() ? item.GetRecord()->GetTrimmedLength() : 0; }

// The contig's coverage: its children's kept lengths over its own; 0 for anything without both.
double AverageCoverage(CPersistentAlignment& item)
{
    const std::int32_t length = KeptLength(item);
    if (!item.GetData()->IsContig() || length == 0)
        return 0;
    double sum = 0;
    for (std::int32_t at = 1; at <= item.CountChildren(); ++at)
        if (CPersistentAlignment* child = item.GetChild(at))
            sum += KeptLength(*child);
    return sum / length;
}

// The read-only statistics both contigs and fragments answer.
bool IsSharedStatistic(DescType code)
{
    switch (code) {
    case FOUR_CHAR_CODE("pLen"):
    case FOUR_CHAR_CODE("pASC"):
    case FOUR_CHAR_CODE("pACt"):
    case FOUR_CHAR_CODE("pGps"):
    case FOUR_CHAR_CODE("pAvg"):
    case FOUR_CHAR_CODE("pCnf"): return true;
    default: return false;
    }
}

// The ones only fragments answer (a fragment object may stand for any child of a contig).
bool IsFragmentStatistic(DescType code)
{
    switch (code) {
    case FOUR_CHAR_CODE("pOrn"):
    case FOUR_CHAR_CODE("pUkn"):
    case FOUR_CHAR_CODE("pECt"):
    case FOUR_CHAR_CODE("pNLC"):
    case FOUR_CHAR_CODE("pNMC"):
    case FOUR_CHAR_CODE("pNHC"):
    case FOUR_CHAR_CODE("pOln"):
    case FOUR_CHAR_CODE("pADS"):
    case FOUR_CHAR_CODE("pFea"):
    case FOUR_CHAR_CODE("pCmo"): return true;
    default: return false;
    }
}

// ---- exporting an item's bases ----

struct ExportFormatEntry {
    DescType form;
    std::int16_t code;
};
constexpr ExportFormatEntry kExportForms[] = {
    {FOUR_CHAR_CODE("_IG_"), 1},  {FOUR_CHAR_CODE("GNBK"), 2},  {FOUR_CHAR_CODE("NBRF"), 3},  {FOUR_CHAR_CODE("EMBL"), 4},
    {FOUR_CHAR_CODE("_GCG"), 5},  {FOUR_CHAR_CODE("STRD"), 6},  {FOUR_CHAR_CODE("FTCH"), 7},  {FOUR_CHAR_CODE("PRSN"), 8},
    {FOUR_CHAR_CODE("PHL4"), 11}, {FOUR_CHAR_CODE("PHL3"), 12}, {FOUR_CHAR_CODE("ASCI"), 13}, {FOUR_CHAR_CODE("SCF2"), 44},
    {FOUR_CHAR_CODE("GTCH"), 46}, {FOUR_CHAR_CODE("SCF3"), 47}, {FOUR_CHAR_CODE("AFDL"), 48},
};

// 'EXPd': the item's kept bases into the 'FPTH' file in the format 'form' names (43, the bare
// bases, without one or for one it does not know; 'pENI' and 'pENS' NEXUS interleaved and
// sequential). The file-format settings' export code is borrowed for the write
// and given back however the write ends. No parameter check.
void ExportItemData(CPersistentAlignment& item, const AppleEvent* event)
{
    std::int16_t exportCode = 43;
    DescType type = 0, form = 0;
    Size size = 0;
    if (AEGetParamPtr(event, FOUR_CHAR_CODE("form"), typeEnumerated, &type, &form, sizeof form, &size) == noErr) {
        for (const ExportFormatEntry& entry : kExportForms)
            if (entry.form == form)
                exportCode = entry.code;
        if (form == FOUR_CHAR_CODE("_CAF"))
            exportCode = FileFormatSettings::Instance().GetScfVersion() == 2 ? 49 : 50;
    }
    FileFormatSettings& settings = FileFormatSettings::Instance();
    struct CodeGivenBack {
        FileFormatSettings& settings;
        std::int16_t code;
        ~CodeGivenBack() { settings.SetExportFormatCode(code); }
    } givenBack{settings, settings.GetExportFormatCode()};
    settings.SetExportFormatCode(exportCode);
    FSSpec file{};
    Check(AEGetParamPtr(event, FOUR_CHAR_CODE("FPTH"), typeFSS, &type, &file, sizeof file, &size));
    // The two NEXUS forms name their formats by type: the settings' codes hold the interleaved
    // one (PAUP) but not the sequential one, which a code would have turned into plain text.
    const std::uint32_t nexusType = form == FOUR_CHAR_CODE("pENI")   ? FOUR_CHAR_CODE("PAUP")
                                    : form == FOUR_CHAR_CODE("pENS") ? FOUR_CHAR_CODE("NEXS")
                                                                     : 0;
    const std::int32_t result = nexusType ? ExportBaseRangeAs(Path(file), item, nexusType, 0, KeptLength(item))
                                          : ExportBaseRangeTo(Path(file), item, 0, KeptLength(item));
    if (result != 0)
        throw CException(OSErr(result));
}

// ---- label colours ----

// A script's label colours by stored index; index 1 has no enumerator and reads as none.
constexpr DescType kLabelColours[8] = {FOUR_CHAR_CODE("LNon"), FOUR_CHAR_CODE("LNon"), FOUR_CHAR_CODE("LRed"),
                                       FOUR_CHAR_CODE("LGre"), FOUR_CHAR_CODE("LBlu"), FOUR_CHAR_CODE("LCya"),
                                       FOUR_CHAR_CODE("LMag"), FOUR_CHAR_CODE("LYel")};

DescType GetItemLabelColourCode(CPersistentAlignment& item)
{
    std::string text;
    std::int16_t index = 0;
    item.GetLabel(&text, &index);
    return index >= 0 && index <= 7 ? kLabelColours[index] : kLabelColours[0];
}

// Writes the stored index alone (no modified stamp); an enumerator it does not know writes 0.
void SetItemLabelColourFromScript(CPersistentAlignment& item, DescType colour)
{
    std::int16_t index = 0;
    for (std::int16_t at = 2; at <= 7; ++at)
        if (kLabelColours[at] == colour)
            index = at;
    std::string text;
    std::int16_t previous = 0;
    item.GetLabel(&text, &previous);
    item.SetLabel(text, index, true);
    if (CProjectGelsDoc* doc = TheProjectGelsDoc())
        if (CFinderPane* pane = doc->GetItemPane())
            pane->InvalidateFrame();
}

// ---- a fragment's difference report ----

constexpr short kScriptMessages = 2001;
constexpr short kNoReferenceMessage = 2, kNotInContigMessage = 3;

// A refusal goes back as text in the reply's 'errs' (international text), and the event succeeds.
void PutRefusal(AppleEvent* reply, short index)
{
    if (!reply || reply->descriptorType == typeNull)
        return;
    Str255 text{};
    GetIndString(text, kScriptMessages, index);
    std::string international(4, '\0'); // script and language 0
    international.append(reinterpret_cast<const char*>(text + 1), text[0]);
    Check(AEPutParamPtr(reply, FOUR_CHAR_CODE("errs"), typeIntlText, international.data(), Size(international.size())));
}

// 'FCmp': the differences between the fragment and what 'CTyp' names in its contig ('Cons' the
// consensus, 'RSeq' the reference sequence, 'TSeq' the first child), written into the 'kfil' file
// in the classic single-sequence layout. Without 'CTyp', or naming nothing, no report. A report
// that cannot be made or written is no failure of the event, and leaves no file half-written.
void WriteComparisonReport(CPersistentAlignment& fragment, const AppleEvent* event, AppleEvent* reply)
{
    CPersistentAlignment* contig = fragment.GetParent();
    if (!contig || !contig->GetData()->IsContig()) {
        PutRefusal(reply, kNotInContigMessage);
        return;
    }
    DescType type = 0, against = 0;
    Size size = 0;
    if (AEGetParamPtr(event, FOUR_CHAR_CODE("CTyp"), typeEnumerated, &type, &against, sizeof against, &size) != noErr)
        return;
    CPersistentAlignment* target = nullptr;
    if (against == FOUR_CHAR_CODE("Cons")) {
        target = contig;
    } else if (against == FOUR_CHAR_CODE("TSeq")) {
        target = contig->GetChild(1);
    } else if (against == FOUR_CHAR_CODE("RSeq")) {
        for (std::int32_t at = 1; at <= contig->CountChildren() && !target; ++at)
            if (CPersistentAlignment* child = contig->GetChild(at); child && child->GetData()->IsReferenceSequence())
                target = child;
        if (!target) {
            PutRefusal(reply, kNoReferenceMessage);
            return;
        }
    }
    if (!target)
        return;
    FSSpec file{};
    Check(AEGetParamPtr(event, FOUR_CHAR_CODE("kfil"), typeFSS, &type, &file, sizeof file, &size));
    try {
        CAlignmentList list;
        list.Append(&fragment);
        ComparisonOptions options;
        options.gatherDisplayInfo = true;
        CDifferenceCollection collection(target, list, options);
        CVarianceAdapter adapter(collection);
        CProjectGelsDoc* doc = TheProjectGelsDoc();
        std::ostringstream text;
        CLegacyReadweaver4DifferenceReport(adapter, 0, ReportContext::FromPreferences(doc ? doc->WindowTitle() : ""))
            .Write(text);
        const std::string path = Path(file).utf8();
        const std::string scratch = path + ".part";
        {
            std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
            out << text.str();
            out.close();
            if (!out)
                throw std::runtime_error("the report could not be written");
        }
        std::filesystem::rename(scratch, path);
    } catch (const std::exception&) {
        std::error_code ignored;
        std::filesystem::remove(Path(file).utf8() + ".part", ignored);
    }
}

// ---- the project's assembly parameters ----

constexpr DescType kAlgorithmCodes[] = {FOUR_CHAR_CODE("AMdd"), FOUR_CHAR_CODE("AMcd"), FOUR_CHAR_CODE("AMlg")};
constexpr DescType kBinningCodes[] = {FOUR_CHAR_CODE("pBmS"), FOUR_CHAR_CODE("pBmN"), FOUR_CHAR_CODE("pBmM")};

bool IsAssemblyProperty(DescType code)
{
    return code == FOUR_CHAR_CODE("AMET") || code == FOUR_CHAR_CODE("Acon") || code == FOUR_CHAR_CODE("Amat")
           || code == FOUR_CHAR_CODE("Aovr") || code == FOUR_CHAR_CODE("pBMD");
}

// The project window's binning mode; 0 without a window.
std::int32_t GetProjectBinningMode()
{
    CProjectGelsDoc* doc = TheProjectGelsDoc();
    const std::int32_t mode = doc ? doc->GetAssemblyMode() : 0;
    return mode >= 0 && mode <= 2 ? mode : 0;
}

// Through the window's mode switch, which stores the mode, retitles the assembly commands and
// redraws the list; nothing without a window.
void SetProjectBinningMode(std::int32_t mode)
{
    if (CProjectGelsDoc* doc = TheProjectGelsDoc())
        ProjectWindowCommands::SetBinningMode(*doc, mode);
}

// The script's value goes the dialog's way: onto the effective set, then applied, so the project's
// own set or the preferences take it within the ranges they keep. The script's own ranges come
// first (overlap 0 to 100); the applied ranges then hold the overlap at 1 at least, since an
// overlap of 0 would let the engine join reads that share nothing.
void SetAssemblyParameter(DescType code, std::int16_t value)
{
    std::unique_ptr<CParameterMgr> manager = ThePreferenceTable().NewParameterMgrFromEffectiveParameters();
    switch (code) {
    case FOUR_CHAR_CODE("AMET"): manager->SetAlgorithm(value); break;
    case FOUR_CHAR_CODE("Acon"): manager->SetMaxLoopSize(std::clamp<std::int16_t>(value, 0, 6)); break;
    case FOUR_CHAR_CODE("Amat"): manager->SetMinMatchPercentage(std::clamp<std::int16_t>(value, 60, 100)); break;
    case FOUR_CHAR_CODE("Aovr"): manager->SetMinOverlap(std::clamp<std::int16_t>(value, 0, 100)); break;
    default: return;
    }
    (void)ThePreferenceTable().ApplyParameterMgr(*manager);
    if (CPersistentAlignment* root = ProjectRoot())
        MarkProjectModified(root, 2);
    if (CProjectGelsDoc* doc = TheProjectGelsDoc())
        if (CParamStatus* status = doc->GetParameterStatus())
            status->InvalidateFrame();
}

// ---- properties ----

class CAE_Application_Property : public CAE_PropertyBase {
public:
    CAE_Application_Property(CGelApp& app, DescType code) : CAE_PropertyBase(code), app_(app) {}
    DescType GetTokenType() override
    {
        switch (code_) {
        case FOUR_CHAR_CODE("pnam"): return FOUR_CHAR_CODE("itxt");
        case FOUR_CHAR_CODE("vers"): return typeSInt32;
        case FOUR_CHAR_CODE("pisf"): return typeBoolean;
        default: return 0;
        }
    }

protected:
    void GetValue(const AppleEvent* event, AppleEvent* reply) override
    {
        switch (code_) {
        case FOUR_CHAR_CODE("pnam"):
            CheckRequiredParams(event);
            PutText(reply, std::string("Readweaver") + char(0xAA));
            return;
        case FOUR_CHAR_CODE("vers"):
            CheckRequiredParams(event);
            PutValue<SInt32>(reply, typeSInt32, 4200);
            return;
        case FOUR_CHAR_CODE("pisf"):
            CheckRequiredParams(event);
            PutValue<Boolean>(reply, typeBoolean, Boolean(!gInBackground));
            return;
        case FOUR_CHAR_CODE("CMET"): {
            CheckRequiredParams(event);
            static const DescType kMethods[] = {FOUR_CHAR_CODE("CMin"), FOUR_CHAR_CODE("CMpl"), FOUR_CHAR_CODE("CMst"), FOUR_CHAR_CODE("CMcf")};
            const std::int16_t method = GetProjectConsensusMethod();
            PutValue<DescType>(reply, typeEnumerated, kMethods[method >= 1 && method <= 4 ? method - 1 : 1]);
            return;
        }
        case FOUR_CHAR_CODE("loga"): return; // answers nothing
        default: throw CException(errAEEventNotHandled);
        }
    }
    void SetValue(const AppleEvent* event) override
    {
        switch (code_) {
        case FOUR_CHAR_CODE("pcli"):
        case FOUR_CHAR_CODE("sele"): CheckRequiredParams(event); return; // accepted, no effect
        case FOUR_CHAR_CODE("CMET"): {
            DescType type = 0, value = 0;
            Size size = 0;
            if (AEGetParamPtr(event, keyAEData, typeEnumerated, &type, &value, sizeof value, &size) != noErr)
                throw CException(1);
            const long command = value == FOUR_CHAR_CODE("CMcf") ? 12003 : value == FOUR_CHAR_CODE("CMst") ? 12002
                                 : value == FOUR_CHAR_CODE("CMin")   ? 12000 : 12001;
            // The application's own command stores the method, copies it into the legacy record
            // and recomputes the project's display only when it changed.
            app_.HandleCommand(command);
            return;
        }
        default: throw CException(errAEEventNotHandled);
        }
    }

private:
    CGelApp& app_;
};

class CAE_Item_Property : public CAE_PropertyBase {
public:
    CAE_Item_Property(CPersistentAlignment* item, DescType code, bool isProject) : CAE_PropertyBase(code), item_(HXCounted<CPersistentAlignment>::Share(item)), project_(isProject) {}
    DescType GetTokenType() override
    {
        switch (code_) {
        case FOUR_CHAR_CODE("pnam"):
        case FOUR_CHAR_CODE("pLbl"):
        case FOUR_CHAR_CODE("pCmt"):
        case FOUR_CHAR_CODE("pASC"):
        case FOUR_CHAR_CODE("pBul"):
        case FOUR_CHAR_CODE("pADS"):
        case FOUR_CHAR_CODE("pFea"):
        case FOUR_CHAR_CODE("pCnf"): return typeText;
        case FOUR_CHAR_CODE("pLen"):
        case FOUR_CHAR_CODE("pACt"):
        case FOUR_CHAR_CODE("pGps"):
        case FOUR_CHAR_CODE("pUkn"):
        case FOUR_CHAR_CODE("pECt"):
        case FOUR_CHAR_CODE("pNLC"):
        case FOUR_CHAR_CODE("pNMC"):
        case FOUR_CHAR_CODE("pNHC"):
        case FOUR_CHAR_CODE("pOff"):
        case FOUR_CHAR_CODE("pOln"): return typeSInt32;
        case FOUR_CHAR_CODE("pAvg"): return typeIEEE64BitFloatingPoint;
        case FOUR_CHAR_CODE("pLCl"): return typeEnumerated;
        case FOUR_CHAR_CODE("pOrn"):
        case FOUR_CHAR_CODE("pRef"):
        case FOUR_CHAR_CODE("pCmo"):
        case FOUR_CHAR_CODE("pFSl"): return typeBoolean;
        default: return 0;
        }
    }

protected:
    void GetValue(const AppleEvent* event, AppleEvent* reply) override
    {
        CPersistentAlignment& item = *item_;
        switch (code_) {
        case FOUR_CHAR_CODE("pnam"):
            CheckRequiredParams(event);
            if (project_) {
                CProjectGelsDoc* doc = TheProjectGelsDoc();
                PutText(reply, doc ? doc->WindowTitle() : item.GetName());
            } else {
                PutText(reply, item.GetName().substr(0, 255));
            }
            return;
        case FOUR_CHAR_CODE("AMET"):
        case FOUR_CHAR_CODE("Acon"):
        case FOUR_CHAR_CODE("Amat"):
        case FOUR_CHAR_CODE("Aovr"):
        case FOUR_CHAR_CODE("pBMD"):
            if (!project_)
                break;
            CheckRequiredParams(event);
            GetAssemblyValue(reply);
            return;
        case FOUR_CHAR_CODE("pLbl"): {
            if (project_)
                break;
            CheckRequiredParams(event);
            std::string label;
            std::int16_t colour = 0;
            item.GetLabel(&label, &colour);
            PutText(reply, label.substr(0, 255));
            return;
        }
        case FOUR_CHAR_CODE("pCmt"):
            CheckRequiredParams(event);
            PutText(reply, item.GetData() ? item.GetData()->GetNotes() : std::string());
            return;
        case FOUR_CHAR_CODE("pLCl"):
            if (project_)
                break;
            CheckRequiredParams(event);
            PutValue<DescType>(reply, typeEnumerated, GetItemLabelColourCode(item));
            return;
        case FOUR_CHAR_CODE("pLen"):
            if (project_)
                break;
            CheckRequiredParams(event);
            PutValue<SInt32>(reply, typeSInt32, item.GetRecord() ? item.GetRecord()->GetTrimmedLength() : 0);
            return;
        case FOUR_CHAR_CODE("pASC"):
            if (project_)
                break;
            CheckRequiredParams(event);
            PutText(reply, LettersOf(item));
            return;
        case FOUR_CHAR_CODE("pOrn"):
            if (project_ || item.GetData()->IsContig())
                break;
            CheckRequiredParams(event);
            PutValue<Boolean>(reply, typeBoolean, Boolean(!item.GetData()->IsComplemented()));
            return;
        case FOUR_CHAR_CODE("pFSl"):
            if (project_)
                break;
            CheckRequiredParams(event);
            PutValue<Boolean>(reply, typeBoolean, Boolean(item.GetSelectionStamp() > 0));
            return;
        default: break;
        }
        if (!project_ && GetStatistic(item, event, reply))
            return;
        throw CException(errAENoSuchObject);
    }
    void SetValue(const AppleEvent* event) override
    {
        if (project_ && IsAssemblyProperty(code_)) {
            SetAssemblyValue(event);
            return;
        }
        if (code_ == FOUR_CHAR_CODE("pFSl") && !project_) {
            SetSelected(event);
            return;
        }
        if (code_ == FOUR_CHAR_CODE("pLCl") && !project_) {
            DescType type = 0, colour = 0;
            Size size = 0;
            if (AEGetParamPtr(event, keyAEData, typeEnumerated, &type, &colour, sizeof colour, &size) != noErr)
                throw CException(1);
            CheckRequiredParams(event);
            SetItemLabelColourFromScript(*item_, colour);
            return;
        }
        if (code_ == FOUR_CHAR_CODE("pOff") && !project_) {
            // The offset is read and checked, and changes nothing.
            SInt32 offset = 0;
            DescType type = 0;
            Size size = 0;
            Check(AEGetParamPtr(event, keyAEData, typeSInt32, &type, &offset, sizeof offset, &size));
            CheckRequiredParams(event);
            return;
        }
        if (code_ == FOUR_CHAR_CODE("pRef") && !project_) {
            SetReference(event);
            return;
        }
        if (!project_ && (IsSharedStatistic(code_) || IsFragmentStatistic(code_) || code_ == FOUR_CHAR_CODE("pBul")))
            return; // read only: accepted, no effect
        const bool label = code_ == FOUR_CHAR_CODE("pLbl") && !project_, comment = code_ == FOUR_CHAR_CODE("pCmt");
        if (code_ != FOUR_CHAR_CODE("pnam") && !label && !comment)
            throw CException(errAEEventNotHandled);
        AEDesc data{typeNull, nullptr};
        Check(AEGetParamDesc(event, keyAEData, typeText, &data));
        std::string text(std::size_t(AEGetDescDataSize(&data)), '\0');
        if (!text.empty())
            AEGetDescData(&data, text.data(), Size(text.size()));
        AEDisposeDesc(&data);
        CheckRequiredParams(event);
        if (comment) {
            // Notes keep the classic line ends.
            text = text.substr(0, 32000);
            std::replace(text.begin(), text.end(), '\n', '\r');
            item_->SetNotes(text.data(), std::int32_t(text.size()), true, nullptr);
            item_->Touch(nullptr);
        } else if (label) {
            // A label is one line: its line ends become spaces; its colour stays.
            text = text.substr(0, 255);
            std::replace(text.begin(), text.end(), '\r', ' ');
            std::replace(text.begin(), text.end(), '\n', ' ');
            std::string previous;
            std::int16_t colour = 0;
            item_->GetLabel(&previous, &colour);
            item_->SetLabel(text, colour, true);
            item_->Touch(nullptr);
        } else {
            item_->Rename(text.substr(0, 255), true);
        }
        MarkProjectModified(item_.Get(), 1);
        if (CProjectGelsDoc* doc = TheProjectGelsDoc())
            doc->RefreshItemList();
    }

private:
    // The base statistics and the fragment facts; false for a code that is none of them.
    bool GetStatistic(CPersistentAlignment& item, const AppleEvent* event, AppleEvent* reply)
    {
        if (!IsSharedStatistic(code_) && !IsFragmentStatistic(code_) && code_ != FOUR_CHAR_CODE("pOff") &&
            code_ != FOUR_CHAR_CODE("pRef") && code_ != FOUR_CHAR_CODE("pBul"))
            return false;
        CheckRequiredParams(event);
        switch (code_) {
        case FOUR_CHAR_CODE("pACt"): PutValue<SInt32>(reply, typeSInt32, CountBases(item).ambiguous); return true;
        case FOUR_CHAR_CODE("pGps"): PutValue<SInt32>(reply, typeSInt32, CountBases(item).gaps); return true;
        case FOUR_CHAR_CODE("pUkn"): PutValue<SInt32>(reply, typeSInt32, CountBases(item).unknown); return true;
        case FOUR_CHAR_CODE("pECt"): PutValue<SInt32>(reply, typeSInt32, CountBases(item).edited); return true;
        case FOUR_CHAR_CODE("pNLC"):
        case FOUR_CHAR_CODE("pNMC"):
        case FOUR_CHAR_CODE("pNHC"): {
            const std::array<std::int32_t, 3> classes = CountBasesByConfidenceClass(item);
            PutValue<SInt32>(reply, typeSInt32,
                             classes[code_ == FOUR_CHAR_CODE("pNLC") ? 0 : code_ == FOUR_CHAR_CODE("pNMC") ? 1 : 2]);
            return true;
        }
        case FOUR_CHAR_CODE("pAvg"): PutValue<double>(reply, typeIEEE64BitFloatingPoint, AverageCoverage(item)); return true;
        case FOUR_CHAR_CODE("pBul"): PutText(reply, FlagMarks(item)); return true;
        case FOUR_CHAR_CODE("pCnf"): {
            // An item without confidence values answers nothing, which is no error.
            std::string text;
            for (const std::uint8_t value : KeptConfidences(item))
                text += (text.empty() ? "" : " ") + std::to_string(value);
            if (!text.empty())
                PutText(reply, text);
            return true;
        }
        case FOUR_CHAR_CODE("pOff"):
            PutValue<SInt32>(reply, typeSInt32, item.GetRecord() ? item.GetRecord()->GetContigOffset() : 0);
            return true;
        case FOUR_CHAR_CODE("pOln"): {
            COriginalData* original = item.GetData()->HasOriginalData() ? item.GetData()->GetOriginalData() : nullptr;
            PutValue<SInt32>(reply, typeSInt32, original ? original->GetCalledBaseCount() : KeptLength(item));
            return true;
        }
        case FOUR_CHAR_CODE("pRef"): PutValue<Boolean>(reply, typeBoolean, Boolean(item.GetData()->IsReferenceSequence())); return true;
        case FOUR_CHAR_CODE("pCmo"): PutValue<Boolean>(reply, typeBoolean, Boolean(CanRevertWithin(item))); return true;
        case FOUR_CHAR_CODE("pFea"): {
            // A fragment's features as the feature list writes them for scripts; nothing without any
            // that passes the list's filter.
            CFeatureList* features = item.GetData()->IsContig() ? nullptr : item.GetFeatureList();
            bool passing = false;
            if (features)
                for (const auto& feature : features->GetAllFeatures())
                    passing = passing || (feature && features->PassesFilter(*feature));
            if (passing)
                PutText(reply, features->ScriptingText());
            return true;
        }
        case FOUR_CHAR_CODE("pADS"): {
            // The trace information window's text, made for the request only.
            const std::string text = CGetAbiInfoDoc(item).WriteText();
            if (!text.empty())
                PutText(reply, text);
            return true;
        }
        default: break;
        }
        return false;
    }

    // 'pRef' set: the fragment becomes its contig's reference sequence (the one before it no
    // longer is), or stops being one; no question is asked.
    void SetReference(const AppleEvent* event)
    {
        Boolean reference = false;
        DescType type = 0;
        Size size = 0;
        Check(AEGetParamPtr(event, keyAEData, typeBoolean, &type, &reference, sizeof reference, &size));
        CheckRequiredParams(event);
        CPersistentAlignment& item = *item_;
        if (reference)
            if (CPersistentAlignment* contig = item.GetParent(); contig && contig->GetData()->IsContig())
                for (std::int32_t at = 1; at <= contig->CountChildren(); ++at)
                    if (CPersistentAlignment* other = contig->GetChild(at);
                        other && other != &item && other->GetData()->IsReferenceSequence())
                        other->SetAsReference(false);
        item.SetAsReference(reference != 0);
        MarkProjectModified(&item, 1);
        if (CProjectGelsDoc* doc = TheProjectGelsDoc())
            doc->RefreshItemList();
    }

    void GetAssemblyValue(AppleEvent* reply)
    {
        switch (code_) {
        case FOUR_CHAR_CODE("AMET"): {
            const std::int16_t algorithm = GetProjectAssemblyAlgorithm();
            // An algorithm number outside the three reads as the engine's default.
            PutValue<DescType>(reply, typeEnumerated, kAlgorithmCodes[algorithm >= 0 && algorithm <= 2 ? algorithm : 0]);
            return;
        }
        case FOUR_CHAR_CODE("Acon"): PutValue<SInt16>(reply, typeSInt16, GetProjectMaxLoopSize()); return;
        case FOUR_CHAR_CODE("Amat"): PutValue<SInt16>(reply, typeSInt16, GetProjectMinMatchPercentage()); return;
        case FOUR_CHAR_CODE("Aovr"): PutValue<SInt16>(reply, typeSInt16, GetProjectMinOverlap()); return;
        default: PutValue<DescType>(reply, typeEnumerated, kBinningCodes[GetProjectBinningMode()]); return;
        }
    }

    // No parameter check for these; a 'data' that is missing or of no usable type fails with 1.
    void SetAssemblyValue(const AppleEvent* event)
    {
        DescType type = 0;
        Size size = 0;
        if (code_ == FOUR_CHAR_CODE("AMET") || code_ == FOUR_CHAR_CODE("pBMD")) {
            DescType value = 0;
            if (AEGetParamPtr(event, keyAEData, typeEnumerated, &type, &value, sizeof value, &size) != noErr)
                throw CException(1);
            const DescType* codes = code_ == FOUR_CHAR_CODE("AMET") ? kAlgorithmCodes : kBinningCodes;
            const auto found = std::find(codes, codes + 3, value);
            // Any other enumerator changes nothing.
            if (found == codes + 3)
                return;
            const std::int16_t chosen = std::int16_t(found - codes);
            if (code_ == FOUR_CHAR_CODE("pBMD")) {
                if (chosen != GetProjectBinningMode())
                    SetProjectBinningMode(chosen);
            } else if (chosen != GetProjectAssemblyAlgorithm()) {
                SetAssemblyParameter(code_, chosen);
            }
            return;
        }
        SInt16 value = 0;
        if (AEGetParamPtr(event, keyAEData, typeSInt16, &type, &value, sizeof value, &size) != noErr)
            throw CException(1);
        SetAssemblyParameter(code_, value);
    }

    // Selects or deselects the item in the project window, as a click would (a boolean, or the
    // text "true" or "false").
    void SetSelected(const AppleEvent* event)
    {
        Boolean selected = false;
        DescType type = 0;
        Size size = 0;
        if (AEGetParamPtr(event, keyAEData, typeBoolean, &type, &selected, sizeof selected, &size) != noErr) {
            AEDesc data{typeNull, nullptr};
            Check(AEGetParamDesc(event, keyAEData, typeText, &data));
            std::string text(std::size_t(AEGetDescDataSize(&data)), '\0');
            if (!text.empty())
                AEGetDescData(&data, text.data(), Size(text.size()));
            AEDisposeDesc(&data);
            if (text != "true" && text != "false")
                throw CException(errAEWrongDataType);
            selected = text == "true";
        }
        CheckRequiredParams(event);
        CProjectGelsDoc* doc = TheProjectGelsDoc();
        CFinderPane* pane = doc ? doc->GetItemPane() : nullptr;
        if (CFinderView* view = pane ? pane->GetCurrentView() : nullptr) {
            view->SetItemSelected(item_.Get(), selected);
            view->SelectionChanged();
        } else {
            item_->SetSelectionStamp(selected ? 1 : 0);
        }
    }

    HXCounted<CPersistentAlignment> item_;
    bool project_;
};

class CAE_Window_Property : public CAE_PropertyBase {
public:
    CAE_Window_Property(CWindow* window, DescType code) : CAE_PropertyBase(code), window_(window) {}
    DescType GetTokenType() override
    {
        switch (code_) {
        case pName: return typeText;
        case FOUR_CHAR_CODE("pbnd"): return typeQDRectangle;
        case FOUR_CHAR_CODE("pidx"): return typeSInt32;
        default: return typeBoolean;
        }
    }
    static bool Knows(DescType code)
    {
        switch (code) {
        case pName:
        case FOUR_CHAR_CODE("pbnd"):
        case FOUR_CHAR_CODE("pvis"):
        case FOUR_CHAR_CODE("pzum"):
        case FOUR_CHAR_CODE("isfl"):
        case FOUR_CHAR_CODE("pidx"):
        case FOUR_CHAR_CODE("hclb"):
        case FOUR_CHAR_CODE("iszm"):
        case FOUR_CHAR_CODE("pmod"):
        case FOUR_CHAR_CODE("prsz"):
        case FOUR_CHAR_CODE("ptit"): return true;
        default: return false;
        }
    }

protected:
    void GetValue(const AppleEvent* event, AppleEvent* reply) override
    {
        switch (code_) {
        case FOUR_CHAR_CODE("hclb"):
        case FOUR_CHAR_CODE("iszm"):
        case FOUR_CHAR_CODE("pmod"):
        case FOUR_CHAR_CODE("prsz"):
        case FOUR_CHAR_CODE("ptit"): throw CException(errAEEventNotHandled);
        default: break;
        }
        CheckRequiredParams(event);
        switch (code_) {
        case pName: {
            Str255 title{};
            window_->GetTitle(title);
            PutText(reply, std::string(reinterpret_cast<const char*>(title + 1), title[0]));
            return;
        }
        case FOUR_CHAR_CODE("pbnd"): {
            Rect bounds{};
            window_->GetContentBounds(&bounds);
            PutReply(reply, typeQDRectangle, &bounds, sizeof bounds);
            return;
        }
        // The framework keeps no zoom state to ask: the zoom reads as the visibility does.
        case FOUR_CHAR_CODE("pvis"):
        case FOUR_CHAR_CODE("pzum"): PutValue<Boolean>(reply, typeBoolean, Boolean(window_->IsVisible())); return;
        case FOUR_CHAR_CODE("isfl"): PutValue<Boolean>(reply, typeBoolean, Boolean(window_->IsFloating())); return;
        case FOUR_CHAR_CODE("pidx"): PutValue<SInt32>(reply, typeSInt32, 1); return;
        default: throw CException(errAENoSuchObject);
        }
    }
    void SetValue(const AppleEvent* event) override
    {
        DescType type = 0;
        Size size = 0;
        switch (code_) {
        case pName: {
            AEDesc data{typeNull, nullptr};
            Check(AEGetParamDesc(event, keyAEData, typeText, &data));
            std::string text(std::size_t(AEGetDescDataSize(&data)), '\0');
            if (!text.empty())
                AEGetDescData(&data, text.data(), Size(text.size()));
            AEDisposeDesc(&data);
            CheckRequiredParams(event);
            Str255 title{};
            StringToPString(text.substr(0, 255), title, 255);
            window_->SetTitle(title);
            return;
        }
        case FOUR_CHAR_CODE("pbnd"): {
            Rect bounds{};
            Check(AEGetParamPtr(event, keyAEData, typeQDRectangle, &type, &bounds, sizeof bounds, &size));
            CheckRequiredParams(event);
            // First the place of the content's corner, then the size, which the window may bound.
            window_->MoveTo(bounds.left, bounds.top);
            window_->ChangeSize(short(bounds.right - bounds.left), short(bounds.bottom - bounds.top));
            return;
        }
        case FOUR_CHAR_CODE("pvis"):
        case FOUR_CHAR_CODE("pzum"): {
            Boolean on = false;
            Check(AEGetParamPtr(event, keyAEData, typeBoolean, &type, &on, sizeof on, &size));
            CheckRequiredParams(event);
            if (code_ == FOUR_CHAR_CODE("pzum"))
                window_->Zoom(on ? inZoomOut : inZoomIn);
            else if (on)
                window_->Show();
            else
                window_->Hide();
            return;
        }
        case FOUR_CHAR_CODE("pidx"): {
            SInt32 index = 0;
            Check(AEGetParamPtr(event, keyAEData, typeSInt32, &type, &index, sizeof index, &size));
            CheckRequiredParams(event);
            return;
        }
        default: CheckRequiredParams(event); return; // accepted, no effect
        }
    }

private:
    CWindow* window_;
};

// The enabled switch of trim phase n: the first byte of its 92-byte record among the five the
// preferences keep; the other bytes are written back as they were read.
class CAE_TrimPhases_Property : public CAE_PropertyBase {
public:
    explicit CAE_TrimPhases_Property(std::int32_t phase) : CAE_PropertyBase(FOUR_CHAR_CODE("Enbd")), phase_(phase) {}

protected:
    static constexpr std::size_t kPhaseBytes = 92;
    std::string Phases() const
    {
        const MultiPhaseTrimEndsSettings record = ThePreferenceTable().GetMultiPhaseTrimEndsSettings();
        return std::string(reinterpret_cast<const char*>(&record), sizeof record);
    }
    void GetValue(const AppleEvent* event, AppleEvent* reply) override
    {
        CheckRequiredParams(event);
        PutValue<Boolean>(reply, typeBoolean, Boolean(Phases()[std::size_t(phase_ - 1) * kPhaseBytes] != 0));
    }
    void SetValue(const AppleEvent* event) override
    {
        Boolean on = false;
        DescType type = 0;
        Size size = 0;
        Check(AEGetParamPtr(event, keyAEData, typeBoolean, &type, &on, sizeof on, &size));
        std::string bytes = Phases();
        bytes[std::size_t(phase_ - 1) * kPhaseBytes] = on ? 1 : 0;
        MultiPhaseTrimEndsSettings record;
        std::memcpy(&record, bytes.data(), sizeof record);
        ThePreferenceTable().SetMultiPhaseTrimEndsSettings(&record);
        CheckRequiredParams(event);
    }

private:
    std::int32_t phase_;
};

// ---- the dispatcher's callbacks ----

OSErr ErrorOf(const std::exception* failure) { return OSErr(ErrorCodeFromException(failure)); }

OSErr AccessElement(DescType desiredClass, const AEDesc* container, DescType, DescType keyForm, const AEDesc* keyData,
                    AEDesc* token, long)
{
    try {
        CAE_ClassDesc* owner = CAE_ClassDesc::FromToken(container);
        if (!owner)
            return errAENoSuchObject;
        CAE_ClassDesc* found = owner->GetElement(desiredClass, keyForm, keyData);
        if (!found)
            return errAENoSuchObject;
        found->PutToken(token);
        return noErr;
    } catch (const std::exception& failure) {
        return ErrorOf(&failure);
    }
}

OSErr CountObjects(DescType desiredClass, DescType, const AEDesc* container, long* result)
{
    try {
        CAE_ClassDesc* owner = CAE_ClassDesc::FromToken(container);
        *result = owner ? owner->CountElements(desiredClass) : 0;
        return noErr;
    } catch (const std::exception& failure) {
        return ErrorOf(&failure);
    }
}

OSErr CompareObjects(DescType oper, const AEDesc* first, const AEDesc* second, Boolean* result)
{
    CAE_ClassDesc* a = CAE_ClassDesc::FromToken(first);
    *result = a && a->Compare(oper, CAE_ClassDesc::FromToken(second));
    return noErr;
}

OSErr DisposeObject(AEDesc* token)
{
    if (CAE_ClassDesc* object = CAE_ClassDesc::FromToken(token))
        object->DisposeToken();
    return AEDisposeDesc(token);
}

// The reference value of each handler is its event id.
OSErr HandleScriptedEvent(const AppleEvent* event, AppleEvent* reply, long eventReference)
{
    try {
        CAE_Application* application = ApplicationObject().get();
        if (!application)
            return errAEEventNotHandled;
        application->GetApp().FinishStartUp();
        const auto eventID = AEEventID(eventReference);
        // The direct parameter names the object when it is an object specifier; anything else
        // (none, a list of files, a text) is the application's.
        AEDesc direct{typeNull, nullptr};
        CAE_ClassDesc* target = application;
        AEDesc token{typeNull, nullptr};
        if (AEGetParamDesc(event, keyDirectObject, typeWildCard, &direct) == noErr && direct.descriptorType == typeObjectSpecifier) {
            const OSErr resolved = AEResolve(&direct, 0, &token);
            AEDisposeDesc(&direct);
            if (resolved != noErr)
                return resolved;
            target = CAE_ClassDesc::FromToken(&token);
            if (!target) {
                AEDisposeToken(&token);
                return errAENoSuchObject;
            }
        } else {
            AEDisposeDesc(&direct);
        }
        try {
            target->HandleEvent(event, reply, eventID);
        } catch (...) {
            if (target != application)
                (void)DisposeObject(&token);
            throw;
        }
        if (target != application)
            (void)DisposeObject(&token);
        return noErr;
    } catch (const std::exception& failure) {
        return ErrorOf(&failure);
    }
}

} // namespace

// ---- CAE_ClassDesc ----

CAE_ClassDesc::CAE_ClassDesc()
{
    Registry& registry = TheRegistry();
    serial_ = registry.next++;
    registry.live[serial_] = this;
}

CAE_ClassDesc::~CAE_ClassDesc() { TheRegistry().live.erase(serial_); }

void CAE_ClassDesc::HandleEvent(const AppleEvent*, AppleEvent*, AEEventID) { throw CException(errAEEventNotHandled); }

CAE_ClassDesc* CAE_ClassDesc::GetElement(DescType, DescType, const AEDesc*) { return nullptr; }

void CAE_ClassDesc::PutToken(AEDesc* token)
{
    const DescType type = GetTokenType();
    if (type == typeNull) {
        *token = AEDesc{typeNull, nullptr};
        return;
    }
    Check(AECreateDesc(type ? type : FOUR_CHAR_CODE("tokn"), &serial_, sizeof serial_, token));
}

CAE_ClassDesc* CAE_ClassDesc::FromToken(const AEDesc* token)
{
    if (!token || token->descriptorType == typeNull)
        return ApplicationObject().get();
    if (AEGetDescDataSize(token) != sizeof(std::int32_t))
        return nullptr;
    std::int32_t serial = 0;
    AEGetDescData(token, &serial, sizeof serial);
    Registry& registry = TheRegistry();
    const auto found = registry.live.find(serial);
    return found == registry.live.end() ? nullptr : found->second;
}

void CAE_ClassDesc::CheckRequiredParams(const AppleEvent* event)
{
    DescType type;
    Size size;
    const OSErr err = AEGetAttributePtr(event, keyMissedKeywordAttr, typeWildCard, &type, nullptr, 0, &size);
    if (err == errAEDescNotFound)
        return;
    throw CException(err == noErr ? errAEParamMissed : err);
}

// ---- CAE_PropertyBase ----

void CAE_PropertyBase::HandleEvent(const AppleEvent* event, AppleEvent* reply, AEEventID eventID)
{
    if (eventID == kAEGetData)
        GetValue(event, reply);
    else if (eventID == kAESetData)
        SetValue(event);
    else
        throw CException(errAEEventNotHandled);
}

void CAE_PropertyBase::SetValue(const AppleEvent*) { throw CException(errAEEventNotHandled); }

// ---- the application ----

long CAE_Application::CountForEvent(CPersistentAlignment* root, DescType desiredClass)
{
    if (!root)
        return 0;
    long count = 0;
    for (std::int32_t at = 1; at <= root->CountChildren(); ++at) {
        CPersistentAlignment* item = root->GetChild(at);
        if (!item)
            continue;
        const bool fridge = item->GetData()->IsFreezer();
        const bool children = item->CountChildren() > 0;
        if ((desiredClass == ScriptingClass::kRefrigerator && fridge) || (desiredClass == ScriptingClass::kContig && !fridge && children)
            || (desiredClass == ScriptingClass::kFragment && !fridge && !children))
            ++count;
    }
    return count;
}

long CAE_Application::CountElements(DescType desiredClass)
{
    switch (desiredClass) {
    case ScriptingClass::kFragment: {
        CPersistentAlignment* root = ProjectRoot();
        return root ? root->CountChildren() : 0;
    }
    case ScriptingClass::kProject: return app_.IsProjectOpen() ? 1 : 0;
    case ScriptingClass::kTrimPhase: return 5;
    case ScriptingClass::kWindow: return long(ScriptableWindows().size());
    default: return 0;
    }
}

CAE_ClassDesc* CAE_Application::GetElement(DescType desiredClass, DescType keyForm, const AEDesc* keyData)
{
    switch (desiredClass) {
    case ScriptingClass::kContig:
    case ScriptingClass::kFragment:
    case ScriptingClass::kRefrigerator: {
        CPersistentAlignment* root = ProjectRoot();
        return root ? ObjectForItem(TopLevelItem(*root, desiredClass, keyForm, keyData), desiredClass) : nullptr;
    }
    case ScriptingClass::kProject: {
        CPersistentAlignment* root = ProjectRoot();
        if (!root)
            return nullptr;
        if (keyForm == formAbsolutePosition)
            return ShortOf(keyData) == 1 ? new CAE_Project(root) : nullptr;
        if (keyForm == formName) {
            const std::string name = TextOf(keyData);
            return app_.IsProjectOpen() && name == root->GetName() ? new CAE_Project(root) : nullptr;
        }
        throw CException(errAEWrongDataType);
    }
    case ScriptingClass::kWindow: {
        const std::vector<CWindow*> windows = ScriptableWindows();
        const long count = long(windows.size());
        if (keyForm == formName) {
            const std::string name = TextOf(keyData);
            for (CWindow* window : windows) {
                Str255 title{};
                window->GetTitle(title);
                if (std::string(reinterpret_cast<const char*>(title + 1), title[0]) == name)
                    return new CAE_Window(window);
            }
            return nullptr;
        }
        if (keyForm == formAbsolutePosition) {
            long index = ShortOf(keyData);
            if (index < 0)
                index = count + 1 + index;
            return index >= 1 && index <= count ? new CAE_Window(windows[std::size_t(index - 1)]) : nullptr;
        }
        throw CException(errAEWrongDataType);
    }
    case ScriptingClass::kTrimPhase: {
        if (keyForm != formAbsolutePosition)
            throw CException(errAEWrongDataType);
        const SInt16 phase = ShortOf(keyData);
        return phase >= 1 && phase <= 5 ? new CAE_TrimPhase(phase) : nullptr;
    }
    case cProperty: return MakeProperty(keyForm, keyData);
    default: return nullptr;
    }
}

CAE_ClassDesc* CAE_Application::MakeProperty(DescType keyForm, const AEDesc* keyData)
{
    const DescType code = PropertyCode(keyForm, keyData);
    switch (code) {
    case FOUR_CHAR_CODE("pnam"):
    case FOUR_CHAR_CODE("vers"):
    case FOUR_CHAR_CODE("pisf"):
    case FOUR_CHAR_CODE("CMET"):
    case FOUR_CHAR_CODE("pcli"):
    case FOUR_CHAR_CODE("sele"):
    case FOUR_CHAR_CODE("loga"): return new CAE_Application_Property(app_, code);
    default: return nullptr;
    }
}

namespace {

// Whether a dialog runs its modal loop now. Its controller and what it works on live in that loop's
// frame, owned by windows a quit would delete under it; a person cannot quit past such a dialog
// either, so a script is told the event was not handled and may send it again later.
bool ModalDialogIsUp()
{
    for (WindowPtr window = GetWindowList(); window; window = GetNextWindow(window)) {
        UInt32 modality = kWindowModalityNone;
        if (IsWindowVisible(window) && GetWindowModality(window, &modality, nullptr) == noErr &&
            modality == kWindowModalityAppModal)
            return true;
    }
    return false;
}

// An optional text parameter, cut to `limit` bytes; empty when the event does not carry it.
std::string OptionalText(const AppleEvent* event, AEKeyword keyword, std::size_t limit)
{
    AEDesc desc{typeNull, nullptr};
    if (AEGetParamDesc(event, keyword, typeText, &desc) != noErr)
        return {};
    std::string text(std::size_t(AEGetDescDataSize(&desc)), '\0');
    if (!text.empty())
        AEGetDescData(&desc, text.data(), Size(text.size()));
    AEDisposeDesc(&desc);
    return text.substr(0, limit);
}

// Every top-level item in one plain group, as the scripted assembly has always taken the project;
// the list is refreshed once at the end instead of after every join.
void AssembleWholeProject()
{
    CPersistentAlignment* root = ProjectRoot();
    if (!root)
        return;
    ItemList items;
    for (std::int32_t at = 1; at <= root->CountChildren(); ++at)
        if (CPersistentAlignment* item = root->GetChild(at))
            items.push_back(HXCounted<CPersistentAlignment>::Share(item));
    HXCounted<CAssembler> assembler = NewAssembler(false, &items);
    CProjectGelsDoc* doc = TheProjectGelsDoc();
    if (doc)
        doc->SuspendListRefresh();
    try {
        assembler->Assemble(nullptr);
    } catch (...) {
        // Groups joined before the failure stay joined; the list and the save flag must show them.
        MarkProjectModified(root, 1);
        if (doc)
            doc->ResumeListRefresh();
        throw;
    }
    MarkProjectModified(root, 1);
    if (doc)
        doc->ResumeListRefresh();
}

// A copy of the whole project written to another file, in the current format unless 'PFRM' names
// an older one; the open project stays as it is. No parameter check, as the event always had.
// The copy is never written over the project's own file: the classic form made the target empty
// first, which for that file would have emptied the open project's store under it.
void ExportProject(CGelApp& app, const AppleEvent* event)
{
    if (CProjectGelsDoc* doc = TheProjectGelsDoc())
        if (CFinderPane* pane = doc->GetItemPane())
            if (CFinderView* view = pane->GetCurrentView())
                view->SelectAll();
    std::int32_t kind = 3;
    DescType type = 0, format = 0;
    Size size = 0;
    if (AEGetParamPtr(event, FOUR_CHAR_CODE("PFRM"), typeEnumerated, &type, &format, sizeof format, &size) == noErr) {
        if (format == FOUR_CHAR_CODE("\xA4" "4Pr"))
            kind = 1;
        else if (format == FOUR_CHAR_CODE("\xA4" "5Pr"))
            kind = 2;
        else if (format == FOUR_CHAR_CODE("PRSN") || format == FOUR_CHAR_CODE("_CAF"))
            kind = std::int32_t(format); // the project factory makes no database of these
    }
    FSSpec file{};
    Check(AEGetParamPtr(event, FOUR_CHAR_CODE("FPTH"), typeFSS, &type, &file, sizeof file, &size));
    if (const std::int16_t result = WriteProjectCopy(app, file, kind, nullptr, false); result != 0)
        throw CException(result);
}

} // namespace

void CAE_Application::Quit(const AppleEvent* event)
{
    if (ModalDialogIsUp())
        throw CException(errAEEventNotHandled);
    DescType type = 0, option = 0;
    Size size = 0;
    const bool given = AEGetParamPtr(event, keyAESaveOptions, typeEnumerated, &type, &option, sizeof option, &size) == noErr;
    CheckRequiredParams(event);
    CProjectGelsDoc* doc = TheProjectGelsDoc();
    if (given && doc && (option == FOUR_CHAR_CODE("yes ") || option == FOUR_CHAR_CODE("no  "))) {
        doc->SetAskOnClose(false);
        if (option == FOUR_CHAR_CODE("yes ") && !doc->DoSave()) {
            // A save that failed keeps the project and the application: the script hears of it.
            if (TheProjectGelsDoc() == doc)
                doc->SetAskOnClose(true);
            throw CException(ioErr);
        }
        // The forced close skips the project's own close question, and with it the exchange
        // that ends RW Zerodivovav: asked here, its "Cancel" keeps the project and the program.
        if (!ProjectWindowCommands::CloseDeroraraduv(*doc)) {
            doc->SetAskOnClose(true);
            throw CException(userCanceledErr);
        }
        (void)CloseProject(app_, true);
        (void)app_.CloseForQuit();
        if (CProjectGelsDoc* still = TheProjectGelsDoc())
            still->SetAskOnClose(true);
        return;
    }
    if (!app_.CloseForQuit())
        throw CException(userCanceledErr);
}

void CAE_Application::HandleEvent(const AppleEvent* event, AppleEvent* reply, AEEventID eventID)
{
    switch (eventID) {
    // The framework's New (command 2): an untitled project, after the open one's save question;
    // the default template is the File menu's New Project's (10070) business, not a launch's.
    case kAEOpenApplication:
        CheckRequiredParams(event);
        app_.HandleCommand(cmdNew);
        return;
    case FOUR_CHAR_CODE("rapp"):
        if (!app_.IsProjectOpen() || !TheProjectGelsDoc())
            app_.HandleCommand(cmdNew);
        return;
    case kAEOpenDocuments:
    case kAEPrintDocuments: {
        // An open request's list is read inside its import's wait: the scripts are answered while
        // thousands of files are named.
        std::optional<LongPassWait> wait;
        if (eventID == kAEOpenDocuments)
            wait.emplace();
        // A scripted open without a file list opens nothing.
        std::vector<FSSpec> specs;
        if (ReadEventFileList(event, specs) != noErr)
            return;
        CheckRequiredParams(event);
        if (eventID == kAEPrintDocuments) {
            if (std::int16_t result = PrintDocuments(app_, specs))
                throw CException(result);
            return;
        }
        if (std::int16_t result = OpenDocuments(app_, specs))
            throw CException(result);
        return;
    }
    case kAEQuitApplication: Quit(event); return;
    case FOUR_CHAR_CODE("MENU"):
    case FOUR_CHAR_CODE("BTNC"):
    case FOUR_CHAR_CODE("KEYS"): {
        // Without a text, or when nothing matches, the request succeeds and does nothing.
        AEDesc direct{typeNull, nullptr};
        if (AEGetParamDesc(event, keyDirectObject, typeText, &direct) != noErr)
            return;
        std::string text(std::size_t(AEGetDescDataSize(&direct)), '\0');
        if (!text.empty())
            AEGetDescData(&direct, text.data(), Size(text.size()));
        AEDisposeDesc(&direct);
        CheckRequiredParams(event);
        text = text.substr(0, 255);
        if (eventID == FOUR_CHAR_CODE("MENU"))
            (void)app_.SelectMenuItemByText(text);
        else if (eventID == FOUR_CHAR_CODE("BTNC"))
            (void)app_.ClickButtonByTitle(text);
        else
            (void)app_.TypeKeys(text);
        return;
    }
    case FOUR_CHAR_CODE("ASMd"): AssembleWholeProject(); return;
    case FOUR_CHAR_CODE("EXPp"): ExportProject(app_, event); return;
    case FOUR_CHAR_CODE("SaUF"):
        if (CProjectGelsDoc* doc = TheProjectGelsDoc())
            doc->SelectAllSequences();
        return;
    case FOUR_CHAR_CODE("TTXT"): {
        const std::string text = OptionalText(event, keyDirectObject, 255);
        const std::string title = OptionalText(event, FOUR_CHAR_CODE("TITL"), 63);
        CheckRequiredParams(event);
        SetTutorialPage(text, title);
        ShowTutorialWindow();
        return;
    }
    case FOUR_CHAR_CODE("HTXT"):
        CheckRequiredParams(event);
        if (gTutorialDoc)
            (void)gTutorialDoc->RequestClose(false);
        return;
    case kAECountElements: {
        DescType type = 0, desiredClass = 0;
        Size size = 0;
        Check(AEGetParamPtr(event, keyAEObjectClass, typeType, &type, &desiredClass, sizeof desiredClass, &size));
        CheckRequiredParams(event);
        long count = 0;
        if (desiredClass == ScriptingClass::kContig || desiredClass == ScriptingClass::kFragment || desiredClass == ScriptingClass::kRefrigerator)
            count = CountForEvent(ProjectRoot(), desiredClass);
        else
            count = CountElements(desiredClass);
        PutValue<SInt32>(reply, typeSInt32, SInt32(count));
        return;
    }
    default: throw CException(errAEEventNotHandled);
    }
}

// ---- items ----

CAE_ItemObject::CAE_ItemObject(CPersistentAlignment* item) : item_(HXCounted<CPersistentAlignment>::Share(item)) {}

void CAE_Project::HandleEvent(const AppleEvent* event, AppleEvent* reply, AEEventID eventID)
{
    if (eventID == kAECountElements) {
        DescType type = 0, desiredClass = 0;
        Size size = 0;
        Check(AEGetParamPtr(event, keyAEObjectClass, typeType, &type, &desiredClass, sizeof desiredClass, &size));
        CheckRequiredParams(event);
        PutValue<SInt32>(reply, typeSInt32, SInt32(CAE_Application::CountForEvent(item_.Get(), desiredClass)));
    }
    // Every other event sent to a project is accepted and does nothing.
}

CAE_ClassDesc* CAE_Project::GetElement(DescType desiredClass, DescType keyForm, const AEDesc* keyData)
{
    switch (desiredClass) {
    case ScriptingClass::kContig:
    case ScriptingClass::kFragment:
    case ScriptingClass::kRefrigerator: {
        CPersistentAlignment* root = ProjectRoot();
        return root ? ObjectForItem(TopLevelItem(*root, desiredClass, keyForm, keyData), desiredClass) : nullptr;
    }
    case cProperty: {
        const DescType code = PropertyCode(keyForm, keyData);
        return code == pName || code == FOUR_CHAR_CODE("pCmt") || IsAssemblyProperty(code) ? new CAE_Item_Property(item_.Get(), code, true) : nullptr;
    }
    default: return nullptr;
    }
}

CPersistentAlignment* CAE_Contig::FindChildByName(const std::string& name)
{
    if (name.size() > 255)
        return nullptr;
    for (std::int32_t at = 1; at <= item_->CountChildren(); ++at)
        if (CPersistentAlignment* child = item_->GetChild(at); child && child->GetName() == name)
            return child;
    return nullptr;
}

CPersistentAlignment* CAE_Contig::ChildByIndex(long index)
{
    // Scripts count from the end with 0 and negatives (-1 the last child), so 0 lands one past
    // the end and finds nothing.
    const long count = item_->CountChildren();
    if (index <= 0)
        index += count + 1;
    return index >= 1 && index <= count ? item_->GetChild(std::int32_t(index)) : nullptr;
}

CAE_ClassDesc* CAE_Contig::GetElement(DescType desiredClass, DescType keyForm, const AEDesc* keyData)
{
    if (desiredClass == ScriptingClass::kFragment) {
        CPersistentAlignment* child = nullptr;
        if (keyForm == formAbsolutePosition)
            child = ChildByIndex(ShortOf(keyData));
        else if (keyForm == formName)
            child = FindChildByName(TextOf(keyData));
        else
            throw CException(errAEWrongDataType);
        return child ? new CAE_Fragment(child) : nullptr;
    }
    if (desiredClass == cProperty) {
        const DescType code = PropertyCode(keyForm, keyData);
        switch (code) {
        case FOUR_CHAR_CODE("pnam"):
        case FOUR_CHAR_CODE("pLbl"):
        case FOUR_CHAR_CODE("pCmt"):
        case FOUR_CHAR_CODE("pFSl"):
        case FOUR_CHAR_CODE("pLCl"):
        case FOUR_CHAR_CODE("pBul"): return new CAE_Item_Property(item_.Get(), code, false);
        default: return IsSharedStatistic(code) ? new CAE_Item_Property(item_.Get(), code, false) : nullptr;
        }
    }
    return nullptr;
}

void CAE_Contig::HandleEvent(const AppleEvent* event, AppleEvent* reply, AEEventID eventID)
{
    if (eventID == kAECountElements) {
        DescType type = 0, desiredClass = 0;
        Size size = 0;
        Check(AEGetParamPtr(event, keyAEObjectClass, typeType, &type, &desiredClass, sizeof desiredClass, &size));
        CheckRequiredParams(event);
        PutValue<SInt32>(reply, typeSInt32, desiredClass == ScriptingClass::kFragment ? SInt32(item_->CountChildren()) : 0);
        return;
    }
    // A refrigerator counts its items and does nothing else.
    if (eventID == FOUR_CHAR_CODE("EXPd") && GetTokenType() == ScriptingClass::kContig) {
        ExportItemData(*item_, event);
        return;
    }
    throw CException(errAEEventNotHandled);
}

void CAE_Fragment::HandleEvent(const AppleEvent* event, AppleEvent* reply, AEEventID eventID)
{
    if (eventID == FOUR_CHAR_CODE("EXPd")) {
        ExportItemData(*item_, event);
        return;
    }
    if (eventID == FOUR_CHAR_CODE("FCmp")) {
        WriteComparisonReport(*item_, event, reply);
        return;
    }
    CAE_ClassDesc::HandleEvent(event, reply, eventID);
}

CAE_ClassDesc* CAE_Fragment::GetElement(DescType, DescType keyForm, const AEDesc* keyData)
{
    // A fragment has properties only, and looks at the key form alone.
    return keyForm == formPropertyID ? MakeProperty(keyForm, keyData) : nullptr;
}

CAE_ClassDesc* CAE_Fragment::MakeProperty(DescType keyForm, const AEDesc* keyData)
{
    const DescType code = PropertyCode(keyForm, keyData);
    switch (code) {
    case FOUR_CHAR_CODE("pnam"):
    case FOUR_CHAR_CODE("pLbl"):
    case FOUR_CHAR_CODE("pCmt"):
    case FOUR_CHAR_CODE("pLen"):
    case FOUR_CHAR_CODE("pASC"):
    case FOUR_CHAR_CODE("pOrn"):
    case FOUR_CHAR_CODE("pFSl"):
    case FOUR_CHAR_CODE("pOff"):
    case FOUR_CHAR_CODE("pLCl"):
    case FOUR_CHAR_CODE("pRef"): return new CAE_Item_Property(item_.Get(), code, false);
    default:
        return IsSharedStatistic(code) || IsFragmentStatistic(code) ? new CAE_Item_Property(item_.Get(), code, false) : nullptr;
    }
}

CAE_ClassDesc* CAE_Window::GetElement(DescType, DescType keyForm, const AEDesc* keyData)
{
    if (keyForm != formPropertyID)
        return nullptr;
    const DescType code = PropertyCode(keyForm, keyData);
    return CAE_Window_Property::Knows(code) ? new CAE_Window_Property(window_, code) : nullptr;
}

CAE_ClassDesc* CAE_TrimPhase::GetElement(DescType, DescType keyForm, const AEDesc* keyData)
{
    if (keyForm != formPropertyID)
        return nullptr;
    return PropertyCode(keyForm, keyData) == FOUR_CHAR_CODE("Enbd") ? new CAE_TrimPhases_Property(phase_) : nullptr;
}

// ---- installation ----

void InstallAppleEventHandlers(CGelApp& app)
{
    ApplicationObject() = std::make_unique<CAE_Application>(app);
    Check(AEObjectInit());
    static const std::pair<const char*, const char*> kEvents[] = {
        {"aevt", "oapp"}, {"aevt", "quit"}, {"aevt", "rapp"}, {"aevt", "odoc"}, {"aevt", "pdoc"},
        {"core", "clos"}, {"core", "save"}, {"core", "cnte"}, {"core", "getd"}, {"core", "setd"},
        {"\xA4gel", "ASMd"}, {"\xA4gel", "EXPd"}, {"\xA4gel", "MENU"}, {"\xA4gel", "BTNC"}, {"\xA4gel", "KEYS"},
        {"\xA4gel", "TTXT"}, {"\xA4gel", "HTXT"}, {"\xA4gel", "EXPp"}, {"\xA4gel", "FCmp"}, {"\xA4gel", "SaUF"},
    };
    auto code = [](const char* text) {
        return AEEventClass((std::uint8_t(text[0]) << 24) | (std::uint8_t(text[1]) << 16) | (std::uint8_t(text[2]) << 8) | std::uint8_t(text[3]));
    };
    for (const auto& [eventClass, eventID] : kEvents)
        Check(AEInstallEventHandler(code(eventClass), code(eventID), HandleScriptedEvent, long(code(eventID)), false));
    Check(AEInstallObjectAccessor(typeWildCard, typeWildCard, AccessElement, 0, false));
    Check(AESetObjectCallbacks(CompareObjects, CountObjects, DisposeObject, nullptr, nullptr, nullptr, nullptr));
}

void ClearScriptingRoot() { ApplicationObject().reset(); }

CAE_Application* TheScriptingApplication() { return ApplicationObject().get(); }

std::size_t LiveScriptingObjects()
{
    const std::size_t live = TheRegistry().live.size();
    return ApplicationObject() ? live - 1 : live;
}
