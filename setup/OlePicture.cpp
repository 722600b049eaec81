// OlePicture: file into a memory stream, stream into the OLE picture loader.
#include "setup/OlePicture.h"

#include <ocidl.h>

#include <optional>

#include "common/ScreenDpi.h"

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
    short type = PICTYPE_UNINITIALIZED;
    picture->get_Type(&type);
    pixels_ = type == PICTYPE_BITMAP || type == PICTYPE_ICON;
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
    pixels_ = false;
}

SIZE OlePicture::drawnSize(const dpi::Scale& scale) const {
    if (!pixels_) return size_;
    return SIZE{scale.apply(size_.cx), scale.apply(size_.cy)};
}

void OlePicture::render(HDC dc, int x, int y, SIZE size) const {
    if (!picture_ || size.cx == 0 || size.cy == 0) return;
    // At its natural size the picture is copied as it always was.
    std::optional<SmoothStretch> smooth;
    if (size.cx != size_.cx || size.cy != size_.cy) smooth.emplace(dc);
    // Source rectangle in HIMETRIC, whose y axis points up: start at the top, negative height.
    picture_->Render(dc, x, y, size.cx, size.cy, 0, heightHimetric_, widthHimetric_,
                     -heightHimetric_, nullptr);
}
