// The installer's top-level error report: what its entry routine shows for an exception that
// reached it, and the exit code it then returns.
#pragma once

#include <exception>
#include <string>

struct ErrorBox {
    std::string text;
    std::string caption;
};

// The box for an escaped exception: WinException "<message>, Error <code>" / "Exception";
// FileException "<kind text>: \"<path>\"" / "Error"; ConfigurationError its message / "Error";
// anything else "Unknown" / "Exception".
ErrorBox describeSetupError(std::exception_ptr error);

// Shows describeSetupError's box (no owner, warning icon, OK) and returns -1, the exit code.
// Call it from the entry routine's catch clauses with std::current_exception().
int reportSetupError(std::exception_ptr error);
