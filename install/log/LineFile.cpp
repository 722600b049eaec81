// Writing the logs' lines.
#include "install/log/LineFile.h"

#include "common/FileException.h"
#include "common/NewFile.h"
#include "install/log/ReplaceFile.h"
#include "install/log/TemporaryName.h"

LineFile::LineFile(const std::string& path, Mode mode) : path_(path) {
    if (mode == Mode::ReplaceWhenClosed) {
        // Made new under a name nobody can guess: a link planted beside the log is never
        // written through and moved into its place.
        file_ = createNewTemporary(temporaryPrefixFor(path), writtenPath_);
    } else {
        writtenPath_ = path;
        file_ = std::fopen(path.c_str(), "wb");
    }
    // Not a full disk: the folder is missing or refuses new files, or a folder stands there.
    if (!file_) throw FileException(path_, FileCannotOpen);
}

LineFile::~LineFile() {
    if (!file_) return;
    std::fclose(file_);
    if (writtenPath_ != path_) std::remove(writtenPath_.c_str());
}

void LineFile::writeLine(const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() ||
        std::fwrite("\r\n", 1, 2, file_) != 2 || std::fflush(file_) != 0)
        fail();
}

void LineFile::close() {
    std::FILE* file = file_;
    file_ = nullptr;
    // On the disk before a rename over the old log, so that a power loss leaves the old log or
    // the new one, never an empty file in its place. A log that is not there yet loses nothing:
    // the first one an installation writes takes no disk sync.
    const bool flushed = !file || writtenPath_ == path_ || !nameTaken(path_) || flushToDisk(file);
    const bool closed = (!file || std::fclose(file) == 0) && flushed;
    if (writtenPath_ == path_) {
        if (!closed) throw FileException(path_, FileDiskFull);
        return;
    }
    const bool replaced = closed && file && replaceFile(writtenPath_, path_);
    if (replaced) {
        // What an ended earlier write left beside the log goes now that a whole one is there.
        removeTemporaries(temporaryPrefixFor(path_));
        return;
    }
    std::remove(writtenPath_.c_str());
    // Every line reached the disk, so what refused was the file in place: one held open, or a
    // folder of that name.
    throw FileException(path_, closed ? FileCannotOpen : FileDiskFull);
}

void LineFile::fail() {
    // A half-written temporary must not stay behind; the file it stands in for is untouched.
    std::FILE* file = file_;
    file_ = nullptr;
    std::fclose(file);
    if (writtenPath_ != path_) std::remove(writtenPath_.c_str());
    throw FileException(path_, FileDiskFull);
}
