// The installer's table of named settings with %NAME% expansion, and the flag and number rules
// every setting is read with (the number readers are common/NumberParsing.h).
#pragma once

#include "common/NumberParsing.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// What one expansion met, for tools that explain a configuration: the names it replaced by
// nothing (an empty name for "%%") and whether it stopped at the substitution bound.
struct ExpansionTrace {
    std::vector<std::string> unknownNames;
    bool stoppedAtBound = false;
};

class SettingsTable {
public:
    // Names compare byte by byte, case-sensitively; a name with no entry reads as empty text.
    void set(const std::string& name, const std::string& value);
    bool has(const std::string& name) const;
    // The stored value, not expanded; empty when absent.
    const std::string& raw(const std::string& name) const;

    // The stored value with its variables expanded.
    std::string get(const std::string& name) const;
    // True when the expanded value's first character is 'Y', 'y' or '1'.
    bool getBool(const std::string& name) const;
    // The expanded value read as strtoul reads it (32-bit), in base 10 or 16.
    std::uint32_t getNumber(const std::string& name, int base) const;

    // Replaces every %NAME% in text by the stored (unexpanded) value, or by nothing when the
    // name has no entry, and rescans the replacement. A lone '%' stays; "%%" vanishes. A value
    // that refers to itself would never end, so a call stops after kMaxSubstitutions.
    void expand(std::string& text) const { expand(text, nullptr); }
    // The same, noting in trace (when not null) what the expansion met.
    void expand(std::string& text, ExpansionTrace* trace) const;

    static constexpr std::size_t kMaxSubstitutions = 1000;

private:
    std::map<std::string, std::string> values_;
};
