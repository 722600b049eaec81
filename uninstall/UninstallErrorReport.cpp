// The report table of the uninstaller's guarded block.
#include "uninstall/UninstallErrorReport.h"

#include <windows.h>

#include <cstdio>

#include "common/WinException.h"

namespace uninstall {

// Rethrows the stored exception so that the catch clauses can sort it by type, then turns it into
// box texts; reportError shows the result or stays quiet on nullopt. The pointer must hold an
// exception, as rethrowing a null one is undefined.
std::optional<ReportBox> describeError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const AppException& e) {
        switch (e.appKind()) {
        case AppException::Win: {
            const auto* win = dynamic_cast<const WinException*>(&e);
            if (win == nullptr) return ReportBox{"Unknown", "Exception"};
            const char* message = win->message() ? win->message() : "";
            // This first call only measures: "Denied" with code 5 gives 15 characters. A negative
            // result is an encoding error and leaves the text empty.
            const int size =
                std::snprintf(nullptr, 0, "%s, Error %d", message, static_cast<int>(win->code()));
            std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
            // The extra byte is the string's own terminator, which snprintf overwrites with
            // another zero.
            std::snprintf(&text[0], text.size() + 1, "%s, Error %d", message,
                          static_cast<int>(win->code()));
            return ReportBox{text, "Exception"};
        }
        case AppException::Model: return ReportBox{"Model Exception", "Exception"};
        default: return std::nullopt;
        }
    } catch (...) {
        return ReportBox{"Unknown", "Exception"};
    }
}

void reportError(std::exception_ptr error) {
    const std::optional<ReportBox> box = describeError(error);
    if (box)
        ::MessageBoxA(nullptr, box->text.c_str(), box->caption.c_str(), MB_OK | MB_ICONWARNING);
}

}  // namespace uninstall
