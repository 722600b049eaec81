// What check found: one finding per mistake, with the file and line it is in.
#pragma once

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace setupkit {

enum class Severity { Warning, Error };

// A value as a finding shows it: in quotes, cut after 60 characters.
std::string quoted(const std::string& text);

struct Finding {
    Severity severity;
    std::string file;  // as named in the setup folder
    int line;          // from 1; 0 when the finding is about the whole file
    std::string text;  // what setup will do, and how to fix it
};

class Findings {
public:
    void error(const std::string& file, int line, const std::string& text) {
        list_.push_back({Severity::Error, file, line, text});
    }
    void warning(const std::string& file, int line, const std::string& text) {
        list_.push_back({Severity::Warning, file, line, text});
    }
    const std::vector<Finding>& list() const { return list_; }
    // True the first time it is asked for key: for a cause that shows in many places, reported
    // once where it is first met.
    bool firstTime(const std::string& key) { return reported_.insert(key).second; }

    // "file:line: error: text", one per line, in the order found; then a count line.
    void print(std::ostream& out) const;
    // 0 nothing, 1 warnings only, 2 any error.
    int exitCode() const;

private:
    std::vector<Finding> list_;
    std::set<std::string> reported_;
};

}  // namespace setupkit
