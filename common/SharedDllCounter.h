// The system-wide use counts of shared files, in the key
// HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\SharedDLLs: one REG_DWORD per full path,
// named exactly as the caller writes the path. Counting a file creates the key when the system
// lacks it; the other calls never do.
#pragma once

#include <string>

class SharedDllCounter {
public:
    // The new count (1 for a path not counted yet), or -1 when the key cannot be opened or
    // created.
    static long increment(const std::string& path);
    // The count now stored (0 stays 0 and is not rewritten), or -1 when the key cannot be
    // opened or holds no value for the path.
    static long decrement(const std::string& path);
    // Deletes the path's value; failures are ignored.
    static void remove(const std::string& path);
};
