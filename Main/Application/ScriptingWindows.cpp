// Windows and trim phases as scripts see them, with their properties.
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

// One property of a window for one request. Knows decides which codes may become objects, so the
// switches below need only deal with those. The window is borrowed, and must outlive this object.
class CAE_Window_Property : public CAE_PropertyBase {
public:
    CAE_Window_Property(CWindow* window, DescType code) : CAE_PropertyBase(code), window_(window) {}
    // Labels the token with the kind of value the property has. The token's data is still the
    // registry number, not the value, and typeNull must not be returned here because it stands for
    // the application.
    DescType GetTokenType() override
    {
        switch (code_) {
        case pName: return typeText;
        case FOUR_CHAR_CODE("pbnd"): return typeQDRectangle;
        case FOUR_CHAR_CODE("pidx"): return typeSInt32;
        default: return typeBoolean;
        }
    }
    // The gate used by CAE_Window::GetElement: a code missing here is reported as no such object.
    // A new property needs an entry here as well as cases in GetValue and SetValue. Being listed
    // does not make a property readable, as the first switch in GetValue shows.
    static bool Knows(DescType code)
    {
        switch (code) {
        case pName:
        case FOUR_CHAR_CODE("pbnd"):
        case FOUR_CHAR_CODE("pvis"):
        case FOUR_CHAR_CODE("pzum"):
        case FOUR_CHAR_CODE("isfl"):
        case FOUR_CHAR_CODE("pidx"):
        case FOUR_CHAR_CODE("hclb"):
        case FOUR_CHAR_CODE("iszm"):
        case FOUR_CHAR_CODE("pmod"):
        case FOUR_CHAR_CODE("prsz"):
        case FOUR_CHAR_CODE("ptit"): return true;
        default: return false;
        }
    }

protected:
    void GetValue(const AppleEvent* event, AppleEvent* reply) override
    {
        // These five codes exist as objects but cannot be read. They are turned away before the
        // parameters are checked, so the sender gets -1708 whatever else the event holds.
        switch (code_) {
        case FOUR_CHAR_CODE("hclb"):
        case FOUR_CHAR_CODE("iszm"):
        case FOUR_CHAR_CODE("pmod"):
        case FOUR_CHAR_CODE("prsz"):
        case FOUR_CHAR_CODE("ptit"): throw CException(errAEEventNotHandled);
        default: break;
        }
        CheckRequiredParams(event);
        switch (code_) {
        case pName: {
            Str255 title{};
            window_->GetTitle(title);
            // A Str255 keeps its length in byte 0 and its text from byte 1, so a title "Gel" is
            // stored as 3, G, e, l and yields a three-character string.
            PutText(reply, std::string(reinterpret_cast<const char*>(title + 1), title[0]));
            return;
        }
        case FOUR_CHAR_CODE("pbnd"): {
            Rect bounds{};
            window_->GetContentBounds(&bounds);
            PutReply(reply, typeQDRectangle, &bounds, sizeof bounds);
            return;
        }
        // The framework keeps no zoom state to ask: the zoom reads as the visibility does.
        case FOUR_CHAR_CODE("pvis"):
        case FOUR_CHAR_CODE("pzum"): PutValue<Boolean>(reply, typeBoolean, Boolean(window_->IsVisible())); return;
        case FOUR_CHAR_CODE("isfl"): PutValue<Boolean>(reply, typeBoolean, Boolean(window_->IsFloating())); return;
        // A constant: the window's place in the stacking order is not looked up, and each window
        // answers 1.
        case FOUR_CHAR_CODE("pidx"): PutValue<SInt32>(reply, typeSInt32, 1); return;
        default: throw CException(errAENoSuchObject);
        }
    }
    void SetValue(const AppleEvent* event) override
    {
        // Required by AEGetParamPtr as outputs for the original type and the actual size; the
        // cases below do not use them. In the cases that take 'data', the value is read first,
        // then CheckRequiredParams runs, and only then does the window change, so an event with a
        // missing or unread parameter leaves it as it was.
        DescType type = 0;
        Size size = 0;
        switch (code_) {
        case pName: {
            AEDesc data{typeNull, nullptr};
            Check(AEGetParamDesc(event, keyAEData, typeText, &data));
            // The title has no fixed length in the event, so the descriptor's size is asked first
            // and the string is sized to fit. An empty title skips the copy and sets an empty one.
            std::string text(std::size_t(AEGetDescDataSize(&data)), '\0');
            if (!text.empty())
                AEGetDescData(&data, text.data(), Size(text.size()));
            AEDisposeDesc(&data);
            CheckRequiredParams(event);
            Str255 title{};
            // A length byte can count to 255 at most, so a 300-byte text keeps its first 255
            // bytes. The cut counts bytes, not characters.
            StringToPString(text.substr(0, 255), title, 255);
            window_->SetTitle(title);
            return;
        }
        case FOUR_CHAR_CODE("pbnd"): {
            Rect bounds{};
            Check(AEGetParamPtr(event, keyAEData, typeQDRectangle, &type, &bounds, sizeof bounds, &size));
            CheckRequiredParams(event);
            // First the place of the content's corner, then the size, which the window may bound.
            window_->MoveTo(bounds.left, bounds.top);
            // Width and height come from the edges: left 100, top 50, right 500, bottom 350 moves
            // the corner to (100, 50) and asks for 400 by 300.
            window_->ChangeSize(short(bounds.right - bounds.left), short(bounds.bottom - bounds.top));
            return;
        }
        case FOUR_CHAR_CODE("pvis"):
        case FOUR_CHAR_CODE("pzum"): {
            Boolean on = false;
            Check(AEGetParamPtr(event, keyAEData, typeBoolean, &type, &on, sizeof on, &size));
            CheckRequiredParams(event);
            // Both codes take a Boolean. For the zoom, true sends inZoomOut, the Toolbox part code
            // for the large standard state, and false sends inZoomIn, which returns to the user's
            // own size.
            if (code_ == FOUR_CHAR_CODE("pzum"))
                window_->Zoom(on ? inZoomOut : inZoomIn);
            else if (on)
                window_->Show();
            else
                window_->Hide();
            return;
        }
        // The number is read and must coerce to an integer, otherwise the sender gets the error,
        // but the window keeps its place in the order.
        case FOUR_CHAR_CODE("pidx"): {
            SInt32 index = 0;
            Check(AEGetParamPtr(event, keyAEData, typeSInt32, &type, &index, sizeof index, &size));
            CheckRequiredParams(event);
            return;
        }
        default: CheckRequiredParams(event); return; // accepted, no effect
        }
    }

private:
    CWindow* window_;
};

// The enabled switch of trim phase n: the first byte of its 92-byte record among the five the
// preferences keep; the other bytes are written back as they were read.
class CAE_TrimPhases_Property : public CAE_PropertyBase {
public:
    explicit CAE_TrimPhases_Property(std::int32_t phase) : CAE_PropertyBase(FOUR_CHAR_CODE("Enbd")), phase_(phase) {}

protected:
    // Must match the size of one phase's record inside MultiPhaseTrimEndsSettings, since the
    // offsets below are computed from it.
    static constexpr std::size_t kPhaseBytes = 92;
    // Takes a fresh copy of the whole settings record as bytes, so that a phase can be reached by
    // offset. Changing the returned string alters nothing until SetValue stores it.
    std::string Phases() const
    {
        const MultiPhaseTrimEndsSettings record = ThePreferenceTable().GetMultiPhaseTrimEndsSettings();
        return std::string(reinterpret_cast<const char*>(&record), sizeof record);
    }
    void GetValue(const AppleEvent* event, AppleEvent* reply) override
    {
        CheckRequiredParams(event);
        // Phases count from 1, so phase 1 reads byte 0, phase 3 byte 184 and phase 5 byte 368. The
        // number must lie in 1 to 5: zero would wrap round to a huge offset. Any nonzero byte
        // reads as on.
        PutValue<Boolean>(reply, typeBoolean, Boolean(Phases()[std::size_t(phase_ - 1) * kPhaseBytes] != 0));
    }
    void SetValue(const AppleEvent* event) override
    {
        Boolean on = false;
        DescType type = 0;
        Size size = 0;
        Check(AEGetParamPtr(event, keyAEData, typeBoolean, &type, &on, sizeof on, &size));
        // The record is fetched again right before the change, so the other four phases go back
        // with their current settings rather than with older ones.
        std::string bytes = Phases();
        bytes[std::size_t(phase_ - 1) * kPhaseBytes] = on ? 1 : 0;
        // The bytes return to the record type by memcpy, which relies on the string having exactly
        // sizeof record bytes, as Phases provides, and on the record being plain data.
        MultiPhaseTrimEndsSettings record;
        std::memcpy(&record, bytes.data(), sizeof record);
        ThePreferenceTable().SetMultiPhaseTrimEndsSettings(&record);
        CheckRequiredParams(event);
    }

private:
    std::int32_t phase_;
};

} // namespace

// A window has properties but no elements, so other key forms give null, which AccessElement
// reports as no such object. The desired class is ignored. The new object belongs to the caller
// and is released through its token.
CAE_ClassDesc* CAE_Window::GetElement(DescType, DescType keyForm, const AEDesc* keyData)
{
    if (keyForm != formPropertyID)
        return nullptr;
    const DescType code = PropertyCode(keyForm, keyData);
    return CAE_Window_Property::Knows(code) ? new CAE_Window_Property(window_, code) : nullptr;
}

CAE_ClassDesc* CAE_TrimPhase::GetElement(DescType, DescType keyForm, const AEDesc* keyData)
{
    if (keyForm != formPropertyID)
        return nullptr;
    // Hands on only the phase number: the property object reads and writes the preferences itself,
    // so nothing is fetched when the specifier is resolved.
    return PropertyCode(keyForm, keyData) == FOUR_CHAR_CODE("Enbd") ? new CAE_TrimPhases_Property(phase_) : nullptr;
}
