// Forms: window creation, painting, the gesture, menus and the modal loop.
#include "game/toolkit/Form.h"

#include "common/ErrorCarrier.h"
#include "game/toolkit/Program.h"

#include <algorithm>
#include <cmath>

namespace toolkit {
namespace {

const char kWindowClass[] = "PebrixForm";

// The event loop's shared state: one thread owns every form.
int g_loadedForms = 0;
const Form* g_activeForm = nullptr;  // the form that last became active, for onActivate

void registerClass(WNDPROC proc) {
    static bool registered = false;
    if (registered) return;
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kWindowClass;
    ::RegisterClassA(&wc);
    registered = true;
}

}  // namespace

void Form::guard(const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        carried::storeCurrent();
        ::PostQuitMessage(-1);
    }
}

Form::Frame Form::singleBorder() {
    return {WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN, 0};
}
Form::Frame Form::dialogBorder() {
    // The modal frame also keeps the caption free of an icon.
    return {WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, WS_EX_DLGMODALFRAME};
}
Form::Frame Form::toolWindow() {
    return {WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, WS_EX_TOOLWINDOW};
}

Form::Form(std::string caption, Frame frame) : caption_(std::move(caption)), frame_(frame) {}

Form::~Form() {
    if (hwnd_) {
        ::SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
        menu_.release();  // the window destroys it
        ::DestroyWindow(hwnd_);
    }
}

void Form::add(Element& element) {
    elements_.push_back(&element);
    if (element.lightweight()) zOrder_.push_back(&element);
}

void Form::load() {
    if (hwnd_) return;
    registerClass(&Form::windowProc);
    HWND h =
        ::CreateWindowExA(frame_.exStyle, kWindowClass, caption_.c_str(), frame_.style, left_, top_,
                          width_, height_, nullptr, menu_.get(), ::GetModuleHandleA(nullptr), this);
    if (!h) return;
    // The element list is complete only after the derived form's constructor, so the element
    // kinds are sorted out here rather than in add().
    zOrder_.erase(std::remove_if(zOrder_.begin(), zOrder_.end(),
                                 [](Element* e) { return !e->lightweight(); }),
                  zOrder_.end());
    for (Element* e : elements_) e->createWindow(h);
    ++g_loadedForms;
    onLoad();
}

void Form::show() {
    load();
    if (!hwnd_) return;
    ::ShowWindow(hwnd_, SW_SHOW);
    ::SetForegroundWindow(hwnd_);
    ::UpdateWindow(hwnd_);
}

void Form::showModal(Form& owner) {
    load();
    if (!hwnd_) return;
    modalOwner_ = &owner;
    if (owner.hwnd_) {
        // Owned, so that it stays above the owner and leaves no button of its own on the taskbar.
        ::SetWindowLongPtrA(hwnd_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner.hwnd_));
        ::EnableWindow(owner.hwnd_, FALSE);
    }
    show();
    MSG msg;
    while (hwnd_ && !carried::pending()) {
        const BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            // The program is ending: hand the request on to the outer loop.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (got == -1) break;
        // Tab between the buttons and Enter on OK, as in any dialog box.
        if (::IsDialogMessageA(hwnd_, &msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    unload();
}

void Form::unload() {
    if (!hwnd_) return;
    dragSource_ = dragOver_ = nullptr;
    Form* owner = modalOwner_;
    modalOwner_ = nullptr;
    // The owner must be usable again before this window goes, or the system activates some
    // other program's window in its place.
    if (owner && owner->hwnd_) ::EnableWindow(owner->hwnd_, TRUE);
    ::DestroyWindow(hwnd_);
    if (owner && owner->hwnd_) ::SetActiveWindow(owner->hwnd_);
}

void Form::destroyed() {
    hwnd_ = nullptr;
    menu_.release();  // the system destroys a window's menu with it
    tracking_ = false;
    focusOnReturn_ = nullptr;
    for (Element* e : elements_) e->destroyWindow();
    if (g_activeForm == this) g_activeForm = nullptr;
    if (--g_loadedForms == 0) ::PostQuitMessage(0);
}

void Form::setCaption(const std::string& caption) {
    caption_ = caption;
    if (hwnd_) ::SetWindowTextA(hwnd_, caption_.c_str());
}

void Form::loadIcon(const std::string& path) {
    clearIcon();
    icon_.reset(static_cast<HICON>(
        ::LoadImageA(nullptr, path.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE)));
    if (!icon_ || !hwnd_) return;
    ::SendMessageA(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_.get()));
    ::SendMessageA(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_.get()));
}

void Form::clearIcon() {
    if (hwnd_) {
        ::SendMessageA(hwnd_, WM_SETICON, ICON_BIG, 0);
        ::SendMessageA(hwnd_, WM_SETICON, ICON_SMALL, 0);
    }
    icon_.reset();
}

void Form::sizeForClient(int width, int height, bool menuBar) {
    RECT r{0, 0, width, height};
    ::AdjustWindowRect(&r, WS_CAPTION, menuBar ? TRUE : FALSE);
    width_ = r.right - r.left + 1;
    height_ = r.bottom - r.top + 1;
    if (hwnd_)
        ::SetWindowPos(hwnd_, nullptr, 0, 0, width_, height_,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int Form::width() const { return width_; }
int Form::height() const { return height_; }

void Form::moveTo(int left, int top) {
    left_ = left;
    top_ = top;
    if (hwnd_)
        ::SetWindowPos(hwnd_, nullptr, left_, top_, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::centre() { moveTo((screenWidth() - width_) / 2, (screenHeight() - height_) / 2); }

void Form::setMenu(HMENU menu) {
    // The previous menu goes only after the window has let go of it.
    win::Menu previous;
    if (menu_.get() != menu) {
        previous.reset(menu_.release());
        menu_.reset(menu);
    }
    if (hwnd_) ::SetMenu(hwnd_, menu_.get());
}

void Form::setBackground(PictureRef picture, COLORREF fill) {
    background_ = std::move(picture);
    fillColour_ = fill;
    fill_.reset(::CreateSolidBrush(fill));
    if (hwnd_) ::InvalidateRect(hwnd_, nullptr, FALSE);
}

void Form::bringToFront(Element& element) {
    auto it = std::find(zOrder_.begin(), zOrder_.end(), &element);
    if (it == zOrder_.end()) return;
    zOrder_.erase(it);
    zOrder_.push_back(&element);
    invalidate(element.rect());
}

void Form::sendToBack(Element& element) {
    auto it = std::find(zOrder_.begin(), zOrder_.end(), &element);
    if (it == zOrder_.end()) return;
    zOrder_.erase(it);
    zOrder_.insert(zOrder_.begin(), &element);
    invalidate(element.rect());
}

void Form::invalidate(const RECT& area) {
    // Labels lying over the area draw what is beneath them, so they repaint too.
    if (hwnd_) ::RedrawWindow(hwnd_, &area, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

HFONT Form::font(const char* face, double points, bool bold, bool underline) {
    const std::string key = std::string(face) + "/" + std::to_string(points) + (bold ? "b" : "") +
                            (underline ? "u" : "");
    for (auto& f : fonts_) {
        if (f.first == key) return f.second.get();
    }
    const int pixels = static_cast<int>(std::lround(points * screenDpiY() / 72.0));
    win::Font font(::CreateFontA(-pixels, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE,
                                 underline ? TRUE : FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                                 face));
    HFONT raw = font.get();
    fonts_.emplace_back(key, std::move(font));
    return raw;
}

Element* Form::elementAt(POINT p) const {
    for (auto it = zOrder_.rbegin(); it != zOrder_.rend(); ++it) {
        Element* e = *it;
        if (!e->visible() || e->width() <= 0 || e->height() <= 0) continue;
        const RECT r = e->rect();
        if (::PtInRect(&r, p)) return e;
    }
    return nullptr;
}

void Form::beginDrag(Element& element) {
    dragSource_ = &element;
    dragOver_ = &element;
    ::SetCursor(element.dragIcon() ? element.dragIcon() : ::LoadCursorA(nullptr, IDC_ARROW));
}

void Form::endDrag() {
    Element* source = dragSource_;
    if (!source) return;
    dragSource_ = dragOver_ = nullptr;
    ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
    if (!hwnd_ || !pointerInside_) return;  // dropped outside the form
    if (Element* target = elementAt(pointer_)) onDragDrop(*target, *source);
}

void Form::pointerAt(POINT p, bool inside) {
    pointer_ = p;
    pointerInside_ = inside;
    Element* under = inside ? elementAt(p) : nullptr;
    if (dragSource_) {
        if (under != dragOver_) {
            if (dragOver_) onDragOver(*dragOver_, *dragSource_, DragState::Leave);
            if (dragSource_) {
                dragOver_ = under;
                if (under) onDragOver(*under, *dragSource_, DragState::Enter);
            }
        } else if (under) {
            onDragOver(*under, *dragSource_, DragState::Over);
        }
    }
    if (!dragSource_ && under && hwnd_) onMouseMove(*under);
}

void Form::click(POINT p) {
    // A press is also news of where the pointer is: the system may deliver it before the move
    // that brought the pointer there.
    pointerAt(p, true);
    if (!dragSource_) return;
    endDrag();
    // The pointer has not moved, but what lies under it may have: let it start the next
    // gesture at once, as a move would.
    if (hwnd_) pointerAt(p, true);
    // Show the stroke now rather than when the queue runs dry.
    if (hwnd_) ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void Form::paint() {
    win::PaintScope ps(hwnd_);
    RECT client{};
    ::GetClientRect(hwnd_, &client);
    win::MemoryDc buffer(::CreateCompatibleDC(ps.dc()));
    win::Bitmap surface(::CreateCompatibleBitmap(ps.dc(), client.right, client.bottom));
    if (!buffer || !surface) return;
    win::SelectScope select(buffer.get(), surface.get());
    renderScene(buffer.get());
    ::BitBlt(ps.dc(), 0, 0, client.right, client.bottom, buffer.get(), 0, 0, SRCCOPY);
}

void Form::renderScene(HDC dc) const {
    RECT client{};
    ::GetClientRect(hwnd_, &client);
    ::FillRect(dc, &client,
               fill_ ? fill_.get() : static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    if (background_) background_->draw(dc, 0, 0, client.right, client.bottom);
    for (const Element* e : zOrder_) {
        if (e->visible() && !e->drawsOwnWindow()) e->paint(dc);
    }
}

LRESULT CALLBACK Form::windowProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
        auto* self = static_cast<Form*>(cs->lpCreateParams);
        self->hwnd_ = h;
        ::SetWindowLongPtrA(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Form*>(::GetWindowLongPtrA(h, GWLP_USERDATA));
    if (!self) return ::DefWindowProcA(h, msg, wp, lp);
    LRESULT result = 0;
    guard([&] { result = self->handle(msg, wp, lp); });
    return result;
}

namespace {

POINT pointOf(LPARAM lp) {
    return {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
}

// A read-only text box would turn grey; the page stays a white page.
LRESULT whitePage(HDC dc) {
    ::SetBkColor(dc, ::GetSysColor(COLOR_WINDOW));
    ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
    return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_WINDOW));
}

}  // namespace

LRESULT Form::handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT: paint(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEMOVE: pointerMoved(pointOf(lp)); return 0;
    case WM_MOUSELEAVE:
        tracking_ = false;
        pointerAt({-1, -1}, false);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: click(pointOf(lp)); return 0;
    case WM_SETCURSOR:
        if (LOWORD(lp) == HTCLIENT && showDragCursor()) return TRUE;
        break;
    case WM_COMMAND: command(wp, reinterpret_cast<HWND>(lp)); return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: return whitePage(reinterpret_cast<HDC>(wp));
    case WM_ACTIVATE: return activated(msg, wp, lp);
    case WM_NEXTDLGCTL: nextControl(wp, lp); return 0;
    case DM_GETDEFID:
        // Enter in a multi-line text box asks for the default button: OK, where there is one.
        if (::GetDlgItem(hwnd_, IDOK)) return MAKELRESULT(IDOK, DC_HASDEFID);
        return 0;
    case WM_CLOSE: onClose(); return 0;
    case WM_NCDESTROY: {
        LRESULT r = ::DefWindowProcA(hwnd_, msg, wp, lp);
        destroyed();
        return r;
    }
    default: break;
    }
    return ::DefWindowProcA(hwnd_, msg, wp, lp);
}

void Form::pointerMoved(POINT p) {
    if (!tracking_) {
        TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, hwnd_, 0};
        tracking_ = ::TrackMouseEvent(&tme) != FALSE;
    }
    pointerAt(p, true);
}

bool Form::showDragCursor() const {
    if (!dragSource_ || !dragSource_->dragIcon()) return false;
    ::SetCursor(dragSource_->dragIcon());
    return true;
}

void Form::command(WPARAM wp, HWND control) {
    if (!control) {
        // The modal loop's dialog keys send Esc as the command of a Cancel button that no
        // form has; menu items have ids of their own, far from it.
        if (HIWORD(wp) == 0 && LOWORD(wp) == IDCANCEL && modalOwner_) {
            onEscape();
        } else if (HIWORD(wp) == 0) {
            onMenu(LOWORD(wp));
        }
        return;
    }
    if (HIWORD(wp) != BN_CLICKED) return;
    for (Element* e : elements_) {
        auto* button = dynamic_cast<Button*>(e);
        if (button && button->hwnd() == control) {
            onClick(*button);
            return;
        }
    }
}

LRESULT Form::activated(UINT msg, WPARAM wp, LPARAM lp) {
    if (LOWORD(wp) == WA_INACTIVE) {
        HWND focus = ::GetFocus();
        focusOnReturn_ = focus && ::IsChild(hwnd_, focus) ? focus : nullptr;
    }
    // The system's own handling gives the focus to the window itself, so it goes first: a focus
    // that the activation event places must come after it to last.
    const LRESULT r = ::DefWindowProcA(hwnd_, msg, wp, lp);
    if (LOWORD(wp) == WA_INACTIVE) return r;
    if (g_activeForm != this) {
        // Like the toolkit's activation event: once per change of active form, not again when a
        // message box over this form closes.
        g_activeForm = this;
        onActivate();
    } else if (focusOnReturn_ && ::IsChild(hwnd_, focusOnReturn_)) {
        // Back from a message box: the control that had the focus has it again, as in a dialog
        // box.
        ::SetFocus(focusOnReturn_);
    }
    return r;
}

void Form::nextControl(WPARAM wp, LPARAM lp) {
    // A multi-line text box hands Tab and Shift+Tab on to its parent as a dialog would want
    // them; without this the focus could never leave it by the keyboard.
    HWND next =
        LOWORD(lp) ? reinterpret_cast<HWND>(wp) : ::GetNextDlgTabItem(hwnd_, ::GetFocus(), wp != 0);
    if (next) ::SetFocus(next);
}

int runEventLoop() {
    MSG msg{};
    int code = 0;
    while (!carried::pending()) {
        const BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            code = static_cast<int>(msg.wParam);
            break;
        }
        if (got == -1) break;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    carried::rethrowIfPending();
    return code;
}

}  // namespace toolkit
