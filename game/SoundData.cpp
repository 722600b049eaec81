// The board's sound held in memory.
#include "game/SoundData.h"

#include "game/toolkit/Program.h"

namespace game {

void PlaySoundData(const std::string& data) {
    if (!data.empty()) toolkit::playWaveImage(data);
}

bool LoadFileData(const std::string& path, std::string& data) {
    // The bytes stay as read: a wave image trimmed of space bytes would be shorter than its
    // header says, and playing it from memory would read past its end.
    return toolkit::readWholeFile(path, data);
}

}  // namespace game
