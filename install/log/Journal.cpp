// Journal lines and their merge into setup.log's text.
#include "install/log/Journal.h"

#include "common/PathText.h"

#include "install/log/UninstallTexts.h"

#include <unordered_set>
#include <vector>

namespace journal {

namespace {

// setup.log's nine sections in their order, then the uninstaller's translated texts.
const char* const kSections[] = {
    "COMMON", "SHAREDFILES", "STDFILES", "APPFILES", "APPFOLDERS",
    "APPDIR", "REGENTRY",    "REGDLLS",  "RUNAPPS",  uninstall_texts::kLogSection};
constexpr int kSectionCount = sizeof kSections / sizeof kSections[0];
constexpr int kCommon = 0;
constexpr int kUninstallTexts = kSectionCount - 1;

int sectionIndex(const std::string& name) {
    for (int s = 0; s < kSectionCount; ++s)
        if (name == kSections[s]) return s;
    return -1;
}

// Complete lines only (CR LF or LF), without their line ends.
std::vector<std::string> completeLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::size_t stop = end;
        if (stop > start && text[stop - 1] == '\r') --stop;
        lines.push_back(text.substr(start, stop - start));
    }
    return lines;
}

}  // namespace

std::string pathFor(const std::string& logPath) {
    return logPath.substr(0, pathtext::fileNameStart(logPath)) + "setup.journal";
}

std::string line(const std::string& section, const std::string& text) {
    return section + "=" + text + "\r\n";
}

std::string merge(const std::string& logText, const std::string& journalText) {
    // The log's entries per section, in file order (newest first, [COMMON] as added).
    std::vector<std::string> logged[kSectionCount];
    int current = -1;
    for (const std::string& text : completeLines(logText)) {
        if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
            current = sectionIndex(text.substr(1, text.size() - 2));
            continue;
        }
        // [COMMON] keeps its blank lines (a language line the file lacked); elsewhere there are
        // none to keep.
        if (current >= 0 && (!text.empty() || current == kCommon)) logged[current].push_back(text);
    }
    // The journal's, in the order they were added.
    std::vector<std::string> journaled[kSectionCount];
    for (const std::string& text : completeLines(journalText)) {
        const std::size_t equals = text.find('=');
        if (equals == std::string::npos) continue;
        const int section = sectionIndex(text.substr(0, equals));
        if (section >= 0) journaled[section].push_back(text.substr(equals + 1));
    }

    std::string out;
    auto put = [&out](const std::string& text) { out.append(text).append("\r\n"); };
    for (int s = 0; s < kSectionCount; ++s) {
        std::vector<std::string> entries;
        if (s == kCommon || s == kUninstallTexts) {
            entries = logged[s].empty() ? journaled[s] : logged[s];
        } else {
            std::unordered_set<std::string> seen(logged[s].begin(), logged[s].end());
            for (auto it = journaled[s].rbegin(); it != journaled[s].rend(); ++it)
                if (seen.insert(*it).second) entries.push_back(*it);
            entries.insert(entries.end(), logged[s].begin(), logged[s].end());
        }
        if (s == kUninstallTexts && entries.empty()) break;  // written only when it has lines
        put(std::string("[") + kSections[s] + "]");
        for (const std::string& text : entries) put(text);
    }
    return out;
}

}  // namespace journal
