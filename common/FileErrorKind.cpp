// Texts of the file error kinds.
#include "common/FileException.h"

const char* fileErrorKindText(FileErrorKind kind) {
    switch (kind) {
    case FileNoError: return "No error occurred";
    case FileNotFound: return "File not found";
    case FileCannotOpen: return "Can not open file";
    case FileReadError: return "There was an error in read operation";
    case FileSeekError: return "There was an error trying to set the file pointer";
    case FileDiskFull: return "The disk is full";
    case FileEndOfFile: return "The end of file was reached";
    }
    return "Unknown error";
}
