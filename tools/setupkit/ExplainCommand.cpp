// setupkit explain FOLDER: what a default installation does, and what removal takes away.
#include "tools/setupkit/Commands.h"

namespace setupkit {

int runExplain(const Arguments&, std::ostream&, std::ostream& err) {
    err << "setupkit: explain is not built yet\n";
    return kUsageError;
}

}  // namespace setupkit
