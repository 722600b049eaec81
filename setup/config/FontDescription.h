// The font description of the background window's texts: "FaceName,Height,Weight,Italic,
// Underline,StrikeOut", each field taken only when the comma after it exists.
#pragma once

#include <cstddef>
#include <string>

struct FontDescription {
    // The face field of a logical font holds 31 characters and a terminator.
    static constexpr std::size_t kMaxFaceLength = 31;

    std::string face = "Arial";
    long height = -12;  // negative: character height in pixels; positive: cell height
    long weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    // So "Tahoma,20" sets only the face and "Tahoma,20,700,0,0,0" sets every field; a text with
    // no comma leaves every start value. A longer face name is cut to kMaxFaceLength.
    static FontDescription parse(const std::string& text);
};
