// A count of the times the user opened the menu bar, for lists a menu shows that are costly to
// read again at every enabling pass (menu keys and idle passes run one too).
#pragma once

inline unsigned long& MenuOpeningCount()
{
    static unsigned long count = 0;
    return count;
}

// Called just before the menu bar's enabling pass for a click in the menu bar.
inline void NoteMenuOpening()
{
    ++MenuOpeningCount();
}
