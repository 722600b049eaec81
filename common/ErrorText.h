// The texts of the top-level error reports, shared by the installer and the uninstaller.
// The message and the path are arguments of fixed formats, never formats themselves.
#pragma once

#include <cstdint>
#include <string>

#include "common/FileException.h"

// "<message>, Error <code>", the code as a signed decimal number.
std::string winErrorText(const char* message, std::uint32_t code);

// "<kind text>: \"<path>\"".
std::string fileErrorText(FileErrorKind kind, const std::string& path);

// The system's own description of a last-error code on one line, and the code in brackets: "The
// process cannot access the file because it is being used by another process. (32)". Windows
// only (common's Win32 half).
std::string systemErrorText(std::uint32_t code);
