// Whole files read into memory (see FileContents.h).
#include "tools/setupkit/FileContents.h"

#include <fstream>
#include <sstream>

namespace setupkit {

bool readFileContents(const std::filesystem::path& path, std::string& data) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    data = buffer.str();
    return !in.bad();
}

}  // namespace setupkit
