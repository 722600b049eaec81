// Whole files read into memory, as pack and signing take them in.
#pragma once

#include <filesystem>
#include <string>

namespace setupkit {

// The file's bytes in data; false when it cannot be opened or a read fails (data then holds
// what was read before).
bool readFileContents(const std::filesystem::path& path, std::string& data);

}  // namespace setupkit
