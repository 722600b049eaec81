// A failed Windows call: a fixed text naming what failed and the thread's last-error value.
// Thrown and caught by value.
#pragma once

#include <cstdint>

#include "common/AppException.h"

class WinException : public AppException {
public:
    // Reads GetLastError() before anything else, so build it right after the failing call.
    // message is borrowed and must live for ever (a literal).
    explicit WinException(const char* message);

    std::uint32_t code() const { return code_; }
    const char* message() const { return message_; }

private:
    std::uint32_t code_;
    const char* message_;
};
