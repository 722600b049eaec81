// Choosing the libraries to unregister from setup.log.
#include "uninstall/RegisteredLibraries.h"

#include "install/log/LogReader.h"
#include "uninstall/TextTemplate.h"

namespace uninstall {

// Without a NUL byte find returns npos, and substr then keeps the whole text.
std::string systemPath(const std::string& text) { return text.substr(0, text.find('\0')); }

// The comparison is byte for byte, so letter case counts: "C:\App\A.dll" does not match a line
// "C:\App\a.dll".
bool listsFile(const LogReader& log, const char* section, const std::string& path) {
    const std::string wanted = systemPath(path);
    for (std::size_t i = 0; i < log.count(section); ++i) {
        std::string line;
        log.line(section, i, false, line);
        if (systemPath(line) == wanted) return true;
    }
    return false;
}

// The first matching line wins when a path is listed twice; index is left untouched when false is
// returned.
bool registeredLibraryIndex(const LogReader& log, const std::string& path, std::size_t& index) {
    const std::string wanted = systemPath(path);
    for (std::size_t i = 0; i < log.count("REGDLLS"); ++i) {
        std::string line;
        log.line("REGDLLS", i, false, line);
        if (systemPath(line) == wanted) {
            index = i;
            return true;
        }
    }
    return false;
}

bool mayUnregister(const LogReader& log, const std::string& library, LibraryScope scope) {
    // An empty path would otherwise equal an empty line of a section and pass as listed.
    if (systemPath(library).empty()) return false;
    const bool shared =
        listsFile(log, "SHAREDFILES", library) || listsFile(log, "STDFILES", library);
    const bool application = listsFile(log, "APPFILES", library);
    // A library in both APPFILES and SHAREDFILES passes for AnyFile but not for
    // ApplicationFileOnly.
    if (scope == LibraryScope::AnyFile) return shared || application;
    return application && !shared;
}

UnregistrationArgument parseUnregistrationArgument(const std::string& argument) {
    UnregistrationArgument out;
    out.folder = cutAfterLastBackslash(argument);
    const std::string tail = argument.substr(out.folder.size());
    if (tail.empty()) return out;
    // At most nine digits: an index no log reaches, and no overflow on the way.
    if (tail.size() > 9 || tail.find_first_not_of("0123456789") != std::string::npos) {
        out.valid = false;
        return out;
    }
    out.oneLibrary = true;
    // The tail is one to nine digits here, so stoul cannot throw. Whether the log has such a line
    // is not checked here.
    out.index = static_cast<std::size_t>(std::stoul(tail));
    return out;
}

}  // namespace uninstall
