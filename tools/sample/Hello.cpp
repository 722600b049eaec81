// Hello: the setup kit sample's program. It only says where it runs from, so a packager sees
// at a glance that setup put it in the folder chosen.
#include <windows.h>

#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (length == 0) {
            path = "an unknown folder";
            break;
        }
        if (length < path.size()) {  // a full buffer means the name may have been cut
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::string text = "Hello from the setup kit's sample product.\r\n\r\nRunning as " + path;
    MessageBoxA(nullptr, text.c_str(), "Hello Sample", MB_OK | MB_ICONINFORMATION);
    return 0;
}
