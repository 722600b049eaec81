// Finding the program of the entry before removal when its path holds commas.
#include "uninstall/BeforeUninstallEntry.h"

namespace uninstall {

RunEntry beforeUninstallEntry(const std::string& text,
                              const std::function<bool(const std::string&)>& isExistingFile) {
    if (text.find(',') == std::string::npos) return RunEntry(text);
    if (isExistingFile(text)) {
        RunEntry entry;
        entry.program = text;
        entry.arguments = text;
        return entry;
    }
    // Runs of two or more fields, longest first; a single field is what the plain reading takes.
    for (std::size_t end = text.rfind(','); end != std::string::npos && end > 0;
         end = text.rfind(',', end - 1)) {
        const std::string program = text.substr(0, end);
        if (program.find(',') == std::string::npos) break;
        if (!isExistingFile(program)) continue;
        // An empty first field stands in for the program, so the rest keeps its field positions.
        RunEntry entry("," + text.substr(end + 1));
        entry.program = program;
        return entry;
    }
    return RunEntry(text);
}

}  // namespace uninstall
