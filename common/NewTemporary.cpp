// A new temporary under an unpredictable name.
#include "common/NewFile.h"

std::string unpredictableDigits() {
    std::uint64_t value = unpredictableNumber();
    char digits[17];
    for (int i = 15; i >= 0; --i) {
        digits[i] = "0123456789ABCDEF"[value & 0xF];
        value >>= 4;
    }
    digits[16] = '\0';
    return digits;
}

bool isTemporaryOf(const std::string& name, const std::string& stem) {
    constexpr std::size_t kDigits = 16;
    constexpr char kSuffix[] = ".tmp";
    if (name.size() != stem.size() + kDigits + 4 || name.compare(0, stem.size(), stem) != 0 ||
        name.compare(stem.size() + kDigits, 4, kSuffix) != 0)
        return false;
    for (std::size_t i = stem.size(); i < stem.size() + kDigits; ++i)
        if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'A' && name[i] <= 'F')))
            return false;
    return true;
}

std::FILE* createNewTemporary(const std::string& prefix, std::string& name) {
    // A taken name is a collision or a plant; a few draws tell that from a folder that cannot
    // be written at all.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::string candidate = prefix + unpredictableDigits() + ".tmp";
        if (std::FILE* file = createNewFile(candidate)) {
            name = candidate;
            return file;
        }
    }
    name.clear();
    return nullptr;
}
