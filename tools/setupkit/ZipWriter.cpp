// The zip container around the raw deflate and CRC-32 the single file shares.
#include "tools/setupkit/ZipWriter.h"

#include "tools/singlefile/Payload.h"
#include "tools/singlefile/RawDeflate.h"

#include <limits>

namespace setupkit {

namespace {

// put32 writes the low byte first, so this one appears in the archive as 50 4B 03 04, starting
// with "PK".
constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint32_t kCentralHeader = 0x02014b50;
constexpr std::uint32_t kEndOfDirectory = 0x06054b50;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
// "Made by" version 2.0 on MS-DOS: the external attributes are DOS attributes (none set), so
// no Unix owner or mode of the packing machine gets into the archive.
constexpr std::uint16_t kMadeBy = 20;

// Little-endian, as zip requires, whatever the host's byte order; bits above 16 are dropped, so
// callers check ranges first.
void put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>((value >> 8) & 0xff);
}

void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

// The maximum itself is refused too, because 0xFFFFFFFF in these fields signals the 64-bit
// extension. what opens the error message.
std::uint32_t checked32(std::uint64_t value, const std::string& what) {
    if (value >= std::numeric_limits<std::uint32_t>::max())
        throw ZipLimitError(what +
                            " is 4 GiB or larger, which a zip archive without the 64-bit "
                            "extension cannot hold");
    return static_cast<std::uint32_t>(value);
}

// Filled once per member and written to both headers, so the two cannot disagree. Only the
// directory entry uses offset.
struct Written {
    std::uint16_t method;
    std::uint32_t crc;
    std::uint32_t compressedSize;
    std::uint32_t size;
    std::uint32_t offset;
};

// The fields a local header and its central-directory entry share, from "version needed" on.
void putCommonFields(std::string& out, const Written& w, DosDateTime time, std::size_t nameSize) {
    put16(out, w.method == kDeflated ? 20 : 10);  // version needed to extract
    put16(out, 0);                                // flags: no data descriptor, no encryption
    put16(out, w.method);
    put16(out, time.time);
    put16(out, time.date);
    put32(out, w.crc);
    put32(out, w.compressedSize);
    put32(out, w.size);
    put16(out, static_cast<std::uint32_t>(nameSize));
    put16(out, 0);  // extra field length
}

}  // namespace

DosDateTime dosDateTimeFromUnix(std::int64_t seconds) {
    constexpr std::int64_t kFirst = 315532800;  // 1980-01-01 00:00:00 UTC
    if (seconds < kFirst) return DosDateTime{};
    std::int64_t days = seconds / 86400;
    // seconds is positive here, so division and remainder both round down as the date arithmetic
    // needs.
    const std::int64_t clock = seconds % 86400;
    // Civil date from days since 1970-01-01 (the proleptic Gregorian calendar).
    days += 719468;
    // An era is 400 years, or 146097 days. Years are counted from 1 March, which puts the leap day
    // last. For 2000-02-29, days is 730484, giving era 4 and dayOfEra 146096.
    const std::int64_t era = days / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    // Takes the leap days out before dividing by 365. The example gives 145999 / 365 = 399, and
    // dayOfYear becomes 365.
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March as 0. Day 365 gives 1827 / 153 = 11, then day 29 and month 2;
    // January and February belong to the next civil year, hence 2000.
    const std::int64_t shifted = (5 * dayOfYear + 2) / 153;
    const std::int64_t day = dayOfYear - (153 * shifted + 2) / 5 + 1;
    const std::int64_t month = shifted < 10 ? shifted + 3 : shifted - 9;
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    // The year field has seven bits, so 1980 + 127 is the last year it can hold.
    if (year > 2107) return DosDateTime{0xff9f, 0xbf7d};  // 2107-12-31 23:59:58
    DosDateTime result;
    // Year from bit 9, month from bit 5, day below: 2000-02-29 packs to 0x285D.
    result.date = static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day);
    // Seconds are halved to fit five bits, so an odd second rounds down.
    result.time = static_cast<std::uint16_t>(((clock / 3600) << 11) | (((clock / 60) % 60) << 5) |
                                             ((clock % 60) / 2));
    return result;
}

std::string buildZip(const std::vector<ZipMember>& members, DosDateTime time) {
    if (members.size() > 0xffff)
        throw ZipLimitError(
            "more than 65535 members, which a zip archive without the 64-bit "
            "extension cannot hold");
    std::string archive;
    std::string directory;
    for (const ZipMember& member : members) {
        if (member.name.size() > 0xffff)
            throw ZipLimitError("the member name \"" + member.name.substr(0, 40) +
                                "...\" is longer than 65535 bytes");
        Written w{};
        w.size = checked32(member.data.size(), "the member \"" + member.name + "\"");
        w.crc = singlefile::crc32Update(0, member.data.data(), member.data.size());
        const std::string packed = singlefile::deflateRaw(member.data);
        const std::string& stored = packed.empty() ? member.data : packed;
        w.method = packed.empty() ? kStored : kDeflated;
        w.compressedSize = static_cast<std::uint32_t>(stored.size());
        w.offset = checked32(archive.size(), "the archive");

        put32(archive, kLocalHeader);
        putCommonFields(archive, w, time, member.name.size());
        archive += member.name;
        archive += stored;

        put32(directory, kCentralHeader);
        put16(directory, kMadeBy);
        putCommonFields(directory, w, time, member.name.size());
        put16(directory, 0);  // comment length
        put16(directory, 0);  // disk number
        put16(directory, 0);  // internal attributes
        put32(directory, 0);  // external attributes: a plain file
        put32(directory, w.offset);
        directory += member.name;
    }
    const std::uint32_t directoryOffset = checked32(archive.size(), "the archive");
    const std::uint32_t directorySize = checked32(directory.size(), "the central directory");
    archive += directory;
    checked32(archive.size(), "the archive");
    put32(archive, kEndOfDirectory);
    put16(archive, 0);  // this disk
    put16(archive, 0);  // disk of the directory
    put16(archive, static_cast<std::uint32_t>(members.size()));
    put16(archive, static_cast<std::uint32_t>(members.size()));
    put32(archive, directorySize);
    put32(archive, directoryOffset);
    put16(archive, 0);  // comment length
    return archive;
}

}  // namespace setupkit
