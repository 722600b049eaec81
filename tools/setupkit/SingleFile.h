// pack --single-file: one program that carries the setup folder pack wrote (see
// tools/singlefile/Payload.h for what it carries and how).
#pragma once

#include "tools/setupkit/Signing.h"
#include "tools/singlefile/Payload.h"

#include <filesystem>
#include <string>
#include <vector>

namespace setupkit {

// The files of the setup folder, as the single file will unpack them.
class CarriedFolder {
public:
    // Adds a file pack places in the setup folder (path in UTF-8, '/' between folders); why
    // the single file cannot carry it, or empty.
    std::string add(const std::string& path, const std::string& data);
    // Adds or replaces (letter case aside, as Windows names files) a file pack writes itself.
    void put(const std::string& name, const std::string& data);
    const std::vector<singlefile::Entry>& entries() const { return entries_; }

private:
    std::vector<singlefile::Entry> entries_;
};

// Why name cannot be the single file's name (it must end in .exe), or empty.
std::string singleFileNameProblem(const std::string& name);

// Writes the single file: the program built into setupkit, then the payload; signed last when
// key says so. Written beside the target and renamed, so a failure leaves no half file. False
// with the reason in problem; size is the file's size.
bool writeSingleFile(const std::filesystem::path& target, const std::string& title,
                     const CarriedFolder& folder, const SigningKey& key, std::string& problem,
                     std::uintmax_t& size);

}  // namespace setupkit
