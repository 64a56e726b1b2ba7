// Internal to the item factory: a new item or data object initialised from a source, released
// when the initialisation is refused or throws, so the caller never holds a half-made object.
#pragma once

template <class T, class Copy>
T* InitialisedOrReleased(T* made, Copy copy)
{
    try {
        if (copy(*made))
            return made;
    } catch (...) {
        made->Release();
        throw;
    }
    made->Release();
    return nullptr;
}
