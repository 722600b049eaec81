// Carrying an earlier setup.log's entries into a new installation log (see EarlierInstallLog.h).
#include "install/log/EarlierInstallLog.h"

#include "install/log/InstallLog.h"

#include <vector>

namespace {

// Where an entry of each carried section goes: the category and kind that InstallLog maps to
// that section.
struct CarriedSection {
    InstallLog::Section section;
    LogCategory category;
    LogKind kind;
};

const CarriedSection kCarried[] = {
    {InstallLog::SharedFiles, LogCategory::Shared, LogKind::File},
    {InstallLog::StdFiles, LogCategory::System, LogKind::File},
    {InstallLog::AppFiles, LogCategory::Application, LogKind::File},
    {InstallLog::AppFolders, LogCategory::Shortcut, LogKind::Folder},
    {InstallLog::AppDir, LogCategory::Application, LogKind::Folder},
    {InstallLog::RegEntry, LogCategory::Application, LogKind::RegistryKey},
    {InstallLog::RegDlls, LogCategory::Application, LogKind::RegisteredLibrary},
};

// The file's lines without their line ends (CR LF as written; a lone LF is accepted too).
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::size_t stop = end;
        if (stop > start && text[stop - 1] == '\r') --stop;
        lines.push_back(text.substr(start, stop - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::size_t carryOverEarlierLog(InstallLog& log, const std::string& earlierText,
                                const std::string& productName) {
    std::vector<std::string> lines = splitLines(earlierText);

    // Entry lines per section, as they stand in the file (newest first).
    std::vector<std::string> entries[InstallLog::SectionCount];
    int current = -1;
    bool sameProduct = false;
    for (const std::string& line : lines) {
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            current = -1;
            for (int s = 0; s < InstallLog::SectionCount; ++s) {
                if (line == InstallLog::header(static_cast<InstallLog::Section>(s))) current = s;
            }
            continue;
        }
        // A line that starts like a header but is none (an edited or damaged log) would end its
        // section for the reader of the new log, or hide a later section behind it.
        if (current < 0 || line.empty() || line.front() == '[') continue;
        if (current == InstallLog::Common) {
            if (line == "Application_Name=" + productName) sameProduct = true;
            continue;
        }
        entries[current].push_back(line);
    }
    if (!sameProduct) return 0;

    std::size_t offered = 0;
    for (const CarriedSection& carried : kCarried) {
        const std::vector<std::string>& list = entries[carried.section];
        // The log writes the reverse of the order of addition: adding the newest-first lines
        // from the bottom up writes them back in their earlier order.
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            log.addCarried(carried.category, carried.kind, *it);
            ++offered;
        }
    }
    return offered;
}
