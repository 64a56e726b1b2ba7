/*
 * Keeps a length-limited field of base letters and the matching codes. The text is the source:
 * TextAsCodes and CodesAsText convert between the two, and codes_ holds a copy that is refreshed
 * after typed letters, appended codes, reversing, complementing and the edit commands. Reversing,
 * complementing and pasting under a limit build the whole new text and set it through ReplaceText.
 * EnableCommands and Deactivate rebuild the codes too, which picks up edits the base class made
 * alone.
 */
#include "Main/SequenceEditor/CDnaText.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CClipboard.h"
#include "Main/UIExtensions/Alerts.h"
#include "Platform/MacMemory.h"
#include "Platform/UI/Scrap.h"
#include "Platform/UI/TextEdit.h"

#include <algorithm>
#include <cctype>
#include <string>


void CDnaText::InitDnaText(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                           std::int32_t v, std::int32_t hSizing, std::int32_t vSizing)
{
    InitDialogText(enclosure, supervisor, width, height, h, v, hSizing, vSizing, width);
    SetFontNumber(kFieldFont);
    SetFontSize(kFieldSize);
}

void CDnaText::SetTypingOptions(bool restrict, std::uint8_t gapLetter, std::uint8_t alternativeCharacter,
                                std::uint8_t alternativeKeyCode)
{
    restrict_ = restrict;
    gapLetter_ = gapLetter;
    alternativeCharacter_ = alternativeCharacter;
    alternativeKeyCode_ = alternativeKeyCode;
}

// The gap letter is tested before the ambiguity set sees the character, so it reads as code 0
// whatever the set would make of it. One code comes out per character, so places in text and codes
// agree.
std::vector<std::uint8_t> CDnaText::TextAsCodes()
{
    const std::string text = GetTextAsString();
    std::vector<std::uint8_t> codes;
    codes.reserve(text.size());
    const CAmbiguityMgr* set = CAmbiguityMgr::Instance();
    for (unsigned char letter : text) {
        if (gapLetter_ != 0 && letter == gapLetter_) {
            codes.push_back(0);
            continue;
        }
        std::uint8_t code = letter;
        set->EncodeLetters(&code, 1);
        codes.push_back(code);
    }
    return codes;
}

std::string CDnaText::CodesAsText(const std::vector<std::uint8_t>& codes) const
{
    const CAmbiguityMgr* set = CAmbiguityMgr::Instance();
    std::string text;
    text.reserve(codes.size());
    for (std::uint8_t code : codes)
        text.push_back(char(code == 0 && gapLetter_ != 0 ? gapLetter_ : set->GetLetterForCode(code, true)));
    return text;
}

void CDnaText::RebuildCodes()
{
    if (GetLength() == 0) {
        codes_.clear();
        return;
    }
    codes_ = TextAsCodes();
}

// Changes the text and sends the notice but leaves codes_ alone; SetBases, ReverseText and
// ComplementText bring the codes up to date after it returns.
void CDnaText::ReplaceText(const std::string& text)
{
    SetTextPtr(text.data(), long(text.size()));
    notifyChanged();
}

// A null pointer or a negative count empties the field. The codes are stored as given, not read
// back from the letters, and cut to the limit: 30 codes with a limit of 20 show and store 20.
void CDnaText::SetBases(const std::uint8_t* codes, std::int32_t count)
{
    if (!codes || count < 0)
        count = 0;
    count = std::min<std::int32_t>(count, GetMaxLength());
    std::vector<std::uint8_t> shown(codes, codes + count);
    ReplaceText(CodesAsText(shown));
    codes_ = std::move(shown);
}

// Encodes the present text rather than copying codes_. With a null buffer nothing is copied but
// the count still comes back: 10 letters and a size of 4 return 4, and a negative size returns 0.
std::int32_t CDnaText::GetCodes(std::uint8_t* buffer, std::int32_t size)
{
    const std::vector<std::uint8_t> codes = TextAsCodes();
    const std::int32_t count = std::min<std::int32_t>(size, std::int32_t(codes.size()));
    if (buffer && count > 0)
        std::copy_n(codes.begin(), count, buffer);
    return std::max(count, 0);
}

void CDnaText::AppendCodes(const std::uint8_t* codes, std::int32_t count, bool redraw)
{
    Prepare();
    // A limit of 20 with 18 letters in the field takes 2 of 5 offered codes. The max keeps clamp's
    // upper bound from falling below 0 when the text is already over the limit.
    const long room = std::max<long>(0, GetMaxLength() - GetLength());
    count = std::int32_t(std::clamp<long>(count, 0, room));
    std::vector<std::uint8_t> whole = TextAsCodes();
    if (codes && count > 0)
        whole.insert(whole.end(), codes, codes + count);
    SetTextPtr(nullptr, 0);
    const std::string text = CodesAsText(whole);
    SetTextPtr(text.data(), long(text.size()));
    RebuildCodes();
    notifyChanged();
    if (redraw)
        InvalidateFrame();
}

void CDnaText::AppendText(const char* characters, std::int32_t count)
{
    if (!characters || count <= 0)
        return;
    std::string text = GetTextAsString();
    text.append(characters, std::size_t(count));
    ReplaceText(text);
}

// Turns the order round and complements nothing. After ComplementText it gives the reverse
// complement: ACG, then TGC, then CGT.
void CDnaText::ReverseText()
{
    std::string text = GetTextAsString();
    std::reverse(text.begin(), text.end());
    ReplaceText(text);
    RebuildCodes();
}

void CDnaText::ComplementText()
{
    std::vector<std::uint8_t> codes = TextAsCodes();
    const CAmbiguityMgr* set = CAmbiguityMgr::Instance();
    for (std::uint8_t& code : codes)
        code = set->ComplementOf(code);
    ReplaceText(CodesAsText(codes));
    codes_ = std::move(codes);
}

void CDnaText::SelectAndShow(long start, long end)
{
    SetSelection(start, end, true);
    ScrollToSelection();
}

void CDnaText::Refresh() { InvalidateFrame(); }

void CDnaText::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    const auto typed = static_cast<unsigned char>(character);
    if (typed == kDeleteCharCode || typed == kEnterCharCode || typed == kBackspaceCharCode || typed == kTabCharCode ||
        typed == kEscapeCharCode || (typed >= kLeftArrowCharCode && typed <= kDownArrowCharCode)) {
        // These keys skip the letter translation and the length test. The codes are not rebuilt
        // here after a deletion; EnableCommands and Deactivate catch up with it.
        CDialogText::HandleKeyDown(character, keyCode, event);
        return;
    }
    unsigned char letter = 0;
    if (restrict_ && gapLetter_ != 0 &&
        ((alternativeCharacter_ != 0 && typed == alternativeCharacter_) || (alternativeKeyCode_ != 0 && keyCode == alternativeKeyCode_)))
        letter = gapLetter_;
    else
        letter = CAmbiguityMgr::Instance()->LetterForTypedChar(typed, keyCode, true);
    long start = 0, end = 0;
    GetSelection(&start, &end);
    // The typed letter replaces the selection, so selected letters do not count towards the limit:
    // a full field of 20 with one letter selected has 19 left and takes the key.
    if (letter != 0 && GetLength() - (end - start) < GetMaxLength()) {
        CDialogText::HandleKeyDown(char(letter), keyCode, event);
        RebuildCodes();
        return;
    }
    // Not a base, or no room: the dialog may want the key (a command key, Return...).
    if (event && nextHandler_)
        nextHandler_->HandleKeyDown(character, keyCode, event);
}

void CDnaText::PasteWithinLimit()
{
    Handle clip = NewHandle(0);
    if (!clip)
        return;
    std::string pasted;
    if (gClipboard && gClipboard->GetScrapData(kScrapFlavorTypeText, clip))
        pasted.assign(reinterpret_cast<const char*>(*clip), std::size_t(GetHandleSize(clip)));
    DisposeHandle(clip);
    long start = 0, end = 0;
    GetSelection(&start, &end);
    // What stays once the selection is replaced. With a limit of 20, 18 letters, 3 of them
    // selected and 8 on the clipboard, 15 stay; 23 exceeds 20, so the alert appears and the first
    // 5 pasted letters go in.
    const long remaining = GetLength() - (end - start);
    if (remaining + long(pasted.size()) > GetMaxLength()) {
        Prepare();
        const std::string limit = std::to_string(GetMaxLength());
        (void)ShowAlertWithCStringParams(kTooLongAlert, limit.c_str());
    }
    const long room = GetMaxLength() - remaining;
    if (room <= 0 || pasted.empty())
        return;
    std::string text = GetTextAsString();
    const std::string kept = pasted.substr(0, std::size_t(std::min<long>(room, long(pasted.size()))));
    text.replace(std::size_t(start), std::size_t(end - start), kept);
    ReplaceText(text);
    SelectAndShow(start + long(kept.size()), start + long(kept.size()));
    RebuildCodes();
}

void CDnaText::HandleCommand(long command)
{
    if (command == cmdPaste && GetMaxLength() > 0 && GetMaxLength() < INT32_MAX) {
        PasteWithinLimit();
        return;
    }
    CDialogText::HandleCommand(command);
    if (command == cmdCut || command == cmdPaste || command == cmdClear)
        RebuildCodes();
}

void CDnaText::EnableCommands()
{
    CDialogText::EnableCommands();
    RebuildCodes();
}

void CDnaText::Deactivate()
{
    CDialogText::Deactivate();
    RebuildCodes();
}
