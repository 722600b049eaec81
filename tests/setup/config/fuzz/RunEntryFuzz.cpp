// Fuzzes the run-app entry reader and the language list with arbitrary entries.
#include "common/RunEntry.h"
#include "setup/config/LanguageTexts.h"
#include "setup/config/SettingsTable.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    SettingsTable table;
    table.set("A", text.substr(0, 8));
    table.set("B", "%A%,%B%");
    const RunEntry entry(text, [&table](std::string& field) { table.expand(field); });
    const RunEntry plain(text);
    // Without expansion no field can hold more than the entry.
    if (plain.program.size() > size || plain.arguments.size() > size) __builtin_trap();
    entry.commandLine(entry.programNeedsQuoting());
    std::string name;
    for (std::size_t i = 0; language::listEntry(text, i, name); ++i) {
        if (name.find(',') != std::string::npos) __builtin_trap();
    }
    return 0;
}
