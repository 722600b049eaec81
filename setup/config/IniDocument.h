// An in-memory INI file: the whole file's bytes as one text, looked up the way Setup.ini and the
// language files have always been read.
//
// The lookup rules are loose on purpose and files rely on them: a section is the first
// occurrence of "[NAME]" and its text runs to the next '[' anywhere (even inside a value); a key
// is the first "KEY=" anywhere in that text (even at the end of a longer name or inside a value);
// a value runs to the next CR and is not trimmed. Record lines follow their own rules (see
// sectionLine). The document never changes after construction.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

class IniDocument {
public:
    // An empty document: every lookup gives its default.
    IniDocument();
    // Takes the bytes as they are; a NUL byte inside is data.
    explicit IniDocument(std::string text);
    ~IniDocument();

    IniDocument(IniDocument&&) noexcept;
    IniDocument& operator=(IniDocument&&) noexcept;
    IniDocument(const IniDocument&) = delete;
    IniDocument& operator=(const IniDocument&) = delete;

    // Reads a whole file in binary; false (and out untouched) when it cannot be opened or read.
    static bool readFile(const std::string& path, IniDocument& out);

    // The value of KEY in [SECTION], or fallback when the section or the key is not found.
    std::string getString(const std::string& section, const std::string& key,
                          const std::string& fallback = std::string()) const;
    // The value read as atoi reads it; fallback when not found or empty.
    int getInt(const std::string& section, const std::string& key, int fallback = 0) const;
    // True for "yes" / "true" in any letter case or a first character '1'; false for any other
    // non-empty value; fallback when not found or empty.
    bool getFlag(const std::string& section, const std::string& key, bool fallback = false) const;

    // Record lines: the CR LF-terminated lines after the header line, blank ones skipped, up to
    // the first line that begins with '['. A last line without CR LF is never a record.
    std::size_t sectionLineCount(const std::string& section) const;
    // The index-th record line (from 0) without its CR LF; false and empty text when none.
    // Linear overall: each section's line starts are indexed once, on first use (thread-safe,
    // since the install pass reads records from its worker while the interface thread reads too).
    bool sectionLine(const std::string& section, std::size_t index, std::string& out) const;

    // Where the lookups above find things, as byte offsets into text() (npos when not found),
    // so a tool can name the line setup reads.
    std::size_t sectionPosition(const std::string& section) const;  // of the "[NAME]" header
    std::size_t valuePosition(const std::string& section, const std::string& key) const;
    std::size_t sectionLinePosition(const std::string& section, std::size_t index) const;

    const std::string& text() const { return text_; }

private:
    struct LineIndex;
    struct Records;

    const Records& records(const std::string& section) const;

    std::string text_;
    std::unique_ptr<LineIndex> lines_;  // per-section record-line cache; owned
};
