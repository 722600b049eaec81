// The setup folder as setup sees it: files found by name without regard to letter case (the
// Windows file system ignores it, a packager's Linux folder does not), read whole, never written.
#pragma once

#include <cstddef>
#include <string>

namespace setupkit {

class SetupFolder {
public:
    explicit SetupFolder(std::string path);

    const std::string& path() const { return path_; }
    bool exists() const;

    // The name of the entry that setup would open for name ("Setup.ini" finds "SETUP.INI");
    // empty when there is none. name may hold '\' between folder levels.
    std::string find(const std::string& name) const;
    // The whole file named (letter case ignored); false when it is missing or unreadable.
    bool read(const std::string& name, std::string& bytes) const;
    // Full path of an entry found by find().
    std::string fullPath(const std::string& found) const;

private:
    std::string path_;
};

// The line (from 1) that holds the byte at offset.
int lineAt(const std::string& text, std::size_t offset);

// ASCII letters folded, as Windows and the archive lookup compare names.
bool sameName(const std::string& a, const std::string& b);
// True when text begins with prefix, compared as sameName compares.
bool startsWithName(const std::string& text, const std::string& prefix);

}  // namespace setupkit
