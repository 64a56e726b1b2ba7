// The application as scripts see it: its properties, its elements (the project, windows, trim
// phases) and the events it answers (assembly, export, quit).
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


} // namespace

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
