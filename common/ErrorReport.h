// The top-level error report of the installer and the uninstaller: what an entry routine shows
// for an exception that reached it. One report for both programs; where they differ, the
// program's policy says so.
#pragma once

#include <exception>
#include <optional>
#include <string>

struct ErrorBox {
    std::string text;
    std::string caption;
};

// What differs between the programs' reports.
struct ErrorPolicy {
    // A FileException gets its box; false where the program has already told the user what
    // went wrong with the file (the uninstaller's "Can't open log file").
    bool reportFileErrors;
};

// The installer reports every error of the family.
inline constexpr ErrorPolicy kSetupErrorPolicy{true};
// The uninstaller: its only file error is the missing log, which has shown its own box.
inline constexpr ErrorPolicy kUninstallErrorPolicy{false};

// The box for an escaped exception, told apart by its class:
//   WinException        "<message>, Error <code>"   "Exception"
//   FileException       "<kind text>: \"<path>\""   "Error"      (none, if the policy says so)
//   ModelException      "Model Exception"           "Exception"
//   ConfigurationError  its message                 "Error"
//   anything else       "Unknown"                   "Exception"  (the thread library's errors too)
// Empty when the policy shows no box.
std::optional<ErrorBox> describeError(std::exception_ptr error, const ErrorPolicy& policy);

// Shows describeError's box, if any (no owner, warning icon, OK), and returns -1, the exit code.
// Call it from the entry routine's catch clauses with std::current_exception().
int reportError(std::exception_ptr error, const ErrorPolicy& policy);
