// Checks of Setup.ini's record sections: field counts, type letters, numbers, members of
// setup.zip and registry keys, each as the install pass will read the record.
#pragma once

#include "tools/setupkit/Findings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace setupkit {

class ArchiveListing;
struct Package;

// A file a record makes the installed product use (a shortcut's target, a file type's program
// or icon), for the check that something installs it.
struct UsedFile {
    std::string path;      // expanded
    int line;              // of the record in Setup.ini
    std::string what;      // "the shortcut's target"
    std::string fails;     // what happens when nothing installs it: "the shortcut opens nothing"
    bool command = false;  // path is a command line: the program, then its arguments
};

// What the records place, for the checks that look at the package as a whole.
struct RecordSummary {
    std::vector<std::string> placedFiles;  // expanded destinations of the file records
    std::uint64_t placedBytes = 0;         // the sizes of the members they place
    std::vector<bool> memberUsed;          // per archive member: a file record names it
    std::vector<std::string> keyPaths;     // "ROOT,path" of every key record (expanded)
    std::vector<UsedFile> usedFiles;

    // True when a file record places path (letter case ignored).
    bool places(const std::string& path) const;
};

// archive may be null (setup.zip missing or unreadable): members are then not looked up.
RecordSummary checkRecords(const Package& package, const ArchiveListing* archive,
                           Findings& findings);

// %NAME% references that expand to nothing, and expansion stopped at its bound, for one text
// setup expands; what names the place ("field 3", "DefaultInstallationPath").
std::string expandChecked(const Package& package, const std::string& text, const std::string& file,
                          int line, const std::string& what, Findings& findings);

// True when text reads completely as a C decimal number (blanks, sign, digits).
bool isPlainNumber(const std::string& text);
// True when text reads completely as strtoul reads base 16 (blanks, sign, "0x", hex digits).
bool isHexNumber(const std::string& text);

}  // namespace setupkit
