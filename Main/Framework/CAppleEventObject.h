// The object model: every scriptable object (the application, documents, windows, the clipboard
// and the temporary property and file objects made to answer one request) derives from
// CAppleEventObject as a second base. An object answers the standard core and miscellaneous
// events addressed to it, describes itself (class, container, name, index, properties), finds its
// elements and builds its own object specifier.
//
// Tokens name objects to the Apple Event Manager: a 'Tokn' descriptor whose 4 data bytes are the
// object's serial number. A token is looked up among the live objects, so a token whose object
// has died, or one forged by a sender from outside, names nothing instead of an address.
//
// Temporary objects live until their token is released or, at the latest, until the event during
// which they were made is finished (CAppleEvent marks the newest object when it starts).
// All failures are CException with an Apple event result code.
#pragma once

#include "Platform/UI/AppleEvents.h"

#include <cstdint>

class CAppleEvent;
class CFile;
class CDocument;

constexpr DescType typeToken = FOUR_CHAR_CODE("Tokn");

class CAppleEventObject {
public:
    explicit CAppleEventObject(bool temporary = false);
    CAppleEventObject(const CAppleEventObject&) = delete;
    CAppleEventObject& operator=(const CAppleEventObject&) = delete;
    virtual ~CAppleEventObject();

    // Dispatches by class and id to the Do operations; others raise -1708.
    virtual void HandleAppleEvent(CAppleEvent* event, AEDesc* result);
    virtual void DoClone(CAppleEvent* event, AEDesc* result);
    virtual void DoCountElements(CAppleEvent* event, AEDesc* result);
    virtual void DoCreateElement(CAppleEvent* event, AEDesc* result);
    virtual void DoDelete(CAppleEvent* event, AEDesc* result);
    virtual void DoGetData(CAppleEvent* event, AEDesc* result);
    virtual void GetData(const AEDesc* requestedTypes, AEDesc* result);
    virtual void DoGetDataSize(CAppleEvent* event, AEDesc* result);
    virtual void DoMove(CAppleEvent* event, AEDesc* result);
    virtual void DoSetData(CAppleEvent* event, AEDesc* result);
    virtual void DoCut(CAppleEvent* event, AEDesc* result);
    virtual void DoCopy(CAppleEvent* event, AEDesc* result);
    virtual void DoPaste(CAppleEvent* event, AEDesc* result);
    virtual void DoIsUniform(CAppleEvent* event, AEDesc* result);
    // 'ID  ', 'deft', 'pbst', 'pcls', 'pidx', 'pnam'; others raise -10010.
    virtual void GetProperty(DescType propertyID, const AEDesc* requestedTypes, AEDesc* result);
    virtual void SetProperty(DescType propertyID, const AEDesc* data);
    virtual void Select();
    virtual CAppleEventObject* GetSelection() { return nullptr; }
    // Null for the root.
    virtual CAppleEventObject* GetContainer() = 0;
    virtual DescType GetClass() = 0;
    virtual DescType GetDefaultType() = 0;
    virtual DescType GetBestType() { return GetDefaultType(); }
    virtual long GetIndex();
    virtual void GetName(Str255 name);
    virtual void GetNameDesc(AEDesc* result);
    virtual void GetElement(DescType desiredClass, const AEDesc* containerToken, DescType containerClass, DescType keyForm, const AEDesc* keyData, AEDesc* result);
    virtual void GetElementByIndex(DescType desiredClass, long index, AEDesc* result);
    virtual void GetElementByName(DescType desiredClass, const Str255 name, AEDesc* result);
    virtual void GetElementByID(DescType desiredClass, std::int32_t id, AEDesc* result);
    virtual void GetSelectionElement(DescType desiredClass, const AEDesc* containerToken, DescType containerClass, DescType keyForm, const AEDesc* keyData, AEDesc* result);
    virtual void CountElements(DescType desiredClass, long* count);
    virtual void Compare(DescType comparisonOperator, bool tokenIsFirst, const AEDesc* other, bool* result);
    virtual bool IsSameObject(CAppleEventObject* other) { return other == this; }
    virtual void GetMarkToken(DescType containerClass, AEDesc* result);
    virtual void Mark(const AEDesc* dataToken, long markCount);
    virtual void AdjustMarks(long newStart, long newStop);
    virtual void MakeObjectSpecifier(AEDesc* result);
    virtual void GetKeyFormAndData(DescType* form, AEDesc* data);
    virtual void MakeToken(AEDesc* result);
    virtual bool IsMultipleObject() { return false; }
    virtual void MakeAppleEvent(AEEventClass eventClass, AEEventID eventID, bool withDirectObject, AppleEvent* event);
    virtual void SendAppleEvent(AEEventClass eventClass, AEEventID eventID, bool withDirectObject, AESendMode sendMode);
    virtual void SendCreateElement(DescType objectClass);
    virtual void SendSetProperty(DescType propertyID, DescType type, const void* data, Size size, AESendMode sendMode);
    virtual void Send(const AppleEvent* event, AESendMode sendMode);
    // Deletes every temporary object made after mark (the newest object when an event began).
    virtual void DisposeTemporaries(CAppleEventObject* mark);

    std::int32_t GetSerial() const { return serial_; }
    bool IsTemporary() const { return temporary_; }
    CAppleEventObject* GetNextObject() const { return next_; }

    // The newest live object (head of the list of live objects).
    static CAppleEventObject* Newest();
    // The live object with that serial number, or null.
    static CAppleEventObject* FromSerial(std::int32_t serial);
    // The marks of the events being handled (at most three): pushing answers false when three
    // are there already; popping deletes the temporaries made since.
    static bool PushMark();
    static void PopMarkAndDisposeTemporaries();

private:
    std::int32_t serial_;
    bool temporary_;
    CAppleEventObject* previous_ = nullptr;  // newer
    CAppleEventObject* next_ = nullptr;      // older
};

// A property of another object, made to answer one request.
class CProperty : public CAppleEventObject {
public:
    CProperty(CAppleEventObject* owner, DescType propertyID, DescType propertyType);

    void DoGetData(CAppleEvent* event, AEDesc* result) override;
    void GetData(const AEDesc* requestedTypes, AEDesc* result) override;
    void DoSetData(CAppleEvent* event, AEDesc* result) override;
    CAppleEventObject* GetContainer() override { return owner_; }
    DescType GetClass() override { return cProperty; }
    DescType GetDefaultType() override { return type_; }
    void GetElement(DescType, const AEDesc*, DescType, DescType, const AEDesc*, AEDesc*) override;
    void GetKeyFormAndData(DescType* form, AEDesc* data) override;

    DescType GetPropertyID() const { return id_; }

private:
    CAppleEventObject* owner_;
    DescType id_;
    DescType type_;
};

// A document's file, element 'file' 1 of the document.
class CFileElement : public CAppleEventObject {
public:
    CFileElement(CFile* file, CDocument* document);

    // 'pspd' (stationery) is always false.
    void GetProperty(DescType propertyID, const AEDesc* requestedTypes, AEDesc* result) override;
    // 'pnam' renames the document's file and window; other properties raise -1708.
    void SetProperty(DescType propertyID, const AEDesc* data) override;
    CAppleEventObject* GetContainer() override;
    DescType GetClass() override { return FOUR_CHAR_CODE("file"); }
    DescType GetDefaultType() override { return typeObjectSpecifier; }
    void GetName(Str255 name) override;
    void GetElement(DescType desiredClass, const AEDesc* containerToken, DescType containerClass, DescType keyForm, const AEDesc* keyData, AEDesc* result) override;
    bool IsSameObject(CAppleEventObject* other) override;
    virtual void FileElementHook() {}

    CFile* GetFile() const { return file_; }

private:
    CFile* file_;
    CDocument* document_;
};

// The object a token names: 'Tokn' the live object with that serial (null when none lives);
// 'null' the application; anything else null.
CAppleEventObject* TokenToObject(const AEDesc* token);
// Like TokenToObject, but a token naming nothing raises -1728.
CAppleEventObject* TokenToLiveObject(const AEDesc* token);
// Deletes a temporary object named by a 'Tokn' token, then disposes of the descriptor.
void ReleaseToken(AEDesc* token);
bool IsMultipleToken(const AEDesc* token);
// A list is walked item by item (recursively); anything else goes to the function as it is.
void ForEachToken(const AEDesc* tokens, void (*function)(const AEDesc* token, void* data), void* data);
// The same, collecting each result into a list of the same order and nesting.
void ForEachTokenWithResult(const AEDesc* tokens, void (*function)(const AEDesc* token, void* data, AEDesc* result), void* data, AEDesc* result);
// A new property token of this object (raises -10008 for ids the object does not have).
void MakePropertyToken(CAppleEventObject* owner, DescType propertyID, DescType type, AEDesc* result);
// A request for a property: class 'prop', or the property form with the property's own class
// (the form the clipboard's specifier takes).
inline bool IsPropertyRequest(DescType desiredClass, DescType keyForm) { return desiredClass == cProperty || keyForm == formPropertyID; }
// The property id of a 'prop' request key ('type' descriptor; else -10001).
DescType PropertyKey(const AEDesc* keyData);

// The application's own address, filled when the application starts; events sent to itself
// carry it.
extern AEAddressDesc gSelfAddress;
