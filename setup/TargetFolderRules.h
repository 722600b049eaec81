// What makes a target folder's text one that Windows can hold, before setup changes anything:
// its form, its names and its length. The questions only the system can answer (can it be
// reached, written, does another product live there) are setup/TargetFolderCheck.
//
// Needs no Windows call. Text is in the ANSI code page and walked character by character
// (common/PathText), so a trail byte equal to '\' or another ASCII character is never taken for
// one.
#pragma once

#include <cstddef>
#include <string>

namespace target {

// Windows' limits: CreateDirectory refuses a folder path of MAX_PATH - 12 characters or more
// (room for an 8.3 name), every other call a file path of MAX_PATH (260) or more.
constexpr std::size_t kMaxFolderLength = 247;
constexpr std::size_t kMaxFileLength = 259;

enum class Problem {
    None,
    NotAFullPath,   // neither X:\... nor \\server\share\...
    BadCharacter,   // < > : " / | ? * or a control character in a name
    DeviceName,     // CON, PRN, AUX, NUL, COM1-9, LPT1-9, with or without an extension
    BadNameEnd,     // a name ending in a dot or a blank, which Windows drops
    FolderTooLong,  // the folder, or a folder the package makes in it, is too long
    FileTooLong,    // a file the package places in it would be too long
};

struct Verdict {
    Problem problem = Problem::None;
    std::string name;  // the part of the path that is at fault, when there is one
};

// folder: the full target folder (no trailing backslash needed). longestFolder and
// longestFile: the longest folder and file path the package makes below it, relative to it
// ("SOUND", "SOUND\START.WAV"; empty when none).
Verdict checkFolderText(const std::string& folder, const std::string& longestFolder,
                        const std::string& longestFile);

// text without its last character when that is a backslash (not a trail byte equal to one),
// except for a drive root ("C:\"), which needs it.
std::string withoutTrailingSeparator(const std::string& text);

}  // namespace target
