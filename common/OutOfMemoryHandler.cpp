// The allocation-failure handler: one error that is both WinException and std::bad_alloc.
#include "common/OutOfMemoryHandler.h"

OutOfMemoryError::OutOfMemoryError() : WinException("Out of memory") {}

const char* OutOfMemoryError::what() const noexcept { return "Out of memory"; }

void OutOfMemoryHandler() { throw OutOfMemoryError(); }

void installOutOfMemoryHandler() { std::set_new_handler(&OutOfMemoryHandler); }
