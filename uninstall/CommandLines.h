// The command lines by which the uninstaller's processes start each other, and the role that
// the number of arguments selects.
#pragma once

#include <cstddef>
#include <string>

namespace uninstall {

// The program name counts as the first argument, as the run-time library parses the line.
enum class Role { FirstStart, Unregistration, RelaunchedCopy };
Role roleForArgumentCount(int count);
// As roleForArgumentCount, except that switches alone ("/S", "/LOG=<file>") make a first start,
// not an application folder: an unregistration folder always ends in a backslash.
Role roleForArguments(int count, const char* const* arguments);

// "/S" in either letter case: remove without asking and without any window.
bool isSilentSwitch(const char* argument);
// A first start is silent when any of its arguments is the switch; a relaunched copy when the
// field after the four is.
bool silentFirstStart(int count, const char* const* arguments);
bool silentCopy(int count, const char* const* arguments);

// "/LOG=" in either letter case, followed by the file of the run log.
bool isLogSwitch(const char* argument);
// The file named by the first "/LOG=" among the arguments from index first on (a first start:
// 1; a relaunched copy: 4, after its four fields); empty when there is none.
std::string logFileArgument(int count, const char* const* arguments, int first);

// The line that starts the temporary copy: its path, the decimal value of the inherited handle
// of the first process, the first program's path and its folder. The folder field ends with
// the backslash and then one blank, so the backslash is not read as escaping the closing quote;
// the copy cuts the field after its last backslash, which drops the blank again. The copy's
// path is quoted too, since temporary folders often contain blanks. A silent removal adds "/S"
// as a fifth field, which leaves the four as they are, and a run log "/LOG=<file>" (quoted
// whole) after that.
std::string relaunchCommandLine(const std::string& copyPath, unsigned long handleValue,
                                const std::string& programPath, bool silent = false,
                                const std::string& logFile = std::string());

// Reads the handle field back; false when it is not a plain decimal number.
bool parseHandleValue(const std::string& field, unsigned long& value);

// The line that starts the unregistration process: the program quoted, then the application
// folder after an opening quote only. It ends with the folder's backslash and no closing quote,
// which the run-time library reads as one argument holding the folder and its backslash.
std::string unregistrationCommandLine(const std::string& programPath, const std::string& appFolder);
// The same line for the one [REGDLLS] line with this index: the index follows the folder's
// backslash, where the folder's reader cuts it off again.
std::string unregistrationCommandLine(const std::string& programPath, const std::string& appFolder,
                                      std::size_t libraryIndex);

}  // namespace uninstall
