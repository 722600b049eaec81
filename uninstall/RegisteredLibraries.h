// Which [REGDLLS] libraries of setup.log the uninstaller unregisters, and the argument by which
// the removal tells the unregistration process which of them to take.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class LogReader;

namespace uninstall {

// A path as the system's file functions receive it: a NUL byte ends it.
std::string systemPath(const std::string& text);

// True when the section lists path; both compared as the system receives them.
bool listsFile(const LogReader& log, const char* section, const std::string& path);

// The index of the [REGDLLS] line that names path; false when none does.
bool registeredLibraryIndex(const LogReader& log, const std::string& path, std::size_t& index);

// Whether the library of a [REGDLLS] line may be unregistered. Only a library the same log
// lists as one of its files: a line naming any other file (an edited log naming a system
// library) would take another program's registration away.
//   any file: for a library the removal has just decided to delete (a shared or system file
//             whose count reached 0 and that the user let go, or one without a count);
//   application file only: for the libraries the removal deletes in any case, the listed
//             application files that are not shared or system files too.
enum class LibraryScope { AnyFile, ApplicationFileOnly };
bool mayUnregister(const LogReader& log, const std::string& library, LibraryScope scope);

// The unregistration process's one argument: the application folder up to its last backslash,
// then nothing (every library that is only an application file) or the decimal index of the one
// [REGDLLS] line to take. Anything else after the backslash selects nothing.
struct UnregistrationArgument {
    std::string folder;
    bool oneLibrary = false;
    std::size_t index = 0;
    bool valid = true;
};
UnregistrationArgument parseUnregistrationArgument(const std::string& argument);

}  // namespace uninstall
