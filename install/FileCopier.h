// Copies a file over an installed one, falling back to a replacement at the next restart when
// the installed file is in use.
#pragma once

#include <string>

class FileCopier {
public:
    enum class Outcome {
        Copied,     // the destination holds the source now
        Unchanged,  // the copy failed for a reason no restart can mend; destination as it was
        AtRestart,  // the replacement happens at the next restart: the source must stay
    };

    // Copies source over destination. Access denied (a read-only file) or a sharing violation
    // (a library that is loaded) is retried once with the read-only attribute cleared; when
    // that fails too, the NT family renames the file in use aside or schedules the move for the
    // restart (and sets restartNeeded), the 95 family enters the move in WinInit.Ini.
    // May throw WinException when the Windows version cannot be read.
    Outcome copy(const std::string& source, const std::string& destination);

    // Set when a file in use on the NT family had to be replaced at the next restart.
    bool restartNeeded() const { return restartNeeded_; }

private:
    bool restartNeeded_ = false;
};
