// What the sequence editor asks of the application's sound level, which sits above this library
// and may not be linked from it: whether a sounds file is open, the sound volume (two halves of 0
// to 7, 0 off), and a named 'snd ' resource of the sounds file played to its end at that volume.
// The application object installs its services when it is registered and removes them when it
// goes; the one sound path stays the application's.
//
// Without installed services (tools and tests that run the editor alone) there are no sounds: the
// volume reads 0, a volume set goes nowhere and a sound answers -192.
//
// Also the reading-while-typing switch (command 2075), one for the whole process, off at start:
// under it the editor plays each base typed or deleted.
#pragma once

#include "Platform/MacTypes.h"

#include <cstdint>
#include <string>

class EditorSoundServices {
public:
    virtual ~EditorSoundServices() = default;
    virtual bool HasSoundsFile() = 0;
    virtual SInt32 CurrentSoundVolume() = 0;
    virtual void ChangeSoundVolume(SInt32 volume) = 0;
    // The sound system's code: 0, or -192 (no sounds file, no sound of that name).
    virtual std::int16_t PlayNamedSound(const std::string& name) = 0;
};

// Installs the services (null removes them) and answers the ones installed before. Not owned.
EditorSoundServices* InstallEditorSoundServices(EditorSoundServices* services);
EditorSoundServices* InstalledEditorSoundServices();

bool EditorSoundsAvailable();
SInt32 EditorSoundVolume();
void SetEditorSoundVolume(SInt32 volume);
std::int16_t PlayEditorSound(const std::string& name);

bool IsReadingWhileTyping();
void SetReadingWhileTyping(bool on);
