// Printing check's findings and its exit code.
#include "tools/setupkit/Findings.h"

namespace setupkit {

namespace {

// One finding per line: a line end inside a quoted value (a file saved with LF only runs its
// values on) is shown as \r or \n.
std::string oneLine(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

}  // namespace

std::string quoted(const std::string& text) {
    return "\"" + (text.size() > 60 ? text.substr(0, 60) + "..." : text) + "\"";
}

void Findings::print(std::ostream& out) const {
    int errors = 0, warnings = 0;
    for (const Finding& f : list_) {
        out << oneLine(f.file);
        if (f.line > 0) out << ":" << f.line;
        out << (f.severity == Severity::Error ? ": error: " : ": warning: ") << oneLine(f.text)
            << "\n";
        (f.severity == Severity::Error ? errors : warnings)++;
    }
    if (list_.empty()) {
        out << "no findings\n";
    } else {
        out << errors << (errors == 1 ? " error, " : " errors, ") << warnings
            << (warnings == 1 ? " warning\n" : " warnings\n");
    }
}

int Findings::exitCode() const {
    int code = 0;
    // An error settles the result at once; a warning does not, because an error may still follow.
    for (const Finding& f : list_) {
        if (f.severity == Severity::Error) return 2;
        code = 1;
    }
    return code;
}

}  // namespace setupkit
