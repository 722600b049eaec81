// The elements a form is built of: lightweight ones (pictures, labels) that the form paints and
// hit-tests itself, and ones backed by a child window (buttons, the text box).
#pragma once

#include "game/toolkit/Picture.h"

#include <memory>
#include <string>

namespace toolkit {

class Form;

class Element {
public:
    // Registers with `form`, which must outlive the element. `index` is the element's number in
    // its control array, or -1.
    Element(Form& form, std::string name, int index = -1);
    virtual ~Element() = default;
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    const std::string& name() const { return name_; }
    int index() const { return index_; }
    Form& form() const { return *form_; }

    int left() const { return left_; }
    int top() const { return top_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool visible() const { return visible_; }
    RECT rect() const { return {left_, top_, left_ + width_, top_ + height_}; }

    void move(int left, int top);
    void resize(int width, int height);
    void setVisible(bool visible);

    // Lightweight elements take part in the pointer gesture and the z order.
    virtual bool lightweight() const { return true; }
    // A lightweight element that draws in a window of its own rather than in the form's paint.
    virtual bool drawsOwnWindow() const { return false; }
    virtual void paint(HDC) const {}
    // Called when the form's window exists (again), so window-backed elements can create theirs.
    virtual void createWindow(HWND) {}
    virtual void destroyWindow() {}

    // The pointer shown while this element is dragged (borrowed; none means the arrow).
    HCURSOR dragIcon() const { return dragIcon_; }
    void setDragIcon(HCURSOR cursor) { dragIcon_ = cursor; }

protected:
    void invalidate() const;
    virtual void placementChanged() {}

private:
    Form* form_;
    std::string name_;
    int index_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    HCURSOR dragIcon_ = nullptr;
};

class PictureElement : public Element {
public:
    using Element::Element;
    const PictureRef& picture() const { return picture_; }
    // Shares `picture` and takes its size (plus the border when there is one).
    void setPicture(PictureRef picture);
    bool border() const { return border_; }
    void setBorder(bool single);
    void paint(HDC dc) const override;

private:
    PictureRef picture_;
    bool border_ = false;
};

struct LabelStyle {
    COLORREF colour = RGB(0, 0, 0);
    bool centred = false;
};

// A caption on the form's picture. It lives in a child window of its own, transparent to the
// mouse, so that its text can be read like any control's, while the pointer gesture still
// sees the label as part of the form.
class Label : public Element {
public:
    using Element::Element;
    ~Label() override;
    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& caption);
    // The font is shared with the form's other elements and must outlive the label.
    void setFont(HFONT font);
    void setStyle(LabelStyle style);
    void setControlId(int id) { controlId_ = id; }

    bool drawsOwnWindow() const override { return true; }
    void createWindow(HWND parent) override;
    void destroyWindow() override { hwnd_ = nullptr; }
    HWND hwnd() const { return hwnd_; }

protected:
    void placementChanged() override;

private:
    static LRESULT CALLBACK windowProc(HWND, UINT, WPARAM, LPARAM);
    void paintWindow();
    void redraw() const;

    std::string caption_;
    HFONT font_ = nullptr;
    LabelStyle style_;
    int controlId_ = 0;
    HWND hwnd_ = nullptr;
};

}  // namespace toolkit
