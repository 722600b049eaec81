// Whether setup runs without the rights its installation needs (see AdministratorCheck.h).
#include "setup/AdministratorCheck.h"

#include <windows.h>

#include "common/WindowsVersion.h"

bool lacksAdministratorRights() {
    const WindowsVersion version;
    if (!version.isNT() || version.record().dwMajorVersion >= 6) return false;
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    if (!::AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0,
                                    0, 0, 0, 0, 0, &administrators))
        return false;  // the system cannot say; the installation itself will tell
    BOOL member = FALSE;
    const BOOL asked = ::CheckTokenMembership(nullptr, administrators, &member);
    ::FreeSid(administrators);
    return asked && !member;
}
