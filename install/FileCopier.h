// Puts a complete file over an installed one, falling back to a replacement at the next restart
// when the installed file is in use.
#pragma once

#include <string>

class FileCopier {
public:
    enum class Outcome {
        Replaced,   // the destination is the source now; the source name is gone
        Failed,     // nothing could be done; the destination is as it was
        AtRestart,  // the replacement happens at the next restart: the source must stay
    };

    // Renames source over destination, so that the destination is always either the old file
    // or the new one (a copy cut short by a full disk or an ended process would leave neither).
    // source must lie in destination's folder. Access denied (a read-only file, or a file in use)
    // or a sharing violation (a loaded library) is retried once with the read-only attribute
    // cleared; when that fails too, the NT family renames the file in use aside or schedules
    // the move for the restart (and sets restartNeeded), the 95 family enters the move in
    // WinInit.Ini. May throw WinException when the Windows version cannot be read.
    Outcome replace(const std::string& source, const std::string& destination);

    // Set when a file in use on the NT family had to be replaced at the next restart.
    bool restartNeeded() const { return restartNeeded_; }

private:
    bool restartNeeded_ = false;
};
