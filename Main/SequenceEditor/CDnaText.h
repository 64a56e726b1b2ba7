// CDnaText: the one-line field in which dialogs take a short DNA sequence (search patterns, motifs,
// vector and polylinker sequence). Typing gives only the letters of the current ambiguity set, in
// upper case; beside its text the field keeps the same sequence as base codes, which the dialogs
// read. It reverses and complements its text in place, appends codes, and keeps to its maximum
// length on typing, pasting and appending.
//
// A field may name a gap letter (the letter of code 0 in this field) and an alternative key that
// types it; the vector entry uses the bullet (165) for both.
// Pasted text is checked for length only, not filtered: its letters outside the set read as N.
#pragma once

#include "Main/Framework/CDialogText.h"

#include <cstdint>
#include <vector>

class CDnaText : public CDialogText {
public:
    static constexpr SInt16 kFieldFont = 4, kFieldSize = 9;
    static constexpr SInt16 kTooLongAlert = 30700;

    CDnaText() = default;
    // Monaco 9, no length limit until the dialog sets one.
    void InitDnaText(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                     std::int32_t v, std::int32_t hSizing, std::int32_t vSizing);
    void SetTypingOptions(bool restrict, std::uint8_t gapLetter, std::uint8_t alternativeCharacter,
                          std::uint8_t alternativeKeyCode);
    // Shows the codes as upper-case letters (at most the maximum length), code 0 as the gap letter.
    void SetBases(const std::uint8_t* codes, std::int32_t count);
    // The text as codes, at most size of them; the count written.
    std::int32_t GetCodes(std::uint8_t* buffer, std::int32_t size);
    // Appends as many codes as the maximum length leaves room for.
    void AppendCodes(const std::uint8_t* codes, std::int32_t count, bool redraw);
    void AppendText(const char* characters, std::int32_t count);
    void ReverseText();
    void ComplementText();
    void SelectAndShow(long start, long end);
    void Refresh();

    const std::vector<std::uint8_t>& GetCodeBlock() const { return codes_; }
    std::uint8_t GetGapLetter() const { return gapLetter_; }

    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
    void HandleCommand(long command) override;
    void EnableCommands() override;
    void Deactivate() override;

private:
    std::vector<std::uint8_t> TextAsCodes();
    std::string CodesAsText(const std::vector<std::uint8_t>& codes) const;
    void RebuildCodes();
    void ReplaceText(const std::string& text);
    void PasteWithinLimit();

    std::vector<std::uint8_t> codes_;
    std::uint8_t gapLetter_ = 0;
    bool restrict_ = false;
    std::uint8_t alternativeCharacter_ = 0;
    std::uint8_t alternativeKeyCode_ = 0;
};
