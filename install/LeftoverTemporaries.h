// Removing the temporaries that an ended earlier run of setup left in a folder it installs into.
#pragma once

#include <set>
#include <string>

// An extraction or a log write that was cut short (the process ended, the machine went down)
// leaves its temporary beside the file it was to replace; nothing else would ever remove it,
// and it would keep the uninstaller from removing the folder. The next run removes those of its
// folders, once per folder. Kept: a temporary another process still holds open (a setup running
// at the same time) and one that is the source of a replacement waiting for the restart.
class LeftoverTemporaries {
public:
    // Deletes setup's temporaries (TemporaryName.h) directly in folder, the first time this
    // object sees folder (letter case ignored); later calls for it do nothing, so this run's
    // own temporaries are never touched. Failures are ignored.
    void removeFrom(const std::string& folder);

private:
    bool waitsForRestart(const std::string& path);

    std::set<std::string> seen_;  // folders in upper case
    bool pendingRead_ = false;
    std::string pending_;  // the restart-time moves and WinInit.Ini, in upper case
};
