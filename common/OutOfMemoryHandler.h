// The allocation-failure handler both programs install at start-up.
//
// A new_handler may only throw std::bad_alloc or a type derived from it, yet every allocation
// failure has to reach the top-level report as WinException "Out of memory". OutOfMemoryError
// is both: `catch (const WinException&)` and `catch (const std::bad_alloc&)` each take it.
// Catch it by reference (or as WinException by value, which keeps message and code).
#pragma once

#include <new>

#include "common/WinException.h"

class OutOfMemoryError : public std::bad_alloc, public WinException {
public:
    OutOfMemoryError();
    const char* what() const noexcept override;
};

// The handler itself: throws OutOfMemoryError.
void OutOfMemoryHandler();

// Makes OutOfMemoryHandler the process's new_handler.
void installOutOfMemoryHandler();
