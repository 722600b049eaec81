// The blank-path rule.
#include "common/ProgramQuoting.h"

bool programNeedsQuoting(const std::string& program) {
    return program.find(' ') != std::string::npos && program[0] != '"';
}
