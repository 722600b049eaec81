// New files, random names and writing through where the portable code builds natively.
#include "common/NewFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <random>

std::uint64_t unpredictableNumber() {
    std::uint64_t value = 0;
    std::FILE* source = std::fopen("/dev/urandom", "rb");
    if (!source || std::fread(&value, sizeof value, 1, source) != 1) {
        std::random_device device;
        value = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    }
    if (source) std::fclose(source);
    return value;
}

std::FILE* createNewFile(const std::string& path) {
    // O_EXCL with O_CREAT fails on any existing name, a symbolic link included.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor == -1) return nullptr;
    std::FILE* file = ::fdopen(descriptor, "wb");
    if (!file) {
        ::close(descriptor);
        ::unlink(path.c_str());
    }
    return file;
}

void removeTemporaries(const std::string& prefix) {
    const std::size_t slash = prefix.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string(".") : prefix.substr(0, slash);
    const std::string stem = slash == std::string::npos ? prefix : prefix.substr(slash + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir))
        if (isTemporaryOf(entry->d_name, stem)) ::unlink((folder + "/" + entry->d_name).c_str());
    ::closedir(dir);
}

bool flushToDisk(std::FILE* file) { return std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0; }
