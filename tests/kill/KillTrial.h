// Kill trials: a real setup.exe is ended at a chosen point of its run, as a crash, a power cut or
// the task manager ends it, and what it left on disk and in the registry is compared before and
// after the removal that must follow. The points are conditions on what the run has visibly done
// so far (files below a folder, bytes written, registry items); they are polled every millisecond
// and the process tree is ended the moment one holds. Setup pauses 50 ms after every record, so a
// point met by record k lands the kill in that pause, before record k + 1 starts.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "UiDriver.h"

namespace killtest {

// The root ("K:") of the kill tests' own drive: a tmpfs of the test run mapped as a drive of the
// prefix (environment PEBRIX_KILL_DRIVE), so that everything a run leaves is in one small tree and
// a kill never meets the host's disk cache of unrelated files. Empty when it is not mounted.
std::string killDrive();

// A condition on what the run has done so far.
using Point = std::function<bool()>;

// At least count complete files below folder (setup's own temporaries, ~st*.tmp, not counted).
Point filesBelow(const std::string& folder, std::size_t count);
// At least bytes written below folder, temporaries included: the middle of a member.
Point bytesBelow(const std::string& folder, unsigned long long bytes);
// At least count keys and values below root\subKey (the key itself not counted).
Point registryItemsBelow(HKEY root, const std::string& subKey, std::size_t count);
// The file or folder exists.
Point exists(const std::string& path);

// How a watched run ended.
struct KillOutcome {
    bool killed = false;  // false: the program ended on its own before the point held
    bool timedOut = false;
};
// Watches program and ends it with everything it started as soon as point holds.
KillOutcome killWhen(ui::Process& program, const Point& point, ui::Ms timeout = ui::Ms(60000));

// The places an installation may change, as one sorted text per place; compared with
// fixture::snapshotDiff.
class Inventory {
public:
    Inventory& folder(const std::string& path);
    Inventory& registry(HKEY root, const std::string& subKey);
    // One line per entry, prefixed with its place: "K:\trial|Data\a.txt 12".
    std::string snapshot() const;

private:
    struct Place {
        std::string folder;  // empty for a registry place
        HKEY root = nullptr;
        std::string subKey;
    };
    std::vector<Place> places_;
};

// What is in `after` and was not in `before`: the items a run left behind.
std::vector<std::string> itemsLeft(const std::string& before, const std::string& after);

// Setup's own temporaries (~st*.tmp) anywhere below folder.
std::vector<std::string> setupTemporaries(const std::string& folder);

}  // namespace killtest
