// Keeps libraries in use for a test: loads every library named after the event base name,
// signals "<base>.loaded", and holds them until "<base>.quit" is signalled.
#include <windows.h>

#include <string>

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    std::string base = argv[1];
    for (int i = 2; i < argc; ++i)
        if (!LoadLibraryA(argv[i])) return 3;
    HANDLE loaded = OpenEventA(EVENT_MODIFY_STATE, FALSE, (base + ".loaded").c_str());
    HANDLE quit = OpenEventA(SYNCHRONIZE, FALSE, (base + ".quit").c_str());
    if (!loaded || !quit) return 4;
    SetEvent(loaded);
    return WaitForSingleObject(quit, 60000) == WAIT_OBJECT_0 ? 0 : 5;
}
