// The run log: one file, one lock, every line flushed.
#include "common/RunLog.h"

#include <cstdio>
#include <ctime>
#include <mutex>

namespace runlog {
namespace {

// Lines come from the interface thread and the workers alike.
struct Log {
    std::mutex lock;
    std::FILE* file = nullptr;
};

// Never destroyed: a worker still running while the program ends may write a last line.
Log& theLog() {
    static Log* log = new Log;
    return *log;
}

std::string timeStamp() {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);  // under the log's lock
    char text[32] = "";
    if (local) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local);
    return text;
}

void closeLocked(Log& log) {
    if (log.file) std::fclose(log.file);
    log.file = nullptr;
}

}  // namespace

bool open(const std::string& path, bool append) {
    Log& log = theLog();
    std::lock_guard<std::mutex> guard(log.lock);
    closeLocked(log);
    // Binary, so that the lines end in exactly the CR LF written.
    log.file = std::fopen(path.c_str(), append ? "ab" : "wb");
    return log.file != nullptr;
}

bool isOpen() {
    Log& log = theLog();
    std::lock_guard<std::mutex> guard(log.lock);
    return log.file != nullptr;
}

void write(const std::string& text) {
    Log& log = theLog();
    std::lock_guard<std::mutex> guard(log.lock);
    if (!log.file) return;
    const std::string line = timeStamp() + "  " + text + "\r\n";
    // A log that cannot be written any more is given up; the run itself goes on.
    if (std::fwrite(line.data(), 1, line.size(), log.file) != line.size() ||
        std::fflush(log.file) != 0)
        closeLocked(log);
}

void close() {
    Log& log = theLog();
    std::lock_guard<std::mutex> guard(log.lock);
    closeLocked(log);
}

}  // namespace runlog
