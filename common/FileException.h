// A failed operation on a named file. Needs no <windows.h>, so portable code can throw it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "common/AppException.h"

// What went wrong with the file. The numbers are fixed: a kind outside the table can still be
// carried (it reads "Unknown error").
enum FileErrorKind : std::int32_t {
    FileNoError = 0,
    FileNotFound = 1,
    FileCannotOpen = 2,
    FileReadError = 3,
    FileSeekError = 4,
    FileDiskFull = 5,
    FileEndOfFile = 6,
};

// The fixed text of a file error kind; "Unknown error" for any number outside the table.
const char* fileErrorKindText(FileErrorKind kind);

class FileException : public AppException {
public:
    FileException(std::string path, FileErrorKind kind) : path_(std::move(path)), kind_(kind) {}

    // The file as the caller named it: a full path or a bare name such as "setup.zip".
    const std::string& path() const { return path_; }
    FileErrorKind kind() const { return kind_; }
    const char* kindText() const { return fileErrorKindText(kind_); }

private:
    std::string path_;
    FileErrorKind kind_;
};
