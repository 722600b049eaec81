// The program and system services the game uses: folder, screen, message box, files, sound and
// the web link.
#include "game/toolkit/Program.h"

#include "common/PathText.h"
#include "common/SystemLibrary.h"
#include "common/WinHandles.h"
#include "game/toolkit/Form.h"

#include <mmsystem.h>
#include <shellapi.h>

namespace toolkit {

std::string programFolder() {
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameA(nullptr, &path[0], static_cast<DWORD>(path.size()));
        // A full buffer means the name may have been cut: try again with more room.
        if (n == 0) return std::string();
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    // Walked by character: in a double-byte code page the program's own name may hold a 0x5C
    // byte ("ソ" is 83 5C) that a byte search takes for the separator.
    const std::size_t nameStart = pathtext::fileNameStart(path);
    if (nameStart == 0) return std::string();
    // A program in a drive root keeps its separator: "C:\".
    if (nameStart == 3 && path[1] == ':') return path.substr(0, 3);
    return path.substr(0, nameStart - 1);
}

namespace {
int screenCaps(int index) {
    win::WindowDc screen(nullptr);
    return screen.get() ? ::GetDeviceCaps(screen.get(), index) : 96;
}
}  // namespace

int screenDpiX() { return screenCaps(LOGPIXELSX); }
int screenDpiY() { return screenCaps(LOGPIXELSY); }
int screenWidth() { return ::GetSystemMetrics(SM_CXSCREEN); }
int screenHeight() { return ::GetSystemMetrics(SM_CYSCREEN); }

void messageBox(const Form* owner, const std::string& text) {
    ::MessageBoxA(owner ? owner->hwnd() : nullptr, text.c_str(), "PEBRIX", MB_OK);
}

void endProgram() { ::ExitProcess(0); }

bool readWholeFile(const std::string& path, std::string& data) {
    data.clear();
    win::Handle file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    char piece[1024];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file.get(), piece, sizeof piece, &got, nullptr)) {
            data.clear();
            return false;
        }
        if (got == 0) return true;
        data.append(piece, got);
    }
}

namespace {

// The sound library is not a known DLL: it comes from the system folder by its full path.
// Without it the game is silent.
bool playSound(const char* sound, UINT flags) {
    using PlayFn = BOOL(WINAPI*)(LPCSTR, UINT);
    static const PlayFn play =
        win::systemFunction<PlayFn>(win::systemLibrary("winmm.dll"), "sndPlaySoundA");
    return play && play(sound, flags);
}

}  // namespace

void playWaveFile(const std::string& path) { playSound(path.c_str(), SND_ASYNC | SND_NODEFAULT); }

void playWaveImage(const std::string& image) {
    if (image.empty()) return;
    playSound(image.data(), SND_ASYNC | SND_MEMORY);
}

bool openWebAddress(const Form& owner, const std::string& address) {
    HINSTANCE result =
        ::ShellExecuteA(owner.hwnd(), "open", address.c_str(), "", "", SW_SHOWNORMAL);
    // The result is a number in a handle's clothes: 32 or less is an error code.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace toolkit
