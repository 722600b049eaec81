// The small drive of the full-disk tests (a size-limited file system the test run maps as a
// drive letter, see tests/support/small-drive.sh), filled on demand to leave a chosen room.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

class SmallDrive {
public:
    // Never more than this: a drive letter that names a real disk must not be filled.
    static constexpr unsigned long long kLargestSize = 64ull << 20;

    SmallDrive() {
        const char* letter = std::getenv("PEBRIX_SMALL_DRIVE");
        if (!letter || !*letter) {
            whyNot_ = "PEBRIX_SMALL_DRIVE is not set (run the test through ctest)";
            return;
        }
        root_ = std::string(letter) + "\\";
        ULARGE_INTEGER available, total, free;
        if (!GetDiskFreeSpaceExA(root_.c_str(), &available, &total, &free)) {
            whyNot_ = root_ + " is not mapped: no small drive could be mounted here";
            return;
        }
        if (total.QuadPart > kLargestSize) {
            whyNot_ = root_ + " is larger than a small test drive";
            return;
        }
        static unsigned serial = 0;
        folder_ = root_ + "fault-" + std::to_string(GetCurrentProcessId()) + "-" +
                  std::to_string(serial++);
        std::error_code error;
        std::filesystem::create_directories(folder_, error);
        if (error) whyNot_ = "cannot make " + folder_;
    }
    ~SmallDrive() {
        std::error_code ignored;
        if (!filler_.empty()) DeleteFileA(filler_.c_str());
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    SmallDrive(const SmallDrive&) = delete;
    SmallDrive& operator=(const SmallDrive&) = delete;

    bool available() const { return whyNot_.empty(); }
    const std::string& whyNot() const { return whyNot_; }
    // A fresh folder on the drive, removed with everything in it.
    const std::string& folder() const { return folder_; }

    unsigned long long freeBytes() const {
        ULARGE_INTEGER available, total, free;
        return GetDiskFreeSpaceExA(root_.c_str(), &available, &total, &free) ? available.QuadPart
                                                                             : 0;
    }

    // Writes real bytes (a file system may not count holes) until about `leave` bytes are free;
    // false when that could not be done.
    bool fillLeaving(unsigned long long leave) {
        emptyFiller();
        filler_ = root_ + "filler-" + std::to_string(GetCurrentProcessId()) + ".bin";
        const unsigned long long free = freeBytes();
        if (free < leave) return false;
        unsigned long long rest = free - leave;
        HANDLE file = CreateFileA(filler_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        std::vector<char> block(1 << 16, 'f');
        bool ok = true;
        while (ok && rest > 0) {
            const DWORD part = static_cast<DWORD>(rest < block.size() ? rest : block.size());
            DWORD written = 0;
            ok = WriteFile(file, block.data(), part, &written, nullptr) && written == part;
            rest -= part;
        }
        CloseHandle(file);
        return ok;
    }

    // Gives the room back.
    void emptyFiller() {
        if (!filler_.empty()) DeleteFileA(filler_.c_str());
        filler_.clear();
    }

private:
    std::string whyNot_;
    std::string root_;
    std::string folder_;
    std::string filler_;
};
