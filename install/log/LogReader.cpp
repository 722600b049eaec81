// Loading setup.log and looking up its sections, lines and keys.
#include "install/log/LogReader.h"

#include "common/FileException.h"
#include "common/PathText.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// Loads a whole setup.log into memory and answers lookups from that copy. open() reads the bytes
// and hands them to load(), which filters the lines, indexes where each one starts and then finds
// the span of every standard section. Lookups by line number use the index through locate(), while
// value() searches the text itself for a key. Each load replaces text, index and spans together,
// so they always describe the same content.
const char* const kLogSections[] = {
    "COMMON", "SHAREDFILES", "STDFILES", "APPFILES", "APPFOLDERS",
    "APPDIR", "REGENTRY",    "REGDLLS",  "RUNAPPS",
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Builds the result in a second string, so inserted text is never searched again. from must not be
// empty, because each hit has to move pos forward; a pos still at 0 after the loop means nothing
// matched.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    for (;;) {
        const std::size_t hit = text.find(from, pos);
        if (hit == std::string::npos) break;
        out.append(text, pos, hit - pos).append(to);
        pos = hit + from.size();
    }
    if (pos == 0) return;
    out.append(text, pos, std::string::npos);
    text.swap(out);
}

}  // namespace

void LogReader::open(const std::string& folder, const std::string& fileName) {
    std::string path = folder;
    if (!path.empty() && !pathtext::endsWithSeparator(path)) path += '\\';
    path += fileName;

    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) throw FileException(fileName, FileCannotOpen);
    std::string bytes;
    char chunk[16384];
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
        bytes.append(chunk, got);
        if (got < sizeof chunk) break;
    }
    if (std::ferror(file.get())) throw FileException(fileName, FileCannotOpen);
    load(bytes);
}

LogReader::Shape LogReader::shapeOf(const std::string& fileBytes) {
    if (fileBytes.empty()) return Shape::Empty;
    if (fileBytes.size() >= 2) {
        const unsigned char first = static_cast<unsigned char>(fileBytes[0]);
        const unsigned char second = static_cast<unsigned char>(fileBytes[1]);
        if ((first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF) || first == 0 ||
            second == 0)
            return Shape::Utf16;
    }
    const std::size_t lineFeed = fileBytes.find('\n');
    if (lineFeed != std::string::npos && (lineFeed == 0 || fileBytes[lineFeed - 1] != '\r'))
        return Shape::LineFeedsOnly;
    return Shape::Readable;
}

void LogReader::load(const std::string& fileBytes) {
    shape_ = shapeOf(fileBytes);
    text_.clear();
    text_.reserve(fileBytes.size());
    // Keep a line with its CR LF only when it has three characters or more and is no comment;
    // whatever follows the last CR LF stays as it is.
    std::size_t pos = 0;
    for (;;) {
        const std::size_t end = fileBytes.find("\r\n", pos);
        if (end == std::string::npos) break;
        if (end - pos > 2 && fileBytes[pos] != ';') text_.append(fileBytes, pos, end + 2 - pos);
        pos = end + 2;
    }
    text_.append(fileBytes, pos, std::string::npos);

    // Index the lines once: the text never changes, so no lookup rescans from a header.
    lineStarts_.clear();
    for (std::size_t start = 0; start < text_.size();) {
        lineStarts_.push_back(start);
        const std::size_t end = text_.find("\r\n", start);
        if (end == std::string::npos) break;
        start = end + 2;
    }

    knownNames_.assign(std::begin(kLogSections), std::end(kLogSections));
    knownSpans_.clear();
    knownSpans_.resize(knownNames_.size());
    for (std::size_t i = 0; i < knownNames_.size(); ++i) knownSpans_[i] = scan(knownNames_[i]);
}

LogReader::SectionSpan LogReader::locate(const std::string& section) const {
    for (std::size_t i = 0; i < knownNames_.size(); ++i)
        if (knownNames_[i] == section) return knownSpans_[i];
    // A name outside the standard list has no stored span and is searched for on every call.
    return scan(section);
}

LogReader::SectionSpan LogReader::scan(const std::string& section) const {
    SectionSpan span;
    const std::string header = "[" + section + "]";
    // A header counts only at the start of a line: a path or a text that holds "[APPDIR]" (a
    // folder "C:\Games [APPDIR] x") must not start a section inside its own line.
    std::size_t at = text_.find(header);
    while (at != std::string::npos && at != 0 && (at < 2 || text_.compare(at - 2, 2, "\r\n") != 0))
        at = text_.find(header, at + 1);
    if (at == std::string::npos) return span;
    span.found = true;
    span.header = at;
    const std::size_t crlf = text_.find("\r\n", at + header.size());
    if (crlf == std::string::npos || crlf + 2 >= text_.size()) {
        span.firstLine = lineStarts_.size();
        return span;
    }
    // Every CR LF ends a line, so the offset after it is one of the indexed line starts.
    span.firstLine = static_cast<std::size_t>(
        std::lower_bound(lineStarts_.begin(), lineStarts_.end(), crlf + 2) - lineStarts_.begin());
    std::size_t i = span.firstLine;
    while (i < lineStarts_.size() && text_[lineStarts_[i]] != '[') ++i;
    span.lines = i - span.firstLine;
    return span;
}

std::size_t LogReader::lineEnd(std::size_t lineIndex) const {
    const std::size_t end = text_.find("\r\n", lineStarts_[lineIndex]);
    return end == std::string::npos ? text_.size() : end;
}

std::size_t LogReader::count(const std::string& section) const { return locate(section).lines; }

bool LogReader::line(const std::string& section, std::size_t index, bool expand,
                     std::string& out) const {
    out.clear();
    const SectionSpan span = locate(section);
    if (!span.found || index >= span.lines) return false;
    const std::size_t start = lineStarts_[span.firstLine + index];
    out.assign(text_, start, lineEnd(span.firstLine + index) - start);
    if (expand) out = expandEscapes(out);
    return true;
}

std::string LogReader::line(const std::string& section, std::size_t index, bool expand) const {
    std::string out;
    line(section, index, expand, out);
    return out;
}

std::string LogReader::value(const std::string& section, const std::string& key,
                             const std::string& fallback) const {
    const SectionSpan span = locate(section);
    if (!span.found) return fallback;
    const std::size_t headerEnd = span.header + section.size() + 2;
    std::size_t sectionEnd = text_.find('[', headerEnd);
    if (sectionEnd == std::string::npos) sectionEnd = text_.size();
    // The key is anchored by the CR LF before it, so "1101" never matches inside "11101=".
    const std::string needle = "\r\n" + key + "=";
    // Starting at the header, not after it, lets the header's own CR LF anchor a key on the
    // section's first line.
    const std::size_t hit = text_.find(needle, span.header);
    if (hit == std::string::npos || hit >= sectionEnd) return fallback;
    const std::size_t start = hit + needle.size();
    std::size_t end = std::min(text_.find('\r', start), sectionEnd);
    // A '[' inside the key itself can put sectionEnd before start; without this the unsigned
    // subtraction below would wrap around. The value is then empty.
    if (end < start) end = start;
    return expandEscapes(text_.substr(start, end - start));
}

std::string LogReader::expandEscapes(const std::string& text) {
    std::string out = text;
    replaceAll(out, "\\r", "\n\r");
    replaceAll(out, "\\t", "\t");
    return out;
}
