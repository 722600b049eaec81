// Elements backed by a child window: the push button and the read-only page text box.
#pragma once

#include "game/toolkit/Element.h"

namespace toolkit {

class WindowElement : public Element {
public:
    using Element::Element;
    ~WindowElement() override;
    bool lightweight() const override { return false; }
    HWND hwnd() const { return hwnd_; }
    void setFont(HFONT font);
    void focus();
    void destroyWindow() override;
    // The child-window id, so that tools can find the control; set before the form loads.
    void setControlId(int id) { controlId_ = id; }
    int controlId() const { return controlId_; }

protected:
    void placementChanged() override;
    void adopt(HWND hwnd);

private:
    HWND hwnd_ = nullptr;
    HFONT font_ = nullptr;
    int controlId_ = 0;
};

// A push button; the form hears of its click, press and release (any mouse button).
class Button : public WindowElement {
public:
    Button(Form& form, std::string name, std::string caption, int index = -1);
    ~Button() override;
    void createWindow(HWND parent) override;
    const std::string& caption() const { return caption_; }

private:
    static LRESULT CALLBACK subclassProc(HWND, UINT, WPARAM, LPARAM);
    std::string caption_;
    WNDPROC original_ = nullptr;
};

// A multi-line text box with a vertical scroll bar.
class TextBox : public WindowElement {
public:
    using WindowElement::WindowElement;
    void createWindow(HWND parent) override;
    void setText(const std::string& text);
    std::string text() const;
    void setReadOnly(bool readOnly);

private:
    std::string text_;
};

}  // namespace toolkit
