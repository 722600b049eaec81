// The install pass's error log: a text for every record that was not carried out, written to
// error.log. Each text also goes to the run log (common/RunLog.h) at once.
#pragma once

#include <string>
#include <vector>

class InstallLog;

class ErrorLog {
public:
    // path becomes appDir + "\error.log" (also when appDir ends with a backslash). The install
    // log is borrowed: it receives error.log itself as an application file.
    ErrorLog(const std::string& appDir, InstallLog& log);
    // Does not write: writing can throw, so the owner calls write() explicitly.
    virtual ~ErrorLog() = default;

    void add(const std::string& text);
    void add(const std::string& prefix, const std::string& text);
    // text in error.log; the run log gets text and, after a dash, detail (the system's
    // description of the error).
    void addWithDetail(const std::string& text, const std::string& detail);

    // Nothing when no text was collected. Otherwise writes every text followed by CR LF (flushed
    // per line), empties the list, and adds path() to the install log as an application file.
    // Throws FileException(path(), FileCannotOpen) when the file cannot be created (no folder,
    // or a folder of that name), FileDiskFull when it cannot be written.
    void write();

    const std::string& path() const { return path_; }
    const std::vector<std::string>& texts() const { return texts_; }

private:
    std::string path_;
    std::vector<std::string> texts_;
    InstallLog& log_;
};
