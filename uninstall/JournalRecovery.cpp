// Merging an ended installation's journal into setup.log.
#include "uninstall/JournalRecovery.h"

#include <windows.h>

#include <fstream>
#include <sstream>

#include "common/FileException.h"
#include "common/SharedDllCounter.h"
#include "install/log/Journal.h"
#include "install/log/LineFile.h"

namespace uninstall {

namespace {

bool readWhole(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    text = bytes.str();
    return true;
}

}  // namespace

void mergeInstallationJournal(const std::string& applicationFolder) {
    const std::string logPath = applicationFolder + "setup.log";
    const std::string journalPath = journal::pathFor(logPath);
    std::string journalText;
    // The removal lowers the count of every shared file listed: the counts the ended run did not
    // raise are raised first, or another product's last count could be taken away.
    journal::raiseCountsNotRaised(
        journalPath, [](const std::string& path) { SharedDllCounter::increment(path); });
    if (!readWhole(journalPath, journalText)) return;
    // An empty journal: everything it held is in setup.log already.
    if (journalText.find('\n') != std::string::npos) {
        std::string logText;
        readWhole(logPath, logText);
        const std::string merged = journal::merge(logText, journalText);
        try {
            LineFile file(logPath, LineFile::Mode::ReplaceWhenClosed);
            for (std::size_t at = 0, end; (end = merged.find("\r\n", at)) != std::string::npos;
                 at = end + 2)
                file.writeLine(merged.substr(at, end - at));
            file.close();
        } catch (const FileException&) {
            return;  // both stay for a later run; this one removes what setup.log lists
        }
    }
    ::DeleteFileA(journalPath.c_str());
}

}  // namespace uninstall
