// A failed operation on a named file. Needs no <windows.h>, so portable code can throw it.
//
// The installer's copy has no base class; the uninstaller's (PEBRIX_UNINSTALLER) derives from
// AppException with kind 1. Everything is inline so both copies share no compiled layout.
#pragma once

#include <string>
#include <utility>

#ifdef PEBRIX_UNINSTALLER
#include "common/AppException.h"
#endif

enum FileErrorKind {
    FileNoError = 0,
    FileNotFound = 1,
    FileCannotOpen = 2,
    FileReadError = 3,
    FileSeekError = 4,
    FileDiskFull = 5,
    FileEndOfFile = 6,
};

// The fixed text of a file error kind; "Unknown error" for any number outside the table.
const char* fileErrorKindText(int kind);

class FileException
#ifdef PEBRIX_UNINSTALLER
    : public AppException
#endif
{
public:
    FileException(std::string path, int kind)
        :
#ifdef PEBRIX_UNINSTALLER
          AppException(AppException::File),
#endif
          path_(std::move(path)),
          kind_(kind) {
    }

    // The file as the caller named it: a full path or a bare name such as "setup.zip".
    const std::string& path() const { return path_; }
    int kind() const { return kind_; }
    const char* kindText() const { return fileErrorKindText(kind_); }

private:
    std::string path_;
    int kind_;
};
