// Printing check's findings and its exit code.
#include "tools/setupkit/Findings.h"

namespace setupkit {

// Prints the findings in stored order while counting them by severity, then a total with matching
// singular or plural; exitCode reduces the same list to one number.
void Findings::print(std::ostream& out) const {
    int errors = 0, warnings = 0;
    for (const Finding& f : list_) {
        out << f.file;
        if (f.line > 0) out << ":" << f.line;
        out << (f.severity == Severity::Error ? ": error: " : ": warning: ") << f.text << "\n";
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
