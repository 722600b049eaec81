// Shared pictures: bitmap resources and transparent stand-ins.
#include "game/toolkit/Picture.h"

#include <algorithm>

namespace toolkit {

std::shared_ptr<const Picture> Picture::fromResource(int id) {
    win::Bitmap bitmap(
        static_cast<HBITMAP>(::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id),
                                          IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    BITMAP info{};
    if (!bitmap || !::GetObjectA(bitmap.get(), sizeof info, &info)) {
        // A failed load still gives a non-null picture, which counts as transparent because it
        // holds no bitmap.
        return std::make_shared<const Picture>(win::Bitmap(), 0, 0);
    }
    return std::make_shared<const Picture>(std::move(bitmap), info.bmWidth, info.bmHeight);
}

// Two calls with equal sizes give two different pictures, as sharing goes by object.
std::shared_ptr<const Picture> Picture::transparent(int width, int height) {
    return std::make_shared<const Picture>(win::Bitmap(), width, height);
}

// Copies without stretching: a 40 x 30 picture with w = 100, h = 20 covers 40 x 20 pixels.
void Picture::draw(HDC dc, int x, int y, int w, int h) const {
    if (isTransparent()) return;
    win::MemoryDc source(::CreateCompatibleDC(dc));
    if (!source) return;
    // Declared after the memory DC, so it is destroyed first, while that DC still exists.
    win::SelectScope select(source.get(), bitmap_.get());
    ::BitBlt(dc, x, y, std::min(w, width_), std::min(h, height_), source.get(), 0, 0, SRCCOPY);
}

}  // namespace toolkit
