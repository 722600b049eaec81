// The single removal steps of the walk: one application file, one folder, one registry key.
#pragma once

#include <string>
#include <vector>

class LogReader;

namespace uninstall {

// The one way the uninstaller compares two paths: as the system receives them (a NUL byte ends
// the text), without regard to letter case, repeated backslashes as one and no trailing
// backslash (C:\Some Folder\\uninstall.exe, from a folder typed with a backslash at its end,
// names C:\Some Folder\uninstall.exe). An empty path is never the same as another.
bool samePath(const std::string& a, const std::string& b);

// Deletes the file. A file that is not there (nor its folder) counts as removed; a read-only
// file refused with access denied loses that attribute and is deleted again. false: it stays.
bool deleteApplicationFile(const std::string& path);

// Removes the folder if it is empty, after the temporaries an ended run of setup left in it
// (~st....tmp: part of the installation, never the user's); nothing else inside it is deleted. A
// temporary that cannot be deleted now is deleted at the next restart (and added to *atRestart
// when given). A folder that is not there counts as removed. false: it stays.
bool removeEmptyFolder(const std::string& path, std::vector<std::string>* atRestart = nullptr);

// The entries of a folder (full paths), without "." and "..".
std::vector<std::string> folderEntries(const std::string& folder);

// Deletes the key a [REGENTRY] line names, but only a key below a parent, not named SOFTWARE,
// with a last name, and without subkeys; directly below HKCR also a key without subkeys, an
// extension key only while its default value names a key directly below HKCR that log records.
// Anything else, or a key the system will not delete, stays without a report.
void deleteKey(const std::string& line, const LogReader& log);

}  // namespace uninstall
