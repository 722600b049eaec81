// The staging folder: where setup makes the temporaries of the files it extracts.
#pragma once

#include <string>

// Under Wine, making a file costs a search of the folder it is made in (the name is looked for
// without regard to letter case), so a temporary beside its destination pays for a search of a
// folder that may hold thousands of files before the rename pays for another. A folder of
// setup's own that holds only the one temporary makes the first search cheap; the complete
// temporary is then renamed into place, which stays within one volume.
//
// The folder (kStagingFolderName) lies in the application folder, is made on first use and
// removed by remove() or the destructor. What a run that was ended leaves in it is removed by
// the next run (LeftoverTemporaries) and by the uninstaller.
class StagingFolder {
public:
    // parent: the application folder, which must exist when the first file is extracted.
    explicit StagingFolder(const std::string& parent);
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    // The folder to make destination's temporary in: this one when destination lies on its
    // volume and the folder exists or can be made; empty otherwise (the temporary then goes
    // beside the destination, as without a staging folder).
    std::string folderFor(const std::string& destination);

    // Removes the folder when it is empty (best effort); a later folderFor makes it again.
    void remove();

private:
    enum class State { NotMade, Made, Unusable };

    std::string path_;
    std::string volume_;  // "C:" or "\\server\share", letter case folded; empty: none
    State state_ = State::NotMade;
};

// The volume part of a full path ("C:", "\\server\share"), upper case; empty for any other path.
std::string volumeOf(const std::string& path);
