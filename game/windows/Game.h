// The game's four forms and the module state they share; one instance for the program's run.
#pragma once

#include "game/windows/BoardWindow.h"
#include "game/windows/HelpWindow.h"
#include "game/windows/ResultsWindow.h"
#include "game/windows/SplashWindow.h"

#include <cstdint>
#include <string>

namespace game {

// The maker's web site, shown by its host name on the about page.
constexpr const char kMakerHost[] = "pebrix.example";
constexpr const char kMakerAddress[] = "http://pebrix.example/";

struct Game {
    Game();

    std::string soundFolder;  // program folder + "\SOUND\"
    std::string startSound;   // START.WAV as read; empty when it could not be read
    int16_t helpMode = 0;     // 0 the rules page, 1 the about page

    BoardWindow board;
    ResultsWindow results;
    HelpWindow help;
    SplashWindow splash;
};

}  // namespace game
