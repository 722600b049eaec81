// Compiles the handle owners once on their own, so a broken owner fails here first.
#include "common/WinHandles.h"
