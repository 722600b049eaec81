// A top-level window of the game: its elements, painting, the hover-and-click gesture, menus,
// and the load / show / show modal / unload life of a form.
#pragma once

#include "common/WinHandles.h"
#include "game/toolkit/ChildControls.h"
#include "game/toolkit/Element.h"

#include <functional>
#include <string>
#include <vector>

namespace toolkit {

// Where a drag stands against an element, as onDragOver hears it: the pointer has just come
// onto it, has just left it, or moves on it.
enum class DragState { Enter, Leave, Over };

class Form {
public:
    // The frame the form is created with; the outer size is set separately (see sizeForClient).
    struct Frame {
        DWORD style;
        DWORD exStyle;
    };
    static Frame singleBorder();  // caption, system menu, minimize button
    static Frame dialogBorder();  // caption and system menu only
    static Frame toolWindow();    // small caption, close button only

    Form(std::string caption, Frame frame);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // Creates the hidden window and runs onLoad, once per load; nothing when already loaded.
    void load();
    // Loads if needed, then shows modeless and activates.
    void show();
    // Loads if needed, shows over `owner` (disabled meanwhile) and returns when unloaded.
    void showModal(Form& owner);
    // Destroys the window; the last form unloaded ends the program's message loop.
    void unload();
    bool loaded() const { return hwnd_ != nullptr; }
    HWND hwnd() const { return hwnd_; }

    void setCaption(const std::string& caption);
    // The window icon from an .ico file; a file that cannot be loaded leaves no icon.
    void loadIcon(const std::string& path);
    void clearIcon();

    // Outer size for a client area of width x height as the system computes it for a captioned
    // window (with or without a menu bar), one pixel wider and taller.
    void sizeForClient(int width, int height, bool menuBar);
    int width() const;
    int height() const;
    void moveTo(int left, int top);
    void centre();

    void setMenu(HMENU menu);  // the form owns it from now on
    void setBackground(PictureRef picture, COLORREF fill);

    // Z order of the lightweight elements.
    void bringToFront(Element& element);
    void sendToBack(Element& element);

    // The drag of the gesture: begun by a handler, shown with the element's drag icon; ending
    // it drops the element on whatever element lies under the pointer.
    void beginDrag(Element& element);
    void endDrag();
    Element* dragged() const { return dragSource_; }

    // For elements: register, repaint.
    void add(Element& element);
    void invalidate(const RECT& area);

    // Paints the background and the pictures (not the labels) in client coordinates.
    void renderScene(HDC dc) const;

    // Fonts the form's elements share; the form owns them.
    HFONT font(const char* face, double points, bool bold, bool underline = false);

protected:
    virtual void onLoad() {}
    virtual void onActivate() {}
    virtual void onMouseMove(Element&) {}
    virtual void onDragOver(Element& /*over*/, Element& /*source*/, DragState /*state*/) {}
    virtual void onDragDrop(Element& /*target*/, Element& /*source*/) {}
    virtual void onClick(Button&) {}
    virtual void onPress(Button&) {}
    virtual void onRelease(Button&) {}
    virtual void onMenu(int /*id*/) {}
    // The user asked to close the window (close box, Alt+F4, the system menu); unloads it.
    virtual void onClose() { unload(); }
    // Esc in a modal form, where a dialog box would cancel; nothing unless a form says so.
    virtual void onEscape() {}

private:
    friend class Button;
    friend class Label;
    friend int runEventLoop();
    // Runs an event handler; an exception it lets escape is kept for the event loop to rethrow,
    // since it must never unwind through the system's frames.
    static void guard(const std::function<void()>& handler);
    static LRESULT CALLBACK windowProc(HWND, UINT, WPARAM, LPARAM);
    // The window procedure's dispatch, and the steps it hands messages to.
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);
    void pointerMoved(POINT p);
    // During a drag the dragged element's icon is the cursor; false when there is none to show.
    bool showDragCursor() const;
    // A menu item, Esc, or a button's click (control is the button; nullptr for the others).
    void command(WPARAM wp, HWND control);
    LRESULT activated(UINT msg, WPARAM wp, LPARAM lp);
    void nextControl(WPARAM wp, LPARAM lp);
    void paint();
    void pointerAt(POINT p, bool inside);
    void click(POINT p);
    Element* elementAt(POINT p) const;
    void destroyed();

    std::string caption_;
    Frame frame_;
    HWND hwnd_ = nullptr;
    win::Menu menu_;  // the window destroys it with itself, so it is given away then
    win::Icon icon_;
    PictureRef background_;
    win::Brush fill_;
    COLORREF fillColour_ = RGB(0, 0, 0);
    int width_ = 0, height_ = 0, left_ = 0, top_ = 0;
    std::vector<Element*> elements_;  // every element, registered in construction order
    std::vector<Element*> zOrder_;    // lightweight ones, back to front
    std::vector<std::pair<std::string, win::Font>> fonts_;
    Element* dragSource_ = nullptr;
    Element* dragOver_ = nullptr;
    bool tracking_ = false;
    POINT pointer_{-1, -1};  // where the pointer last was, in client pixels
    bool pointerInside_ = false;
    Form* modalOwner_ = nullptr;
    HWND focusOnReturn_ = nullptr;  // the child that had the focus when the form was left
};

}  // namespace toolkit
