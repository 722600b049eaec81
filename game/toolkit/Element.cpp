// Lightweight elements: placement, pictures and labels.
#include "game/toolkit/Element.h"

#include "game/toolkit/Form.h"

namespace toolkit {

Element::Element(Form& form, std::string name, int index)
    : form_(&form), name_(std::move(name)), index_(index) {
    form.add(*this);
}

void Element::invalidate() const {
    if (lightweight()) form_->invalidate(rect());
}

void Element::move(int left, int top) {
    if (left == left_ && top == top_) return;
    invalidate();
    left_ = left;
    top_ = top;
    invalidate();
    placementChanged();
}

void Element::resize(int width, int height) {
    if (width == width_ && height == height_) return;
    invalidate();
    width_ = width;
    height_ = height;
    invalidate();
    placementChanged();
}

void Element::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    invalidate();
    placementChanged();
}

void PictureElement::setPicture(PictureRef picture) {
    invalidate();
    picture_ = std::move(picture);
    if (picture_) resize(picture_->width(), picture_->height());
    invalidate();
}

void PictureElement::setBorder(bool single) {
    border_ = single;
    invalidate();
}

void PictureElement::paint(HDC dc) const {
    RECT r = rect();
    if (border_) {
        ::DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    }
    if (picture_) picture_->draw(dc, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void Label::setCaption(const std::string& caption) {
    caption_ = caption;
    invalidate();
}

void Label::paint(HDC dc) const {
    if (caption_.empty()) return;
    RECT r = rect();
    win::SelectScope font(dc, font_ ? font_ : ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, style_.colour);
    // Captions are data: an '&' in them is shown, never taken as an access key.
    const UINT format = DT_WORDBREAK | DT_NOPREFIX | (style_.centred ? DT_CENTER : DT_LEFT);
    ::DrawTextA(dc, caption_.c_str(), static_cast<int>(caption_.size()), &r, format);
}

}  // namespace toolkit
