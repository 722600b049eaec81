// Fuzzes the font description parser: the face must always fit a logical font's face field.
#include "setup/config/FontDescription.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FontDescription font =
        FontDescription::parse(std::string(reinterpret_cast<const char*>(data), size));
    if (font.face.size() > FontDescription::kMaxFaceLength) __builtin_trap();
    return 0;
}
