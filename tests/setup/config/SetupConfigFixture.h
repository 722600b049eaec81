// A fresh setup folder per test: Setup.ini, language files and setup.zip written as real files,
// with the folder as the current folder (setup.zip is looked up there).
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

class ConfigFolder {
public:
    ConfigFolder();
    // Restores the previous current folder and deletes everything written.
    ~ConfigFolder();
    ConfigFolder(const ConfigFolder&) = delete;
    ConfigFolder& operator=(const ConfigFolder&) = delete;

    // Writes bytes as they are to name in the folder.
    void write(const std::string& name, const std::string& bytes);
    void remove(const std::string& name);
    // Deletes name with the folder, for files the code under test writes.
    void track(const std::string& name) { files_.push_back(name); }
    // Makes a sub-folder and returns its path (deleted with the folder).
    std::string makeFolder(const std::string& name);
    const std::string& path() const { return path_; }
    // Full path of name in the folder.
    std::string file(const std::string& name) const { return path_ + "\\" + name; }

    // A minimal working set: Setup.ini from lines, English.dat, and an empty setup.zip.
    void writeSetup(std::initializer_list<std::string> setupIniLines);

private:
    std::string path_;
    std::string previousDir_;
    std::vector<std::string> files_;
    std::vector<std::string> folders_;
};

// Lines joined with CR LF, the last one included.
std::string crlf(std::initializer_list<std::string> lines);

// The English and German texts the tests switch between.
std::string englishDat();
std::string germanDat();

// Reads a whole file, empty when missing.
std::string readWholeFile(const std::string& path);
