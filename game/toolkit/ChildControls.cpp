// Window-backed elements: push buttons and the text box.
#include "game/toolkit/ChildControls.h"

#include "game/toolkit/Form.h"

namespace toolkit {

WindowElement::~WindowElement() { destroyWindow(); }

void WindowElement::adopt(HWND hwnd) {
    hwnd_ = hwnd;
    if (hwnd_ && font_) ::SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
}

void WindowElement::destroyWindow() {
    // The parent's destruction takes the child window with it; only forget the handle here.
    hwnd_ = nullptr;
}

void WindowElement::setFont(HFONT font) {
    font_ = font;
    if (hwnd_) ::SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
}

void WindowElement::focus() {
    if (hwnd_) ::SetFocus(hwnd_);
}

void WindowElement::placementChanged() {
    if (!hwnd_) return;
    ::MoveWindow(hwnd_, left(), top(), width(), height(), TRUE);
    ::ShowWindow(hwnd_, visible() ? SW_SHOWNA : SW_HIDE);
}

Button::Button(Form& form, std::string name, std::string caption, int index)
    : WindowElement(form, std::move(name), index), caption_(std::move(caption)) {}

Button::~Button() {
    // A form destroyed while loaded takes its windows down after its elements are gone: the
    // button must not call back into this object then.
    if (hwnd() && original_) {
        ::SetWindowLongPtrA(hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
        ::SetWindowLongPtrA(hwnd(), GWLP_USERDATA, 0);
    }
}

void Button::createWindow(HWND parent) {
    HWND h = ::CreateWindowExA(0, "BUTTON", caption_.c_str(),
                               WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON | (visible() ? WS_VISIBLE : 0),
                               left(), top(), width(), height(), parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId())),
                               ::GetModuleHandleA(nullptr), nullptr);
    if (!h) return;
    ::SetWindowLongPtrA(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    original_ = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Button::subclassProc)));
    adopt(h);
}

// Press and release of any mouse button reach the form; the button itself still sees them, so
// it draws pressed and reports its click as usual.
LRESULT CALLBACK Button::subclassProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<Button*>(::GetWindowLongPtrA(h, GWLP_USERDATA));
    if (!self) return ::DefWindowProcA(h, msg, wp, lp);
    WNDPROC original = self->original_;
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // The button captures the mouse for its left button only; the others need it too so
        // that their release is heard wherever the pointer is by then.
        if (msg != WM_LBUTTONDOWN) ::SetCapture(h);
        Form::guard([&] { self->form().onPress(*self); });
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        LRESULT r = ::CallWindowProcA(original, h, msg, wp, lp);
        if (msg != WM_LBUTTONUP && ::GetCapture() == h) ::ReleaseCapture();
        Form::guard([&] { self->form().onRelease(*self); });
        return r;
    }
    case WM_NCDESTROY:
        ::SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        ::SetWindowLongPtrA(h, GWLP_USERDATA, 0);
        break;
    default: break;
    }
    return ::CallWindowProcA(original, h, msg, wp, lp);
}

void TextBox::createWindow(HWND parent) {
    HWND h = ::CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", text_.c_str(),
                               WS_CHILD | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                                   (visible() ? WS_VISIBLE : 0),
                               left(), top(), width(), height(), parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId())),
                               ::GetModuleHandleA(nullptr), nullptr);
    adopt(h);
}

void TextBox::setText(const std::string& text) {
    text_ = text;
    if (hwnd()) ::SetWindowTextA(hwnd(), text_.c_str());
}

std::string TextBox::text() const { return text_; }

void TextBox::setReadOnly(bool readOnly) {
    if (hwnd()) ::SendMessageA(hwnd(), EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

}  // namespace toolkit
