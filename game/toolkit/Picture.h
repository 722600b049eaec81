// A picture that elements share: two elements show "the same picture" only when they hold the
// same object; equal images loaded separately are different pictures.
#pragma once

#include "common/WinHandles.h"

#include <memory>

namespace toolkit {

class Picture {
public:
    // A bitmap resource of the program; an empty 0 x 0 picture when the resource is missing.
    static std::shared_ptr<const Picture> fromResource(int id);
    // A picture of the given size that draws nothing, so what lies behind shows through.
    static std::shared_ptr<const Picture> transparent(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool isTransparent() const { return !bitmap_.valid(); }
    HBITMAP bitmap() const { return bitmap_.get(); }

    // Draws the picture's top-left corner at (x, y), clipped to at most w x h pixels.
    void draw(HDC dc, int x, int y, int w, int h) const;

    Picture(win::Bitmap bitmap, int width, int height)
        : bitmap_(std::move(bitmap)), width_(width), height_(height) {}

private:
    win::Bitmap bitmap_;
    int width_;
    int height_;
};

using PictureRef = std::shared_ptr<const Picture>;

}  // namespace toolkit
