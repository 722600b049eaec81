// A text file written line by line in binary mode with explicit CR LF, flushed per line.
#pragma once

#include <cstdio>
#include <string>

// Every failure throws FileException(path, 5): the logs report any write problem that way.
class LineFile {
public:
    // Creates or truncates path.
    explicit LineFile(const std::string& path);
    // Closes without reporting: close() is the call that reports a failed final write.
    ~LineFile();
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    void writeLine(const std::string& text);
    void close();

private:
    std::string path_;
    std::FILE* file_;
};
