// Lookups on the whole text of an INI file; see IniDocument.h for the rules files rely on.
#include "setup/config/IniDocument.h"

#include "setup/config/SettingsTable.h"

#include <fstream>
#include <iterator>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

struct Range {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The text of a section: from the end of its first "[NAME]" to the next '[' or the end.
bool findSection(const std::string& text, const std::string& section, Range& out) {
    const std::string header = "[" + section + "]";
    const std::size_t at = text.find(header);
    if (at == std::string::npos) return false;
    out.begin = at + header.size();
    const std::size_t next = text.find('[', out.begin);
    out.end = next == std::string::npos ? text.size() : next;
    return true;
}

// Where the value of key begins, or npos.
std::size_t findValueBegin(const std::string& text, const std::string& section,
                           const std::string& key, Range& range) {
    if (!findSection(text, section, range)) return std::string::npos;
    const std::string pattern = key + "=";
    const std::size_t at = text.find(pattern, range.begin);
    if (at == std::string::npos || at + pattern.size() > range.end) return std::string::npos;
    return at + pattern.size();
}

bool findValue(const std::string& text, const std::string& section, const std::string& key,
               std::string& out) {
    Range range;
    const std::size_t valueBegin = findValueBegin(text, section, key, range);
    if (valueBegin == std::string::npos) return false;
    std::size_t valueEnd = text.find('\r', valueBegin);
    if (valueEnd == std::string::npos || valueEnd > range.end) valueEnd = range.end;
    out.assign(text, valueBegin, valueEnd - valueBegin);
    return true;
}

bool isBlankLine(const std::string& text, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
        if (text[i] != ' ' && text[i] != '\t') return false;
    }
    return true;
}

bool equalsIgnoringCase(const std::string& value, const char* word) {
    std::size_t i = 0;
    for (; word[i] != '\0'; ++i) {
        if (i >= value.size()) return false;
        char c = value[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return i == value.size();
}

}  // namespace

struct IniDocument::Records {
    std::vector<Range> lines;  // where each record line starts and ends (before its CR LF)
};

struct IniDocument::LineIndex {
    std::mutex mutex;
    // Elements of an unordered_map keep their address when it grows, and an entry is never
    // changed once made, so a reference handed out stays valid and readable without the lock.
    std::unordered_map<std::string, Records> sections;
};

IniDocument::IniDocument() : lines_(std::make_unique<LineIndex>()) {}

IniDocument::IniDocument(std::string text)
    : text_(std::move(text)), lines_(std::make_unique<LineIndex>()) {}

IniDocument::~IniDocument() = default;
IniDocument::IniDocument(IniDocument&&) noexcept = default;
IniDocument& IniDocument::operator=(IniDocument&&) noexcept = default;

bool IniDocument::readFile(const std::string& path, IniDocument& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    out = IniDocument(std::move(text));
    return true;
}

std::string IniDocument::getString(const std::string& section, const std::string& key,
                                   const std::string& fallback) const {
    std::string value;
    return findValue(text_, section, key, value) ? value : fallback;
}

int IniDocument::getInt(const std::string& section, const std::string& key, int fallback) const {
    std::string value;
    if (!findValue(text_, section, key, value) || value.empty()) return fallback;
    return static_cast<int>(parseLong(value));
}

bool IniDocument::getFlag(const std::string& section, const std::string& key, bool fallback) const {
    std::string value;
    if (!findValue(text_, section, key, value) || value.empty()) return fallback;
    return equalsIgnoringCase(value, "yes") || equalsIgnoringCase(value, "true") || value[0] == '1';
}

const IniDocument::Records& IniDocument::records(const std::string& section) const {
    // Indexed on first use rather than at load: any text can be asked for as a section name.
    std::lock_guard<std::mutex> lock(lines_->mutex);
    auto found = lines_->sections.find(section);
    if (found != lines_->sections.end()) return found->second;

    Records records;
    const std::string header = "[" + section + "]";
    const std::size_t at = text_.find(header);
    if (at != std::string::npos) {
        // Records start on the line after the header line.
        const std::size_t headerEnd = text_.find("\r\n", at + header.size());
        std::size_t begin = headerEnd == std::string::npos ? text_.size() : headerEnd + 2;
        while (begin < text_.size()) {
            const std::size_t end = text_.find("\r\n", begin);
            if (end == std::string::npos) break;  // a last line without CR LF is no record
            if (text_[begin] == '[') break;
            if (!isBlankLine(text_, begin, end)) records.lines.push_back(Range{begin, end});
            begin = end + 2;
        }
    }
    return lines_->sections.emplace(section, std::move(records)).first->second;
}

std::size_t IniDocument::sectionLineCount(const std::string& section) const {
    return records(section).lines.size();
}

bool IniDocument::sectionLine(const std::string& section, std::size_t index,
                              std::string& out) const {
    const std::vector<Range>& lines = records(section).lines;
    if (index >= lines.size()) {
        out.clear();
        return false;
    }
    out.assign(text_, lines[index].begin, lines[index].end - lines[index].begin);
    return true;
}

std::size_t IniDocument::sectionPosition(const std::string& section) const {
    return text_.find("[" + section + "]");
}

std::size_t IniDocument::valuePosition(const std::string& section, const std::string& key) const {
    Range range;
    return findValueBegin(text_, section, key, range);
}

std::size_t IniDocument::sectionLinePosition(const std::string& section, std::size_t index) const {
    const std::vector<Range>& lines = records(section).lines;
    return index < lines.size() ? lines[index].begin : std::string::npos;
}
