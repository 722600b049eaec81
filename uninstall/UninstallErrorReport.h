// The uninstaller's top-level error report: which box an exception that reached the relaunched
// copy's guarded block shows.
#pragma once

#include <exception>
#include <optional>
#include <string>

namespace uninstall {

struct ReportBox {
    std::string text;
    std::string caption;
};

// WinException "<message>, Error <code>" / "Exception"; ModelException "Model Exception" /
// "Exception"; any other AppException (a FileException: the missing log has shown its own box)
// no box at all; anything else "Unknown" / "Exception".
std::optional<ReportBox> describeError(std::exception_ptr error);

// Shows describeError's box, if any: no owner, warning icon, OK.
void reportError(std::exception_ptr error);

}  // namespace uninstall
