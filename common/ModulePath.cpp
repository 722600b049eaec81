// The folder of the running program.
#include "common/ModulePath.h"

#include "common/PathText.h"

#include "common/ModuleFileName.h"

std::string modulePath() {
    std::string path = moduleFileName(nullptr);
    std::string::size_type slash = pathtext::lastSeparator(path);
    if (slash != std::string::npos) path.erase(slash);
    return path;
}
