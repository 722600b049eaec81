// What a default installation of a package will do, record by record in the install pass's
// order, and what the uninstaller will then take away and leave, worked out from the records
// with the installer's own readers and log rules. Nothing is changed on the machine.
#pragma once

#include "install/FileRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace setupkit {

class ArchiveListing;
struct Package;

struct PlannedFile {
    std::string member, destination;
    long flags = 0;  // FileRecord::Flag
    ReplaceRule rule;
    std::uint64_t size = 0;
    bool recorded = true;  // flag 8 keeps it out of setup.log
};

struct PlannedKey {
    std::string root, path;
    bool recorded = false;      // in setup.log, so removal tries it
    bool registration = false;  // the uninstall entry or setup's user data
};

struct PlannedValue {
    std::string root, path, name, type, data;
    bool registration = false;
    std::string note;  // how setup comes to the data, where it is not the record's own
};

struct PlannedShortcut {
    std::string path;  // with .lnk or .url
    std::string target, arguments, icon, workingFolder;
};

struct PlannedFileType {
    std::string extension, programId, description, command, icon;
};

// One thing the uninstaller meets: removed, asked about, or left where it is (with why).
struct RemovalStep {
    std::string kind;  // "file", "folder", "key", "value"
    std::string what;
    std::string outcome;  // "removed", "asks", "stays"
    std::string why;      // for asks and stays
};

struct InstallPlan {
    std::vector<std::string> folders;  // created, in order (recorded or not)
    std::vector<PlannedFile> files;
    std::vector<PlannedKey> keys;  // created, in order, implicit parents included
    std::vector<PlannedValue> values;
    std::vector<PlannedFileType> fileTypes;
    std::vector<PlannedShortcut> shortcuts;
    std::vector<std::string> libraries;  // registered after placing, when they can be
    std::vector<std::string> skipped;    // records the pass skips, with why
    std::string setupLog;                // where setup.log goes
    std::vector<RemovalStep> removal;    // in the uninstaller's order
};

InstallPlan planInstallation(const Package& package, const ArchiveListing* archive);

}  // namespace setupkit
