// browseForFolder: the desktop as root, a callback for the caption, the path of the choice.
#include "setup/FolderBrowser.h"

#include <shlobj.h>

#include "common/WinException.h"
#include "common/WinHandles.h"

namespace {

// Frees an item id list with the shell's allocator.
class ItemList {
public:
    // The allocator is borrowed without a reference being added, so it must outlive this object.
    explicit ItemList(IMalloc* allocator) : allocator_(allocator) {}
    ~ItemList() {
        if (items_) allocator_->Free(items_);
    }
    ItemList(const ItemList&) = delete;
    ItemList& operator=(const ItemList&) = delete;
    // For calls that write a new list through a pointer. A list already held is not freed here, so
    // use it only while the holder is empty.
    LPITEMIDLIST* receive() { return &items_; }
    LPITEMIDLIST get() const { return items_; }
    void reset(LPITEMIDLIST items) {
        if (items_) allocator_->Free(items_);
        items_ = items;
    }

private:
    IMalloc* allocator_;
    LPITEMIDLIST items_ = nullptr;
};

// data is the lParam set in BROWSEINFOA, the address of title. It stays valid because
// SHBrowseForFolderA returns only after the browser has closed.
int CALLBACK browseCallback(HWND browser, UINT message, LPARAM /*l*/, LPARAM data) {
    if (message == BFFM_INITIALIZED)
        ::SetWindowTextA(browser, reinterpret_cast<const std::string*>(data)->c_str());
    return 0;
}

}  // namespace

bool browseForFolder(HWND owner, const std::string& prompt, const std::string& title,
                     std::string& chosen) {
    win::ComPtr<IMalloc> allocator;
    if (FAILED(::SHGetMalloc(allocator.receive())))
        throw WinException("Couldn't obtain Shell Malloc");
    win::ComPtr<IShellFolder> desktop;
    if (FAILED(::SHGetDesktopFolder(desktop.receive())))
        throw WinException("SHGetDesktopFolder failed");

    // The root: the empty display name parsed against the desktop. COM wants UTF-16 here.
    wchar_t empty[1] = {L'\0'};
    // Declared after allocator, as choice is, so both lists are freed before the allocator is
    // released.
    ItemList root(allocator.get());
    ULONG eaten = 0;
    // A root that cannot be parsed gives false, which the caller cannot tell from a cancel.
    if (FAILED(desktop->ParseDisplayName(owner, nullptr, empty, &eaten, root.receive(), nullptr)))
        return false;

    // The shell writes the chosen item's display name here and expects room for MAX_PATH
    // characters. The path comes from the item list instead.
    char displayName[MAX_PATH] = {};
    BROWSEINFOA info{};
    info.hwndOwner = owner;
    info.pidlRoot = root.get();
    info.pszDisplayName = displayName;
    info.lpszTitle = prompt.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    info.lpfn = &browseCallback;
    info.lParam = reinterpret_cast<LPARAM>(&title);

    ItemList choice(allocator.get());
    choice.reset(::SHBrowseForFolderA(&info));
    if (!choice.get()) return false;
    char path[MAX_PATH] = {};
    // chosen is assigned only after this succeeds, so a false result leaves the caller's string
    // unchanged.
    if (!::SHGetPathFromIDListA(choice.get(), path)) return false;
    chosen = path;
    return true;
}
