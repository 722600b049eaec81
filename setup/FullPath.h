// A folder the user named, made a full path once, so every later step (the log, the registry,
// the shortcuts) sees the same folder.
#pragma once

#include <string>

// Resolved against the current folder; unchanged when the system cannot resolve it.
std::string fullPath(const std::string& folder);
