// Creating and removing the single file's private folder (see PrivateFolder.h).
#include "tools/singlefile/PrivateFolder.h"

#include "common/ErrorText.h"
#include "common/WinHandles.h"

#include <windows.h>
#include <sddl.h>
#include <wincrypt.h>

#include <vector>

namespace singlefile {

namespace {

// "<what>, Error <code>", as the product reports a failed Windows call.
UnpackError failure(const std::string& what, DWORD code) {
    return UnpackError(winErrorText(what.c_str(), code));
}

std::string temporaryFolder() {
    // The size asked for includes the terminator; a result of 0 is a failure.
    const DWORD needed = ::GetTempPathA(0, nullptr);
    if (needed == 0) return std::string();
    std::vector<char> buffer(needed + 1);
    const DWORD n = ::GetTempPathA(static_cast<DWORD>(buffer.size()), buffer.data());
    if (n == 0 || n >= buffer.size()) return std::string();
    std::string path(buffer.data(), n);
    if (!path.empty() && path.back() == '\\') path.pop_back();
    return path;
}

// 16 hexadecimal digits from the system's cryptographic generator.
std::string unguessableName() {
    HCRYPTPROV provider = 0;
    if (!::CryptAcquireContextA(&provider, nullptr, nullptr, PROV_RSA_FULL,
                                CRYPT_VERIFYCONTEXT | CRYPT_SILENT)) {
        const DWORD error = ::GetLastError();
        throw failure("Setup cannot make a name for its temporary folder", error);
    }
    BYTE random[8] = {};
    const BOOL got = ::CryptGenRandom(provider, sizeof random, random);
    const DWORD error = ::GetLastError();
    ::CryptReleaseContext(provider, 0);
    if (!got) throw failure("Setup cannot make a name for its temporary folder", error);
    static const char kDigits[] = "0123456789abcdef";
    std::string name;
    for (BYTE b : random) {
        name += kDigits[b >> 4];
        name += kDigits[b & 15];
    }
    return name;
}

// The SID new objects of this process are owned by (the Administrators group when elevated,
// else the user), as SDDL text.
std::string ownerSid() {
    HANDLE raw = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &raw)) return std::string();
    win::Handle token(raw);
    DWORD size = 0;
    ::GetTokenInformation(token.get(), TokenOwner, nullptr, 0, &size);
    if (size == 0) return std::string();
    std::vector<char> buffer(size);
    if (!::GetTokenInformation(token.get(), TokenOwner, buffer.data(), size, &size))
        return std::string();
    char* text = nullptr;
    if (!::ConvertSidToStringSidA(reinterpret_cast<TOKEN_OWNER*>(buffer.data())->Owner, &text))
        return std::string();
    std::string sid = text;
    ::LocalFree(text);
    return sid;
}

// Full access for the owner and the system, inherited by everything below, nothing from the
// parent: other users, and unelevated programs of an elevated user, can neither read nor plant
// files between unpacking and setup's start.
class PrivateSecurity {
public:
    PrivateSecurity() {
        const std::string owner = ownerSid();
        if (owner.empty()) {
            const DWORD error = ::GetLastError();
            throw failure("Setup cannot tell who runs it", error);
        }
        const std::string sddl = "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;" + owner + ")";
        if (!::ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl.c_str(), SDDL_REVISION_1,
                                                                    &descriptor_, nullptr)) {
            const DWORD error = ::GetLastError();
            throw failure("Setup cannot protect its temporary folder", error);
        }
        attributes_.nLength = sizeof attributes_;
        attributes_.lpSecurityDescriptor = descriptor_;
        attributes_.bInheritHandle = FALSE;
    }
    ~PrivateSecurity() { ::LocalFree(descriptor_); }
    PrivateSecurity(const PrivateSecurity&) = delete;
    PrivateSecurity& operator=(const PrivateSecurity&) = delete;

    SECURITY_ATTRIBUTES* attributes() { return &attributes_; }

private:
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
    SECURITY_ATTRIBUTES attributes_{};
};

void removeOrSchedule(const std::string& path, bool folder) {
    const BOOL removed = folder ? ::RemoveDirectoryA(path.c_str()) : ::DeleteFileA(path.c_str());
    if (!removed) ::MoveFileExA(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}

void removeTree(const std::string& folder) {
    WIN32_FIND_DATAA found;
    win::FindHandle search(::FindFirstFileA((folder + "\\*").c_str(), &found));
    if (search) {
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..") continue;
            const std::string path = folder + "\\" + name;
            const DWORD attributes = found.dwFileAttributes;
            if (attributes & FILE_ATTRIBUTE_READONLY)
                ::SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
            if ((attributes & FILE_ATTRIBUTE_DIRECTORY) &&
                !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
                removeTree(path);
            else
                removeOrSchedule(path, (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
        } while (::FindNextFileA(search.get(), &found));
    }
    search.reset();
    removeOrSchedule(folder, true);
}

}  // namespace

PrivateFolder::PrivateFolder() {
    const std::string base = temporaryFolder();
    if (base.empty()) {
        const DWORD error = ::GetLastError();
        throw failure("Setup cannot find the temporary folder", error);
    }
    PrivateSecurity security;
    // A name that exists already is someone else's: never reuse it, draw another.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string path = base + "\\setup-" + unguessableName();
        if (::CreateDirectoryA(path.c_str(), security.attributes())) {
            path_ = path;
            return;
        }
        const DWORD error = ::GetLastError();
        if (error != ERROR_ALREADY_EXISTS)
            throw failure("Setup cannot create its temporary folder in \"" + base + "\"", error);
    }
    throw UnpackError("Setup cannot create its temporary folder in \"" + base + "\"");
}

PrivateFolder::~PrivateFolder() { remove(); }

void PrivateFolder::remove() {
    if (path_.empty()) return;
    removeTree(path_);
    path_.clear();
}

}  // namespace singlefile
