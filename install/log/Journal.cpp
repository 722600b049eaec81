// Journal lines and their merge into setup.log's text.
#include "install/log/Journal.h"

#include "common/PathText.h"

#include "install/log/UninstallTexts.h"

#include <cstdio>
#include <unordered_map>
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
const char kCounting[] = "COUNTING";
const char kCounted[] = "COUNTED";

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

std::string countingLine(const std::string& path) { return line(kCounting, path); }

std::string countedLine(const std::string& path) { return line(kCounted, path); }

std::vector<std::string> countsNotRaised(const std::string& journalText) {
    std::vector<std::string> meant;  // in order, once per COUNTING
    std::unordered_map<std::string, int> raised;
    std::unordered_set<std::string> listed;
    for (const std::string& text : completeLines(journalText)) {
        const std::size_t equals = text.find('=');
        if (equals == std::string::npos) continue;
        const std::string name = text.substr(0, equals);
        const std::string path = text.substr(equals + 1);
        if (name == kCounting)
            meant.push_back(path);
        else if (name == kCounted)
            ++raised[path];
        else if (sectionIndex(name) > kCommon && sectionIndex(name) < kUninstallTexts)
            listed.insert(path);
    }
    std::vector<std::string> missing;
    for (const std::string& path : meant) {
        int& done = raised[path];
        if (done > 0)
            --done;
        else if (listed.count(path))
            missing.push_back(path);
    }
    return missing;
}

void raiseCountsNotRaised(const std::string& journalPath,
                          const std::function<void(const std::string&)>& raise) {
    std::FILE* file = std::fopen(journalPath.c_str(), "r+b");
    if (!file) return;
    std::string text;
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        text.append(chunk, got);
    const std::vector<std::string> missing = countsNotRaised(text);
    // The marks go where the last complete line ends: a line the ended run left cut off would
    // otherwise run into the first mark and read as a whole entry. What is left of a longer cut
    // line after the marks ends in no line break and is still read as nothing.
    const std::size_t lastBreak = text.rfind('\n');
    const long at = lastBreak == std::string::npos ? 0 : static_cast<long>(lastBreak + 1);
    if (!missing.empty() && std::fseek(file, at, SEEK_SET) == 0) {
        for (const std::string& path : missing) {
            raise(path);
            const std::string mark = countedLine(path);
            if (std::fwrite(mark.data(), 1, mark.size(), file) != mark.size() ||
                std::fflush(file) != 0)
                break;  // unmarked, a further raise would be raised again by the next replay
        }
    }
    std::fclose(file);
}

}  // namespace journal
