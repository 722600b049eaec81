// The silent removal: the walk of the removal dialog without the dialog, for callers that start
// "uninstall.exe /S" and wait for its exit code.
#include "uninstall/UninstallRoles.h"

#include <windows.h>

#include "common/NewFile.h"
#include "common/WorkerProgress.h"
#include "uninstall/RemovalThread.h"
#include "uninstall/UninstallDocument.h"
#include "uninstall/UninstallProcess.h"

namespace uninstall {

namespace {

constexpr int kRemoved = 0;
constexpr int kItemsLeft = 1;
constexpr int kFailed = -1;

// No window shows the walk's progress.
class NoProgress : public WorkerProgress {
public:
    void setRange(long) override {}
    void advance() override {}
    void setStatus(const std::string&) override {}
    void stageDone(unsigned) override {}
    void done() override {}
};

// The failure list as the details window shows it, one item per CR LF line, then what was kept
// on purpose; with nothing to list, no file (an earlier run's is removed, so the file never
// speaks of another removal). The list has a fixed name in a folder others can write, so it is
// written to a new file of an unpredictable name and renamed over that name: whatever was
// planted there (a link to a file elsewhere) is replaced or removed, never written through.
void writeDetails(const UninstallDocument& document) {
    const std::string path = silentFailureListPath();
    if (document.failures().empty() && document.kept().empty()) {
        ::DeleteFileA(path.c_str());
        return;
    }
    std::string temporary;
    std::FILE* file = createNewTemporary(temporaryFolder() + "uninstall-details.", temporary);
    if (!file) return;
    bool written = true;
    auto writeLine = [&](const std::string& text) {
        written = written && std::fwrite(text.data(), 1, text.size(), file) == text.size();
        written = written && std::fwrite("\r\n", 1, 2, file) == 2;
    };
    for (const std::string& failure : document.failures()) writeLine(failure);
    for (const std::string& kept : document.kept()) writeLine(kept);
    written = flushToDisk(file) && written;
    written = std::fclose(file) == 0 && written;
    if (!written || !::MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
        ::DeleteFileA(temporary.c_str());
}

}  // namespace

std::string silentFailureListPath() { return temporaryFolder() + "uninstall-details.txt"; }

int runSilentRemoval(const std::string& applicationFolder) {
    try {
        UninstallDocument document;
        document.open(applicationFolder);
        // No dialog: the walk's progress goes nowhere, and it answers the shared-file question
        // itself (keep), as a silent run cannot ask.
        NoProgress progress;
        RemovalThread walk(progress, nullptr, document);
        walk.start();
        walk.wait();
        if (walk.endedThroughError()) return kFailed;
        // A library another program still counts, or a folder that holds what is not the
        // product's, stays by design: when only such things stay, everything the product alone
        // owned is gone.
        writeDetails(document);
        return document.failures().empty() ? kRemoved : kItemsLeft;
    } catch (...) {
        // A missing log, above all; nothing was removed.
        return kFailed;
    }
}

}  // namespace uninstall
