// A test program that writes the command line it was started with into the file its first
// argument names, so a test can see exactly how another program started it.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    if (__argc < 2) return 2;
    FILE* out = std::fopen(__argv[1], "wb");
    if (out == nullptr) return 3;
    const char* line = GetCommandLineA();
    std::fwrite(line, 1, std::strlen(line), out);
    std::fclose(out);
    return 0;
}
