// The folder of the running program.
#pragma once

#include <string>

// The program file's full path cut at its last backslash (the backslash removed). A copy per
// call, so threads never share a buffer.
std::string modulePath();
