// The board's sound held in memory: reading a wave file whole and playing it from memory.
#pragma once

#include <string>

namespace game {

// Plays a wave image held in memory, asynchronously; an empty one plays nothing. The image must
// stay alive while it plays.
void PlaySoundData(const std::string& data);

// Reads a whole file into `data`, bytes exactly as read; on any error `data` is empty and the
// result false.
bool LoadFileData(const std::string& path, std::string& data);

}  // namespace game
