// PictureStatic: a window subclass that answers paint requests with the loaded picture.
#include "setup/PictureStatic.h"

#include "common/DialogPictures.h"
#include "common/ScreenDpi.h"
#include "common/WinHandles.h"

namespace {
// Replaces a control's window procedure so that it paints a picture, and puts the old one back on
// detach. This property on the window leads the static procedure to its object, so the object must
// stay at the same address while attached.
const char kSelfProperty[] = "PebrixSetupPictureStatic";
}

void PictureStatic::attach(HWND control, const std::string& path) {
    detach();
    if (!control) return;
    path_ = path;
    loaded_ = !path_.empty() && picture_.load(path_);
    size_ = picture_.drawnSize(dialogPictureScale(::GetParent(control), screenDpi()));
    control_ = control;
    ::SetPropA(control_, kSelfProperty, this);
    original_ = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(
        control_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PictureStatic::procedure)));
    ::InvalidateRect(control_, nullptr, TRUE);
}

void PictureStatic::detach() {
    if (control_) {
        if (original_)
            ::SetWindowLongPtrA(control_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
        ::RemovePropA(control_, kSelfProperty);
    }
    control_ = nullptr;
    original_ = nullptr;
    picture_.release();
    size_ = SIZE{0, 0};
    loaded_ = false;
}

bool PictureStatic::paintsPicture() const {
    const SIZE size = size_;
    return loaded_ && !path_.empty() && size.cx != 0 && size.cy != 0;
}

LRESULT CALLBACK PictureStatic::procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    auto* self = static_cast<PictureStatic*>(::GetPropA(window, kSelfProperty));
    if (!self) return ::DefWindowProcA(window, message, w, l);
    if (message == WM_PAINT && self->paintsPicture()) {
        win::PaintScope paint(window);
        self->picture_.render(paint.dc(), 0, 0, self->size_);
        return 0;
    }
    return ::CallWindowProcA(self->original_, window, message, w, l);
}
