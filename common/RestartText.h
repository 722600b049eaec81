// The text work behind the restart-time file operations, free of Windows calls.
#pragma once

#include <string>

// The spare name of replaceInUseNT: the last "dll" of the file-name part replaced by number
// formatted with "%03d". Empty when the file-name part holds no "dll".
std::string spareName(const std::string& destination, int number);

// One WinInit.Ini line: "destination=source\r\n".
std::string winInitEntry(const std::string& destination, const std::string& source);

// fileText with entry inserted right after the first exact "[Rename]\r\n", or with the header
// and the entry appended when that exact header is missing (other letter case or a missing CR
// does not count).
std::string insertWinInitEntry(const std::string& fileText, const std::string& entry);
