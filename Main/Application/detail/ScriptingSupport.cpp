// The scripting objects' shared helpers: the registry and the application object, descriptors,
// the project's items, and the project's assembly parameters as scripts set them.
#include "Main/Application/detail/ScriptingSupport.h"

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
namespace ScriptingSupport {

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

// ---- the project's assembly parameters ----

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

} // namespace ScriptingSupport
