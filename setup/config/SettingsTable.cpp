// The settings table and %NAME% expansion.
#include "setup/config/SettingsTable.h"

namespace {

// Lets raw return a reference even for a name with no entry.
const std::string kEmpty;

}  // namespace

void SettingsTable::set(const std::string& name, const std::string& value) {
    values_[name] = value;
}

bool SettingsTable::has(const std::string& name) const {
    return values_.find(name) != values_.end();
}

// The reference points into the table, so a later set of the same name changes the text seen
// through it.
const std::string& SettingsTable::raw(const std::string& name) const {
    auto found = values_.find(name);
    return found == values_.end() ? kEmpty : found->second;
}

std::string SettingsTable::get(const std::string& name) const {
    // Expansion works on a copy; the stored value keeps its references and follows later changes
    // to the settings they name.
    std::string value = raw(name);
    expand(value);
    return value;
}

bool SettingsTable::getBool(const std::string& name) const {
    const std::string value = get(name);
    // Only the first character decides, so "true" reads as false here, unlike in
    // IniDocument::getFlag.
    return !value.empty() && (value[0] == 'Y' || value[0] == 'y' || value[0] == '1');
}

std::uint32_t SettingsTable::getNumber(const std::string& name, int base) const {
    return parseUnsigned(get(name), base);
}

// With A = "x%B%" and B = "1", "%A%" becomes "x%B%" and then "x1". A lone '%' brought in by a
// value pairs with the next one in the text: with P = "50%", "%P% of %Q%" ends as "50Q%".
void SettingsTable::expand(std::string& text, ExpansionTrace* trace) const {
    std::size_t position = 0;
    for (std::size_t substitutions = 0; substitutions < kMaxSubstitutions; ++substitutions) {
        const std::size_t open = text.find('%', position);
        if (open == std::string::npos) return;
        const std::size_t close = text.find('%', open + 1);
        if (close == std::string::npos) return;
        const std::string name = text.substr(open + 1, close - open - 1);
        if (trace && !has(name)) trace->unknownNames.push_back(name);
        const std::string& value = raw(name);
        text.replace(open, close - open + 1, value);
        // Rescan from the start of the replacement, so references inside it expand as well.
        position = open;
    }
    // Only the bound leaves the loop: every other end returns inside it.
    if (trace) trace->stoppedAtBound = true;
}
