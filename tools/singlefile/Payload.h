// The setup folder that a single-file download carries behind its program: how setupkit writes
// it and how the program finds, checks and reads it. No Windows call, so the format is tested
// and fuzzed natively.
//
// Layout, little-endian, starting where the program's last section ends (its overlay):
//   header   8 bytes kMagic, 8 bytes body size, 4 bytes CRC-32 of the body
//   body     2 bytes title length, the title (the product's name, Windows-1252),
//            4 bytes number of entries, then per entry:
//            2 bytes name length, the name ('/' between folders, Windows-1252),
//            1 byte method (0 stored, 8 raw deflate), 4 bytes size, 4 bytes packed size,
//            the packed bytes
// A signature added later sits after the body (Authenticode appends its table at the end of
// the file), so the program reads exactly the body size the header gives and ignores the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace singlefile {

constexpr char kMagic[8] = {'S', 'K', 'P', 'A', 'Y', 'L', 'D', '1'};
constexpr std::size_t kHeaderSize = 20;
constexpr std::uint8_t kStored = 0;
constexpr std::uint8_t kDeflated = 8;

// A file of the setup folder as carried: its path below the folder and its bytes.
struct Entry {
    std::string name;
    std::string data;
};

// Header and body for the entries, each deflated unless storing is smaller; the total is
// padded with zero bytes to a multiple of 8, the alignment a signature table needs, so signing
// appends without padding of its own. Throws std::runtime_error when an entry is 4 GiB or
// larger, a name or the title is 64 KiB or longer, or a name is not one isSafeName accepts.
std::string buildPayload(const std::string& title, const std::vector<Entry>& entries);

// Where the image of a 32-bit Windows program ends (its headers and the raw data of its
// sections): where the carried payload starts. 0 when the bytes (the file's start, at least
// its headers) are not a program this format knows.
std::uint64_t imageEnd(const char* bytes, std::size_t size);

struct Header {
    std::uint64_t bodySize = 0;
    std::uint32_t bodyCrc = 0;
};

// Reads the header at the payload's start; false when the magic is not there.
bool readHeader(const char* bytes, std::size_t size, Header& header);

// A name a carried file may have: relative, '/' between non-empty parts, none of them "." or
// "..", no character Windows refuses in names (\ : * ? " < > | and control characters), no
// part ending in a dot or a blank, which Windows would silently drop.
bool isSafeName(const std::string& name);

// Reads the body in order from a stream of bytes; it already passed the CRC check.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Fills the whole buffer; false at the end of the data or on a read error.
    virtual bool read(char* buffer, std::size_t size) = 0;
};

class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual bool write(const char* data, std::size_t size) = 0;
};

struct EntryHeader {
    std::string name;
    std::uint8_t method = kStored;
    std::uint32_t size = 0;
    std::uint32_t packedSize = 0;
};

// What went wrong while reading the body.
enum class ReadError { None, Malformed, SinkFailed };

class BodyReader {
public:
    explicit BodyReader(ByteSource& source) : source_(source) {}

    // The title and the number of entries; call once, first.
    ReadError readStart(std::string& title, std::uint32_t& entries);
    // The next entry's header; the name checked with isSafeName.
    ReadError readEntryHeader(EntryHeader& entry);
    // The entry's contents, unpacked into sink; progress(packed bytes read) after each block.
    ReadError copyEntry(const EntryHeader& entry, ByteSink& sink,
                        const std::function<void(std::size_t)>& progress = {});

private:
    bool read16(std::uint32_t& value);
    bool read32(std::uint32_t& value);
    bool readText(std::size_t size, std::string& text);

    ByteSource& source_;
};

// CRC-32 (zlib's) continued over more bytes; start with 0.
std::uint32_t crc32Update(std::uint32_t crc, const char* data, std::size_t size);

}  // namespace singlefile
