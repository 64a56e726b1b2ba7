// One incoming Apple event and its reply while it is handled: class and id, typed parameter
// access, the resolved direct object, the insertion location of a create request, and the right
// to interact with the user. Events nest when a handler lets the switchboard run (a dialog); at
// most three are handled at once, a fourth raises -1708.
//
// The handler families below are what the switchboard installs. Each wraps its event in the
// application's CAppleEvent, routes it to the objects it names, and turns any failure into the
// reply's result code and error text; nothing escapes to the Apple Event Manager.
#pragma once

#include "Main/Framework/CAppleEventObject.h"

class CArray;

class CAppleEvent {
public:
    // Raises -1708 when three events are already being handled, and the platform's code when
    // the event's class or id cannot be read.
    CAppleEvent(const AppleEvent* event, AppleEvent* reply, long refCon);
    CAppleEvent(const CAppleEvent&) = delete;
    CAppleEvent& operator=(const CAppleEvent&) = delete;
    virtual ~CAppleEvent();

    virtual AEEventClass GetEventClass() { return eventClass_; }
    virtual AEEventID GetEventID() { return eventID_; }
    virtual const AppleEvent* GetEvent() { return event_; }
    virtual AppleEvent* GetReply() { return reply_; }
    virtual long GetRefCon() { return refCon_; }
    // The direct object, resolved when it is a specifier (then the answer is true). The event
    // keeps the descriptor: callers must not dispose of it.
    virtual bool GetDirectObject(AEDesc* desc);
    // The target and position of 'insh' (the event keeps the target); a missing location raises
    // only when required, else answers a null target.
    virtual void GetInsertionLocation(bool required, AEDesc* target, DescType* position);
    // A new array (the caller's) of the list's items as type, each exactly itemSize bytes.
    virtual CArray* ListToArray(const AEDescList* list, DescType type, long itemSize);
    virtual void GetParamList(AEKeyword keyword, AEDescList* list);
    virtual CArray* GetParamArray(AEKeyword keyword, DescType type, long itemSize);
    virtual bool AllParamsRead();
    // Raises -1715 when the sender gave a required parameter that no handler read.
    virtual void CheckRequiredParams();
    virtual OSErr InteractWithUser(long timeout);
    virtual bool CanInteract(bool allowCanInteract);

    void GetAttributeExact(AEKeyword keyword, DescType type, Size size, void* out);
    void GetParamExact(AEKeyword keyword, DescType type, Size size, void* out);
    void GetParamDescRequired(AEKeyword keyword, DescType type, AEDesc* out);
    bool GetOptionalParamDesc(AEKeyword keyword, DescType type, AEDesc* out);
    bool GetOptionalParamExact(AEKeyword keyword, DescType type, Size size, void* out);

    // The innermost event being handled, or null.
    static CAppleEvent* Current();

private:
    const AppleEvent* event_;
    AppleEvent* reply_;
    long refCon_;
    AEEventClass eventClass_ = 0;
    AEEventID eventID_ = 0;
    bool interactionGranted_ = false;
    bool directIsSpecifier_ = false;
    AEDesc directObject_{typeNull, nullptr};
    AEDesc insertionTarget_{typeNull, nullptr};
    DescType insertionPosition_ = 0;
    CAppleEvent* previous_ = nullptr;
};

// Handler families (AEEventHandlerUPP).
OSErr HandleObjectEvent(const AppleEvent* event, AppleEvent* reply, long refCon);
OSErr HandleObjectEventNoResult(const AppleEvent* event, AppleEvent* reply, long refCon);
OSErr HandleCreateElementEvent(const AppleEvent* event, AppleEvent* reply, long refCon);
OSErr HandleApplicationEvent(const AppleEvent* event, AppleEvent* reply, long refCon);
OSErr HandleEditEvent(const AppleEvent* event, AppleEvent* reply, long refCon);
// The one object accessor: every container token's object finds its element.
OSErr AccessElement(DescType desiredClass, const AEDesc* container, DescType containerClass, DescType keyForm, const AEDesc* keyData, AEDesc* result, long refCon);

// Object callbacks.
OSErr CompareObjects(DescType comparisonOperator, const AEDesc* first, const AEDesc* second, Boolean* result);
OSErr CountObjects(DescType desiredClass, DescType containerClass, const AEDesc* container, long* count);
OSErr GetMarkTokenCallback(const AEDesc* containerToken, DescType containerClass, AEDesc* result);
OSErr MarkCallback(const AEDesc* token, const AEDesc* markToken, long index);
OSErr AdjustMarksCallback(long newStart, long newStop, const AEDesc* markToken);
OSErr GetErrorDescriptor(AEDesc** descriptor);
