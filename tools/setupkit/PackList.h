// The pack list: the file pack.list in a staging folder says, per staged file, what pack does
// with it beyond the defaults (a member of setup.zip installed under %AppDir% at its staged
// path, replaced always, not shared). One rule a line:
//     PATTERN OPTION...
// PATTERN matches the staged path with '/' between folders: '*' any run of characters but
// '/', '?' one such character, '**' any run including '/'. Every line whose pattern matches a
// file applies its options in order, so a later line overrides an earlier one. Blank lines and
// lines starting with '#' are skipped. The options are listed in docs/pack.md.
#pragma once

#include <string>
#include <vector>

namespace setupkit {

// Where a staged file goes.
enum class Placement { Archive, SetupFolder, Both };

// The record sections a member can be listed in.
enum class FileSection { Application, Shared, System };

// What pack does with one staged file.
struct PackOptions {
    Placement placement = Placement::Archive;
    bool text = false;  // convert UTF-8 to Windows-1252 with CR LF
    FileSection section = FileSection::Application;
    std::string label = "file";  // the record's first field, which setup ignores
    std::string destination;     // empty: the section's folder and the staged path
    int flags = 0;               // FileRecord::Flag
    int rule = 0;                // replace rule
};

struct PackRule {
    std::size_t line = 0;
    std::string pattern;
    std::vector<std::string> options;  // "name" or "name=value", as written
    bool matched = false;
};

class PackList {
public:
    // Reads the list's text (UTF-8); adds "line N: ..." sentences to problems for lines it
    // cannot read.
    static PackList parse(const std::string& text, std::vector<std::string>& problems);

    // The options for a staged path, rules applied in order; marks the rules that matched.
    PackOptions optionsFor(const std::string& path);

    // Rules that matched no staged file (a mistyped pattern would otherwise do nothing).
    std::vector<const PackRule*> unmatched() const;

private:
    std::vector<PackRule> rules_;
};

// True when the pattern matches the whole path (see above).
bool matchesPattern(const std::string& pattern, const std::string& path);

// The values a file record's fields may take: setup reads a negative flags field as every bit
// set, and a rule past 7 means nothing of its own.
constexpr int kHighestFlags = 15;
constexpr int kLowestRule = -1;
constexpr int kHighestRule = 7;

// The name of the pack list in the staging folder; it is never packed itself.
constexpr const char* kPackListName = "pack.list";

}  // namespace setupkit
