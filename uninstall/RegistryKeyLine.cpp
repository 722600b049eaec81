// The rules that keep the uninstaller from deleting registry keys it must never touch.
#include "uninstall/RegistryKeyLine.h"

#include "common/RegistryKeyText.h"
#include "common/RegistryRoot.h"

#include "uninstall/TextTemplate.h"

#include <utility>

namespace uninstall {

namespace {

bool equalsNoCase(const std::string& a, const char* b) {
    std::string::size_type i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return i == a.size() && b[i] == '\0';
}

}  // namespace

RegistryKeyLine parseRegistryKeyLine(const std::string& line) {
    RegistryKeyLine out;
    RegistryKeyText text = parseRegistryKeyText(line);
    out.root = std::move(text.root);
    out.keyPath = std::move(text.keyPath);
    // The registry functions take a C string: whatever follows a NUL byte never reaches them.
    out.keyPath = out.keyPath.substr(0, out.keyPath.find('\0'));
    if (!parseRegistryRoot(out.root)) return out;
    const PathParts parts = splitAtLastBackslash(out.keyPath);
    if (parts.name.empty() || equalsNoCase(parts.name, "SOFTWARE")) return out;
    if (!parts.folder.empty()) {
        out.deletable = true;
    } else if (out.root == "HKCR" && out.keyPath.find('\\') == std::string::npos) {
        out.deletable = true;
        out.classesTopLevel = true;
        out.extensionKey = parts.name[0] == '.';
    }
    return out;
}

}  // namespace uninstall
