// Whether this run of setup has the rights its installation needs. From Vista on the manifest
// (requireAdministrator) makes the system elevate setup before it starts, or not start it; on
// the NT systems before (XP, 2000) nothing asks, and a limited user's setup would fail half way,
// after the product was registered for removal. The 95 family has no such rights.
#pragma once

// True when the system gives no elevation by manifest and the user is not an administrator.
bool lacksAdministratorRights();
