// Putting a complete file in the place of another in one step.
#pragma once

#include <string>

// Renames from over to, replacing what to holds, so that to is always either the old file or
// the new one. Both must lie on one volume. On the Windows 95 family, which has no replacing
// rename, the old file is deleted first. true on success; on failure the system's last error
// (Windows) or errno (elsewhere) tells why, and from is left where it was.
bool replaceFile(const std::string& from, const std::string& to);

// True when something of that name exists, so that a rename to it replaces what is there. A
// new file renamed into a free name needs no flush first: a power loss can cost nothing that was
// there. One that replaces another must be on the disk before the rename.
bool nameTaken(const std::string& path);
