// A program the run-app tests start: it writes what it was started with to the file named by
// PEBRIX_PROBE_OUT (command line, show flags, its own path), then, when PEBRIX_PROBE_GO names an
// event, waits for it, and last writes "<out>.done".
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string environment(const char* name) {
    char value[MAX_PATH * 2] = {};
    const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    return length > 0 && length < sizeof value ? std::string(value, length) : std::string();
}

void writeFile(const std::string& path, const std::string& text) {
    // Written under a temporary name and renamed, so a reader never sees half a file.
    const std::string partial = path + ".part";
    FILE* f = std::fopen(partial.c_str(), "wb");
    if (f == nullptr) return;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    MoveFileExA(partial.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

}  // namespace

int main() {
    const std::string out = environment("PEBRIX_PROBE_OUT");
    if (out.empty()) return 2;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    const bool useShow = (startup.dwFlags & STARTF_USESHOWWINDOW) != 0;
    writeFile(out, std::string(GetCommandLineA()) + "\n" + (useShow ? "show " : "noshow ") +
                       std::to_string(startup.wShowWindow) + "\n" + self + "\n");

    const std::string go = environment("PEBRIX_PROBE_GO");
    if (!go.empty()) {
        HANDLE event = OpenEventA(SYNCHRONIZE, FALSE, go.c_str());
        if (event != nullptr) {
            WaitForSingleObject(event, 30000);
            CloseHandle(event);
        }
    }
    const std::string delay = environment("PEBRIX_PROBE_DELAY_MS");
    if (!delay.empty()) Sleep(static_cast<DWORD>(std::stoul(delay)));
    writeFile(out + ".done", "done\n");
    return 0;
}
