// Spare names and WinInit.Ini entries for the restart-time file operations.
#include "common/RestartText.h"

#include "common/PathText.h"

#include <cstdio>

std::string spareName(const std::string& destination, int number) {
    // Only the file-name part may change: a "dll" in a folder name ("C:\dlls\x.dll" or
    // "C:\mydll\readme.txt") would otherwise move the file to another folder or a bogus one.
    const std::string::size_type nameStart = pathtext::fileNameStart(destination);
    std::string::size_type at = destination.rfind("dll");
    if (at == std::string::npos || at < nameStart) return std::string();
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", number);
    std::string spare = destination;
    spare.replace(at, 3, digits);
    return spare;
}

std::string winInitEntry(const std::string& destination, const std::string& source) {
    // NUL on the left asks Windows to delete the file on the right.
    std::string entry = destination.empty() ? std::string("NUL") : destination;
    entry += '=';
    entry += source;
    entry += "\r\n";
    return entry;
}

std::string insertWinInitEntry(const std::string& fileText, const std::string& entry) {
    static const std::string header = "[Rename]\r\n";
    std::string::size_type at = fileText.find(header);
    if (at != std::string::npos) {
        std::string text = fileText;
        text.insert(at + header.size(), entry);
        return text;
    }
    std::string text = fileText;
    // A last line without its line end would swallow the header ("x=y[Rename]"), and the
    // entry would then belong to no section.
    if (!text.empty() && text.back() != '\n') text += "\r\n";
    text += header;
    text += entry;
    return text;
}
