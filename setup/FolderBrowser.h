// The system's browse-for-folder dialog, limited to file-system folders.
#pragma once

#include <windows.h>

#include <string>

// Shows the browser owned by owner with prompt above the tree and title as its caption. True
// with the chosen folder's path; false when the user cancelled or the choice has no path.
// Throws WinException "Couldn't obtain Shell Malloc" or "SHGetDesktopFolder failed" when the
// shell's allocator or desktop folder cannot be had.
bool browseForFolder(HWND owner, const std::string& prompt, const std::string& title,
                     std::string& chosen);
