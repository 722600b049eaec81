// OlePicture: file into a memory stream, stream into the OLE picture loader.
#include "setup/OlePicture.h"

#include <ocidl.h>

namespace {

// Owns a movable global memory block until a stream takes it over.
struct GlobalBlock {
    HGLOBAL handle = nullptr;
    ~GlobalBlock() {
        if (handle) ::GlobalFree(handle);
    }
};

}  // namespace

bool OlePicture::load(const std::string& path) {
    release();
    win::Handle file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    DWORD size = ::GetFileSize(file.get(), nullptr);
    if (size == INVALID_FILE_SIZE || size == 0) return false;

    GlobalBlock block;
    block.handle = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block.handle) return false;
    void* bytes = ::GlobalLock(block.handle);
    if (!bytes) return false;
    DWORD read = 0;
    BOOL ok = ::ReadFile(file.get(), bytes, size, &read, nullptr);
    ::GlobalUnlock(block.handle);
    if (!ok || read != size) return false;

    win::ComPtr<IStream> stream;
    // The stream frees the block when it is released.
    if (FAILED(::CreateStreamOnHGlobal(block.handle, TRUE, stream.receive()))) return false;
    block.handle = nullptr;

    win::ComPtr<IPicture> picture;
    if (FAILED(::OleLoadPicture(stream.get(), static_cast<LONG>(size), FALSE, IID_IPicture,
                                picture.receiveVoid())) ||
        !picture)
        return false;

    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    picture->get_Width(&w);
    picture->get_Height(&h);
    win::WindowDc screen(nullptr);
    int dpiX = ::GetDeviceCaps(screen.get(), LOGPIXELSX);
    int dpiY = ::GetDeviceCaps(screen.get(), LOGPIXELSY);
    size_.cx = static_cast<LONG>(static_cast<long long>(w) * dpiX / 2540);
    size_.cy = static_cast<LONG>(static_cast<long long>(h) * dpiY / 2540);
    widthHimetric_ = w;
    heightHimetric_ = h;
    picture_ = std::move(picture);
    return true;
}

void OlePicture::release() {
    picture_.reset();
    widthHimetric_ = 0;
    heightHimetric_ = 0;
    size_ = SIZE{0, 0};
}

void OlePicture::render(HDC dc, int x, int y) const {
    if (!picture_ || size_.cx == 0 || size_.cy == 0) return;
    // Source rectangle in HIMETRIC, whose y axis points up: start at the top, negative height.
    picture_->Render(dc, x, y, size_.cx, size_.cy, 0, heightHimetric_, widthHimetric_,
                     -heightHimetric_, nullptr);
}
