// Helpers for tests that script the object model: descriptors, specifiers (each consumes its
// container), events and the answer read back from a reply.
#pragma once

#include "Main/Framework/DescriptorHelpers.h"
#include "Platform/UI/AppleEvents.h"

#include <gtest/gtest.h>

#include <string>

// The reply of one event: its error number (0 when none), error text and direct result.
struct Answer {
    SInt32 error = 0;
    std::string errorText;
    AEDesc result{typeNull, nullptr};
    Answer() = default;
    // The destructor disposes of the result, so a copy would dispose of the same data twice.
    Answer(const Answer&) = delete;
    Answer& operator=(const Answer&) = delete;
    ~Answer() { AEDisposeDesc(&result); }
    std::string text() const
    {
        // A type code is spelled out as its four characters, high byte first: 0x61626364 gives
        // abcd. Other results are coerced to text, so a count of 2 reads as "2".
        if (result.descriptorType == typeType && AEGetDescDataSize(&result) == 4) {
            DescType code = GetTypeValue(&result);
            return {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
        }
        AEDesc t{typeNull, nullptr};
        // A result that has no text form is shown as its type number in angle brackets, which lets
        // a failed comparison say what came back.
        if (AECoerceDesc(&result, typeText, &t) != noErr)
            return "<" + std::to_string(result.descriptorType) + ">";
        std::string s = Platform::DescriptorText(t);
        AEDisposeDesc(&t);
        return s;
    }
};

inline AEDesc nullDesc() { return AEDesc{typeNull, nullptr}; }

inline AEDesc textDesc(const std::string& text)
{
    AEDesc d;
    AECreateDesc(typeText, text.data(), Size(text.size()), &d);
    return d;
}

// T must be the exact C type that the descriptor type stands for, since its bytes are copied as
// they are. The callers therefore name it, as in valueDesc<SInt32>.
template <typename T>
inline AEDesc valueDesc(DescType type, T value)
{
    AEDesc d;
    AECreateDesc(type, &value, sizeof value, &d);
    return d;
}

// Specifiers; each consumes its container.
inline AEDesc element(DescType objectClass, AEDesc container, DescType form, AEDesc key)
{
    AEDesc spec{typeNull, nullptr};
    // The true argument makes the call dispose of both inputs, the key as well as the container,
    // so neither may be used again by the caller.
    EXPECT_EQ(CreateObjSpecifier(objectClass, &container, form, &key, true, &spec), noErr);
    return spec;
}
// Indexes count from 1. Calls nest from the inside out, and a container left out is the null
// descriptor, meaning the application itself.
inline AEDesc byIndex(DescType objectClass, long index, AEDesc container = nullDesc()) { return element(objectClass, container, formAbsolutePosition, valueDesc<SInt32>(typeSInt32, SInt32(index))); }
inline AEDesc byOrdinal(DescType objectClass, DescType ordinal, AEDesc container = nullDesc()) { return element(objectClass, container, formAbsolutePosition, valueDesc<DescType>(typeAbsoluteOrdinal, ordinal)); }
inline AEDesc byName(DescType objectClass, const std::string& name, AEDesc container = nullDesc()) { return element(objectClass, container, formName, textDesc(name)); }
inline AEDesc property(DescType id, AEDesc container) { return element(cProperty, container, formPropertyID, valueDesc<DescType>(typeType, id)); }

// An event to target (null: this process) with the direct object given (none when null).
inline AppleEvent makeEvent(AEEventClass eventClass, AEEventID eventID, AEDesc direct, const AEAddressDesc* target = nullptr)
{
    AppleEvent event;
    EXPECT_EQ(AECreateAppleEvent(eventClass, eventID, target, kAutoGenerateReturnID, kAnyTransactionID, &event), noErr);
    // A null descriptor is read as no direct object. An event that needs an explicit null one must
    // have it put in afterwards.
    if (direct.descriptorType != typeNull) {
        EXPECT_EQ(AEPutParamDesc(&event, keyDirectObject, &direct), noErr);
    }
    // The event holds its own copy by now, so the caller's descriptor is used up here.
    AEDisposeDesc(&direct);
    return event;
}

// Takes over the value: it is copied into the event and then disposed of.
inline void putParam(AppleEvent* event, AEKeyword keyword, AEDesc value)
{
    EXPECT_EQ(AEPutParamDesc(event, keyword, &value), noErr);
    AEDisposeDesc(&value);
}

// Sends the event to its target, waiting for the reply, and disposes of it.
inline void send(AppleEvent* event, Answer* answer, long timeoutTicks = kAEDefaultTimeout)
{
    AppleEvent reply;
    AEInitializeDesc(&reply);
    OSErr sent = AESend(event, &reply, kAEWaitReply, kAENormalPriority, timeoutTicks, nullptr, nullptr);
    // A failure to send lands in the same field as an error the program reports, so callers check
    // one number for both.
    if (sent != noErr) {
        AEDisposeDesc(&reply);
        AEDisposeDesc(event);
        answer->error = sent;
        return;
    }
    DescType type;
    Size size;
    // A reply without an error number means success.
    if (AEGetParamPtr(&reply, keyErrorNumber, typeSInt32, &type, &answer->error, sizeof answer->error, &size) != noErr)
        answer->error = 0;
    AEDesc text{typeNull, nullptr};
    if (AEGetParamDesc(&reply, keyErrorString, typeText, &text) == noErr)
        answer->errorText = Platform::DescriptorText(text);
    AEDisposeDesc(&text);
    // The wildcard keeps the result in the type it was sent as; text() converts it later if asked.
    AEGetParamDesc(&reply, keyDirectObject, typeWildCard, &answer->result);
    AEDisposeDesc(&reply);
    AEDisposeDesc(event);
}

