// The single file's payload format and command line, natively: what setupkit writes the
// program reads back whole, every kind of damage is refused, and the program setupkit carries
// ends where its payload must start.
#include "tools/setupkit/EmbeddedStub.h"
#include "tools/singlefile/CommandTail.h"
#include "tools/singlefile/Payload.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace singlefile;

// Serves a string front to back as the reader's input. Invariant: at_ never exceeds the size of
// bytes_.
class StringSource : public ByteSource {
public:
    explicit StringSource(std::string bytes) : bytes_(std::move(bytes)) {}
    bool read(char* buffer, std::size_t size) override {
        // A read gets all its bytes or fails without moving at_. Comparing with the remainder, not
        // adding size to at_, means a huge size taken from a damaged payload cannot wrap around
        // and pass.
        if (size > bytes_.size() - at_) return false;
        bytes_.copy(buffer, size, at_);
        at_ += size;
        return true;
    }

private:
    std::string bytes_;
    std::size_t at_ = 0;
};

// Collects what the reader unpacks. Writing never reports failure, so an error from copyEntry in
// these tests comes from the payload and not from the output.
class StringSink : public ByteSink {
public:
    bool write(const char* data, std::size_t size) override {
        bytes.append(data, size);
        return true;
    }
    std::string bytes;
};

// The fixed seed gives the same bytes on every run, so a failure can be repeated. Two calls also
// share their beginning: the shorter result is a prefix of the longer one.
std::string randomBytes(std::size_t size) {
    std::mt19937 generator(7);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(generator());
    return bytes;
}

// The outcome of reading one payload. After an error, title and entries hold only what was read up
// to that point.
struct Read {
    ReadError error = ReadError::None;
    std::string title;
    std::vector<Entry> entries;
};

// Reads a payload's body as the program does, after checking its header and CRC.
Read readBody(const std::string& payload) {
    Read result;
    Header header;
    // The order of the conditions matters: the body size must be known to fit before the CRC runs
    // over that many bytes.
    if (!readHeader(payload.data(), payload.size(), header) ||
        header.bodySize > payload.size() - kHeaderSize ||
        crc32Update(0, payload.data() + kHeaderSize, header.bodySize) != header.bodyCrc) {
        result.error = ReadError::Malformed;
        return result;
    }
    // Only bodySize bytes are handed on, so the padding that follows the body is never seen by the
    // reader.
    StringSource source(payload.substr(kHeaderSize, header.bodySize));
    BodyReader reader(source);
    std::uint32_t count = 0;
    result.error = reader.readStart(result.title, count);
    for (std::uint32_t i = 0; i < count && result.error == ReadError::None; ++i) {
        EntryHeader entry;
        result.error = reader.readEntryHeader(entry);
        if (result.error != ReadError::None) break;
        StringSink sink;
        result.error = reader.copyEntry(entry, sink);
        // Added even when copyEntry failed, so the last entry may be incomplete. Callers check
        // error before they look at the entries.
        result.entries.push_back({entry.name, sink.bytes});
    }
    return result;
}

// A body with a correct header around it, so only the body's own checks can refuse it.
std::string withHeader(const std::string& body) {
    // Builds magic, body size in 8 bytes and CRC in 4 bytes, both lowest byte first, then the
    // body. This repeats the layout by hand, so it must change together with the real format. The
    // length is given because the magic is copied as raw bytes, not as a terminated string.
    std::string payload(kMagic, sizeof kMagic);
    for (int i = 0; i < 8; ++i) payload += static_cast<char>((body.size() >> (8 * i)) & 0xff);
    const std::uint32_t crc = crc32Update(0, body.data(), body.size());
    for (int i = 0; i < 4; ++i) payload += static_cast<char>((crc >> (8 * i)) & 0xff);
    return payload + body;
}

// Lowest byte first: le(1, 2) gives the bytes 01 00. At most 4 bytes may be asked for, since
// shifting a 32-bit value by 32 or more is undefined.
std::string le(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
    return out;
}

// One entry as it lies in the body: name length in 2 bytes, name, method in 1 byte, unpacked size
// in 4, packed size in 4, then the packed bytes. The unpacked size is a separate argument so that
// a test can announce a wrong one.
std::string entryBytes(const std::string& name, int method, std::uint32_t size,
                       const std::string& packed) {
    return le(static_cast<std::uint32_t>(name.size()), 2) + name + static_cast<char>(method) +
           le(size, 4) + le(static_cast<std::uint32_t>(packed.size()), 4) + packed;
}

TEST(SingleFilePayload, CarriesEveryFileWhole) {
    const std::vector<Entry> entries = {
        {"setup.exe", randomBytes(300000)},  // stored: deflate cannot shrink it
        {"Setup.ini", std::string(200000, 'x') + "[SETUP_INFO]\r\n"},  // deflated
        {"empty.txt", ""},
        {"pictures/deep/splash.bmp", randomBytes(70000) + std::string(70000, '\0')},
    };
    const std::string payload = buildPayload("Hello Sample", entries);
    EXPECT_EQ(payload.size() % 8, 0u) << "signing would pad it";
    // The bound is 400000 bytes, while the four contents come to 640014. Storing either
    // compressible file whole would therefore exceed it.
    EXPECT_LT(payload.size(), 300000u + 70000 + 30000) << "the compressible files were stored";
    const Read read = readBody(payload);
    // Must hold before the entries are compared; together with the count check below it keeps the
    // loop from indexing past the end.
    ASSERT_EQ(read.error, ReadError::None);
    EXPECT_EQ(read.title, "Hello Sample");
    ASSERT_EQ(read.entries.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i].name);
        EXPECT_EQ(read.entries[i].name, entries[i].name);
        // Compared inside EXPECT_TRUE so that a mismatch does not print hundreds of thousands of
        // bytes.
        EXPECT_TRUE(read.entries[i].data == entries[i].data);
    }
}

TEST(SingleFilePayload, RefusesDamage) {
    const std::string good = buildPayload("T", {{"a.txt", std::string(5000, 'a')}});
    Header header;
    ASSERT_TRUE(readHeader(good.data(), good.size(), header));
    const std::string body = good.substr(kHeaderSize, header.bodySize);
    // The body's start: title length in 2 bytes, the title "T" and the entry count in 4 bytes, 7
    // bytes in all. It announces exactly one entry.
    const std::string start = le(1, 2) + "T" + le(1, 4);
    std::string flipped = good;
    flipped[good.size() / 2] ^= 1;
    // Skips the 7 bytes of start, then a.txt's name length (2), name (5), method (1) and two sizes
    // (8), so the packed bytes begin at offset 23.
    std::string deflated = body.substr(start.size() + 2 + 5 + 1 + 8);  // a.txt's packed bytes
    // The first three cases damage a finished payload. The others get a matching size and CRC from
    // withHeader, so they reach the body reader. The announced sizes 4999 and 5001 lie one byte to
    // either side of the real 5000, and the last case announces two entries but holds one.
    const struct {
        const char* name;
        std::string payload;
    } cases[] = {
        {"a byte changed", flipped},
        {"cut short", good.substr(0, good.size() - 16)},
        {"no magic", std::string(8, 'X') + good.substr(8)},
        {"a name climbing out", withHeader(start + entryBytes("../evil.exe", kStored, 1, "x"))},
        {"an absolute name", withHeader(start + entryBytes("C:/evil.exe", kStored, 1, "x"))},
        {"a name with a backslash",
         withHeader(start + entryBytes("sub\\evil.exe", kStored, 1, "x"))},
        {"an unknown method", withHeader(start + entryBytes("a.txt", 5, 1, "x"))},
        {"stored sizes that differ", withHeader(start + entryBytes("a.txt", kStored, 2, "x"))},
        {"deflated to more than announced",
         withHeader(start + entryBytes("a.txt", kDeflated, 4999, deflated))},
        {"deflated to less than announced",
         withHeader(start + entryBytes("a.txt", kDeflated, 5001, deflated))},
        {"not deflate at all", withHeader(start + entryBytes("a.txt", kDeflated, 10, "\xff\xff"))},
        {"an entry missing", withHeader(le(1, 2) + "T" + le(2, 4) + body.substr(start.size()))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readBody(c.payload).error, ReadError::Malformed);
    }
}

TEST(SingleFilePayload, NamesWindowsUnpacksAsTheyAre) {
    // Every part between slashes has to be a usable name, so empty parts, "." and ".." are
    // refused. Windows drops a trailing dot or blank, so "notes." would be written under another
    // name. A colon can name a drive, as in "C:x".
    const struct {
        const char* name;
        bool safe;
    } cases[] = {
        {"setup.exe", true},   {"art/splash.bmp", true}, {"a b/c d.txt", true}, {"", false},
        {"/setup.exe", false}, {"art//x", false},        {"art/", false},       {"..", false},
        {"a/../b", false},     {"./a", false},           {"C:x", false},        {"a\\b", false},
        {"a*b", false},        {"a\tb", false},          {"notes.", false},     {"notes ", false},
        {"a?.txt", false},     {"x|y", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isSafeName(c.name), c.safe);
    }
}

// The program setupkit carries must end where its last section does, since the payload is
// read from there: a symbol table or anything else after the image would hide it.
TEST(SingleFileProgram, EndsWhereItsPayloadStarts) {
    const std::string_view stub = setupkit::embeddedStub();
    if (stub.empty()) GTEST_SKIP() << "this build carries no single-file program";
    EXPECT_EQ(imageEnd(stub.data(), stub.size()), stub.size());
    // The third argument tells buildPayload how many bytes come before the payload, so the padding
    // brings the whole file, not just the payload, to a multiple of 8.
    const std::string single =
        std::string(stub) + buildPayload("T", {{"setup.exe", "MZ"}}, stub.size());
    // Measured on the joined file this time: the appended payload must not move the end that was
    // found for the program alone.
    const std::uint64_t start = imageEnd(single.data(), single.size());
    Header header;
    ASSERT_TRUE(readHeader(single.data() + start, single.size() - start, header));
    EXPECT_EQ(start, stub.size());
    // Rounds the end of the body up to the next multiple of 8 by integer division: 21 becomes 28 /
    // 8 * 8 = 24, and 24 stays 24. Nothing but this padding may follow the body.
    EXPECT_EQ((start + kHeaderSize + header.bodySize + 7) / 8 * 8, single.size());
    EXPECT_EQ(single.size() % 8, 0u) << "signing would pad it";
}

TEST(SingleFileProgram, ImageEndOfWhatIsNoProgram) {
    // Zero is the answer for bytes that are no program. Two bytes hold the MZ mark but end long
    // before the header's field at 0x3c.
    EXPECT_EQ(imageEnd("", 0), 0u);
    EXPECT_EQ(imageEnd("MZ", 2), 0u);
    std::string fake(0x200, '\0');
    fake[0] = 'M';
    fake[1] = 'Z';
    fake[0x3c] = static_cast<char>(0xf0);  // PE header beyond the bytes
    EXPECT_EQ(imageEnd(fake.data(), fake.size()), 0u);
}

// The program's name, quoted or not, and the blanks after it are cut off; the rest keeps its
// quotes, case and inner blanks.
TEST(SingleFileCommandLine, PassesTheTailOnAsTyped) {
    const struct {
        const char* line;
        const char* tail;
        bool quiet;
    } cases[] = {
        {"setup.exe", "", false},
        {"\"C:\\Down loads\\Hello Setup.exe\" /S", "/S", true},
        {"\"C:\\Down loads\\Hello Setup.exe\"   /s /D=C:\\My Apps\\Hello",
         "/s /D=C:\\My Apps\\Hello", true},
        {"Hello.exe -i", "-i", false},
        {"Hello.exe /VERYSILENT", "/VERYSILENT", true},
        {"Hello.exe /verysilent", "/verysilent", true},
        {"Hello.exe /D=C:\\x /S", "/D=C:\\x /S", false},  // /D= takes the rest of the line
        {"Hello.exe /SILENT", "/SILENT", false},
        {"Hello.exe \"/S\"", "\"/S\"", true},
        {"Hello.exe\t/S", "/S", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string tail = commandTail(c.line);
        EXPECT_EQ(tail, c.tail);
        // Judged from the tail alone, so a switch-like text in the program's own path has no
        // influence. Letter case does not matter and a quoted "/S" counts.
        EXPECT_EQ(isQuietRun(tail), c.quiet);
    }
}

}  // namespace
