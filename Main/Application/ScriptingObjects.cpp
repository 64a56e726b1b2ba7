/*
 * Routes scripted Apple events to the objects they name. The platform calls HandleScriptedEvent,
 * which resolves an object specifier in the direct parameter; during that, AccessElement turns
 * each container token into an object, asks it for the next element and wraps the answer in a new
 * token. Tokens and objects meet only through the shared registry, which constructor and
 * destructor keep in step. The chosen object then handles the event and is disposed of, while
 * exceptions become the returned error code. InstallAppleEventHandlers must run before events can
 * be served, and ClearScriptingRoot ends the service.
 */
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

// ---- the dispatcher's callbacks ----

OSErr ErrorOf(const std::exception* failure) { return OSErr(ErrorCodeFromException(failure)); }

// One step down an object specifier. The element made by GetElement belongs to its token from
// PutToken on, so it lives until DisposeObject gets that token. A dead container and a missing
// element give the same error.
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

// A container token that names nothing counts as zero elements rather than as an error.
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

// An unresolved first token compares as false and still returns noErr, so a test over many
// elements goes on to the next one.
OSErr CompareObjects(DescType oper, const AEDesc* first, const AEDesc* second, Boolean* result)
{
    CAE_ClassDesc* a = CAE_ClassDesc::FromToken(first);
    *result = a && a->Compare(oper, CAE_ClassDesc::FromToken(second));
    return noErr;
}

// Deletes the object first, then the descriptor that carries its number. A token without a live
// object only has its descriptor released, and the application's own DisposeToken does nothing.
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
        // Start-up is completed before the specifier is resolved, because resolving already asks
        // the application for its elements.
        application->GetApp().FinishStartUp();
        const auto eventID = AEEventID(eventReference);
        // The direct parameter names the object when it is an object specifier; anything else
        // (none, a list of files, a text) is the application's.
        AEDesc direct{typeNull, nullptr};
        CAE_ClassDesc* target = application;
        AEDesc token{typeNull, nullptr};
        // The wildcard type takes the parameter uncoerced, so its real type can be tested. When
        // the parameter is absent, direct stays the null descriptor and the application remains
        // the target.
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
        // The inner try exists for cleanup alone: the resolved object must go whether the handler
        // returns or throws, and the rethrow lets the outer catch produce the error code. The
        // application as target has a null token and outlives the request, so it is left out.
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
    // Numbers are handed out in rising order, so a token kept past its object's life finds no
    // entry instead of a newer object. The map holds plain pointers and owns nothing.
    Registry& registry = TheRegistry();
    serial_ = registry.next++;
    registry.live[serial_] = this;
}

CAE_ClassDesc::~CAE_ClassDesc() { TheRegistry().live.erase(serial_); }

void CAE_ClassDesc::HandleEvent(const AppleEvent*, AppleEvent*, AEEventID) { throw CException(errAEEventNotHandled); }

CAE_ClassDesc* CAE_ClassDesc::GetElement(DescType, DescType, const AEDesc*) { return nullptr; }

void CAE_ClassDesc::PutToken(AEDesc* token)
{
    // The token type only labels the descriptor, since FromToken looks up the number whatever the
    // label is. Type 0 becomes 'tokn'; typeNull is reserved for the application, so a subclass
    // returning it would be taken for the application.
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
    // The size is checked before the copy, so a descriptor that is not exactly four bytes long
    // names nothing.
    if (AEGetDescDataSize(token) != sizeof(std::int32_t))
        return nullptr;
    std::int32_t serial = 0;
    AEGetDescData(token, &serial, sizeof serial);
    Registry& registry = TheRegistry();
    const auto found = registry.live.find(serial);
    return found == registry.live.end() ? nullptr : found->second;
}

// Call this after reading the expected parameters: the attribute names a required parameter not
// yet read, so its absence is the good outcome and finding it (noErr) is the error.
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

// ---- installation ----

void InstallAppleEventHandlers(CGelApp& app)
{
    // The root comes first because HandleScriptedEvent refuses events without it, and AEObjectInit
    // must precede the accessor and callback installation below.
    ApplicationObject() = std::make_unique<CAE_Application>(app);
    Check(AEObjectInit());
    static const std::pair<const char*, const char*> kEvents[] = {
        {"aevt", "oapp"}, {"aevt", "quit"}, {"aevt", "rapp"}, {"aevt", "odoc"}, {"aevt", "pdoc"},
        {"core", "clos"}, {"core", "save"}, {"core", "cnte"}, {"core", "getd"}, {"core", "setd"},
        {"\xA4gel", "ASMd"}, {"\xA4gel", "EXPd"}, {"\xA4gel", "MENU"}, {"\xA4gel", "BTNC"}, {"\xA4gel", "KEYS"},
        {"\xA4gel", "TTXT"}, {"\xA4gel", "HTXT"}, {"\xA4gel", "EXPp"}, {"\xA4gel", "FCmp"}, {"\xA4gel", "SaUF"},
    };
    // Packs four characters with the first in the high byte: "oapp" gives 0x6F617070. The unsigned
    // casts keep the 0xA4 byte from being sign-extended over the other bytes.
    auto code = [](const char* text) {
        return AEEventClass((std::uint8_t(text[0]) << 24) | (std::uint8_t(text[1]) << 16) | (std::uint8_t(text[2]) << 8) | std::uint8_t(text[3]));
    };
    // One handler serves the whole table and learns only the event id, through its reference
    // value. Ids must therefore stay distinct across event classes.
    for (const auto& [eventClass, eventID] : kEvents)
        Check(AEInstallEventHandler(code(eventClass), code(eventID), HandleScriptedEvent, long(code(eventID)), false));
    Check(AEInstallObjectAccessor(typeWildCard, typeWildCard, AccessElement, 0, false));
    // DisposeObject is needed here for the intermediate containers too: resolving a fragment of a
    // contig creates an object at each step, and only the last one reaches HandleScriptedEvent.
    Check(AESetObjectCallbacks(CompareObjects, CountObjects, DisposeObject, nullptr, nullptr, nullptr, nullptr));
}

void ClearScriptingRoot() { ApplicationObject().reset(); }

CAE_Application* TheScriptingApplication() { return ApplicationObject().get(); }

std::size_t LiveScriptingObjects()
{
    // The application object registers itself like the others, so it is subtracted while it
    // exists: with one contig object alive, the map holds 2 and the answer is 1.
    const std::size_t live = TheRegistry().live.size();
    return ApplicationObject() ? live - 1 : live;
}
