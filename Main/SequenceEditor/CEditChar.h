// CEditChar: the field of the ambiguity code editor that edits one key of a code: its letter,
// drawn large in the code's colour, or one of its two keyboard shortcuts, drawn as a small key cap
// with the key's name. A key another code already uses is not taken: the field tells its
// observers ('ecKR', with a KeyConflict) and keeps its key. The letters of A, C, G and T cannot be
// changed: typing into their field sends command 11504 to the supervisor instead.
#pragma once

#include "Main/Framework/CPane.h"

#include <cstdint>

class CAmbiguityMgr;

class CEditChar : public CPane {
public:
    enum Mode : std::int32_t { kLetterMode = 0, kKeyMode = 1, kUncheckedKeyMode = 2 };
    static constexpr long kKeyConflictNotice = FourCharReason("ecKR");
    static constexpr long cmdBaseLetterFixed = 11504;
    static constexpr SInt16 kLetterSize = 24, kKeySize = 9, kCorner = 5;

    // What 'ecKR' carries: the key typed and the code that already has it.
    struct KeyConflict {
        std::uint8_t character;
        std::uint8_t keyCode;
        std::uint8_t code;
    };

    CEditChar() = default;
    void InitEditChar(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                      std::int32_t v, CAmbiguityMgr* set, std::uint8_t character, std::int32_t mode);
    // Stores the key and redraws at once.
    void SetKey(std::uint8_t character, std::uint8_t keyCode, std::int16_t ownCode);
    void GetKey(std::uint8_t* character, std::uint8_t* keyCode) const;
    void SetColourIndex(std::int16_t index) { colourIndex_ = index; }

    bool BecomeTarget(bool become) override;
    bool CanBecomeTarget() override { return true; }
    void Draw(const Rect* area) override;
    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;

    std::uint8_t GetCharacter() const { return character_; }
    std::uint8_t GetKeyCode() const { return keyCode_; }
    EventModifiers GetModifiers() const { return modifiers_; }
    // The cap's rectangle in key mode (frame coordinates).
    Rect KeyCapRect() const;

private:
    void DrawNowErasing();

    CAmbiguityMgr* set_ = nullptr;
    std::uint8_t character_ = 0;
    std::uint8_t keyCode_ = 0;
    EventModifiers modifiers_ = 0;
    std::int32_t mode_ = kLetterMode;
    std::int16_t ownCode_ = 0;
    std::int16_t colourIndex_ = 0;
};
