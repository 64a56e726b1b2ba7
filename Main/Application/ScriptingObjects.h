// Readweaver's scripting object model: every thing a script names (the application, the open
// project, a contig, a fragment, a refrigerator, a window, or one property of these) is, for the
// length of one request, a small CAE_ClassDesc object. The dispatcher installed here resolves
// object specifiers through the platform's object support by asking each container for its
// element, hands the event to the object the direct parameter names and disposes of it again.
//
// Tokens carry a number that a registry of live scripting objects maps to the object; a token
// whose number the registry does not hold names nothing (-1728). The application object's token
// is the null descriptor. Every failure goes back to the sender as the request's error code; no
// scripting operation shows an alert.
//
// The project's assembly properties ('AMET', 'Acon', 'Amat', 'Aovr', 'pBMD') go through the same
// application of values as the Assembly Parameters dialog, so a script cannot store a value the
// dialog would refuse. 'EXPp' writes a copy of the project to another file (WriteProjectCopy).
//
// Items answer their base statistics (counts of ambiguous, gap, unknown and edited bases, the
// confidence classes, the coverage, the flag marks, the confidence values) and export their kept
// bases ('EXPd'); a fragment writes its difference report ('FCmp'). Trim phases switch on and off
// ('Enbd'); windows answer their title, content bounds, visibility and zoom.
#pragma once

#include "Main/ProjectRecords/HXSwizzlerObject.h"
#include "Platform/UI/AppleEvents.h"

#include <cstdint>
#include <string>

class CGelApp;
class CPersistentAlignment;
class CWindow;

namespace ScriptingClass {
constexpr DescType kProject = FOUR_CHAR_CODE("cPrj");
constexpr DescType kContig = FOUR_CHAR_CODE("cCtg");
constexpr DescType kFragment = FOUR_CHAR_CODE("cFrg");
constexpr DescType kRefrigerator = FOUR_CHAR_CODE("cRfg");
constexpr DescType kTrimPhase = FOUR_CHAR_CODE("cTrm");
constexpr DescType kWindow = FOUR_CHAR_CODE("cwin");
} // namespace ScriptingClass

class CAE_ClassDesc {
public:
    // Leaves the registry: its token names nothing from now on.
    virtual ~CAE_ClassDesc();
    CAE_ClassDesc(const CAE_ClassDesc&) = delete;
    CAE_ClassDesc& operator=(const CAE_ClassDesc&) = delete;
    // Deletes the object (the application object stays).
    virtual void DisposeToken() { delete this; }
    // Handles an event whose direct object is this one; the base refuses (-1708).
    virtual void HandleEvent(const AppleEvent* event, AppleEvent* reply, AEEventID eventID);
    virtual DescType GetTokenType() { return 0; }
    // Objects never match in a whose clause.
    virtual bool Compare(DescType, CAE_ClassDesc*) { return false; }
    virtual long CountElements(DescType) { return 0; }
    // A new object for one element or property; null when there is none.
    virtual CAE_ClassDesc* GetElement(DescType desiredClass, DescType keyForm, const AEDesc* keyData);

    // The object's token: its registry number under its token type (the null descriptor for
    // type 'null').
    void PutToken(AEDesc* token);
    // The live object a token names; the application object for the null descriptor; null for
    // anything else.
    static CAE_ClassDesc* FromToken(const AEDesc* token);

    // Returns when the event holds no parameter that was left unread; otherwise throws (-1715).
    static void CheckRequiredParams(const AppleEvent* event);

protected:
    CAE_ClassDesc();

private:
    std::int32_t serial_ = 0;
};

// A property of some object: answers 'getd' with its value and 'setd' with the event's 'data'.
class CAE_PropertyBase : public CAE_ClassDesc {
public:
    explicit CAE_PropertyBase(DescType code) : code_(code) {}
    void HandleEvent(const AppleEvent* event, AppleEvent* reply, AEEventID eventID) override;
    DescType GetCode() const { return code_; }

protected:
    // Puts the value into the reply's direct parameter; -1708 when it cannot be read.
    virtual void GetValue(const AppleEvent* event, AppleEvent* reply) = 0;
    // Takes the event's 'data'; -1708 when it cannot be written.
    virtual void SetValue(const AppleEvent* event);

    DescType code_;
};

class CAE_Application : public CAE_ClassDesc {
public:
    explicit CAE_Application(CGelApp& app) : app_(app) {}
    void DisposeToken() override {}
    DescType GetTokenType() override { return typeNull; }
    void HandleEvent(const AppleEvent* event, AppleEvent* reply, AEEventID eventID) override;
    long CountElements(DescType desiredClass) override;
    CAE_ClassDesc* GetElement(DescType desiredClass, DescType keyForm, const AEDesc* keyData) override;
    virtual CAE_ClassDesc* MakeProperty(DescType keyForm, const AEDesc* keyData);
    // The 'cnte' event's count, which differs from CountElements for contigs and fragments.
    static long CountForEvent(CPersistentAlignment* root, DescType desiredClass);
    CGelApp& GetApp() { return app_; }

private:
    void Quit(const AppleEvent* event);
    CGelApp& app_;
};

// The item objects: each holds a counted reference on its item for its life.
class CAE_ItemObject : public CAE_ClassDesc {
public:
    explicit CAE_ItemObject(CPersistentAlignment* item);
    CPersistentAlignment* GetItem() const { return item_.Get(); }

protected:
    HXCounted<CPersistentAlignment> item_;
};

class CAE_Project : public CAE_ItemObject {
public:
    using CAE_ItemObject::CAE_ItemObject;
    DescType GetTokenType() override { return ScriptingClass::kProject; }
    void HandleEvent(const AppleEvent* event, AppleEvent* reply, AEEventID eventID) override;
    CAE_ClassDesc* GetElement(DescType desiredClass, DescType keyForm, const AEDesc* keyData) override;
};

class CAE_Contig : public CAE_ItemObject {
public:
    using CAE_ItemObject::CAE_ItemObject;
    DescType GetTokenType() override { return ScriptingClass::kContig; }
    // 'cnte' of its fragments and 'EXPd' of its own bases; a refrigerator handles none of them.
    void HandleEvent(const AppleEvent* event, AppleEvent* reply, AEEventID eventID) override;
    CAE_ClassDesc* GetElement(DescType desiredClass, DescType keyForm, const AEDesc* keyData) override;
    virtual CPersistentAlignment* FindChildByName(const std::string& name);
    virtual CPersistentAlignment* ChildByIndex(long index);
};

class CAE_Fragment : public CAE_ItemObject {
public:
    using CAE_ItemObject::CAE_ItemObject;
    DescType GetTokenType() override { return ScriptingClass::kFragment; }
    // 'EXPd': its kept bases into a file; 'FCmp': its difference report against its contig.
    void HandleEvent(const AppleEvent* event, AppleEvent* reply, AEEventID eventID) override;
    CAE_ClassDesc* GetElement(DescType desiredClass, DescType keyForm, const AEDesc* keyData) override;
    virtual CAE_ClassDesc* MakeProperty(DescType keyForm, const AEDesc* keyData);
};

class CAE_Refridgerator : public CAE_Contig {
public:
    using CAE_Contig::CAE_Contig;
    DescType GetTokenType() override { return ScriptingClass::kRefrigerator; }
};

class CAE_Window : public CAE_ClassDesc {
public:
    explicit CAE_Window(CWindow* window) : window_(window) {}
    DescType GetTokenType() override { return ScriptingClass::kWindow; }
    CAE_ClassDesc* GetElement(DescType desiredClass, DescType keyForm, const AEDesc* keyData) override;
    CWindow* GetWindow() const { return window_; }

private:
    CWindow* window_;
};

// One of the five phases of end trimming, by number; it has the one property 'Enbd'.
class CAE_TrimPhase : public CAE_ClassDesc {
public:
    explicit CAE_TrimPhase(std::int32_t phase) : phase_(phase) {}
    DescType GetTokenType() override { return ScriptingClass::kTrimPhase; }
    CAE_ClassDesc* GetElement(DescType desiredClass, DescType keyForm, const AEDesc* keyData) override;
    std::int32_t GetPhase() const { return phase_; }

private:
    std::int32_t phase_;
};

// The dispatcher: makes the application's scripting object, initialises the object support and
// installs the handlers of the scripted events, the object accessor and the object callbacks.
// Throws CException with the platform's code when one of these fails.
void InstallAppleEventHandlers(CGelApp& app);
// At shutdown: the application's scripting object goes, so that nothing reaches the application
// through it any more (an event that still arrives is not handled).
void ClearScriptingRoot();
// The application's scripting object (null before InstallAppleEventHandlers and after
// ClearScriptingRoot).
CAE_Application* TheScriptingApplication();
// Live scripting objects other than the application's (for tests: a request leaves none behind).
std::size_t LiveScriptingObjects();
