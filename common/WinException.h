// A failed Windows call: a fixed text naming what failed and the thread's last-error value.
//
// The installer's copy has no base class; the uninstaller's (PEBRIX_UNINSTALLER) derives from
// AppException with kind 0. Thrown and caught by value.
#pragma once

#include <cstdint>

#ifdef PEBRIX_UNINSTALLER
#include "common/AppException.h"
#endif

class WinException
#ifdef PEBRIX_UNINSTALLER
    : public AppException
#endif
{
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
