// Line-level editing of Setup.ini's record sections.
#include "tools/setupkit/RecordSections.h"

namespace setupkit {

namespace {

// The lines of the text, each with its own line end (the last one may have none).
std::vector<std::string> splitLines(const std::string& text) {
    // Joining the pieces gives the input back byte for byte, which is how text outside the
    // replaced sections stays unchanged. "a\r\nb" becomes "a\r\n" and "b"; an empty text gives no
    // lines.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

std::string content(const std::string& line) {
    std::size_t end = line.size();
    while (end > 0 && (line[end - 1] == '\n' || line[end - 1] == '\r')) --end;
    return line.substr(0, end);
}

bool blank(const std::string& line) {
    return content(line).find_first_not_of(" \t") == std::string::npos;
}

}  // namespace

std::string replaceRecordSections(const std::string& ini,
                                  const std::vector<RecordSection>& sections) {
    std::vector<std::string> lines = splitLines(ini);
    // Without this, a header or record added after an unfinished last line would run on from it.
    // back().back() is valid because splitLines() never yields an empty piece.
    if (!lines.empty() && lines.back().back() != '\n') lines.back() += "\r\n";
    for (const RecordSection& section : sections) {
        const std::string header = "[" + section.name + "]";
        std::size_t at = 0;
        while (at < lines.size() && content(lines[at]) != header) ++at;
        std::vector<std::string> records;
        for (const std::string& record : section.lines) records.push_back(record + "\r\n");
        // No line equals the header exactly, letter case included, so the section is appended,
        // after a blank line if the text does not already end with one.
        if (at == lines.size()) {
            if (records.empty()) continue;
            if (!lines.empty() && !blank(lines.back())) lines.push_back("\r\n");
            lines.push_back(header + "\r\n");
            lines.insert(lines.end(), records.begin(), records.end());
            continue;
        }
        std::size_t end = at + 1;
        while (end < lines.size() && content(lines[end]).compare(0, 1, "[") != 0) ++end;
        std::size_t closing = end;
        while (closing > at + 1 && blank(lines[closing - 1])) --closing;
        lines.erase(lines.begin() + at + 1, lines.begin() + closing);
        lines.insert(lines.begin() + at + 1, records.begin(), records.end());
    }
    std::string out;
    for (const std::string& line : lines) out += line;
    return out;
}

}  // namespace setupkit
