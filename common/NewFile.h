// Files made where someone else may have put a name first: created new, never opened when the
// name exists (so a planted link is never followed), under names nobody can guess, and written
// through to the disk before they are renamed into place. Portable; each system has its half.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// 64 bits from the system's random source.
std::uint64_t unpredictableNumber();
// unpredictableNumber() as 16 hexadecimal digits.
std::string unpredictableDigits();

// Creates path as a new file open for writing in binary mode. Null when anything of that name
// exists already (a file, a folder, a link) or the file cannot be made.
std::FILE* createNewFile(const std::string& path);

// Creates a new file named prefix + unpredictableDigits() + ".tmp" (prefix: a folder, a
// backslash and the start of the name) and sets name to it. Null, name empty, when none could
// be made.
std::FILE* createNewTemporary(const std::string& prefix, std::string& name);

// Deletes the files an ended process left of createNewTemporary(prefix, ...): those named prefix,
// 16 hexadecimal digits and ".tmp". One still open elsewhere without sharing stays (Windows).
void removeTemporaries(const std::string& prefix);

// True when name (without folder) is stem + 16 hexadecimal digits + ".tmp".
bool isTemporaryOf(const std::string& name, const std::string& stem);

// Writes what the file holds through to the disk, so that a rename after it puts the whole new
// content in place even across a power loss. False when that failed.
bool flushToDisk(std::FILE* file);
