// The fixed version record of one file's version resource.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "common/FileVersion.h"

class FileVersionInfo {
public:
    // Reads the version of the file; not valid for data files, missing files, libraries that
    // cannot be loaded and libraries whose start-up code faults.
    explicit FileVersionInfo(const std::string& path);

    // true only when the record was read and carries the 0xFEEF04BD signature.
    bool valid() const { return valid_; }
    // All zero when nothing was read.
    const VS_FIXEDFILEINFO& fixed() const { return fixed_; }
    FileVersion fileVersion() const { return {fixed_.dwFileVersionMS, fixed_.dwFileVersionLS}; }

private:
    void readFrom(const std::string& loadedName);

    VS_FIXEDFILEINFO fixed_{};
    bool valid_ = false;
    std::vector<char> buffer_;
};
