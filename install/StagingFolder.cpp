// The staging folder: made when first needed, used only for destinations on its volume.
#include "install/StagingFolder.h"

#include "common/PathText.h"
#include "install/log/TemporaryName.h"

#include <windows.h>

namespace {

std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace

std::string volumeOf(const std::string& path) {
    if (path.size() >= 3 && path[1] == ':' && path[2] == '\\') return upper(path.substr(0, 2));
    if (path.compare(0, 2, "\\\\") != 0) return std::string();
    const std::size_t server = pathtext::findSeparator(path, 2);
    if (server == std::string::npos || server == 2) return std::string();
    const std::size_t share = pathtext::findSeparator(path, server + 1);
    if (share == server + 1) return std::string();
    return upper(path.substr(0, share));
}

StagingFolder::StagingFolder(const std::string& parent) {
    std::string folder = parent;
    if (pathtext::endsWithSeparator(folder)) folder.pop_back();
    volume_ = volumeOf(folder + "\\");
    if (volume_.empty()) {
        state_ = State::Unusable;
        return;
    }
    path_ = folder + "\\" + kStagingFolderName;
}

StagingFolder::~StagingFolder() { remove(); }

std::string StagingFolder::folderFor(const std::string& destination) {
    if (state_ == State::Unusable || volumeOf(destination) != volume_) return std::string();
    if (state_ == State::NotMade) {
        // An ended run's folder is there already when its leftovers could not all be removed.
        if (CreateDirectoryA(path_.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS)
            state_ = State::Made;
        else
            state_ = State::Unusable;  // not tried again for every file
    }
    return state_ == State::Made ? path_ : std::string();
}

void StagingFolder::remove() {
    if (state_ != State::Made) return;
    RemoveDirectoryA(path_.c_str());
    state_ = State::NotMade;
}
