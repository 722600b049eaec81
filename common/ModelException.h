// Misuse of the uninstaller's document object, reported at the top level as "Model Exception".
#pragma once

#include "common/AppException.h"

class ModelException : public AppException {
public:
    enum Reason {
        Busy = 1,       // open() called while an open is running
        NotOpened = 2,  // the log was asked for before the document was opened
    };

    explicit ModelException(Reason reason) : reason_(reason) {}
    Reason reason() const { return reason_; }

private:
    Reason reason_;
};
