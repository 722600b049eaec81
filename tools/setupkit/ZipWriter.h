// Writes a zip archive for setup.zip: local headers, data and the central directory, nothing
// the archive does not need (no extra fields, no comments, no owner or mode), so the same
// members in the same order with the same time always give the same bytes.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace setupkit {

// A member as it goes into the archive: its name (the bytes setup compares, '/' between
// folders) and its contents.
struct ZipMember {
    std::string name;
    std::string data;
};

// A DOS date and time as the zip format stores them (two-second steps, years 1980 to 2107).
struct DosDateTime {
    std::uint16_t date = 0x21;  // 1980-01-01
    std::uint16_t time = 0;
};

// The clock time of a Unix time in UTC, as setup reads it back (it takes the DOS time as local
// time); times before 1980 give 1980-01-01 00:00, times after 2107 the last DOS second.
DosDateTime dosDateTimeFromUnix(std::int64_t seconds);

// Thrown when the members do not fit the archive format (more than 65535 members, a member or
// the whole archive of 4 GiB or more, a name longer than 65535 bytes).
class ZipLimitError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The archive's bytes: the members in the order given, each deflated (zlib, best compression)
// or stored when deflating would not make it smaller, all with the one time.
std::string buildZip(const std::vector<ZipMember>& members, DosDateTime time);

}  // namespace setupkit
