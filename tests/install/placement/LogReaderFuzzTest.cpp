// Random setup.log texts: the indexed reader must agree with a plain rescanning reader that
// follows the format word for word, and must never read outside its text.
#include "install/log/LogReader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>

namespace {

// The format's rules, applied by rescanning the text on every call.
struct PlainReader {
    std::string text;

    // Keeps a finished line only if it has more than two characters and does not start with ';'.
    // What follows the last CRLF is kept as it is, however short: "ab\r\n;x1\r\nabc\r\nq" becomes
    // "abc\r\nq".
    explicit PlainReader(const std::string& file) {
        std::size_t pos = 0;
        for (std::size_t end; (end = file.find("\r\n", pos)) != std::string::npos; pos = end + 2)
            if (end - pos > 2 && file[pos] != ';') text.append(file, pos, end + 2 - pos);
        text.append(file, pos, std::string::npos);
    }

    // Offset of the section's header: its first occurrence at the start of a line.
    std::size_t header(const std::string& section) const {
        const std::string name = "[" + section + "]";
        // A name in the middle of a line is passed over: in "x[A]\r\n[A]" the match at 1 is
        // rejected and the one at 6 returned.
        for (std::size_t at = text.find(name); at != std::string::npos;
             at = text.find(name, at + 1))
            if (at == 0 || (at >= 2 && text[at - 2] == '\r' && text[at - 1] == '\n')) return at;
        return std::string::npos;
    }

    // Offset of the first entry line, or npos when the section has none.
    std::size_t entries(const std::string& section) const {
        const std::size_t at = header(section);
        if (at == std::string::npos) return std::string::npos;
        // The search starts just behind the "]", so further text on the header line is skipped. A
        // header line without CRLF has no entries.
        const std::size_t crlf = text.find("\r\n", at + section.size() + 2);
        return crlf == std::string::npos ? std::string::npos : crlf + 2;
    }

    std::size_t count(const std::string& section) const {
        std::size_t n = 0;
        // A missing section gives npos, which is never below the text's size, so it counts 0. Only
        // a '[' at the start of a line ends the section here.
        for (std::size_t pos = entries(section); pos < text.size() && text[pos] != '['; ++n) {
            const std::size_t end = text.find("\r\n", pos);
            if (end == std::string::npos) {
                // The last line counts even without its CRLF; the break skips the loop's own
                // increment, hence this one.
                ++n;
                break;
            }
            pos = end + 2;
        }
        return n;
    }

    // The index must be below count(). For an unfinished last line find() gives npos, and substr()
    // then stops at the end of the text.
    std::string line(const std::string& section, std::size_t index) const {
        std::size_t pos = entries(section);
        for (std::size_t i = 0; i < index; ++i) pos = text.find("\r\n", pos) + 2;
        return text.substr(pos, text.find("\r\n", pos) - pos);
    }

    std::string value(const std::string& section, const std::string& key) const {
        const std::size_t at = header(section);
        if (at == std::string::npos) return "<none>";
        // For values the section ends at the next '[' anywhere, even inside a line. In
        // "[A]\r\n1102=ab[x]" the key matches at 3, the value starts at 10 and is cut at 12,
        // giving "ab".
        std::size_t end = text.find('[', at + section.size() + 2);
        if (end == std::string::npos) end = text.size();
        // Searching from the header lets the CRLF that ends the header line serve as the one
        // before the first key.
        const std::size_t hit = text.find("\r\n" + key + "=", at);
        if (hit == std::string::npos || hit >= end) return "<none>";
        std::size_t start = hit + key.size() + 3;
        // A lone '\r' already ends the value; with none left, npos is brought back to the
        // section's end below.
        std::size_t stop = text.find('\r', start);
        if (stop > end) stop = end;
        return LogReader::expandEscapes(text.substr(start, stop > start ? stop - start : 0));
    }
};

TEST(LogReaderFuzz, AgreesWithPlainRescanningReader) {
    // Pieces chosen to hit the format's edges: headers, keys, escapes, short lines, comments.
    const std::string pieces[] = {
        "[COMMON]",
        "[APPFILES]",
        "[APPDIR]",
        "[A",
        "]",
        "\r\n",
        "\r",
        "\n",
        "\\",
        "r",
        "t",
        ";",
        "=",
        "1102=",
        "ab",
        "C:\\x",
        std::string(1, '\0'),
        "[",
        "x",
    };
    // "A" has no ready-made header among the pieces; it forms only when "[A" is followed by "]".
    const char* sections[] = {"COMMON", "APPFILES", "APPDIR", "A"};
    const char* keys[] = {"1102", "x", "", "C:\\x"};

    // A given seed repeats the same sequence of texts, though the clock decides how many of them
    // are reached.
    const char* seedText = std::getenv("PEBRIX_FUZZ_SEED");
    std::mt19937 random(seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10))
                                 : 20261220u);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    int rounds = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        std::string file;
        const int length = static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i)
            file += pieces[random() % (sizeof pieces / sizeof pieces[0])];

        LogReader reader;
        reader.load(file);
        const PlainReader plain(file);
        // The filtered texts are compared first, because all later answers depend on them.
        ASSERT_EQ(plain.text, reader.text());
        for (const char* section : sections) {
            const std::size_t n = plain.count(section);
            ASSERT_EQ(n, reader.count(section)) << "section " << section << " in round " << rounds;
            for (std::size_t i = 0; i < n; ++i)
                ASSERT_EQ(plain.line(section, i), reader.line(section, i, false));
            std::string out;
            // Index n is one past the last line and must be refused; for a missing section that is
            // index 0.
            ASSERT_FALSE(reader.line(section, n, false, out));
            for (const char* key : keys)
                ASSERT_EQ(plain.value(section, key), reader.value(section, key, "<none>"))
                    << "section " << section << " key " << key << " in round " << rounds;
        }
        ++rounds;
    }
    // Guards against a run so slow that agreement would mean little.
    EXPECT_GT(rounds, 100);
}

}  // namespace
