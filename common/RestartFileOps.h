// Replacing and deleting files that are in use, carried out at the next restart: delayed
// moves on the NT family, "[Rename]" entries of WinInit.Ini on the Windows 95 family.
#pragma once

#include <string>

// NT family, for a destination in use: copies the source beside it first, then renames the
// destination to a spare name beside it (".dll" of the file name replaced by the first free
// 001..998) and the copy to the destination, and deletes the spare at restart; the source stays.
// When that cannot be done (no "dll" in the file name, a step fails), schedules source ->
// destination for the restart instead. true when either way succeeded; *replacedNow (when
// given) tells which: true when the destination holds the source's content already.
bool replaceInUseNT(const std::string& source, const std::string& destination,
                    bool* replacedNow = nullptr);

// Windows 95 family: enters "destination=source" right after the "[Rename]" header of
// <Windows folder>\WinInit.Ini (header appended when missing). An empty destination is written
// as NUL, which deletes the source. Paths that exist are written as short names. true also
// when the file cannot be opened (nothing is written then).
bool addWinInitRename(const std::string& source, const std::string& destination);

// A delayed move (empty destination: delayed delete); when the system refuses it, on the 95
// family only, the same WinInit.Ini entry as addWinInitRename (NT never reads that file). true
// only when one of them was recorded. May throw WinException "Couldn't check Windows version".
bool moveAtRestart(const std::string& source, const std::string& destination);

// Deletes the file now, or marks it for deletion at the next restart by the means of the
// running family. true when deleted now or marked. May throw WinException "Couldn't check
// Windows version".
bool deleteNowOrAtRestart(const std::string& path);
