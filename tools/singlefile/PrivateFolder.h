// The new folder the single file unpacks into: created new under the user's temporary folder,
// with a name nobody can guess and access for its owner and the system only; removed again
// after setup has ended.
#pragma once

#include <stdexcept>
#include <string>

namespace singlefile {

// A failure the user is told about as it stands (the message says what and where).
class UnpackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PrivateFolder {
public:
    // Creates the folder; throws UnpackError when it cannot.
    PrivateFolder();
    // Removes whatever is still in it (see remove).
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    // Full path, without a closing backslash.
    const std::string& path() const { return path_; }

    // Deletes the folder and everything below it. What is still in use (a program setup
    // started from it that still runs) is scheduled for deletion at the next restart. Links
    // inside it are removed, never followed.
    void remove();

private:
    std::string path_;
};

}  // namespace singlefile
