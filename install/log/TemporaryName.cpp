// Naming and recognising setup's temporary files.
#include "install/log/TemporaryName.h"

#include "common/PathText.h"

#include <cstring>

namespace {

// Folds only the letters A to Z, so the result does not depend on the locale. Both pointers must
// have length readable bytes.
bool equalIgnoringCase(const char* a, const char* b, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char x = static_cast<unsigned char>(a[i]);
        const unsigned char y = static_cast<unsigned char>(b[i]);
        if ((x >= 'A' && x <= 'Z' ? x + 32 : x) != (y >= 'A' && y <= 'Z' ? y + 32 : y))
            return false;
    }
    return true;
}

}  // namespace

std::string temporaryPrefixFor(const std::string& path) {
    const std::size_t nameStart = pathtext::fileNameStart(path);
    return path.substr(0, nameStart) + kTemporaryPrefix + path.substr(nameStart) + ".";
}

bool isSetupTemporaryName(const std::string& fileName) {
    const std::size_t prefix = std::strlen(kTemporaryPrefix);
    const std::size_t suffix = std::strlen(kTemporarySuffix);
    // The size test runs first and keeps both comparisons inside the string. Being strict, it
    // refuses the bare "~st.tmp".
    return fileName.size() > prefix + suffix &&
           equalIgnoringCase(fileName.data(), kTemporaryPrefix, prefix) &&
           equalIgnoringCase(fileName.data() + fileName.size() - suffix, kTemporarySuffix, suffix);
}
