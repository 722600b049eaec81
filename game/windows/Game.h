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

// The pages of the help window, as helpMode holds them.
constexpr int16_t kHelpRules = 0;
constexpr int16_t kHelpAbout = 1;

struct Game {
    Game();

    std::string soundFolder;        // program folder + "\SOUND\"
    std::string startSound;         // START.WAV as read; empty when it could not be read
    int16_t helpMode = kHelpRules;  // the page the help window opens on

    BoardWindow board;
    ResultsWindow results;
    HelpWindow help;
    SplashWindow splash;
};

}  // namespace game
