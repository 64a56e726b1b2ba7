// C1ChrEdLin: the editing base of the sequence editor pane (CEdna), below its layout: the two
// commands that read bases aloud and their enabling.
//
// Reading while typing (2075) turns the process-wide switch over (EditorSounds.h); the pane then
// plays every base typed or deleted. Reading the selection aloud (2076) selects each selected
// base in turn and plays its sound, one base every reading delay (the preference record's ticks
// per base, 20 when unset), while the pointer rests in the small reading window 3015; with the
// pointer outside, reading pauses and the window's bold line blinks; a key or a click ends it.
// Either command, with the sound volume at 0, first asks with alert 1160 (its second button
// cancels) and then reads at a middle volume; the reading of the selection gives the volume back
// afterwards.
//
// A base is played as the 'snd ' resource named after it: "UNKNOWN" for N (code 15), "GAP" for a
// gap (16), otherwise its upper-case letter in the project's ambiguity set.
//
// Not here: the one-line layout, the attribute buffer, the caret and the off-screen image of the
// classic editor line; the subclass keeps its own.
#pragma once

#include "Main/SequenceEditor/CCellsFormatted.h"

#include <cstdint>
#include <string>

class CPersistentAlignment;

class C1ChrEdLin : public CCellsFormatted {
public:
    static constexpr long cmdReadWhileTyping = 2075, cmdReadSelectionAloud = 2076;
    static constexpr short kVolumeOffAlert = 1160, kReadingDialog = 3015;
    // 'STR#' 2500: 1 what the reading window says, 2 the paused line, 3 the reading line.
    static constexpr std::int16_t kReadingTexts = 2500;
    static constexpr SInt16 kBusyCursor = 492;
    // Both halves of the volume at 3 of 7.
    static constexpr SInt32 kMiddleVolume = 0x00030003;
    static constexpr std::int16_t kDefaultReadingDelay = 20;
    // The bold line blinks off for 15 ticks of every 120 while reading pauses.
    static constexpr UInt32 kBlinkPeriod = 120, kBlinkOff = 15;

    using CCellsFormatted::CCellsFormatted;

    // 2075 and 2076; any other command goes to the formatted cells.
    void HandleCommand(long command) override;
    // After the chain: 2075 while sounds are available (checked while reading while typing is
    // on), 2076 with a non-empty selection.
    void EnableCommands() override;

    // The sound of a base code (flags ignored); empty for a code that has no letter.
    static std::string SoundNameOfCode(std::uint8_t code);
    // The reading delay in ticks, from the preference record.
    static std::int16_t ReadingDelay();

    void ToggleReadingWhileTyping();
    void ReadSelectionAloud();

protected:
    virtual CPersistentAlignment& ShownItem() const = 0;
    virtual std::int32_t SelectedStart() const = 0;
    virtual std::int32_t SelectedEnd() const = 0;
    // Reading brings each base into view with the panorama's ScrollToSelection.
    virtual void SetSelection(std::int32_t start, std::int32_t end) = 0;
    // Asks before reading at volume 0; false when the user declined. Sets the middle volume.
    static bool EnsureAudibleVolume();
};
