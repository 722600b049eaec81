// The uninstaller's end of setup.log: loads the file once and answers lookups by section.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Read-only after loading, so several threads may read one LogReader without a lock.
// The text is held with its length: a NUL byte inside the file is data.
class LogReader {
public:
    // Whether a file's bytes can be setup.log at all: the installer writes 8-bit text whose lines
    // end in CR LF, so any other shape would read as a log that lists nothing.
    enum class Shape {
        Readable,
        Empty,          // no byte at all
        Utf16,          // a UTF-16 byte-order mark, or a NUL as the first or second byte
        LineFeedsOnly,  // the first line end is a line feed without its carriage return
    };
    static Shape shapeOf(const std::string& fileBytes);

    LogReader() = default;

    // Loads folder + "\" + fileName (the backslash only when folder is not empty and does not end
    // with one). Throws FileException(fileName, FileCannotOpen) when the file cannot be opened or
    // read.
    void open(const std::string& folder, const std::string& fileName);
    // Loads from raw file bytes, as open() does after reading the file.
    void load(const std::string& fileBytes);

    // Number of entry lines of the section; 0 when it is absent.
    std::size_t count(const std::string& section) const;
    // The entry line with the 0-based index, without its CR LF; escapes expanded when expand is
    // set. False, with out empty, for an absent section or an index past the last entry.
    bool line(const std::string& section, std::size_t index, bool expand, std::string& out) const;
    std::string line(const std::string& section, std::size_t index, bool expand = true) const;
    // The text after "key=" in the section, escapes expanded; fallback when section or key is
    // absent.
    std::string value(const std::string& section, const std::string& key,
                      const std::string& fallback = std::string()) const;

    // The loaded text after the line filter.
    const std::string& text() const { return text_; }
    // The shape of the bytes last loaded.
    Shape shape() const { return shape_; }

    // "\r" (backslash, r) becomes LF CR, then "\t" (backslash, t) becomes TAB.
    static std::string expandEscapes(const std::string& text);

private:
    struct SectionSpan {
        bool found = false;
        std::size_t header = 0;     // offset of the header in text_
        std::size_t firstLine = 0;  // index into lineStarts_ of its first entry line
        std::size_t lines = 0;      // number of entry lines
    };

    // locate() answers from the spans found at load for the sections of setup.log; scan() finds
    // a section in the text.
    SectionSpan locate(const std::string& section) const;
    SectionSpan scan(const std::string& section) const;
    std::size_t lineEnd(std::size_t lineIndex) const;

    std::string text_;
    Shape shape_ = Shape::Empty;
    std::vector<std::size_t> lineStarts_;  // offset of every line of text_
    std::vector<std::string> knownNames_;  // the sections of setup.log, located once at load
    std::vector<SectionSpan> knownSpans_;
};
