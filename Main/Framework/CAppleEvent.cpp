/*
 * Receives Apple events from the system, hands each to the scriptable objects it names and packs
 * the outcome into the reply. The Handle functions share wrap, which gets a CAppleEvent, runs a
 * route and deletes the event again; the routes find their objects and call HandleAppleEvent on
 * them. The callbacks near the end serve object resolution and go through guarded, so errors leave
 * both paths as codes. gCurrentEvent and the object list's marks work as stacks shared by nested
 * events, so events must be destroyed in the reverse order of their construction.
 */
#include "Main/Framework/CAppleEvent.h"

#include "Main/Framework/CApplication.h"
#include "Main/Framework/CArray.h"
#include "Main/Framework/CDesktop.h"
#include "Main/Framework/DescriptorHelpers.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/ObjectStore/CException.h"

#include <vector>

namespace {

// Top of a stack of events linked through previous_; the constructor pushes and the destructor
// pops.
CAppleEvent* gCurrentEvent = nullptr;
// Static, because GetErrorDescriptor hands out its address and that must stay valid after the
// call.
AEDesc gErrorDescriptor{typeNull, nullptr};

void check(OSErr error) { CheckAEResult(error); }

using Owned = COwnedDesc;

// The common wrapper: the application's event object, the family's routing, the result into the
// reply, and every failure turned into a code and, when there is one, its text.
template <typename Route>
OSErr wrap(const AppleEvent* event, AppleEvent* reply, long refCon, Route route)
{
    OSErr code = noErr;
    long selector = 0;
    AEDesc result{typeNull, nullptr};
    try {
        if (!gApplication)
            throw CException(errAEEventNotHandled, 0);
        CAppleEvent* wrapped = gApplication->WrapAppleEvent(event, reply, refCon);
        try {
            route(wrapped, &result);
            // The result is sent only if the route produced one and there is a reply to hold it; a
            // null reply descriptor means none is wanted. AEPutParamDesc copies the data, so
            // result still has to be disposed of at the end.
            if (result.descriptorType != typeNull && reply && reply->descriptorType != typeNull)
                check(AEPutParamDesc(reply, keyDirectObject, &result));
        } catch (...) {
            // The event must go before the error travels on: its destructor restores gCurrentEvent
            // and pops the mark, and a mark left behind would use up one of the three nesting
            // places.
            delete wrapped;
            throw;
        }
        delete wrapped;
    } catch (const CException& e) {
        code = e.code;
        selector = e.detail;
    } catch (...) {
        code = errAEEventNotHandled;
    }
    if (code != noErr && reply && reply->descriptorType != typeNull) {
        Str255 text{};
        // Looking up the text may itself throw; the length byte is then cleared and the event
        // fails with its code alone.
        try {
            GetErrorText(code, selector, text);
        } catch (...) {
            text[0] = 0;
        }
        // text is a Pascal string, with the length in byte 0 and the characters from byte 1, so
        // "Oops" is sent as 4 bytes starting at text + 1. The status is dropped, which leaves code
        // at the first failure.
        if (text[0])
            AEPutParamPtr(reply, keyErrorString, typeText, text + 1, text[0]);
    }
    AEDisposeDesc(&result);
    return code;
}

// An object callback's answer: 0, the framework's code, or -1708 for anything else.
template <typename Work>
OSErr guarded(Work work)
{
    try {
        work();
    } catch (const CException& e) {
        return e.code;
    } catch (...) {
        return errAEEventNotHandled;
    }
    return noErr;
}


// data carries the CAppleEvent through ForEachTokenWithResult, which knows only a void pointer. A
// token whose object has been deleted raises errAENoSuchObject in TokenToLiveObject.
void handleForToken(const AEDesc* token, void* data, AEDesc* result)
{
    auto* event = static_cast<CAppleEvent*>(data);
    TokenToLiveObject(token)->HandleAppleEvent(event, result);
}

// HandleAppleEvent needs a place for its result, so each token gets a throwaway descriptor, freed
// on both paths because a handler may fill it before throwing.
void handleForTokenNoResult(const AEDesc* token, void* data)
{
    auto* event = static_cast<CAppleEvent*>(data);
    AEDesc ignored{typeNull, nullptr};
    try {
        TokenToLiveObject(token)->HandleAppleEvent(event, &ignored);
    } catch (...) {
        AEDisposeDesc(&ignored);
        throw;
    }
    AEDisposeDesc(&ignored);
}

// Packs the accessor's arguments into the one data pointer that ForEachTokenWithResult passes
// along. keyData is borrowed, so a request must not outlive the AccessElement call that made it.
struct AccessRequest {
    DescType desiredClass;
    DescType containerClass;
    DescType keyForm;
    const AEDesc* keyData;
};

void accessForToken(const AEDesc* token, void* data, AEDesc* result)
{
    auto* r = static_cast<AccessRequest*>(data);
    TokenToLiveObject(token)->GetElement(r->desiredClass, token, r->containerClass, r->keyForm, r->keyData, result);
}

// Resolves a comparison operand that is an object specifier; others stay as they are.
const AEDesc* resolvedOperand(const AEDesc* operand, Owned* holder)
{
    // The returned pointer is either operand itself or the descriptor inside holder, so holder
    // must live as long as the pointer is used.
    if (operand->descriptorType != typeObjectSpecifier)
        return operand;
    ResolveSpecifier(operand, &holder->desc);
    return &holder->desc;
}

}  // namespace

// ---- the event

CAppleEvent::CAppleEvent(const AppleEvent* event, AppleEvent* reply, long refCon) : event_(event), reply_(reply), refCon_(refCon)
{
    // The mark comes first: when it is refused, nothing has changed yet and nothing needs undoing.
    // Temporary objects made from here on are newer than the mark and are deleted with this event.
    if (!CAppleEventObject::PushMark())
        throw CException(errAEEventNotHandled, 0);
    previous_ = gCurrentEvent;
    gCurrentEvent = this;
    // The destructor does not run for an object whose constructor throws, so the link and the mark
    // are undone by hand.
    try {
        GetAttributeExact(keyEventClassAttr, typeType, sizeof eventClass_, &eventClass_);
        GetAttributeExact(keyEventIDAttr, typeType, sizeof eventID_, &eventID_);
    } catch (...) {
        gCurrentEvent = previous_;
        CAppleEventObject::PopMarkAndDisposeTemporaries();
        throw;
    }
}

// Popping the mark deletes the temporary objects made since this event was constructed, so tokens
// to them stop resolving once the event is gone.
CAppleEvent::~CAppleEvent()
{
    gCurrentEvent = previous_;
    CAppleEventObject::PopMarkAndDisposeTemporaries();
    AEDisposeDesc(&directObject_);
    AEDisposeDesc(&insertionTarget_);
}

CAppleEvent* CAppleEvent::Current() { return gCurrentEvent; }

bool CAppleEvent::GetDirectObject(AEDesc* desc)
{
    // A null descriptor means not read yet. Once the cache is filled it answers directly, so
    // handlers that ask again get the same tokens without a second resolution.
    if (directObject_.descriptorType == typeNull) {
        AEDesc direct{typeNull, nullptr};
        check(AEGetParamDesc(event_, keyDirectObject, typeWildCard, &direct));
        if (direct.descriptorType == typeObjectSpecifier) {
            CWatchDesc watch(&direct);
            ResolveSpecifier(&direct, &directObject_);
            directIsSpecifier_ = true;
        } else {
            // Ownership of a plain value passes to directObject_, so direct must not be disposed
            // of here.
            directObject_ = direct;
            directIsSpecifier_ = false;
        }
    }
    *desc = directObject_;
    return directIsSpecifier_;
}

void CAppleEvent::GetInsertionLocation(bool required, AEDesc* target, DescType* position)
{
    if (insertionTarget_.descriptorType != typeNull) {
        *target = insertionTarget_;
        *position = insertionPosition_;
        return;
    }
    Owned location, record, specifier, resolved;
    OSErr error = AEGetParamDesc(event_, keyAEInsertHere, FOUR_CHAR_CODE("insl"), &location.desc);
    // Any read error counts as a missing location. When it is not required, the answer is the
    // still empty target with position 0, and HandleCreateElementEvent takes that null target to
    // mean the application.
    if (error != noErr) {
        if (required)
            throw CException(error, 0);
        *target = insertionTarget_;
        *position = insertionPosition_;
        return;
    }
    check(AECoerceDesc(&location.desc, typeAERecord, &record.desc));
    check(AEGetKeyDesc(&record.desc, FOUR_CHAR_CODE("kobj"), typeObjectSpecifier, &specifier.desc));
    DescType where = FOUR_CHAR_CODE("bgng");
    DescType type;
    Size size;
    if (AEGetKeyPtr(&record.desc, FOUR_CHAR_CODE("kpos"), typeEnumerated, &type, &where, sizeof where, &size) != noErr)
        where = FOUR_CHAR_CODE("bgng");
    ResolveSpecifier(&specifier.desc, &resolved.desc);
    // An insertion needs one single place, so a list of tokens or a token standing for several
    // objects is refused.
    if (resolved.desc.descriptorType == typeAEList || IsMultipleToken(&resolved.desc))
        throw CException(-10014, 0);
    switch (where) {
    case FOUR_CHAR_CODE("afte"):
    case FOUR_CHAR_CODE("befo"):
    case FOUR_CHAR_CODE("bgng"):
    case FOUR_CHAR_CODE("end "):
    case FOUR_CHAR_CODE("rplc"):
        break;
    default:
        throw CException(errAECorruptData, 0);
    }
    // The cache is filled only after all checks, so a rejected location is not remembered.
    // Clearing resolved keeps its destructor from freeing the descriptor the event now owns.
    insertionTarget_ = resolved.desc;
    resolved.desc = AEDesc{typeNull, nullptr};
    insertionPosition_ = where;
    *target = insertionTarget_;
    *position = insertionPosition_;
}

CArray* CAppleEvent::ListToArray(const AEDescList* list, DescType type, long itemSize)
{
    long count = 0;
    CountItems(list, &count);
    auto* array = new CArray(itemSize, 3);
    try {
        // The spare byte keeps the buffer non-empty even for an item size of 0. It does not loosen
        // the check below: with itemSize 4, an item of 5 bytes fits the buffer but is still
        // rejected by its actual size.
        std::vector<char> buffer(std::size_t(itemSize) + 1);
        for (long i = 1; i <= count; ++i) {
            AEKeyword keyword;
            DescType actualType;
            Size actual = 0;
            check(AEGetNthPtr(list, i, type, &keyword, &actualType, buffer.data(), Size(buffer.size()), &actual));
            if (actual != itemSize)
                throw CException(errAETypeError, 0);
            array->AppendItem(buffer.data());
        }
    } catch (...) {
        delete array;
        throw;
    }
    return array;
}

void CAppleEvent::GetParamList(AEKeyword keyword, AEDescList* list) { check(AEGetParamDesc(event_, keyword, typeAEList, list)); }

CArray* CAppleEvent::GetParamArray(AEKeyword keyword, DescType type, long itemSize)
{
    Owned list;
    GetParamList(keyword, &list.desc);
    return ListToArray(&list.desc, type, itemSize);
}

bool CAppleEvent::AllParamsRead()
{
    Owned missed;
    // The attribute names a required parameter that has not been read, so failing to find it is
    // the good outcome. Any other status, even a different error, counts as not all read.
    return AEGetAttributeDesc(event_, keyMissedKeywordAttr, typeWildCard, &missed.desc) == errAEDescNotFound;
}

void CAppleEvent::CheckRequiredParams()
{
    if (!AllParamsRead())
        throw CException(errAEParamMissed, 0);
}

OSErr CAppleEvent::InteractWithUser(long timeout)
{
    // A grant is remembered for this event only and counts only in the foreground; in the
    // background the manager is asked again, even after an earlier grant.
    if (!gInBackground && interactionGranted_)
        return noErr;
    OSErr error = AEInteractWithUser(timeout, nullptr, nullptr);
    if (error == noErr)
        interactionGranted_ = true;
    return error;
}

bool CAppleEvent::CanInteract(bool allowCanInteract)
{
    SInt32 level = 0;
    DescType type;
    Size size;
    if (AEGetAttributePtr(event_, keyAEInteractLevel, typeSInt32, &type, &level, sizeof level, &size) != noErr)
        return true;
    // The sender's interaction bits: both set is always-interact, the never bit alone forbids
    // it, and can-interact (or no preference) leaves it to the caller.
    switch (level & kAEAlwaysInteract) {
    case kAEAlwaysInteract:
        return true;
    case kAENeverInteract:
        return false;
    default:
        return allowCanInteract;
    }
}

void CAppleEvent::GetAttributeExact(AEKeyword keyword, DescType type, Size size, void* out)
{
    DescType actualType;
    Size actual = 0;
    check(AEGetAttributePtr(event_, keyword, type, &actualType, out, size, &actual));
    // The size is compared afterwards, so out may already have been written when this throws and
    // must not be used then.
    if (actual != size)
        throw CException(errAETypeError, 0);
}

void CAppleEvent::GetParamExact(AEKeyword keyword, DescType type, Size size, void* out)
{
    if (!GetOptionalParamExact(keyword, type, size, out))
        throw CException(errAEDescNotFound, 0);
}

void CAppleEvent::GetParamDescRequired(AEKeyword keyword, DescType type, AEDesc* out) { check(AEGetParamDesc(event_, keyword, type, out)); }

bool CAppleEvent::GetOptionalParamDesc(AEKeyword keyword, DescType type, AEDesc* out)
{
    OSErr error = AEGetParamDesc(event_, keyword, type, out);
    if (error == errAEDescNotFound)
        return false;
    check(error);
    return true;
}

bool CAppleEvent::GetOptionalParamExact(AEKeyword keyword, DescType type, Size size, void* out)
{
    DescType actualType;
    Size actual = 0;
    OSErr error = AEGetParamPtr(event_, keyword, type, &actualType, out, size, &actual);
    if (error == errAEDescNotFound)
        return false;
    check(error);
    if (actual != size)
        throw CException(errAETypeError, 0);
    return true;
}

// ---- handler families

OSErr HandleObjectEvent(const AppleEvent* event, AppleEvent* reply, long refCon)
{
    return wrap(event, reply, refCon, [](CAppleEvent* e, AEDesc* result) {
        AEDesc direct;
        // The tokens of a specifier each handle the event and their results are gathered. A direct
        // object that is plain data names no object, so the application takes the event.
        if (e->GetDirectObject(&direct))
            ForEachTokenWithResult(&direct, handleForToken, e, result);
        else
            gApplication->HandleAppleEvent(e, result);
    });
}

OSErr HandleObjectEventNoResult(const AppleEvent* event, AppleEvent* reply, long refCon)
{
    return wrap(event, reply, refCon, [](CAppleEvent* e, AEDesc* result) {
        AEDesc direct;
        if (e->GetDirectObject(&direct))
            ForEachToken(&direct, handleForTokenNoResult, e);
        else
            gApplication->HandleAppleEvent(e, result);
    });
}

OSErr HandleCreateElementEvent(const AppleEvent* event, AppleEvent* reply, long refCon)
{
    return wrap(event, reply, refCon, [](CAppleEvent* e, AEDesc* result) {
        AEDesc target;
        DescType position = 0;
        e->GetInsertionLocation(false, &target, &position);
        if (target.descriptorType == typeNull)
            return gApplication->HandleAppleEvent(e, result);
        CAppleEventObject* object = TokenToLiveObject(&target);
        // After, before and replace name a sibling of the new element, so the sibling's container
        // has to create it; beginning and end name the container itself. A create "before window
        // 2" thus goes to whatever holds window 2.
        bool beside = position == FOUR_CHAR_CODE("afte") || position == FOUR_CHAR_CODE("befo") || position == FOUR_CHAR_CODE("rplc");
        if (beside) {
            object = object->GetContainer();
            if (!object)
                throw CException(errAEEventNotHandled, 0);
        }
        object->HandleAppleEvent(e, result);
    });
}

OSErr HandleApplicationEvent(const AppleEvent* event, AppleEvent* reply, long refCon)
{
    return wrap(event, reply, refCon, [](CAppleEvent* e, AEDesc* result) { gApplication->HandleAppleEvent(e, result); });
}

OSErr HandleEditEvent(const AppleEvent* event, AppleEvent* reply, long refCon)
{
    return wrap(event, reply, refCon, [](CAppleEvent* e, AEDesc* result) {
        // Edit events go to the current edit target; the direct object is not looked at here.
        CAppleEventObject* target = gApplication->GetEditTarget();
        if (!target)
            throw CException(errAEEventNotHandled, 0);
        target->HandleAppleEvent(e, result);
    });
}

OSErr AccessElement(DescType desiredClass, const AEDesc* container, DescType containerClass, DescType keyForm, const AEDesc* keyData, AEDesc* result, long)
{
    return guarded([&] {
        AccessRequest request{desiredClass, containerClass, keyForm, keyData};
        ForEachTokenWithResult(container, accessForToken, &request, result);
    });
}

// ---- object callbacks

OSErr CompareObjects(DescType comparisonOperator, const AEDesc* first, const AEDesc* second, Boolean* result)
{
    return guarded([&] {
        Owned firstHolder, secondHolder;
        const AEDesc* a = resolvedOperand(first, &firstHolder);
        const AEDesc* b = resolvedOperand(second, &secondHolder);
        bool answer = false;
        // A token's object does the comparing, and the bool tells it which side it stood on, so
        // that the operator still reads first before second. Two plain values are compared without
        // any object.
        if (a->descriptorType == typeToken)
            TokenToLiveObject(a)->Compare(comparisonOperator, true, b, &answer);
        else if (b->descriptorType == typeToken)
            TokenToLiveObject(b)->Compare(comparisonOperator, false, a, &answer);
        else
            CompareDescriptors(comparisonOperator, a, b, &answer);
        *result = answer;
    });
}

OSErr CountObjects(DescType desiredClass, DescType, const AEDesc* container, long* count)
{
    return guarded([&] {
        // A list already holds the elements, so its length is the count and desiredClass plays no
        // part.
        if (container->descriptorType == typeAEList)
            CountItems(container, count);
        else
            TokenToLiveObject(container)->CountElements(desiredClass, count);
    });
}

OSErr GetMarkTokenCallback(const AEDesc* containerToken, DescType containerClass, AEDesc* result)
{
    return guarded([&] { TokenToLiveObject(containerToken)->GetMarkToken(containerClass, result); });
}

OSErr MarkCallback(const AEDesc* token, const AEDesc* markToken, long index)
{
    return guarded([&] { TokenToLiveObject(markToken)->Mark(token, index); });
}

OSErr AdjustMarksCallback(long newStart, long newStop, const AEDesc* markToken)
{
    return guarded([&] { TokenToLiveObject(markToken)->AdjustMarks(newStart, newStop); });
}

OSErr GetErrorDescriptor(AEDesc** descriptor)
{
    *descriptor = &gErrorDescriptor;
    return noErr;
}
