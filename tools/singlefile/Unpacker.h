// Reads the payload that the running single file carries and unpacks it into a folder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace singlefile {

// Told how far the work has come: done out of total, both in payload bytes.
using ProgressReport = std::function<void(std::uint64_t done, std::uint64_t total)>;

class Unpacker {
public:
    // Opens the program file and finds its payload; throws UnpackError with the message the
    // user sees when the file is damaged or cut short.
    explicit Unpacker(const std::string& programPath);

    // The product's name the payload carries, for the progress window.
    const std::string& title() const { return title_; }

    // Checks the payload's checksum over all of it, then writes its files below folder (an
    // empty folder of ours). Nothing is written from a damaged payload. Throws UnpackError.
    void unpackInto(const std::string& folder, const ProgressReport& report);

private:
    std::string path_;
    std::uint64_t bodyStart_ = 0;
    std::uint64_t bodySize_ = 0;
    std::uint32_t bodyCrc_ = 0;
    std::string title_;
};

// The message for a download that is damaged or incomplete.
std::string damagedMessage(const std::string& programPath);

}  // namespace singlefile
