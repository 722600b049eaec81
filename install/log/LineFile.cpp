// Writing the logs' lines.
#include "install/log/LineFile.h"

#include "common/FileException.h"

LineFile::LineFile(const std::string& path) : path_(path), file_(std::fopen(path.c_str(), "wb")) {
    if (!file_) throw FileException(path_, 5);
}

LineFile::~LineFile() {
    if (file_) std::fclose(file_);
}

void LineFile::writeLine(const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() ||
        std::fwrite("\r\n", 1, 2, file_) != 2 || std::fflush(file_) != 0)
        throw FileException(path_, 5);
}

void LineFile::close() {
    std::FILE* file = file_;
    file_ = nullptr;
    if (file && std::fclose(file) != 0) throw FileException(path_, 5);
}
