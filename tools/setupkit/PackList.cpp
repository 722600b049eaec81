// Reading pack.list and applying its rules.
#include "tools/setupkit/PackList.h"

#include "install/FileRecord.h"

#include <algorithm>
#include <cstdlib>

namespace setupkit {

namespace {

// Splits a line at blanks; a double-quoted stretch keeps its blanks (for destinations such as
// "%AppDir%\My Documents\"). False for an unclosed quote.
bool splitWords(const std::string& line, std::vector<std::string>& words) {
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (char c : line) {
        if (c == '"') {
            // A quotation mark only switches the mode and may stand inside a word, so to="My
            // Documents\" gives the one word to=My Documents\. The backslash escapes nothing here
            // and the mark after it still closes the stretch.
            quoted = !quoted;
            // Set here as well as for plain characters, so that "" counts as an empty word instead
            // of vanishing.
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
            // A run of blanks ends at most one word, because inWord is already false at the second
            // blank.
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return !quoted;
}

// A decimal number from lowest to highest.
bool readNumber(const std::string& text, int lowest, int highest, int& value) {
    // Needed because strtol on an empty text stops at once on the terminator and would pass as 0.
    if (text.empty()) return false;
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    // Any leftover character refuses the text, so "3x" fails. A number too large for long comes
    // back from strtol as the limit of long, which lies outside the small ranges used here. The
    // caller's value stays untouched on failure.
    if (*end != '\0' || number < lowest || number > highest) return false;
    value = static_cast<int>(number);
    return true;
}

// Applies one option; false with a reason when it is not one pack knows.
bool apply(const std::string& option, PackOptions& options, std::string& reason) {
    // Only the first '=' divides name from value, so a value may hold more of them. Without one,
    // substr up to npos takes the whole option as the name.
    const std::size_t equals = option.find('=');
    const std::string name = option.substr(0, equals);
    const std::string value =
        equals == std::string::npos ? std::string() : option.substr(equals + 1);
    const bool hasValue = equals != std::string::npos;
    // Options without a value and options with one are separate sets: "shared=" or a bare "rule"
    // ends as an unknown option. The three flag words here add their bit to what earlier options
    // left in flags.
    if (!hasValue) {
        if (name == "text")
            options.text = true;
        else if (name == "binary")
            options.text = false;
        else if (name == "shared")
            options.flags |= FileRecord::CountShared;
        else if (name == "register")
            options.flags |= FileRecord::RegisterLibrary;
        else if (name == "unlogged")
            options.flags |= FileRecord::NotLogged;
        else {
            reason = "unknown option \"" + option + "\"";
            return false;
        }
        return true;
    }
    if (name == "in") {
        if (value == "zip")
            options.placement = Placement::Archive;
        else if (value == "setup")
            options.placement = Placement::SetupFolder;
        else if (value == "both")
            options.placement = Placement::Both;
        else {
            reason = "in= takes zip, setup or both, not \"" + value + "\"";
            return false;
        }
    } else if (name == "section") {
        if (value == "application")
            options.section = FileSection::Application;
        else if (value == "shared")
            options.section = FileSection::Shared;
        else if (value == "system")
            options.section = FileSection::System;
        else {
            reason = "section= takes application, shared or system, not \"" + value + "\"";
            return false;
        }
    } else if (name == "rule") {
        if (!readNumber(value, kLowestRule, kHighestRule, options.rule)) {
            reason =
                "rule= takes a number from -1 to 7 (0 to 6 replace, 7 or -1 keep an "
                "existing file), not \"" +
                value + "\"";
            return false;
        }
    } else if (name == "flags") {
        // This replaces the whole flags value where the flag words add to it, so order counts:
        // "shared flags=2" leaves 2, while "flags=2 shared" keeps 2 and adds the shared bit.
        if (!readNumber(value, 0, kHighestFlags, options.flags)) {
            reason =
                "flags= takes a number from 0 to 15 (2 register, 4 shared, 8 unlogged, "
                "added), not \"" +
                value + "\"";
            return false;
        }
    } else if (name == "to") {
        // Taken as written, without any check. A bare "to=" sets the destination back to empty,
        // which undoes an earlier line's choice.
        options.destination = value;
    } else if (name == "label") {
        options.label = value;
    } else {
        reason = "unknown option \"" + name + "=\"";
        return false;
    }
    return true;
}

}  // namespace

bool matchesPattern(const std::string& pattern, const std::string& path) {
    // The pattern as steps: a character, '?', '*' (within a folder) or '**' (across folders).
    enum Kind { Literal, AnyOne, Star, StarStar };
    struct Step {
        Kind kind;
        char c;
    };
    std::vector<Step> steps;
    for (std::size_t p = 0; p < pattern.size(); ++p) {
        if (pattern[p] == '*') {
            // Two stars are read as one step, and the second is skipped below; "***" therefore
            // becomes '**' followed by '*'.
            const bool crossesFolders = p + 1 < pattern.size() && pattern[p + 1] == '*';
            steps.push_back({crossesFolders ? StarStar : Star, '*'});
            if (crossesFolders) ++p;
        } else {
            steps.push_back({pattern[p] == '?' ? AnyOne : Literal, pattern[p]});
        }
    }
    // Which steps the path read so far can have reached, all at once: one pass over the path,
    // each character moving every reached step, so no choice of a star is ever tried again.
    std::vector<char> reached(steps.size() + 1, 0), next(steps.size() + 1, 0);
    // A star may stand for nothing, so reaching it also reaches the step after it. Going upward
    // lets one pass carry through several stars in a row.
    auto passStars = [&steps](std::vector<char>& at) {
        for (std::size_t k = 0; k < steps.size(); ++k)
            if (at[k] && (steps[k].kind == Star || steps[k].kind == StarStar)) at[k + 1] = 1;
    };
    reached[0] = 1;
    // Done before the first character too, so that "*" matches an empty path and a leading star
    // can be skipped.
    passStars(reached);
    for (const char c : path) {
        std::fill(next.begin(), next.end(), 0);
        for (std::size_t k = 0; k < steps.size(); ++k) {
            if (!reached[k]) continue;
            switch (steps[k].kind) {
            case Literal:
                if (c == steps[k].c) next[k + 1] = 1;
                break;
            case AnyOne:
                if (c != '/') next[k + 1] = 1;
                break;
            case Star:
                // The star stays reached after taking a character, and passStars then opens the
                // step behind it again. For "a*" and "ab", 'a' reaches entries 1 and 2, 'b' keeps
                // both, and entry 2 means a match; for "a/b" the '/' clears them all.
                if (c != '/') next[k] = 1;
                break;
            case StarStar: next[k] = 1; break;
            }
        }
        passStars(next);
        reached.swap(next);
    }
    return reached[steps.size()] != 0;
}

PackList PackList::parse(const std::string& text, std::vector<std::string>& problems) {
    PackList list;
    std::size_t start = 0;
    std::size_t lineNumber = 0;
    // With <=, an empty text or one ending in a line break gives a last empty line, which is
    // skipped. The loop ends because start then becomes size + 1.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        ++lineNumber;
        start = end + 1;
        std::vector<std::string> words;
        const std::size_t first = line.find_first_not_of(" \t\r");
        // Blank lines are still counted, so the reported numbers agree with an editor's. A pattern
        // that begins with '#' has to be quoted; a '#' later in a line starts no comment.
        if (first == std::string::npos || line[first] == '#') continue;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (!splitWords(line, words)) {
            problems.push_back(where + "a quotation mark is not closed");
            continue;
        }
        PackRule rule;
        rule.line = lineNumber;
        // There is at least one word here, since the line holds a character that is not blank and
        // its quotes are closed.
        rule.pattern = words[0];
        rule.options.assign(words.begin() + 1, words.end());
        // The options are tried on a throwaway object, so mistakes show up when the list is read
        // and not once per staged file.
        PackOptions probe;
        std::string reason;
        bool readable = true;
        for (const std::string& option : rule.options) {
            if (!apply(option, probe, reason)) {
                problems.push_back(where + reason);
                // The loop goes on, so each bad option of the line is reported, but one is enough
                // to drop the whole rule.
                readable = false;
            }
        }
        if (readable) list.rules_.push_back(rule);
    }
    return list;
}

// Starts from the defaults and lets each matching rule change them in file order. Not const,
// because it sets matched, which unmatched() reads later.
PackOptions PackList::optionsFor(const std::string& path) {
    PackOptions options;
    std::string unused;
    for (PackRule& rule : rules_) {
        if (!matchesPattern(rule.pattern, path)) continue;
        rule.matched = true;
        // The result can be ignored: parse kept only rules whose options all passed apply, and
        // whether an option passes does not depend on the options before it.
        for (const std::string& option : rule.options) apply(option, options, unused);
    }
    return options;
}

// Tells something only after optionsFor has run for the staged files; before that, every rule is
// listed. The pointers lead into rules_, so they are good only as long as this list lives
// unchanged.
std::vector<const PackRule*> PackList::unmatched() const {
    std::vector<const PackRule*> result;
    for (const PackRule& rule : rules_)
        if (!rule.matched) result.push_back(&rule);
    return result;
}

}  // namespace setupkit
