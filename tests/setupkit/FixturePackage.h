// A small setup package made in a temporary folder of its own: Setup.ini, two language files
// with every key setup reads, setup.exe and a setup.zip written here, so a test can damage any
// byte of it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace fixture {

struct ZipEntry {
    std::string name;
    std::string data;
    bool flipByte = false;        // one data byte changed after the CRC was taken
    std::uint32_t extraSize = 0;  // recorded size this much larger than the data
};

struct FixturePackage {
    // Text files with LF line ends; written with CR LF unless named in rawFiles.
    std::map<std::string, std::string> files;
    std::map<std::string, std::string> rawFiles;  // written byte for byte
    std::vector<ZipEntry> zip;
    bool writeZip = true;
    std::string zipBytes;  // when not empty, setup.zip is these bytes instead

    // A package that checks clean.
    static FixturePackage clean();
    // Replaces the first occurrence of from in the named text file; throws when absent.
    void edit(const std::string& file, const std::string& from, const std::string& to);
    // Writes everything into folder (which exists).
    void write(const std::string& folder) const;
};

// A new empty folder under the system's temporary folder, removed with its contents.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace fixture
