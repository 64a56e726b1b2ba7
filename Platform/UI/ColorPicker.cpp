// The colour picker as a dialog built from an item list made here.
#include "Platform/UI/ColorPicker.h"

#include "Platform/MacMemory.h"
#include "Platform/MacRoman.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Responder.h"

#include <charconv>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// These are one-based positions in the order itemList appends its items; the labels take 4, 6 and
// 8. Reordering the list means renumbering here.
enum : DialogItemIndex { kOK = 1, kCancel = 2, kPrompt = 3, kRedField = 5, kGreenField = 7, kBlueField = 9 };

// Writes one item: a zeroed 4-byte slot, the rectangle big-endian, the type, a length byte and the
// data, padded so that the next item starts at an even offset. "Blue:" takes 14 + 5 + 1 = 20
// bytes. Data must not exceed 255 bytes, the most the length byte can hold.
void appendItem(std::vector<unsigned char>& ditl, Rect r, UInt8 type, const std::string& data)
{
    ditl.insert(ditl.end(), 4, 0);
    for (SInt16 v : {r.top, r.left, r.bottom, r.right}) {
        ditl.push_back(UInt8(UInt16(v) >> 8));
        ditl.push_back(UInt8(v & 0xFF));
    }
    ditl.push_back(type);
    ditl.push_back(UInt8(data.size()));
    ditl.insert(ditl.end(), data.begin(), data.end());
    if (data.size() % 2)
        ditl.push_back(0);
}

Handle itemList(const std::string& prompt, const RGBColor& in)
{
    // The leading word holds the item count less one and must change with the number of items.
    std::vector<unsigned char> ditl{0, 8};  // nine items
    appendItem(ditl, Rect{130, 230, 150, 300}, kButtonDialogItem, "OK");
    appendItem(ditl, Rect{130, 140, 150, 210}, kButtonDialogItem, "Cancel");
    appendItem(ditl, Rect{10, 20, 30, 300}, kStaticTextDialogItem | itemDisable, prompt.substr(0, 255));
    const char* names[] = {"Red:", "Green:", "Blue:"};
    const UInt16 parts[] = {in.red, in.green, in.blue};
    for (int i = 0; i < 3; ++i) {
        // The rows start at 40, 68 and 96, so the last ends at 112, above the buttons at 130.
        SInt16 top = SInt16(40 + 28 * i);
        appendItem(ditl, Rect{top, 20, SInt16(top + 16), 80}, kStaticTextDialogItem | itemDisable, names[i]);
        appendItem(ditl, Rect{top, 90, SInt16(top + 16), 160}, kEditTextDialogItem, std::to_string(parts[i]));
    }
    Handle h = NewHandle(Size(ditl.size()));
    if (h)
        std::memcpy(*h, ditl.data(), ditl.size());
    return h;
}

// Accepts a whole string of decimal digits from 0 to 65535. "12x" stops short of the end, "-1"
// does not parse as unsigned, and "70000" parses but is too large; all give nullopt, as does empty
// text.
std::optional<UInt16> part(std::string_view text)
{
    unsigned value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || value > 65535)
        return std::nullopt;
    return UInt16(value);
}

// Needs exactly three parts separated by white space: "65535 0 0" is full red, while "1 2" and "1
// 2 3 4" are refused.
std::optional<RGBColor> parseAnswer(const std::string& answer)
{
    std::istringstream in(answer);
    std::string r, g, b, extra;
    if (!(in >> r >> g >> b) || (in >> extra))
        return std::nullopt;
    auto pr = part(r), pg = part(g), pb = part(b);
    if (!pr || !pg || !pb)
        return std::nullopt;
    return RGBColor{*pr, *pg, *pb};
}

// Gives the same form that parseAnswer reads.
std::string describe(const RGBColor& c) { return std::to_string(c.red) + " " + std::to_string(c.green) + " " + std::to_string(c.blue); }

}  // namespace

// A scripted answer settles the call without opening a dialog; otherwise a modal dialog runs until
// OK with three valid fields, or Cancel. outColor is written only when the result is true.
Boolean GetColor(Point where, ConstStr255Param prompt, const RGBColor* inColor, RGBColor* outColor)
{
    if (!outColor)
        return false;
    RGBColor start = inColor ? *inColor : RGBColor{0, 0, 0};
    // The prompt is a Pascal string with its length in byte 0. The dialog gets its bytes
    // unchanged; only the responder's note uses UTF-8.
    std::string promptText = prompt ? std::string(reinterpret_cast<const char*>(prompt + 1), prompt[0]) : std::string();
    std::string asked = "color picker: " + MacRomanToUTF8(promptText);
    if (auto answer = Platform::ResponderAnswer("color picker")) {
        if (*answer == "cancel") {
            Platform::ResponderNote(asked + " -> cancel");
            return false;
        }
        auto chosen = parseAnswer(*answer);
        if (!chosen) {
            // A script that answers nothing sensible is treated as the user cancelling.
            Platform::ResponderNote(asked + " -> " + *answer + " (not a colour: cancel)");
            return false;
        }
        *outColor = *chosen;
        Platform::ResponderNote(asked + " -> " + describe(*chosen));
        return true;
    }
    Handle items = itemList(promptText, start);
    Rect bounds{0, 0, 160, 320};
    // A point of (0, 0) asks for automatic placement: centred across, with a third of the spare
    // height above. On a 640 by 480 screen at the origin that is 160 across and 106 down.
    if (where.h == 0 && where.v == 0) {
        Rect screen = Platform::ScreenBounds();
        OffsetRect(&bounds, SInt16((screen.left + screen.right - 320) / 2), SInt16((screen.top + screen.bottom - 160) / 3));
    } else {
        OffsetRect(&bounds, where.h, where.v);
    }
    DialogPtr d = items ? NewDialog(nullptr, &bounds, nullptr, true, movableDBoxProc, kFirstWindowOfClass, false, 0, items) : nullptr;
    if (items)
        DisposeHandle(items);
    if (!d)
        return false;
    SetDialogDefaultItem(d, kOK);
    SetDialogCancelItem(d, kCancel);
    SelectDialogItemText(d, kRedField, 0, 32767);
    bool confirmed = false;
    while (true) {
        DialogItemIndex hit = 0;
        ModalDialog(nullptr, &hit);
        if (hit == kCancel)
            break;
        if (hit != kOK)
            continue;
        // The parts are gathered here first, so a bad field leaves the caller's colour untouched.
        RGBColor chosen{};
        UInt16* slots[] = {&chosen.red, &chosen.green, &chosen.blue};
        DialogItemIndex fields[] = {kRedField, kGreenField, kBlueField};
        bool fine = true;
        // Stops at the first bad field. With red "300" and green "abc" it beeps, selects the green
        // text and goes back to the dialog without looking at blue.
        for (int i = 0; i < 3 && fine; ++i) {
            DialogItemType type;
            Handle h;
            Rect box;
            GetDialogItem(d, fields[i], &type, &h, &box);
            Str255 text;
            GetDialogItemText(h, text);
            auto value = part(std::string_view(reinterpret_cast<const char*>(text + 1), text[0]));
            if (!value) {
                SysBeep(1);
                SelectDialogItemText(d, fields[i], 0, 32767);
                fine = false;
            } else {
                *slots[i] = *value;
            }
        }
        if (fine) {
            *outColor = chosen;
            confirmed = true;
            break;
        }
    }
    // OK and Cancel both leave the loop by break, so the dialog is disposed of on either path.
    DisposeDialog(d);
    return confirmed;
}
