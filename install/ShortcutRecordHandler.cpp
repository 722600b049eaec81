// Shell links and Internet shortcuts.
#include "install/ShortcutRecordHandler.h"

#include "common/FileSystem.h"
#include "common/WorkerProgress.h"
#include "install/ErrorLog.h"
#include "install/RecordTokenizer.h"
#include "install/RegistryFieldReader.h"
#include "install/ShortcutFolder.h"
#include "install/log/InstallLog.h"

#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>

#include <utility>

// The Internet shortcut's interface is missing from the toolchain's headers. Only SetURL is
// called, so only the methods up to it are declared; the order is the interface's.
// Trap: it must not go into the anonymous namespace. The compiler then knows every class that
// could implement it in this program - none - and turns the call into unreachable code.
struct IUniformResourceLocatorA : public IUnknown {
    // COM calls go by position: this is the fourth slot, right after the three methods of
    // IUnknown.
    virtual HRESULT STDMETHODCALLTYPE SetURL(LPCSTR url, DWORD flags) = 0;
};

namespace {

const CLSID kClsidInternetShortcut = {
    0xFBF23B40, 0xE3F0, 0x101B, {0x84, 0x88, 0x00, 0xAA, 0x00, 0x3E, 0x56, 0xF8}};
const IID kIidUniformResourceLocatorA = {
    0xFBF23B80, 0xE3F0, 0x101B, {0x84, 0x88, 0x00, 0xAA, 0x00, 0x3E, 0x56, 0xF8}};
// Lets "www.example.org" stand for "http://www.example.org".
const DWORD kSetUrlUseDefaultProtocol = 2;

}  // namespace

ShortcutRecordHandler::ShortcutRecordHandler(InstallLog& log, ErrorLog& errorLog,
                                             WorkerProgress* progress, FieldExpander expand,
                                             const std::string& status)
    : log_(log), errorLog_(errorLog), progress_(progress), expand_(std::move(expand)) {
    setStatus(status);
}

ShortcutRecordHandler::~ShortcutRecordHandler() { setStatus(""); }

void ShortcutRecordHandler::setStatus(const std::string& text) const {
    if (progress_ != nullptr) progress_->setStatus(text);
}

// Each call moves the reader on, so calls must follow the order of the fields in the record.
std::string ShortcutRecordHandler::nextField(ShortcutFieldReader& fields) const {
    std::string field = fields.next();
    expand(field);
    return field;
}

void ShortcutRecordHandler::expand(std::string& field) const {
    if (expand_) expand_(field);
}

void ShortcutRecordHandler::process(const std::string& record) {
    ShortcutFieldReader fields(record);
    // The first two fields are taken here; the reader then goes on to the write method, which
    // continues at the third.
    const std::string type = nextField(fields);
    std::string linkPath = nextField(fields);
    expand(linkPath);  // once more, so a path built from variables settles
    if (linkPath.empty()) {
        errorLog_.add("bad format Shortcut record:link path is empty");
        return;
    }
    const std::string folder = shortcutFolderOf(linkPath);
    // This comes before the type is looked at, so a record of unknown type still gets its folder.
    // A failure is reported but does not end the record.
    if (!makeFolder(folder)) errorLog_.add("can't make dir for shortcut:", folder);

    // Only the first letter counts, and only in lower case: "shortcut" makes a shell link, "S" is
    // an unknown type.
    const char kind = type.empty() ? '\0' : type[0];
    if (kind == 'i' || kind == 'w') {
        writeInternetShortcut(linkPath + ".url", fields);
    } else if (kind == 's') {
        writeShellLink(linkPath + ".lnk", fields);
    } else {
        errorLog_.add("Unknown link type:", type);
    }
}

bool ShortcutRecordHandler::makeFolder(const std::string& folder) {
    if (folder.empty()) return true;
    if (folder.size() >= 2 && folder[1] == ':') {
        if (folder.size() < 4) return true;  // a drive root
        const std::string root = folder.substr(0, 3);
        const UINT drive = ::GetDriveTypeA(root.c_str());
        if (drive == DRIVE_UNKNOWN || drive == DRIVE_NO_ROOT_DIR) return false;
    }
    if (win::folderExists(folder)) return true;
    for (const std::string& level : shortcutFolderLevels(folder)) {
        if (::CreateDirectoryA(level.c_str(), nullptr)) log_.add(LogKind::Folder, level);
    }
    if (::CreateDirectoryA(folder.c_str(), nullptr)) log_.add(LogKind::Folder, folder);
    return win::folderExists(folder);
}

void ShortcutRecordHandler::writeShellLink(const std::string& path, ShortcutFieldReader& fields) {
    // CoCreateInstance needs COM initialized on the calling thread, which this class leaves to its
    // caller.
    win::ComPtr<IShellLinkA> link;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                  link.receiveVoid()))) {
        errorLog_.add("can't get IShellLink interface");
        return;
    }
    std::string target = nextField(fields);
    expand(target);
    link->SetPath(target.c_str());
    const std::string arguments = nextField(fields);
    if (!arguments.empty()) link->SetArguments(arguments.c_str());
    const std::string iconFile = nextField(fields);
    // Read even when there is no icon file, or the show command would be taken from the wrong
    // field. An empty index converts to 0.
    const std::string iconIndex = nextField(fields);
    if (!iconFile.empty()) {
        link->SetIconLocation(iconFile.c_str(),
                              static_cast<int>(RecordTokenizer::toNumber(iconIndex)));
    }
    const std::string showCommand = nextField(fields);
    // An empty field keeps the link object's own default, whereas text that is not numeric is
    // passed on as 0.
    if (!showCommand.empty())
        link->SetShowCmd(static_cast<int>(RecordTokenizer::toNumber(showCommand)));
    const std::string workingFolder = nextField(fields);
    if (!workingFolder.empty()) link->SetWorkingDirectory(workingFolder.c_str());
    save(link.get(), path, true);
}

void ShortcutRecordHandler::writeInternetShortcut(const std::string& path,
                                                  ShortcutFieldReader& fields) {
    // Failing to get the object or to set the address ends the record without an error text; only
    // a failed save is reported.
    win::ComPtr<IUniformResourceLocatorA> shortcut;
    if (FAILED(::CoCreateInstance(kClsidInternetShortcut, nullptr, CLSCTX_INPROC_SERVER,
                                  kIidUniformResourceLocatorA, shortcut.receiveVoid()))) {
        return;
    }
    const std::string address = nextField(fields);
    if (FAILED(shortcut->SetURL(address.c_str(), kSetUrlUseDefaultProtocol))) return;
    save(shortcut.get(), path, false);
}

void ShortcutRecordHandler::save(IUnknown* object, const std::string& path,
                                 bool reportMissingInterface) {
    win::ComPtr<IPersistFile> file;
    if (FAILED(object->QueryInterface(IID_IPersistFile, file.receiveVoid()))) {
        if (reportMissingInterface) errorLog_.add("can't get IPersistFile interface");
        return;
    }
    // IPersistFile takes UTF-16 only; the path is converted from the ANSI code page into the
    // fixed-size buffer its interface allows. A longer path cannot be saved.
    WCHAR widePath[MAX_PATH];
    const bool converted =
        ::MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, widePath, MAX_PATH) != 0;
    log_.aboutToMakeAs(LogCategory::Shortcut, LogKind::File, path);
    if (!converted || FAILED(file->Save(widePath, FALSE))) {
        errorLog_.add("can't save shortcut:", path);
        return;
    }
    log_.addAs(LogCategory::Shortcut, LogKind::File, path);
}
