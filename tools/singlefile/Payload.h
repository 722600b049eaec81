// The setup folder that a single-file download carries behind its program: how setupkit writes
// it and how the program finds, checks and reads it. No Windows call, so the format is tested
// natively.
//
// Layout, little-endian, starting where the program's image ends (its last section or the
// string table after it):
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

// Header and body for the entries, each deflated unless storing is smaller, to be written at
// file offset at; zero bytes after it make the file's size a multiple of 8, the alignment a
// signature table needs, so signing appends without padding of its own. Throws std::runtime_error
// when an entry is 4 GiB or larger, a name or the title is 64 KiB or longer, or a name is not one
// isSafeName accepts.
std::string buildPayload(const std::string& title, const std::vector<Entry>& entries,
                         std::uint64_t at = 0);

// Where the parts of a 32-bit Windows program's file lie that its image ends with: its headers
// and the raw data of its sections, and the COFF string table that may follow them (the long
// section names of a stripped program are kept there).
struct ImageParts {
    std::uint64_t sectionsEnd = 0;
    std::uint64_t stringTable = 0;  // where the table's 4-byte size lies; 0 when there is none
};

// Reads the parts from the file's start (its headers at least); false when the bytes are not a
// program this format knows.
bool readImageParts(const char* headers, std::size_t size, ImageParts& parts);

// Where the image ends, and the carried payload starts, given the size the string table gives
// itself (ignored when there is none).
std::uint64_t imageEnd(const ImageParts& parts, std::uint32_t stringTableSize);

// The little-endian number of 4 bytes, as every field of the program file and the payload is.
std::uint32_t littleEndian32(const char* bytes);

// The same for a whole program file in memory; 0 when it is none.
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
