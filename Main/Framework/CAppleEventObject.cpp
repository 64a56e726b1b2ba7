/*
 * Gives scriptable objects a serial number and a place in one shared list, and supplies their
 * default answers to Apple events. Tokens carry the serial, so TokenToObject can tell when an
 * object is gone. HandleAppleEvent picks a Do method, while GetElement leads from a container to a
 * property or element token, using the counting and indexing that subclasses supply. Temporary
 * objects such as CProperty and CFileElement last until ReleaseToken or the popping of a mark
 * deletes them. MakeObjectSpecifier goes the other way, from object to specifier, for the events
 * that objects send.
 */
#include "Main/Framework/CAppleEventObject.h"

#include "Main/Framework/CAppleEvent.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CDocument.h"
#include "Main/Framework/CFile.h"
#include "Main/Framework/DescriptorHelpers.h"
#include "Main/ObjectStore/CException.h"
#include "Platform/TextUtils.h"
#include "Platform/UI/Quickdraw.h"

#include <cstring>
#include <unordered_map>
#include <vector>

AEAddressDesc gSelfAddress{typeNull, nullptr};

namespace {

// Bookkeeping for the live objects. head is the newest and next_ leads to older ones; because of
// that order a mark, which is simply the head at some moment, divides the objects made since then
// from those made before.
struct ObjectList {
    CAppleEventObject* head = nullptr;
    std::int32_t nextSerial = 0;
    std::unordered_map<std::int32_t, CAppleEventObject*> bySerial;
    std::vector<CAppleEventObject*> marks;
};

ObjectList& objects()
{
    // Built on first use, so an object constructed during static initialisation finds a ready
    // list, and the list is destroyed after such an object.
    static ObjectList list;
    return list;
}

constexpr std::size_t kMaxMarks = 3;

void check(OSErr error) { CheckAEResult(error); }

using Owned = COwnedDesc;

// Frees what result held, so result must come in as a valid descriptor, at least a null one. The
// value is narrowed to 32 bits.
void putLong(long value, AEDesc* result)
{
    AEDisposeDesc(result);
    SInt32 v = SInt32(value);
    CreateDesc(typeSInt32, &v, sizeof v, result);
}

void putType(DescType value, AEDesc* result)
{
    AEDisposeDesc(result);
    CreateDesc(typeType, &value, sizeof value, result);
}

// Gives the type stored in a property token; 0 means the property is not a common one, and
// GetElement then raises -10008. Keep the IDs in step with the cases of GetProperty, or a token
// would be made for a property that cannot be read.
DescType propertyTypeOf(DescType id)
{
    switch (id) {
    case FOUR_CHAR_CODE("ID  "):
    case FOUR_CHAR_CODE("pidx"):
        return typeSInt32;
    case FOUR_CHAR_CODE("deft"):
    case FOUR_CHAR_CODE("pbst"):
    case FOUR_CHAR_CODE("pcls"):
        return typeType;
    case FOUR_CHAR_CODE("pnam"):
        return FOUR_CHAR_CODE("cha ");
    default:
        return 0;
    }
}

// The requested types of a get-data request: optional 'rtyp' of any type.
void readRequestedTypes(CAppleEvent* event, AEDesc* requested)
{
    event->GetOptionalParamDesc(keyAERequestedType, typeWildCard, requested);
    event->CheckRequiredParams();
}

}  // namespace

// ---- object list

CAppleEventObject::CAppleEventObject(bool temporary) : temporary_(temporary)
{
    ObjectList& list = objects();
    // Serials count up from 0 and are not handed back when an object dies, so an old token does
    // not find a newer object in its place.
    serial_ = list.nextSerial++;
    next_ = list.head;
    if (list.head)
        list.head->previous_ = this;
    list.head = this;
    list.bySerial[serial_] = this;
}

CAppleEventObject::~CAppleEventObject()
{
    ObjectList& list = objects();
    // A mark on a dying object moves to the next older one. With the list C, B, A and a mark on B,
    // deleting B moves the mark to A; otherwise the cleanup would not meet its mark and would run
    // on into temporaries that belong to an outer event.
    for (CAppleEventObject*& mark : list.marks)
        if (mark == this)
            mark = next_;
    if (previous_)
        previous_->next_ = next_;
    else
        list.head = next_;
    if (next_)
        next_->previous_ = previous_;
    list.bySerial.erase(serial_);
}

CAppleEventObject* CAppleEventObject::Newest() { return objects().head; }

CAppleEventObject* CAppleEventObject::FromSerial(std::int32_t serial)
{
    auto& map = objects().bySerial;
    auto it = map.find(serial);
    return it == map.end() ? nullptr : it->second;
}

bool CAppleEventObject::PushMark()
{
    ObjectList& list = objects();
    if (list.marks.size() >= kMaxMarks)
        return false;
    list.marks.push_back(list.head);
    return true;
}

void CAppleEventObject::PopMarkAndDisposeTemporaries()
{
    ObjectList& list = objects();
    if (list.marks.empty())
        return;
    CAppleEventObject* mark = list.marks.back();
    list.marks.pop_back();
    // head merely provides an object to call through and may itself be deleted by the loop, so
    // DisposeTemporaries must not touch the members of this.
    if (list.head)
        list.head->DisposeTemporaries(mark);
}

void CAppleEventObject::DisposeTemporaries(CAppleEventObject* mark)
{
    for (CAppleEventObject* o = objects().head; o && o != mark;) {
        // The link is read first because o may be deleted. The loop also depends on that deletion
        // not taking the next older object with it.
        CAppleEventObject* older = o->next_;
        if (o->temporary_)
            delete o;
        o = older;
    }
}

// ---- events

void CAppleEventObject::HandleAppleEvent(CAppleEvent* event, AEDesc* result)
{
    using Handler = void (CAppleEventObject::*)(CAppleEvent*, AEDesc*);
    struct Route {
        AEEventClass eventClass;
        AEEventID eventID;
        Handler handler;
    };
    // A pointer to a virtual member calls the override of the object's own class, so a subclass
    // that overrides a Do method needs no entry here; a new kind of event does.
    static const Route kRoutes[] = {
        {kAECoreSuite, FOUR_CHAR_CODE("clon"), &CAppleEventObject::DoClone},
        {kAECoreSuite, kAECountElements, &CAppleEventObject::DoCountElements},
        {kAECoreSuite, kAECreateElement, &CAppleEventObject::DoCreateElement},
        {kAECoreSuite, FOUR_CHAR_CODE("delo"), &CAppleEventObject::DoDelete},
        {kAECoreSuite, kAEGetData, &CAppleEventObject::DoGetData},
        {kAECoreSuite, FOUR_CHAR_CODE("dsiz"), &CAppleEventObject::DoGetDataSize},
        {kAECoreSuite, FOUR_CHAR_CODE("move"), &CAppleEventObject::DoMove},
        {kAECoreSuite, kAESetData, &CAppleEventObject::DoSetData},
        {kAEMiscStandards, FOUR_CHAR_CODE("cut "), &CAppleEventObject::DoCut},
        {kAEMiscStandards, FOUR_CHAR_CODE("copy"), &CAppleEventObject::DoCopy},
        {kAEMiscStandards, FOUR_CHAR_CODE("past"), &CAppleEventObject::DoPaste},
        {kAEMiscStandards, FOUR_CHAR_CODE("isun"), &CAppleEventObject::DoIsUniform},
    };
    for (const Route& r : kRoutes)
        if (r.eventClass == event->GetEventClass() && r.eventID == event->GetEventID())
            return (this->*r.handler)(event, result);
    throw CException(errAEEventNotHandled, 0);
}

void CAppleEventObject::DoClone(CAppleEvent*, AEDesc*) { throw CException(errAEEventNotHandled, 0); }

void CAppleEventObject::DoCountElements(CAppleEvent* event, AEDesc* result)
{
    DescType objectClass = 0;
    event->GetParamExact(keyAEObjectClass, typeType, sizeof objectClass, &objectClass);
    event->CheckRequiredParams();
    long count = 0;
    CountElements(objectClass, &count);
    putLong(count, result);
}

void CAppleEventObject::DoCreateElement(CAppleEvent*, AEDesc*) { throw CException(errAEEventNotHandled, 0); }
void CAppleEventObject::DoDelete(CAppleEvent*, AEDesc*) { throw CException(errAEEventNotHandled, 0); }

void CAppleEventObject::DoGetData(CAppleEvent* event, AEDesc* result)
{
    Owned requested;
    readRequestedTypes(event, &requested.desc);
    GetData(&requested.desc, result);
    CoerceToRequestedType(&requested.desc, result);
}

void CAppleEventObject::GetData(const AEDesc*, AEDesc* result)
{
    AEDisposeDesc(result);
    MakeObjectSpecifier(result);
}

void CAppleEventObject::DoGetDataSize(CAppleEvent* event, AEDesc* result)
{
    DoGetData(event, result);
    // The size is taken before putLong disposes of the data, and a null result counts as 0 bytes.
    long size = result->descriptorType == typeNull ? 0 : long(AEGetDescDataSize(result));
    putLong(size, result);
}

void CAppleEventObject::DoMove(CAppleEvent*, AEDesc*) { throw CException(errAEEventNotHandled, 0); }
void CAppleEventObject::DoSetData(CAppleEvent*, AEDesc*) { throw CException(errAEEventNotHandled, 0); }
void CAppleEventObject::DoCut(CAppleEvent*, AEDesc*) { throw CException(errAEEventNotHandled, 0); }
void CAppleEventObject::DoCopy(CAppleEvent*, AEDesc*) { throw CException(errAEEventNotHandled, 0); }
void CAppleEventObject::DoPaste(CAppleEvent*, AEDesc*) { throw CException(errAEEventNotHandled, 0); }
void CAppleEventObject::DoIsUniform(CAppleEvent*, AEDesc*) { throw CException(errAEEventNotHandled, 0); }

// ---- description

void CAppleEventObject::GetProperty(DescType propertyID, const AEDesc*, AEDesc* result)
{
    switch (propertyID) {
    case FOUR_CHAR_CODE("ID  "):
        return putLong(serial_, result);
    case FOUR_CHAR_CODE("deft"):
        return putType(GetDefaultType(), result);
    case FOUR_CHAR_CODE("pbst"):
        return putType(GetBestType(), result);
    case FOUR_CHAR_CODE("pcls"):
        return putType(GetClass(), result);
    case FOUR_CHAR_CODE("pidx"):
        return putLong(GetIndex(), result);
    case FOUR_CHAR_CODE("pnam"):
        AEDisposeDesc(result);
        return GetNameDesc(result);
    default:
        throw CException(errAECantHandleClass, 0);
    }
}

void CAppleEventObject::SetProperty(DescType, const AEDesc*) { throw CException(errAEEventNotHandled, 0); }
void CAppleEventObject::Select() { throw CException(errAEEventFailed, 0); }

// Finds the position among the container's elements of the same class, counted from 1, by asking
// for each in turn. IsSameObject does the matching because a container may make a fresh temporary
// object for each lookup, and comparing addresses would then fail.
long CAppleEventObject::GetIndex()
{
    CAppleEventObject* container = GetContainer();
    if (!container)
        return 1;
    long count = 0;
    container->CountElements(GetClass(), &count);
    if (count < 1)
        return 1;
    for (long i = 1; i <= count; ++i) {
        Owned token;
        container->GetElementByIndex(GetClass(), i, &token.desc);
        CAppleEventObject* element = TokenToObject(&token.desc);
        if (element && element->IsSameObject(this))
            return i;
    }
    // No match gives a position one past the last element, for example 4 when there are 3.
    return count + 1;
}

void CAppleEventObject::GetName(Str255) { throw CException(errAEEventNotHandled, 0); }

void CAppleEventObject::GetNameDesc(AEDesc* result)
{
    Str255 name{};
    GetName(name);
    CreateDesc(typeText, name + 1, name[0], result);
}

// ---- elements

DescType PropertyKey(const AEDesc* keyData)
{
    if (keyData->descriptorType != typeType)
        throw CException(errAETypeError, 0);
    return GetTypeValue(keyData);
}

void MakePropertyToken(CAppleEventObject* owner, DescType propertyID, DescType type, AEDesc* result)
{
    // No pointer to the property is kept, only its serial in the token. Being temporary, it is
    // found through the object list and deleted by ReleaseToken or when its event ends.
    auto* property = new CProperty(owner, propertyID, type);
    property->MakeToken(result);
}

void CAppleEventObject::GetElement(DescType desiredClass, const AEDesc*, DescType, DescType keyForm, const AEDesc* keyData, AEDesc* result)
{
    // Properties are settled first and need no count. The ID and name lookups do their own search,
    // so only positions go on to the count below.
    if (IsPropertyRequest(desiredClass, keyForm)) {
        DescType id = PropertyKey(keyData);
        DescType type = propertyTypeOf(id);
        if (!type)
            throw CException(-10008, 0);
        return MakePropertyToken(this, id, type, result);
    }
    if (keyForm == formUniqueID) {
        std::int32_t id = std::int32_t(GetFourByteValue(keyData));
        return GetElementByID(desiredClass, id, result);
    }
    if (keyForm == formName) {
        Str255 name{};
        GetPStringParam(keyData, name, 255);
        return GetElementByName(desiredClass, name, result);
    }
    if (keyForm != formAbsolutePosition)
        throw CException(-10008, 0);
    long count = 0;
    CountElements(desiredClass, &count);
    if (count < 1)
        throw CException(errAEIndexTooLarge, 0);
    long index = 0;
    if (keyData->descriptorType == typeAbsoluteOrdinal) {
        DescType ordinal = GetFourByteValue(keyData);
        if (ordinal == FOUR_CHAR_CODE("all ")) {
            // The list is built apart, so result keeps its old value if an element fails. count is
            // at least 1 here, so the list is not empty.
            AEDesc list;
            CreateList(&list);
            try {
                for (long i = 1; i <= count; ++i) {
                    Owned token;
                    GetElementByIndex(desiredClass, i, &token.desc);
                    AppendDesc(&list, &token.desc);
                }
            } catch (...) {
                AEDisposeDesc(&list);
                throw;
            }
            AEDisposeDesc(result);
            *result = list;
            return;
        }
        // Random gives 16 bits, read here as 0 to 65535, so the scaled value stays below count:
        // with 3 elements a draw of 40000 gives 120000 / 65536 = 1 and index 2, and 65535 gives
        // index 3. The middle of 4 elements is the third, as it is for 5.
        if (ordinal == FOUR_CHAR_CODE("any "))
            index = 1 + (count * long(std::uint16_t(Random()))) / 65536;
        else if (ordinal == FOUR_CHAR_CODE("firs"))
            index = 1;
        else if (ordinal == FOUR_CHAR_CODE("last"))
            index = count;
        else if (ordinal == FOUR_CHAR_CODE("midd"))
            index = count / 2 + 1;
        else
            throw CException(errAECorruptData, 0);
    } else if (keyData->descriptorType == typeSInt32) {
        index = long(std::int32_t(GetFourByteValue(keyData)));
        // Negative positions count from the end: with 5 elements, -1 becomes 5 and -5 becomes 1,
        // while -6 becomes 0 and is refused. A plain 0 is refused too.
        if (index < 0)
            index += count + 1;
        if (index < 1 || index > count)
            throw CException(errAEIndexTooLarge, 0);
    } else {
        throw CException(-10008, 0);
    }
    GetElementByIndex(desiredClass, index, result);
}

void CAppleEventObject::GetElementByIndex(DescType, long, AEDesc*) { throw CException(-10008, 0); }

void CAppleEventObject::GetElementByName(DescType desiredClass, const Str255 name, AEDesc* result)
{
    long count = 0;
    CountElements(desiredClass, &count);
    for (long i = 1; i <= count; ++i) {
        AEDesc token{typeNull, nullptr};
        GetElementByIndex(desiredClass, i, &token);
        Str255 elementName{};
        if (CAppleEventObject* element = TokenToObject(&token))
            element->GetName(elementName);
        // The two false flags make EqualString ignore case and diacritical marks. When several
        // elements share a name the first one wins, and its token moves to result without a copy.
        if (EqualString(elementName, name, false, false)) {
            AEDisposeDesc(result);
            *result = token;
            return;
        }
        // This also deletes a temporary object behind the rejected token, so a long search does
        // not pile such objects up until the event ends.
        ReleaseToken(&token);
    }
    throw CException(-10008, 0);
}

void CAppleEventObject::GetElementByID(DescType desiredClass, std::int32_t id, AEDesc* result)
{
    long count = 0;
    CountElements(desiredClass, &count);
    for (long i = 1; i <= count; ++i) {
        AEDesc token{typeNull, nullptr};
        GetElementByIndex(desiredClass, i, &token);
        CAppleEventObject* element = TokenToObject(&token);
        // The ID is the serial that the 'ID  ' property reports, so it is good only while that
        // very object lives.
        if (element && element->GetSerial() == id) {
            AEDisposeDesc(result);
            *result = token;
            return;
        }
        ReleaseToken(&token);
    }
    throw CException(-10008, 0);
}

void CAppleEventObject::GetSelectionElement(DescType desiredClass, const AEDesc* containerToken, DescType containerClass, DescType keyForm, const AEDesc* keyData, AEDesc* result)
{
    CAppleEventObject* selection = GetSelection();
    if (!selection)
        throw CException(-10013, 0);
    selection->GetElement(desiredClass, containerToken, containerClass, keyForm, keyData, result);
}

void CAppleEventObject::CountElements(DescType, long*) { throw CException(errAEEventNotHandled, 0); }

void CAppleEventObject::Compare(DescType comparisonOperator, bool tokenIsFirst, const AEDesc* other, bool* result)
{
    auto dataOf = [](CAppleEventObject* object, AEDesc* data) {
        DescType type = object->GetDefaultType();
        Owned requested;
        CreateDesc(typeType, &type, sizeof type, &requested.desc);
        object->GetData(&requested.desc, data);
    };
    Owned mine, theirs;
    dataOf(this, &mine.desc);
    const AEDesc* otherData = other;
    if (other->descriptorType == typeToken) {
        dataOf(TokenToLiveObject(other), &theirs.desc);
        otherData = &theirs.desc;
    }
    // Operand order matters for operators such as less-than: a token holding 3 against a plain 5
    // asks 3 < 5 when it stands first and 5 < 3 when it stands second.
    if (tokenIsFirst)
        CompareDescriptors(comparisonOperator, &mine.desc, otherData, result);
    else
        CompareDescriptors(comparisonOperator, otherData, &mine.desc, result);
}

void CAppleEventObject::GetMarkToken(DescType, AEDesc*) { throw CException(errAEEventNotHandled, 0); }
void CAppleEventObject::Mark(const AEDesc*, long) {}
void CAppleEventObject::AdjustMarks(long, long) {}

// ---- specifiers and tokens

void CAppleEventObject::MakeObjectSpecifier(AEDesc* result)
{
    Owned container, keyData;
    // The recursion climbs to the outermost container, where GetContainer gives null and the
    // container stays a null descriptor, the standard way to name the application.
    if (CAppleEventObject* c = GetContainer())
        c->MakeObjectSpecifier(&container.desc);
    DescType form = 0;
    GetKeyFormAndData(&form, &keyData.desc);
    AEDisposeDesc(result);
    check(CreateObjSpecifier(GetClass(), &container.desc, form, &keyData.desc, false, result));
}

void CAppleEventObject::GetKeyFormAndData(DescType* form, AEDesc* data)
{
    *form = formAbsolutePosition;
    putLong(GetIndex(), data);
}

void CAppleEventObject::MakeToken(AEDesc* result)
{
    AEDisposeDesc(result);
    // TokenToObject accepts a token only if its data is exactly the size of a 32-bit integer, so
    // the type of serial_ and that check must change together.
    CreateDesc(typeToken, &serial_, sizeof serial_, result);
}

// ---- sending to itself

void CAppleEventObject::MakeAppleEvent(AEEventClass eventClass, AEEventID eventID, bool withDirectObject, AppleEvent* event)
{
    check(AECreateAppleEvent(eventClass, eventID, &gSelfAddress, kAutoGenerateReturnID, kAnyTransactionID, event));
    if (!withDirectObject)
        return;
    Owned specifier;
    // On failure the half-built event is freed here, so callers own it only after a normal return;
    // this is why they set up their CWatchDesc after the call.
    try {
        MakeObjectSpecifier(&specifier.desc);
        check(AEPutParamDesc(event, keyDirectObject, &specifier.desc));
    } catch (...) {
        AEDisposeDesc(event);
        throw;
    }
}

void CAppleEventObject::SendAppleEvent(AEEventClass eventClass, AEEventID eventID, bool withDirectObject, AESendMode sendMode)
{
    AppleEvent event{typeNull, nullptr};
    MakeAppleEvent(eventClass, eventID, withDirectObject, &event);
    CWatchDesc watch(&event);
    Send(&event, sendMode | 0x30);
}

void CAppleEventObject::SendCreateElement(DescType objectClass)
{
    AppleEvent event{typeNull, nullptr};
    MakeAppleEvent(kAECoreSuite, kAECreateElement, false, &event);
    CWatchDesc watch(&event);
    // For the application the location is left out, since HandleCreateElementEvent sends an event
    // without one to gApplication. Any other object names itself with 'bgng', which makes it the
    // container; 'befo' or 'afte' would pass the request to its own container.
    if (this != static_cast<CAppleEventObject*>(gApplication)) {
        Owned record, location, specifier;
        MakeObjectSpecifier(&specifier.desc);
        check(AECreateList(nullptr, 0, true, &record.desc));
        check(AEPutKeyDesc(&record.desc, FOUR_CHAR_CODE("kobj"), &specifier.desc));
        DescType position = FOUR_CHAR_CODE("bgng");
        check(AEPutKeyPtr(&record.desc, FOUR_CHAR_CODE("kpos"), typeEnumerated, &position, sizeof position));
        check(AECoerceDesc(&record.desc, FOUR_CHAR_CODE("insl"), &location.desc));
        check(AEPutParamDesc(&event, keyAEInsertHere, &location.desc));
    }
    check(AEPutParamPtr(&event, keyAEObjectClass, typeType, &objectClass, sizeof objectClass));
    Send(&event, 0x30);
}

void CAppleEventObject::SendSetProperty(DescType propertyID, DescType type, const void* data, Size size, AESendMode sendMode)
{
    // The property lives on the stack but still enters the object list as a temporary. An event
    // handled during Send sets its mark on this property or on a newer object, so the cleanup
    // stops before it reaches something that must not be deleted.
    CProperty property(this, propertyID, type);
    AppleEvent event{typeNull, nullptr};
    property.MakeAppleEvent(kAECoreSuite, kAESetData, true, &event);
    CWatchDesc watch(&event);
    check(AEPutParamPtr(&event, keyAEData, type, data, size));
    Send(&event, sendMode | 0x30);
}

void CAppleEventObject::Send(const AppleEvent* event, AESendMode sendMode)
{
    check(AESend(event, nullptr, sendMode | kAENoReply, kAENormalPriority, kAEDefaultTimeout, nullptr, nullptr));
}

// ---- token helpers

CAppleEventObject* TokenToObject(const AEDesc* token)
{
    // A null token stands for the application. Other types and wrong sizes give null instead of
    // being read as a serial.
    if (token->descriptorType == typeNull)
        return gApplication;
    if (token->descriptorType != typeToken || AEGetDescDataSize(token) != sizeof(std::int32_t))
        return nullptr;
    std::int32_t serial = 0;
    AEGetDescData(token, &serial, sizeof serial);
    return CAppleEventObject::FromSerial(serial);
}

CAppleEventObject* TokenToLiveObject(const AEDesc* token)
{
    CAppleEventObject* object = TokenToObject(token);
    if (!object)
        throw CException(errAENoSuchObject, 0);
    return object;
}

void ReleaseToken(AEDesc* token)
{
    // Null tokens must be left alone, as TokenToObject would turn one into the application. For
    // permanent objects only the descriptor goes, not the object.
    if (token->descriptorType != typeToken)
        return;
    CAppleEventObject* object = TokenToObject(token);
    if (object && object->IsTemporary())
        delete object;
    AEDisposeDesc(token);
}

bool IsMultipleToken(const AEDesc* token)
{
    if (token->descriptorType != typeToken)
        return false;
    CAppleEventObject* object = TokenToObject(token);
    return object && object->IsMultipleObject();
}

void ForEachToken(const AEDesc* tokens, void (*function)(const AEDesc*, void*), void* data)
{
    // Lists may hold lists, so the recursion goes down to single tokens; an empty list calls
    // nothing. The item copies are freed on each turn, so function must not keep the pointer it
    // gets.
    if (tokens->descriptorType != typeAEList)
        return function(tokens, data);
    long count = 0;
    CountItems(tokens, &count);
    for (long i = 1; i <= count; ++i) {
        Owned item;
        GetNthDesc(tokens, i, typeWildCard, &item.desc);
        ForEachToken(&item.desc, function, data);
    }
}

void ForEachTokenWithResult(const AEDesc* tokens, void (*function)(const AEDesc*, void*, AEDesc*), void* data, AEDesc* result)
{
    if (tokens->descriptorType != typeAEList)
        return function(tokens, data, result);
    Owned list;
    CreateList(&list.desc);
    long count = 0;
    CountItems(tokens, &count);
    for (long i = 1; i <= count; ++i) {
        Owned item, itemResult;
        GetNthDesc(tokens, i, typeWildCard, &item.desc);
        // The recursion keeps the shape of the input: for a list of A and an inner list of B and
        // C, the result is A's answer followed by a list of two.
        ForEachTokenWithResult(&item.desc, function, data, &itemResult.desc);
        AppendDesc(&list.desc, &itemResult.desc);
    }
    // result is replaced only after each token has succeeded. Clearing list.desc passes ownership
    // on and keeps Owned from freeing it.
    AEDisposeDesc(result);
    *result = list.desc;
    list.desc = AEDesc{typeNull, nullptr};
}

// ---- properties

CProperty::CProperty(CAppleEventObject* owner, DescType propertyID, DescType propertyType)
    : CAppleEventObject(true), owner_(owner), id_(propertyID), type_(propertyType)
{
}

void CProperty::DoGetData(CAppleEvent* event, AEDesc* result)
{
    Owned requested;
    readRequestedTypes(event, &requested.desc);
    // The owner supplies the value; owner_ is a plain pointer, so the owner must outlive its
    // property.
    owner_->GetProperty(id_, &requested.desc, result);
    CoerceToRequestedType(&requested.desc, result);
}

void CProperty::GetData(const AEDesc* requestedTypes, AEDesc* result) { owner_->GetProperty(id_, requestedTypes, result); }

void CProperty::DoSetData(CAppleEvent* event, AEDesc*)
{
    Owned data;
    event->GetParamDescRequired(keyAEData, typeWildCard, &data.desc);
    // Checked before the property is set, so an event with an unread required parameter is turned
    // down without changing anything.
    event->CheckRequiredParams();
    owner_->SetProperty(id_, &data.desc);
}

// A property has no elements or properties of its own, so a specifier can lead no further than
// this.
void CProperty::GetElement(DescType, const AEDesc*, DescType, DescType, const AEDesc*, AEDesc*) { throw CException(-10008, 0); }

void CProperty::GetKeyFormAndData(DescType* form, AEDesc* data)
{
    *form = formPropertyID;
    putType(id_, data);
}

// ---- file elements

CFileElement::CFileElement(CFile* file, CDocument* document) : CAppleEventObject(true), file_(file), document_(document) {}

void CFileElement::GetProperty(DescType propertyID, const AEDesc* requestedTypes, AEDesc* result)
{
    if (propertyID != FOUR_CHAR_CODE("pspd"))
        return CAppleEventObject::GetProperty(propertyID, requestedTypes, result);
    AEDisposeDesc(result);
    CreateBooleanDesc(false, result);
}

void CFileElement::SetProperty(DescType propertyID, const AEDesc* data)
{
    if (propertyID != pName)
        throw CException(errAEEventNotHandled, 0);
    Str255 name{};
    GetPStringParam(data, name, 255);
    // Setting the name goes to the document's window title; file_ is not touched here, although
    // GetName reads from it.
    document_->SetWindowTitle(name);
}

CAppleEventObject* CFileElement::GetContainer() { return document_; }

void CFileElement::GetName(Str255 name) { file_->GetName(name); }

void CFileElement::GetElement(DescType desiredClass, const AEDesc* containerToken, DescType containerClass, DescType keyForm, const AEDesc* keyData, AEDesc* result)
{
    // These two differ from the base, which would give the name another type and refuse 'pspd'
    // with -10008. A key that is not a type falls through, and the base rejects it in PropertyKey.
    if (IsPropertyRequest(desiredClass, keyForm) && keyData->descriptorType == typeType) {
        DescType id = GetTypeValue(keyData);
        if (id == pName)
            return MakePropertyToken(this, id, typeIntlText, result);
        if (id == FOUR_CHAR_CODE("pspd"))
            return MakePropertyToken(this, id, typeBoolean, result);
    }
    CAppleEventObject::GetElement(desiredClass, containerToken, containerClass, keyForm, keyData, result);
}

// Separate temporary elements can stand for the same file, so the file decides and not the
// element's address. An object of another class fails the cast and gives false.
bool CFileElement::IsSameObject(CAppleEventObject* other)
{
    auto* element = dynamic_cast<CFileElement*>(other);
    return element && element->file_ == file_;
}
