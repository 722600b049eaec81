// The single file's payload format (see Payload.h) around raw deflate and zlib's CRC-32.
#include "tools/singlefile/Payload.h"

#include "tools/singlefile/RawDeflate.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace singlefile {

namespace {

constexpr std::size_t kBlock = 64 * 1024;

void put8(std::string& out, std::uint32_t value) { out += static_cast<char>(value & 0xff); }
void put16(std::string& out, std::uint32_t value) {
    put8(out, value);
    put8(out, value >> 8);
}
void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}
void put64(std::string& out, std::uint64_t value) {
    put32(out, static_cast<std::uint32_t>(value));
    put32(out, static_cast<std::uint32_t>(value >> 32));
}

std::uint32_t get16(const char* p) {
    const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
    return u[0] | (u[1] << 8);
}
std::uint32_t get32(const char* p) {
    return get16(p) | (static_cast<std::uint32_t>(get16(p + 2)) << 16);
}
std::uint64_t get64(const char* p) {
    return get32(p) | (static_cast<std::uint64_t>(get32(p + 4)) << 32);
}

void putText(std::string& out, const std::string& text, const char* what) {
    if (text.size() > 0xffff) throw std::runtime_error(std::string(what) + " is 64 KiB or longer");
    put16(out, static_cast<std::uint32_t>(text.size()));
    out += text;
}

bool safePart(const std::string& part) {
    if (part.empty() || part == "." || part == "..") return false;
    if (part.back() == '.' || part.back() == ' ') return false;
    for (char c : part) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || std::strchr("\\:*?\"<>|", c) != nullptr) return false;
    }
    return true;
}

}  // namespace

std::uint32_t crc32Update(std::uint32_t crc, const char* data, std::size_t size) {
    while (size > 0) {
        // zlib counts in uInt: feed it in blocks it can take.
        const uInt n = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
        crc = static_cast<std::uint32_t>(::crc32(crc, reinterpret_cast<const Bytef*>(data), n));
        data += n;
        size -= n;
    }
    return crc;
}

bool isSafeName(const std::string& name) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = name.find('/', start);
        if (!safePart(name.substr(start, slash - start))) return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

std::string buildPayload(const std::string& title, const std::vector<Entry>& entries,
                         std::uint64_t at) {
    std::string body;
    putText(body, title, "the title");
    put32(body, static_cast<std::uint32_t>(entries.size()));
    for (const Entry& entry : entries) {
        if (!isSafeName(entry.name))
            throw std::runtime_error("\"" + entry.name + "\" cannot be a carried file's name");
        if (entry.data.size() >= 0xffffffffu)
            throw std::runtime_error(entry.name + " is 4 GiB or larger");
        const std::string packed = deflateRaw(entry.data);
        putText(body, entry.name, "a file name");
        put8(body, packed.empty() ? kStored : kDeflated);
        put32(body, static_cast<std::uint32_t>(entry.data.size()));
        const std::string& stored = packed.empty() ? entry.data : packed;
        put32(body, static_cast<std::uint32_t>(stored.size()));
        body += stored;
    }
    std::string payload(kMagic, sizeof kMagic);
    put64(payload, body.size());
    put32(payload, crc32Update(0, body.data(), body.size()));
    payload += body;
    payload.append((8 - (at + payload.size()) % 8) % 8, '\0');
    return payload;
}

bool readImageParts(const char* bytes, std::size_t size, ImageParts& parts) {
    if (size < 0x40 || bytes[0] != 'M' || bytes[1] != 'Z') return false;
    const std::uint64_t pe = get32(bytes + 0x3c);
    if (pe + 24 > size || std::memcmp(bytes + pe, "PE\0\0", 4) != 0) return false;
    const std::uint32_t sections = get16(bytes + pe + 6);
    const std::uint64_t symbols = get32(bytes + pe + 12);
    const std::uint64_t symbolCount = get32(bytes + pe + 16);
    const std::uint32_t optionalSize = get16(bytes + pe + 20);
    const std::uint64_t optional = pe + 24;
    if (optionalSize < 64 || optional + optionalSize > size) return false;
    std::uint64_t end = get32(bytes + optional + 60);  // SizeOfHeaders
    const std::uint64_t table = optional + optionalSize;
    if (table + 40ull * sections > size) return false;
    for (std::uint32_t i = 0; i < sections; ++i) {
        const char* section = bytes + table + 40ull * i;
        const std::uint64_t rawSize = get32(section + 16);
        const std::uint64_t rawStart = get32(section + 20);
        if (rawSize != 0) end = std::max(end, rawStart + rawSize);
    }
    parts.sectionsEnd = end;
    // 18 bytes a symbol, then the string table, which starts with its own size.
    parts.stringTable = symbols == 0 ? 0 : symbols + 18 * symbolCount;
    return true;
}

std::uint32_t littleEndian32(const char* bytes) { return get32(bytes); }

std::uint64_t imageEnd(const ImageParts& parts, std::uint32_t stringTableSize) {
    if (parts.stringTable == 0) return parts.sectionsEnd;
    return std::max(parts.sectionsEnd,
                    parts.stringTable + std::max<std::uint32_t>(4, stringTableSize));
}

std::uint64_t imageEnd(const char* bytes, std::size_t size) {
    ImageParts parts;
    if (!readImageParts(bytes, size, parts)) return 0;
    std::uint32_t strings = 0;
    if (parts.stringTable != 0) {
        if (parts.stringTable + 4 > size) return 0;
        strings = get32(bytes + parts.stringTable);
    }
    return imageEnd(parts, strings);
}

bool readHeader(const char* bytes, std::size_t size, Header& header) {
    if (size < kHeaderSize || std::memcmp(bytes, kMagic, sizeof kMagic) != 0) return false;
    header.bodySize = get64(bytes + 8);
    header.bodyCrc = get32(bytes + 16);
    return true;
}

bool BodyReader::read16(std::uint32_t& value) {
    char bytes[2];
    if (!source_.read(bytes, sizeof bytes)) return false;
    value = get16(bytes);
    return true;
}

bool BodyReader::read32(std::uint32_t& value) {
    char bytes[4];
    if (!source_.read(bytes, sizeof bytes)) return false;
    value = get32(bytes);
    return true;
}

bool BodyReader::readText(std::size_t size, std::string& text) {
    text.assign(size, '\0');
    return size == 0 || source_.read(&text[0], size);
}

ReadError BodyReader::readStart(std::string& title, std::uint32_t& entries) {
    std::uint32_t length = 0;
    if (!read16(length) || !readText(length, title) || !read32(entries))
        return ReadError::Malformed;
    return ReadError::None;
}

ReadError BodyReader::readEntryHeader(EntryHeader& entry) {
    std::uint32_t length = 0;
    char method = 0;
    if (!read16(length) || !readText(length, entry.name) || !source_.read(&method, 1) ||
        !read32(entry.size) || !read32(entry.packedSize))
        return ReadError::Malformed;
    entry.method = static_cast<std::uint8_t>(method);
    if (!isSafeName(entry.name)) return ReadError::Malformed;
    if (entry.method != kStored && entry.method != kDeflated) return ReadError::Malformed;
    if (entry.method == kStored && entry.size != entry.packedSize) return ReadError::Malformed;
    return ReadError::None;
}

ReadError BodyReader::copyEntry(const EntryHeader& entry, ByteSink& sink,
                                const std::function<void(std::size_t)>& progress) {
    std::vector<char> in(kBlock);
    std::uint32_t left = entry.packedSize;
    if (entry.method == kStored) {
        while (left > 0) {
            const std::size_t n = std::min<std::size_t>(left, in.size());
            if (!source_.read(in.data(), n)) return ReadError::Malformed;
            if (!sink.write(in.data(), n)) return ReadError::SinkFailed;
            left -= static_cast<std::uint32_t>(n);
            if (progress) progress(n);
        }
        return ReadError::None;
    }

    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return ReadError::Malformed;
    struct End {
        z_stream& s;
        ~End() { inflateEnd(&s); }
    } end{stream};
    std::vector<char> out(kBlock);
    std::uint64_t produced = 0;
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        // With nothing left to give, inflate either flushes what it holds or reports
        // Z_BUF_ERROR: a stream that wants more than is packed.
        if (stream.avail_in == 0 && left > 0) {
            const std::size_t n = std::min<std::size_t>(left, in.size());
            if (!source_.read(in.data(), n)) return ReadError::Malformed;
            left -= static_cast<std::uint32_t>(n);
            stream.next_in = reinterpret_cast<Bytef*>(in.data());
            stream.avail_in = static_cast<uInt>(n);
            if (progress) progress(n);
        }
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END) return ReadError::Malformed;
        const std::size_t got = out.size() - stream.avail_out;
        produced += got;
        if (produced > entry.size) return ReadError::Malformed;
        if (got > 0 && !sink.write(out.data(), got)) return ReadError::SinkFailed;
    }
    // Packed bytes after the end of the stream, or fewer bytes than announced: not ours.
    if (left != 0 || stream.avail_in != 0 || produced != entry.size) return ReadError::Malformed;
    return ReadError::None;
}

}  // namespace singlefile
