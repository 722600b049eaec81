// A registry key as setup.log's [REGENTRY] lines name it: the root, a comma, the key path.
// Portable: setup writes these lines and the uninstaller reads them.
#pragma once

#include <string>

struct RegistryKeyText {
    std::string root;     // the text before the first comma
    std::string keyPath;  // the whole key path, unquoted
};

// The line for a key. A key path that holds a comma (a product named "Tally, Inc") or starts
// with a double quote is written in double quotes, a quote inside it doubled:
//     HKLM,"SOFTWARE\...\Uninstall\Tally, Inc"
// Every other key path is written as it stands, so a log of keys without commas reads the same
// as always, also to an uninstaller that knows nothing of the quotes.
std::string formatRegistryKeyText(const std::string& root, const std::string& keyPath);

// The root and key path of a line. A quoted key path runs to its closing quote; anything after
// it is ignored. An unquoted one (or one whose closing quote is missing) runs to the next comma
// or the end of the line, as lines always read.
RegistryKeyText parseRegistryKeyText(const std::string& line);
