// Recognising, reading and answering message boxes of the programs under test.
#include "DriverDetail.h"

namespace ui {
namespace {

// The system's message box keeps its text in a static with this id.
constexpr int kMessageTextId = 0xFFFF;

}  // namespace

// Dialogs built from templates carry 0xFFFF statics too (their unnamed labels), so the text
// alone does not tell a message box: it holds nothing but its buttons (IDOK..IDCONTINUE), its
// icon (id 20 on Windows, 0x0440 under Wine) and the text.
bool isMessageBox(HWND w) {
    if (className(w) != "#32770") return false;
    HWND text = GetDlgItem(w, kMessageTextId);
    if (!text || className(text) != "Static") return false;
    for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        int id = GetDlgCtrlID(c);
        bool boxPart = (id >= IDOK && id <= 11) || id == 20 || id == 0x0440 || id == kMessageTextId;
        if (!boxPart) return false;
    }
    return true;
}

namespace {

// Draws icon over a plain background; the pixels that the background does not change are the
// icon's own.
Image rendered(HICON icon, int w, int h, COLORREF background) {
    detail::Canvas canvas(w, h);
    if (!canvas.ok()) return {};
    HBRUSH brush = CreateSolidBrush(background);
    RECT all{0, 0, w, h};
    FillRect(canvas.dc, &all, brush);
    DeleteObject(brush);
    DrawIconEx(canvas.dc, 0, 0, icon, w, h, 0, nullptr, DI_NORMAL);
    return canvas.image();
}

// Share of the icon's opaque pixels that the shown picture has too; 0 when nothing compares.
double likeness(const Image& shown, HICON icon) {
    Image onBlack = rendered(icon, shown.width, shown.height, RGB(0, 0, 0));
    Image onWhite = rendered(icon, shown.width, shown.height, RGB(255, 255, 255));
    if (onBlack.empty() || onWhite.empty()) return 0;
    size_t opaque = 0, same = 0;
    for (size_t i = 0; i < shown.pixels.size(); ++i) {
        if (onBlack.pixels[i] != onWhite.pixels[i]) continue;
        ++opaque;
        if (shown.pixels[i] == onBlack.pixels[i]) ++same;
    }
    return opaque ? static_cast<double>(same) / opaque : 0;
}

// The box's icon is only a picture in another process: compare what is shown with the
// system's icons drawn here.
MessageIcon iconOf(HWND box) {
    HWND iconStatic = nullptr;
    for (HWND c : detail::descendants(box)) {
        if (className(c) == "Static" && IsWindowVisible(c) &&
            (GetWindowLongA(c, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            iconStatic = c;
            break;
        }
    }
    if (!iconStatic) return MessageIcon::None;
    Image shown = capture(iconStatic, true);
    if (shown.empty()) return MessageIcon::Unknown;
    static const std::pair<MessageIcon, LPCSTR> kIcons[] = {
        {MessageIcon::Information, IDI_ASTERISK},
        {MessageIcon::Warning, IDI_EXCLAMATION},
        {MessageIcon::Error, IDI_HAND},
        {MessageIcon::Question, IDI_QUESTION}};
    MessageIcon best = MessageIcon::Unknown;
    double bestScore = 0.9;  // below this the picture is no system icon we know
    for (const auto& [kind, id] : kIcons) {
        double score = likeness(shown, LoadIconA(nullptr, id));
        if (score > bestScore) {
            bestScore = score;
            best = kind;
        }
    }
    // An icon static without a picture shows nothing.
    if (best == MessageIcon::Unknown &&
        !SendMessageTimeoutA(iconStatic, STM_GETICON, 0, 0, SMTO_NORMAL, 1000, nullptr))
        return MessageIcon::Unknown;
    return best;
}

}  // namespace

std::optional<MessageBoxInfo> waitForMessageBox(DWORD processId, const std::string& caption,
                                                Ms timeout) {
    HWND found = nullptr;
    auto fits = [&](HWND w) {
        return IsWindowVisible(w) && (!processId || windowProcessId(w) == processId) &&
               isMessageBox(w) && (caption.empty() || windowText(w) == caption);
    };
    waitUntil(
        [&] {
            for (HWND w : detail::allTopLevel())
                if (fits(w)) return (found = w) != nullptr;
            return false;
        },
        timeout);
    if (!found) return std::nullopt;
    return readMessageBox(found);
}

MessageBoxInfo readMessageBox(HWND window) {
    if (!IsWindow(window) || !isMessageBox(window))
        throw DriverError("readMessageBox: window " +
                          detail::hex(reinterpret_cast<std::uintptr_t>(window)) +
                          " is no message box");
    MessageBoxInfo info;
    info.window = window;
    info.caption = windowText(window);
    info.text = windowText(GetDlgItem(window, kMessageTextId));
    for (HWND c : detail::descendants(window))
        if (className(c) == "Button" && IsWindowVisible(c)) info.buttons.push_back(GetDlgCtrlID(c));
    info.icon = iconOf(window);
    return info;
}

bool dismissMessageBox(HWND window, int buttonId, Ms timeout) {
    HWND button = requireControl(window, buttonId);
    if (!IsWindowVisible(button) || !IsWindowEnabled(button))
        throw DriverError("dismissMessageBox: no usable " +
                          detail::describeControl(window, buttonId));
    // Posted: the box's end is what we wait for, and the click's own reply comes late.
    PostMessageA(button, BM_CLICK, 0, 0);
    return waitForWindowGone(window, timeout);
}

}  // namespace ui
