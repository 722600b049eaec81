// Collecting and writing error.log.
#include "install/ErrorLog.h"

#include "common/FileException.h"
#include "install/InstallLog.h"

#include <cstdio>
#include <memory>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

ErrorLog::ErrorLog(const std::string& appDir, InstallLog& log)
    : path_(appDir + "\\error.log"), log_(log)
{
}

void ErrorLog::add(const std::string& text)
{
    texts_.push_back(text);
}

void ErrorLog::add(const std::string& prefix, const std::string& text)
{
    texts_.push_back(prefix + text);
}

void ErrorLog::write()
{
    if (texts_.empty())
        return;
    // Binary mode with explicit CR LF, so the bytes are the same whatever the runtime does.
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path_.c_str(), "wb"));
    if (!file)
        throw FileException(path_, 5);
    for (const std::string& text : texts_) {
        if (std::fwrite(text.data(), 1, text.size(), file.get()) != text.size()
            || std::fwrite("\r\n", 1, 2, file.get()) != 2 || std::fflush(file.get()) != 0)
            throw FileException(path_, 5);
    }
    if (std::fclose(file.release()) != 0)
        throw FileException(path_, 5);
    texts_.clear();
    log_.setCategory(LogCategory::Application);
    log_.add(LogKind::File, path_);
}
