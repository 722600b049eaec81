// Process-wide values of the uninstaller.
#include "uninstall/UninstallProcess.h"

#include <vector>

namespace uninstall {

namespace {
HINSTANCE g_instance = nullptr;
}

HINSTANCE instance() { return g_instance ? g_instance : ::GetModuleHandleA(nullptr); }
void setInstance(HINSTANCE value) { g_instance = value; }

std::string programFilePath() {
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = ::GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        // A full buffer means the name was cut (the terminator may be missing, too).
        if (n < buffer.size()) return std::string(buffer.data(), n);
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace uninstall
