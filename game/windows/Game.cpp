// The game's forms, built once for the program's run.
#include "game/windows/Game.h"

namespace game {

Game::Game() : board(*this), results(*this), help(*this), splash(*this) {}

}  // namespace game
