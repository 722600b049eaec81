// Byte- and line-level checks of the files setup reads as INI documents.
#include "tools/setupkit/TextChecks.h"

#include "setup/config/IniDocument.h"
#include "tools/setupkit/SetupFolder.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace setupkit {

namespace {

// Sections of records, not of key=value lines. checkText() leaves out its key checks in them and
// instead requires a line end after the last record.
const char* const kRecordSections[] = {
    "APPLICATION_FOLDERS", "APPLICATION_FILES", "SHARED_FOLDERS", "SHARED_FILES", "SYSTEM_FOLDERS",
    "SYSTEM_FILES",        "REGISTRY_ENTRIES",  "FILE_TYPES",     "SHORTCUTS",
};

struct Line {
    std::size_t begin, end;  // end before the line's CR LF (or LF)
    int number;
};

std::vector<Line> splitLines(const std::string& text) {
    std::vector<Line> lines;
    std::size_t begin = 0;
    int number = 1;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        // Taken before end moves back over the CR, so the next line starts after the whole CR LF.
        // "a\r\nb" gives the ranges 0 to 1 and 3 to 4, numbered 1 and 2.
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos) end = text.size();
        if (end > begin && text[end - 1] == '\r') --end;
        lines.push_back({begin, end, number++});
        begin = next;
    }
    return lines;
}

// The first valid UTF-8 sequence of two to four bytes at or after from; npos when none.
std::size_t findUtf8Sequence(const std::string& text, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length. C0, C1 and F5 upward cannot start a valid sequence, so
        // the single byte FC, which is "ü" in Windows-1252, is passed over, while C3 BC, its UTF-8
        // form, is found.
        int length = lead >= 0xC2 && lead <= 0xDF   ? 2
                     : lead >= 0xE0 && lead <= 0xEF ? 3
                     : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                    : 0;
        // A sequence cut off by the end of the text does not count, and the test keeps the loop
        // below inside the text.
        if (length == 0 || i + length > text.size()) continue;
        bool valid = true;
        // Each following byte must have the bit pattern 10xxxxxx, which the mask C0 and the value
        // 80 test.
        for (int k = 1; k < length; ++k)
            valid = valid && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (valid) return i;
    }
    return std::string::npos;
}

// compare() uses what is there when the text is shorter than three bytes, so a short or empty text
// is simply unequal.
bool hasBom(const std::string& text) { return text.compare(0, 3, "\xEF\xBB\xBF") == 0; }

void checkEncoding(const std::string& file, const std::string& text, Findings& findings) {
    if (hasBom(text)) {
        findings.error(file, 1,
                       "the file starts with a UTF-8 byte-order mark: it was saved as UTF-8, and "
                       "setup reads it as Windows-1252 (ANSI), so the mark and every letter "
                       "outside ASCII show as wrong characters (\"f\xFCr\" shows as "
                       "\"f\xC3\xBCr\"); save the file as Windows-1252 without a "
                       "byte-order mark");
        return;
    }
    // One cause, one finding: every line that holds UTF-8 is named in it.
    std::vector<int> lines;
    for (std::size_t at = findUtf8Sequence(text, 0); at != std::string::npos;
         at = findUtf8Sequence(text, at + 1)) {
        const int line = lineAt(text, at);
        if (lines.empty() || lines.back() != line) lines.push_back(line);
    }
    if (lines.empty()) return;
    std::string which = lines.size() == 1 ? "this line holds" : "lines ";
    if (lines.size() > 1) {
        const std::size_t shown = lines.size() > 10 ? 10 : lines.size();
        for (std::size_t i = 0; i < shown; ++i) {
            if (i > 0) which += i + 1 == shown && shown == lines.size() ? " and " : ", ";
            which += std::to_string(lines[i]);
        }
        if (shown < lines.size()) {
            which += " and " + std::to_string(lines.size() - shown) + " more";
        }
        which += " hold";
    }
    findings.warning(file, lines.front(),
                     which +
                         " UTF-8 text, which setup shows as Windows-1252: each letter outside "
                         "ASCII becomes two or three wrong characters (\"f\xFCr\" shows as "
                         "\"f\xC3\xBCr\"); save the file as Windows-1252 (ANSI)");
}

// Lines ending in LF alone, reported once with their count; false when there are any, since
// every line-level finding would follow from that one.
bool checkLineEnds(const std::string& file, const std::string& text, Findings& findings) {
    std::size_t lfOnly = 0, firstLfOnly = std::string::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
            if (lfOnly++ == 0) firstLfOnly = i;
        }
    }
    if (lfOnly == 0) return true;
    findings.error(file, lineAt(text, firstLfOnly),
                   "this line ends in LF only (" + std::to_string(lfOnly) +
                       " lines do): setup reads a value up to the next CR, so it runs on "
                       "into the following lines, and it reads no record line at all; save "
                       "the file with CR LF line ends");
    return false;
}

// Where the line walk stands: the section setup reads the next line in ("" when it reads
// nothing there), and whether that section's lines are records.
struct SectionState {
    std::string section;
    bool records = false;
    std::vector<std::string> seen;  // headers met so far
};

void readHeader(const std::string& file, const IniDocument& document, const Line& line,
                bool isSetupIni, SectionState& state, Findings& findings) {
    const std::string& text = document.text();
    const std::size_t close = text.find(']', line.begin);
    state.section = close != std::string::npos && close < line.end
                        ? text.substr(line.begin + 1, close - line.begin - 1)
                        : std::string();
    state.records =
        isSetupIni ? isRecordSection(state.section) : state.section == "UNINSTALL_DIALOG";
    if (std::find(state.seen.begin(), state.seen.end(), state.section) == state.seen.end()) {
        state.seen.push_back(state.section);
        return;
    }
    findings.warning(file, line.number,
                     "[" + state.section +
                         "] appears a second time: setup reads only the "
                         "first one (line " +
                         std::to_string(lineAt(text, document.sectionPosition(state.section))) +
                         "), so nothing below this header is read; merge the two");
    state.section.clear();
}

// A line of a section setup reads by key: what hides the key from setup's lookup. start is the
// line's first character after its indent. False when the line ends the section for setup.
bool checkKeyLine(const std::string& file, const IniDocument& document, const Line& line,
                  std::size_t start, const std::string& section, Findings& findings) {
    const std::string& text = document.text();
    const std::size_t bracket = text.find('[', line.begin);
    if (bracket != std::string::npos && bracket < line.end) {
        findings.warning(file, line.number,
                         "this '[' ends section [" + section +
                             "] for setup: the value is cut before it and no key below it "
                             "in the section is found; keep '[' out of values");
        return false;  // setup sees nothing of the section after this point
    }
    const std::size_t equals = text.find('=', start);
    if (equals == std::string::npos || equals >= line.end) return true;
    const std::string key = text.substr(start, equals - start);
    if (!key.empty() && (key.back() == ' ' || key.back() == '\t')) {
        std::string bare = key;
        while (!bare.empty() && (bare.back() == ' ' || bare.back() == '\t')) bare.pop_back();
        findings.warning(file, line.number,
                         "the blank before '=' is part of the key, so setup does not find "
                         "\"" +
                             bare + "=\" here and reads " + bare +
                             " as empty (or from elsewhere); write \"" + bare + "=\"");
        return true;
    }
    const std::size_t found = document.valuePosition(section, key);
    if (found != std::string::npos && found != equals + 1) {
        findings.warning(file, line.number,
                         "setup reads " + key + " from line " +
                             std::to_string(lineAt(text, found)) + " instead, where \"" + key +
                             "=\" appears first in the section (inside a longer key name, a "
                             "value or an earlier line); setup takes the first match, so "
                             "rename or reorder the keys");
    }
    return true;
}

}  // namespace

int keyLine(const IniDocument& document, const char* section, const char* key) {
    const std::string& text = document.text();
    std::size_t at = document.valuePosition(section, key);
    if (at == std::string::npos) {
        at = text.find("\n" + std::string(key));
        if (at != std::string::npos) ++at;
    }
    return at == std::string::npos ? 0 : lineAt(text, at);
}

bool isRecordSection(const std::string& section) {
    for (const char* name : kRecordSections)
        if (section == name) return true;
    return false;
}

void checkShownText(const std::string& file, const std::string& bytes, Findings& findings) {
    checkEncoding(file, bytes, findings);
}

bool checkText(const std::string& file, const IniDocument& document, bool isSetupIni,
               Findings& findings) {
    const std::string& text = document.text();
    checkEncoding(file, text, findings);
    if (!checkLineEnds(file, text, findings)) return false;

    const std::vector<Line> lines = splitLines(text);
    SectionState state;
    for (const Line& line : lines) {
        std::size_t start = line.begin;
        while (start < line.end && (text[start] == ' ' || text[start] == '\t')) ++start;
        if (start == line.end) continue;
        if (text[line.begin] == '[') {
            readHeader(file, document, line, isSetupIni, state, findings);
            continue;
        }
        const bool lastLine = &line == &lines.back();
        if (lastLine && line.end == text.size() && state.records) {
            findings.error(file, line.number,
                           "the last line has no CR LF after it, so setup never reads it as a "
                           "record of [" +
                               state.section + "]; end the file with a line break");
        }
        if (state.records || state.section.empty()) continue;
        if (!checkKeyLine(file, document, line, start, state.section, findings))
            state.section.clear();
    }
    return true;
}

}  // namespace setupkit
