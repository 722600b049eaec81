// Lightweight elements: placement, pictures and labels.
#include "game/toolkit/Element.h"

#include "game/toolkit/Form.h"

namespace toolkit {

// Places and repaints a form's elements: pictures are painted straight into a given context, while
// a label owns a child window that copies the form's scene and writes its caption over it. Setters
// store the value first and then ask for repainting, so what is painted comes from the stored
// fields. A label's setters also work before createWindow has run, because they test the window
// handle.
Element::Element(Form& form, std::string name, int index)
    : form_(&form), name_(std::move(name)), index_(index) {
    // Only the base part exists at this point, so a virtual call made from here would not reach
    // the derived class.
    form.add(*this);
}

void Element::invalidate() const {
    if (lightweight()) form_->invalidate(rect());
}

void Element::move(int left, int top) {
    if (left == left_ && top == top_) return;
    // Invalidated before and after the change, so that both the area left behind and the new one
    // are repainted; resize does the same.
    invalidate();
    left_ = left;
    top_ = top;
    invalidate();
    placementChanged();
}

void Element::resize(int width, int height) {
    if (width == width_ && height == height_) return;
    invalidate();
    width_ = width;
    height_ = height;
    invalidate();
    placementChanged();
}

void Element::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    invalidate();
    placementChanged();
}

void PictureElement::setPicture(PictureRef picture) {
    invalidate();
    picture_ = std::move(picture);
    // The element takes the picture's size; without a picture it keeps its old one. An equal size
    // makes resize return early, which is why this method invalidates by itself.
    if (picture_) resize(picture_->width(), picture_->height());
    invalidate();
}

void PictureElement::setBorder(bool single) {
    border_ = single;
    invalidate();
}

void PictureElement::paint(HDC dc) const {
    RECT r = rect();
    // The edge shrinks r to its inside, so the picture gets less room than the element: 100 x 147
    // leaves 96 x 143.
    if (border_) {
        ::DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    }
    if (picture_) picture_->draw(dc, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

Label::~Label() {
    // The window can outlive this object; with the pointer cleared, windowProc no longer calls
    // into it.
    if (hwnd_) ::SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
}

void Label::setCaption(const std::string& caption) {
    caption_ = caption;
    if (hwnd_) ::SetWindowTextA(hwnd_, caption_.c_str());
    redraw();
}

void Label::setFont(HFONT font) {
    font_ = font;
    redraw();
}

void Label::setStyle(LabelStyle style) {
    style_ = style;
    redraw();
}

void Label::redraw() const {
    if (hwnd_) ::InvalidateRect(hwnd_, nullptr, FALSE);
}

void Label::placementChanged() {
    if (!hwnd_) return;
    ::MoveWindow(hwnd_, left(), top(), width(), height(), TRUE);
    ::ShowWindow(hwnd_, visible() ? SW_SHOWNA : SW_HIDE);
}

void Label::createWindow(HWND parent) {
    // The window class is registered once and shared by all labels.
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = &Label::windowProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "PebrixLabel";
        ::RegisterClassA(&wc);
        registered = true;
    }
    hwnd_ = ::CreateWindowExA(
        0, "PebrixLabel", caption_.c_str(), WS_CHILD | (visible() ? WS_VISIBLE : 0), left(), top(),
        width(), height(), parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId_)),
        ::GetModuleHandleA(nullptr), nullptr);
    // Messages sent during creation arrive before this pointer is set, so windowProc must cope
    // with a null self.
    if (hwnd_) ::SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

LRESULT CALLBACK Label::windowProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<Label*>(::GetWindowLongPtrA(h, GWLP_USERDATA));
    switch (msg) {
    case WM_NCHITTEST: return HTTRANSPARENT;  // the form under it hears the pointer
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
        if (self) {
            // Painting draws the form's scene, which runs form code: nothing may unwind here.
            Form::guard([&] { self->paintWindow(); });
            return 0;
        }
        break;
    default: break;
    }
    return ::DefWindowProcA(h, msg, wp, lp);
}

void Label::paintWindow() {
    // Comes before the early returns, so that each of them still ends the paint request; otherwise
    // Windows would keep sending WM_PAINT.
    win::PaintScope ps(hwnd_);
    const int w = width(), h = height();
    if (w <= 0 || h <= 0) return;
    win::MemoryDc buffer(::CreateCompatibleDC(ps.dc()));
    win::Bitmap surface(::CreateCompatibleBitmap(ps.dc(), w, h));
    if (!buffer || !surface) return;
    // Declared last of the three, so the bitmap is deselected before it and the context are
    // deleted.
    win::SelectScope select(buffer.get(), surface.get());
    // What the form shows beneath, then the text over it: a transparent label.
    ::SetViewportOrgEx(buffer.get(), -left(), -top(), nullptr);
    // The shifted origin maps form coordinates to the buffer: for a label at (40, 200), the form's
    // point (40, 200) lands on (0, 0). It is put back afterwards because the text and the final
    // copy count from the label's own corner.
    form().renderScene(buffer.get());
    ::SetViewportOrgEx(buffer.get(), 0, 0, nullptr);
    if (!caption_.empty()) {
        RECT r{0, 0, w, h};
        win::SelectScope font(buffer.get(), font_ ? font_ : ::GetStockObject(DEFAULT_GUI_FONT));
        ::SetBkMode(buffer.get(), TRANSPARENT);
        ::SetTextColor(buffer.get(), style_.colour);
        // Captions are data: an '&' in them is shown, never taken as an access key.
        const UINT format = DT_WORDBREAK | DT_NOPREFIX | (style_.centred ? DT_CENTER : DT_LEFT);
        ::DrawTextA(buffer.get(), caption_.c_str(), static_cast<int>(caption_.size()), &r, format);
    }
    ::BitBlt(ps.dc(), 0, 0, w, h, buffer.get(), 0, 0, SRCCOPY);
}

}  // namespace toolkit
