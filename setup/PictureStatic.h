// The pages' left picture (IDC_PICTURE): shows the configured picture file instead of the
// built-in bitmap when one is set and loads; otherwise the control paints itself.
#pragma once

#include <windows.h>

#include <string>

#include "setup/OlePicture.h"

class PictureStatic {
public:
    PictureStatic() = default;
    ~PictureStatic() { detach(); }
    PictureStatic(const PictureStatic&) = delete;
    PictureStatic& operator=(const PictureStatic&) = delete;

    // Subclasses control and loads path (empty: nothing to load).
    void attach(HWND control, const std::string& path);
    // Removes the subclass and releases the picture; harmless when not attached.
    void detach();

    bool loaded() const { return loaded_; }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    bool paintsPicture() const;

    HWND control_ = nullptr;
    WNDPROC original_ = nullptr;
    std::string path_;
    OlePicture picture_;
    SIZE size_{0, 0};  // the picture as drawn: scaled as the page's own pictures are
    bool loaded_ = false;
};
