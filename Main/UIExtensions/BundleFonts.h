// The fonts shipped in the application's resources folder (the folder that holds the program's
// resource container), activated for this process at start-up so that windows can draw in them.
#pragma once

// Without a resources folder (no container found, or its folder gone) nothing happens. A folder
// that cannot be looked up or a font that cannot be activated raises CException with the
// platform's result code; none of the folder's fonts stay active then. Only the folder itself is
// read, not its subfolders.
void ActivateBundleFonts();
