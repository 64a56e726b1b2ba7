// Message texts by code and selector, fitting alert parameters, and the error alert.
#include "Main/Framework/ErrorAlerts.h"

#include "Main/Framework/FrameworkUtilities.h"
#include "Main/ObjectStore/CException.h"
#include "Platform/MacMemory.h"
#include "Platform/Resources.h"
#include "Platform/TextUtils.h"
#include "Platform/UI/Dialogs.h"

#include <cstring>

short gRunPhase = -1;

void ThrowError(short code, long selector) { throw CException(code, std::int32_t(selector)); }

void GetErrorText(short code, long selector, Str255 text)
{
    text[0] = 0;
    SInt16 index = SInt16(selector & 0xFFFF);
    if (index > 0) {
        long list = (selector >> 16) & 0xFFFF;
        GetIndString(text, short(list == 0 ? 131 : 1024 + list), index);
        if (text[0] > 0)
            return;
    }
    Handle message = GetResource(FOUR_CHAR_CODE("Estr"), code);
    if (message) {
        Size size = GetHandleSize(message);
        const auto* bytes = reinterpret_cast<const unsigned char*>(*message);
        // Never read past the resource, whatever its length byte says.
        if (size >= 1) {
            std::size_t length = std::min<std::size_t>(bytes[0], std::size_t(size - 1));
            text[0] = static_cast<unsigned char>(length);
            std::memcpy(text + 1, bytes + 1, length);
        }
        ReleaseResourceAndClear(&message);
    }
}

void InitAlertParams(AlertParamRecord* record, ConstStr255Param text0, ConstStr255Param text1, ConstStr255Param text2, ConstStr255Param text3)
{
    ConstStr255Param texts[4] = {text0, text1, text2, text3};
    for (int i = 0; i < 4; ++i) {
        CopyPString(texts[i] ? texts[i] : EmptyPString(), record->texts[i]);
        record->lengths[i] = record->texts[i][0];
    }
}

long FitAlertText(AlertParamRecord* record, long limit, const unsigned char* text, long length)
{
    long expanded = length;
    int counts[4] = {0, 0, 0, 0};
    int chosen = 0;
    long heaviest = 0;
    bool anyPlaceholder = false;
    for (long i = 0; i < length; ++i) {
        if (text[i] != '^' || i + 1 >= length || text[i + 1] < '0' || text[i + 1] > '3')
            continue;
        int p = text[i + 1] - '0';
        anyPlaceholder = true;
        ++counts[p];
        expanded += record->lengths[p] - 2;
        long weight = long(record->lengths[p]) * counts[p];
        if (weight > heaviest) {  // a later parameter must outweigh, not equal
            heaviest = weight;
            chosen = p;
        }
        ++i;
    }
    if (limit > 254)
        limit = 254;
    if (expanded <= limit || !anyPlaceholder || counts[chosen] == 0)
        return expanded;
    long cut = (expanded - limit + counts[chosen] - 1) / counts[chosen];
    cut = std::min<long>(cut, record->lengths[chosen]);
    record->lengths[chosen] -= std::int32_t(cut);
    record->texts[chosen][0] = static_cast<unsigned char>(record->lengths[chosen]);
    if (record->lengths[chosen] > 3)
        std::memcpy(record->texts[chosen] + 1 + record->lengths[chosen] - 3, "...", 3);
    return expanded - cut * counts[chosen];
}

void SetAlertParamTexts(short alertId, ConstStr255Param text0, ConstStr255Param text1, ConstStr255Param text2, ConstStr255Param text3)
{
    AlertParamRecord record;
    InitAlertParams(&record, text0, text1, text2, text3);
    Handle list = GetResource(FOUR_CHAR_CODE("DITL"), alertId);
    if (list && GetHandleSize(list) >= 2) {
        std::vector<DialogItemRecord> items;
        std::vector<std::string> texts;
        // A malformed list is measured no further; the parameters go in as given.
        if (Platform::ParseItemList(reinterpret_cast<const unsigned char*>(*list), std::size_t(GetHandleSize(list)), &items, &texts, nullptr)) {
            for (std::size_t i = 0; i < items.size(); ++i)
                if ((items[i].type & ~itemDisable) == statText)
                    FitAlertText(&record, 255, reinterpret_cast<const unsigned char*>(texts[i].data()), long(texts[i].size()));
        }
    }
    ParamText(text0 ? record.texts[0] : nullptr, text1 ? record.texts[1] : nullptr, text2 ? record.texts[2] : nullptr, text3 ? record.texts[3] : nullptr);
}

void ReportError(short code, long selector)
{
    Str255 message;
    GetErrorText(code, selector, message);
    if (message[0] == 0) {
        if (StringHandle generic = GetString(301))
            CopyPString(*generic, message);
    }
    Str255 number;
    NumToString(code, number);
    short alertId = gRunPhase == 1 ? 251 : 252;
    SetAlertParamTexts(alertId, message, number, nullptr, nullptr);
    if (GetResource(FOUR_CHAR_CODE("ALRT"), alertId) && GetResource(FOUR_CHAR_CODE("DITL"), alertId)) {
        CenterWindowTemplate(FOUR_CHAR_CODE("ALRT"), alertId);
        InitCursor();
        StopAlert(alertId, nullptr);
        return;
    }
    // The alert's resources are missing: show the report in a built-in alert rather than end
    // the process with unsaved documents open.
    Str255 explanation;
    CStringToPString(explanation, "Error code ");
    AppendPString(explanation, number);
    InitCursor();
    SInt16 hit = 0;
    StandardAlert(kAlertStopAlert, message, explanation, nullptr, &hit);
}
