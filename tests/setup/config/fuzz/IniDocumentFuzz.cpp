// Fuzzes INI lookups, record lines and %NAME% expansion over settings taken from the input.
#include "setup/config/IniDocument.h"
#include "setup/config/SettingsTable.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const IniDocument doc(text);
    // Section and key names from the input itself, so matches actually happen.
    const std::string section = text.substr(0, text.find('\n') < 16 ? text.find('\n') : 4);
    const std::string key = size > 6 ? text.substr(4, 3) : std::string("K");
    SettingsTable table;
    table.set(key, doc.getString(section, key));
    table.set("A", doc.getString("A", "A"));
    table.set(section, text.substr(0, 64));
    doc.getInt(section, key);
    doc.getFlag(section, key);
    std::string line;
    const std::size_t count = doc.sectionLineCount(section);
    for (std::size_t i = 0; i <= count; ++i) {
        const bool found = doc.sectionLine(section, i, line);
        if (found != (i < count)) __builtin_trap();
        if (found && line.find("\r\n") != std::string::npos) __builtin_trap();
        table.expand(line);
    }
    std::string expanded = text;
    table.expand(expanded);
    table.getNumber(key, 16);
    table.getBool(section);
    return 0;
}
