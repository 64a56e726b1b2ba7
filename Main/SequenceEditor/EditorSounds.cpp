// The sequence editor's view of the application's sound level (see EditorSounds.h).
#include "Main/SequenceEditor/EditorSounds.h"

namespace {

// Forwards each sound request to whichever services object is installed and answers a fixed
// fallback when there is none, so callers need no null check. The pointer is only borrowed, so it
// must be replaced or set to null before its object is destroyed.
EditorSoundServices* gSounds = nullptr;
bool gReadingWhileTyping = false;
constexpr std::int16_t kNoSound = -192;

} // namespace

EditorSoundServices* InstallEditorSoundServices(EditorSoundServices* services)
{
    // Handing back the former pointer lets a caller restore it later.
    EditorSoundServices* before = gSounds;
    gSounds = services;
    return before;
}

EditorSoundServices* InstalledEditorSoundServices() { return gSounds; }

bool EditorSoundsAvailable() { return gSounds && gSounds->HasSoundsFile(); }

SInt32 EditorSoundVolume() { return gSounds ? gSounds->CurrentSoundVolume() : 0; }

void SetEditorSoundVolume(SInt32 volume)
{
    if (gSounds)
        gSounds->ChangeSoundVolume(volume);
}

std::int16_t PlayEditorSound(const std::string& name) { return gSounds ? gSounds->PlayNamedSound(name) : kNoSound; }

bool IsReadingWhileTyping() { return gReadingWhileTyping; }

void SetReadingWhileTyping(bool on) { gReadingWhileTyping = on; }
