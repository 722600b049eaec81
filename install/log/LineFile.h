// A text file written line by line in binary mode with explicit CR LF, flushed per line.
#pragma once

#include <cstdio>
#include <string>

// A file that cannot be created or replaced (its folder missing or closed to new files, a
// folder or a held file in its place) throws FileException(path, FileCannotOpen); a line or
// the close that does not reach the disk throws FileException(path, FileDiskFull).
class LineFile {
public:
    enum class Mode {
        InPlace,            // path itself is created or truncated and written
        ReplaceWhenClosed,  // the lines go to a temporary beside path, which replaces path
                            // only when close() has written every line; until then, and
                            // after any failure, path stays as it was
    };

    explicit LineFile(const std::string& path, Mode mode = Mode::InPlace);
    // Closes without reporting: close() is the call that reports a failed final write. A
    // temporary that was not closed is deleted.
    ~LineFile();
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    void writeLine(const std::string& text);
    void close();

private:
    [[noreturn]] void fail();

    std::string path_;
    std::string writtenPath_;  // path_, or the temporary that replaces it
    std::FILE* file_ = nullptr;
};
