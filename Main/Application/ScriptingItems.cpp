// The project's items as scripts see them: the project, contigs, fragments and refrigerators,
// their properties and base statistics, the export of their bases and a fragment's difference
// report.
#include "Main/Application/ScriptingObjects.h"

#include "Main/Application/CGelApp.h"
#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/DocumentEvents.h"
#include "Main/Application/detail/ScriptingSupport.h"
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
using namespace ScriptingSupport;

namespace {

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
        case FOUR_CHAR_CODE("asmo"): return typeUInt32;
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
        case FOUR_CHAR_CODE("asmo"):
            // The date the project list shows as Modified: seconds since the start of 1904.
            if (project_ || !item.GetRecord())
                break;
            CheckRequiredParams(event);
            PutValue<UInt32>(reply, typeUInt32, item.GetRecord()->GetModificationDate());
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

} // namespace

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
        case FOUR_CHAR_CODE("asmo"):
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
    case FOUR_CHAR_CODE("asmo"):
    case FOUR_CHAR_CODE("pRef"): return new CAE_Item_Property(item_.Get(), code, false);
    default:
        return IsSharedStatistic(code) || IsFragmentStatistic(code) ? new CAE_Item_Property(item_.Get(), code, false) : nullptr;
    }
}
