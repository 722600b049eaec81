// Reading and operating controls by id, and waiting for their state.
#include "DriverDetail.h"

#include <commctrl.h>

#include <algorithm>

namespace ui {
namespace {

void require(bool ok, HWND parent, int id, const char* what) {
    if (!ok) throw DriverError(std::string(what) + ": " + detail::describeControl(parent, id));
}

// Wine hands LB_GETTEXT and CB_GETLBTEXT from another process back in UTF-16 even to an "A"
// caller (the bytes come out as "A\0l\0..."), so items are read wide and converted here.
std::string itemText(HWND c, UINT lenMessage, UINT textMessage, int index, const char* what) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(c, lenMessage, index, 0, SMTO_NORMAL,
                             static_cast<UINT>(detail::kSendTimeout.count()), &length))
        throw DriverError(std::string(what) + ": the control did not answer in time");
    if (static_cast<LRESULT>(length) < 0) return "";
    std::wstring wide(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(c, textMessage, index, reinterpret_cast<LPARAM>(wide.data()),
                             SMTO_NORMAL, static_cast<UINT>(detail::kSendTimeout.count()), &copied))
        throw DriverError(std::string(what) + ": the control did not answer in time");
    wide.resize(static_cast<LRESULT>(copied) >= 0 && copied <= length ? copied : 0);
    if (wide.empty()) return "";
    int size = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr,
                                   0, nullptr, nullptr);
    std::string text(size > 0 ? size : 0, '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                        nullptr, nullptr);
    return text;
}

std::vector<std::string> allItems(HWND c, UINT countMessage, UINT lenMessage, UINT textMessage) {
    LRESULT count = detail::send(c, countMessage, 0, 0, "item count");
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i)
        items.push_back(itemText(c, lenMessage, textMessage, i, "item text"));
    return items;
}

int indexOf(const std::vector<std::string>& items, const std::string& text) {
    auto it = std::find(items.begin(), items.end(), text);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

bool multipleSelection(HWND list) {
    return (GetWindowLongA(list, GWL_STYLE) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

void notifyParent(HWND parent, HWND c, int id, WORD code) {
    detail::deliver(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(c));
}

}  // namespace

HWND control(HWND parent, int id) {
    if (HWND c = GetDlgItem(parent, id)) return c;
    // Controls inside a child dialog or a group container are not direct children.
    for (HWND c : detail::descendants(parent))
        if (GetDlgCtrlID(c) == id) return c;
    return nullptr;
}

HWND requireControl(HWND parent, int id) {
    HWND c = control(parent, id);
    if (!c) throw DriverError("no " + detail::describeControl(parent, id));
    return c;
}

POINT controlCentre(HWND parent, int id) {
    RECT r{};
    GetWindowRect(requireControl(parent, id), &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

std::string controlText(HWND parent, int id) { return windowText(requireControl(parent, id)); }

bool isVisible(HWND parent, int id) { return IsWindowVisible(requireControl(parent, id)) != FALSE; }

bool isEnabled(HWND parent, int id) { return IsWindowEnabled(requireControl(parent, id)) != FALSE; }

int checkState(HWND parent, int id) {
    return static_cast<int>(
        detail::send(requireControl(parent, id), BM_GETCHECK, 0, 0, "BM_GETCHECK"));
}

bool isChecked(HWND parent, int id) { return checkState(parent, id) == BST_CHECKED; }

void setEditText(HWND parent, int id, const std::string& text) {
    HWND c = requireControl(parent, id);
    LRESULT ok =
        detail::send(c, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), "WM_SETTEXT");
    require(ok != FALSE, parent, id, "setEditText");
}

void clickButton(HWND parent, int id) {
    HWND c = requireControl(parent, id);
    require(IsWindowVisible(c) != FALSE, parent, id, "clickButton on a hidden button");
    require(IsWindowEnabled(c) != FALSE, parent, id, "clickButton on a disabled button");
    // Sent with a short wait: a plain click is fully handled on return, and one that opens a
    // modal dialog returns while the dialog runs (its loop goes on handling our messages).
    detail::deliver(c, BM_CLICK, 0, 0);
}

void postCommand(HWND parent, int id, WORD notifyCode) {
    HWND c = control(parent, id);
    PostMessageA(parent, WM_COMMAND, MAKEWPARAM(id, notifyCode), reinterpret_cast<LPARAM>(c));
}

void setChecked(HWND parent, int id, bool checked) {
    if (isChecked(parent, id) != checked) clickButton(parent, id);
}

std::vector<std::string> listItems(HWND parent, int id) {
    return allItems(requireControl(parent, id), LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT);
}

int listSelection(HWND parent, int id) {
    HWND c = requireControl(parent, id);
    if (multipleSelection(c)) {
        // LB_GETCURSEL names the caret there, not a selection.
        std::vector<int> all = listSelections(parent, id);
        return all.empty() ? -1 : all.front();
    }
    LRESULT sel = detail::send(c, LB_GETCURSEL, 0, 0, "LB_GETCURSEL");
    return sel == LB_ERR ? -1 : static_cast<int>(sel);
}

std::vector<int> listSelections(HWND parent, int id) {
    HWND c = requireControl(parent, id);
    LRESULT count = detail::send(c, LB_GETCOUNT, 0, 0, "LB_GETCOUNT");
    std::vector<int> selected;
    // Item by item: LB_GETSELITEMS would need a buffer in the other process.
    for (int i = 0; i < count; ++i)
        if (detail::send(c, LB_GETSEL, i, 0, "LB_GETSEL") > 0) selected.push_back(i);
    return selected;
}

std::string listSelectedText(HWND parent, int id) {
    int sel = listSelection(parent, id);
    if (sel < 0) return "";
    return itemText(requireControl(parent, id), LB_GETTEXTLEN, LB_GETTEXT, sel, "LB_GETTEXT");
}

void selectListItem(HWND parent, int id, int index) {
    HWND c = requireControl(parent, id);
    if (multipleSelection(c)) {
        detail::send(c, LB_SETSEL, FALSE, -1, "LB_SETSEL");
        require(detail::send(c, LB_SETSEL, TRUE, index, "LB_SETSEL") != LB_ERR, parent, id,
                ("selectListItem " + std::to_string(index)).c_str());
        detail::send(c, LB_SETCARETINDEX, index, FALSE, "LB_SETCARETINDEX");
    } else {
        // LB_SETCURSEL reports LB_ERR both for a bad index and for index -1 (clearing).
        LRESULT r = detail::send(c, LB_SETCURSEL, index, 0, "LB_SETCURSEL");
        require(r != LB_ERR || index < 0, parent, id,
                ("selectListItem " + std::to_string(index)).c_str());
    }
    // The list box tells its parent only of the user's own clicks; do it as a click would.
    notifyParent(parent, c, id, LBN_SELCHANGE);
}

bool selectListItem(HWND parent, int id, const std::string& text) {
    int index = indexOf(listItems(parent, id), text);
    if (index >= 0) selectListItem(parent, id, index);
    return index >= 0;
}

void setListItemSelected(HWND parent, int id, int index, bool selected) {
    HWND c = requireControl(parent, id);
    require(detail::send(c, LB_SETSEL, selected ? TRUE : FALSE, index, "LB_SETSEL") != LB_ERR,
            parent, id, ("setListItemSelected " + std::to_string(index)).c_str());
    notifyParent(parent, c, id, LBN_SELCHANGE);
}

std::vector<std::string> comboItems(HWND parent, int id) {
    return allItems(requireControl(parent, id), CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT);
}

int comboSelection(HWND parent, int id) {
    LRESULT sel = detail::send(requireControl(parent, id), CB_GETCURSEL, 0, 0, "CB_GETCURSEL");
    return sel == CB_ERR ? -1 : static_cast<int>(sel);
}

void selectComboItem(HWND parent, int id, int index) {
    HWND c = requireControl(parent, id);
    LRESULT r = detail::send(c, CB_SETCURSEL, index, 0, "CB_SETCURSEL");
    require(r != CB_ERR || index < 0, parent, id,
            ("selectComboItem " + std::to_string(index)).c_str());
    notifyParent(parent, c, id, CBN_SELCHANGE);
}

bool selectComboItem(HWND parent, int id, const std::string& text) {
    int index = indexOf(comboItems(parent, id), text);
    if (index >= 0) selectComboItem(parent, id, index);
    return index >= 0;
}

HWND focusedWindow(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

int focusedControlId(HWND window) {
    HWND focus = focusedWindow(window);
    return focus ? GetDlgCtrlID(focus) : 0;
}

int defaultButtonId(HWND dialog) {
    LRESULT r = detail::send(dialog, DM_GETDEFID, 0, 0, "DM_GETDEFID");
    return HIWORD(r) == DC_HASDEFID ? LOWORD(r) : 0;
}

Progress progress(HWND parent, int id) {
    HWND c = requireControl(parent, id);
    Progress p;
    p.position = static_cast<int>(detail::send(c, PBM_GETPOS, 0, 0, "PBM_GETPOS"));
    // With no PBRANGE buffer the answer is the asked-for end itself: no pointer to carry over.
    p.low = static_cast<int>(detail::send(c, PBM_GETRANGE, TRUE, 0, "PBM_GETRANGE"));
    p.high = static_cast<int>(detail::send(c, PBM_GETRANGE, FALSE, 0, "PBM_GETRANGE"));
    return p;
}

bool waitForText(HWND parent, int id, const std::string& text, Ms timeout) {
    return waitUntil([&] { return controlText(parent, id) == text; }, timeout);
}

bool waitForWindowText(HWND window, const std::string& text, Ms timeout) {
    return waitUntil([&] { return windowText(window) == text; }, timeout);
}

bool waitForVisible(HWND parent, int id, bool visible, Ms timeout) {
    return waitUntil([&] { return isVisible(parent, id) == visible; }, timeout);
}

bool waitForEnabled(HWND parent, int id, bool enabled, Ms timeout) {
    return waitUntil([&] { return isEnabled(parent, id) == enabled; }, timeout);
}

bool waitForChecked(HWND parent, int id, bool checked, Ms timeout) {
    return waitUntil([&] { return isChecked(parent, id) == checked; }, timeout);
}

}  // namespace ui
