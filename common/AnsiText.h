// Text from the system's UTF-16 side (the command line, the shell, the temporary folder) in the
// ANSI code page the programs work in, taken only when it converts without loss: a character
// the code page lacks would otherwise become '?' or, worse, a look-alike ("Łódź" becomes
// "Lódz"), and the programs would create or remove something the user never named.
#pragma once

#include <string>

namespace win {

// out: wide in the ANSI code page. false (out empty) when any character has no exact
// equivalent there (no best-fit mapping, no default character).
bool toAnsiExactly(const std::wstring& wide, std::string& out);

// The user's temporary folder with its trailing backslash, as an ANSI path that names it: as
// the system gives it when the code page holds its every character, else its short (8.3) name,
// else the Windows folder's Temp, else the Windows folder.
std::string temporaryFolder();

}  // namespace win
