// Entry of the Pebrix game: the splash window starts everything else.
#include "common/SystemLibrary.h"
#include "game/toolkit/Program.h"
#include "game/windows/Game.h"

#include <windows.h>

#include <exception>
#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    win::restrictLibrarySearch();
    try {
        game::Game game;
        game.splash.show();
        return toolkit::runEventLoop();
    } catch (const std::exception& e) {
        toolkit::messageBox(nullptr, e.what());
    } catch (...) {
        toolkit::messageBox(nullptr, "Unknown");
    }
    return -1;
}
