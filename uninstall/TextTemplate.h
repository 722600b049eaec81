// Filling the uninstaller's window texts: the language texts from setup.log are data, so their
// placeholders are replaced by plain search, never by a formatting function.
#pragma once

#include <string>

namespace uninstall {

// text with the first occurrence of placeholder replaced by value; unchanged when it has none.
std::string replaceFirst(const std::string& text, const std::string& placeholder,
                         const std::string& value);

// The shared-file question: the first "%1" becomes fileName and the first "%2" becomes folder,
// both found in the template itself in one pass, so a file name that holds "%2" stays as it is.
std::string sharedFileQuestion(const std::string& text, const std::string& fileName,
                               const std::string& folder);

// Splits a path at its last backslash: the part before it (without the backslash) and the part
// after it. A path without a backslash gives an empty folder and the whole path as name.
struct PathParts {
    std::string folder;
    std::string name;
};
PathParts splitAtLastBackslash(const std::string& path);

// The path up to and including its last backslash; empty when it has none. This is how the
// uninstaller turns "...\Folder\ " or "...\Folder\file" into "...\Folder\".
std::string cutAfterLastBackslash(const std::string& path);

}  // namespace uninstall
