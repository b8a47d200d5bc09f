#pragma once
#include <span>
#include <string>
#include <string_view>

#include "label/text_mask.h"

namespace talvok {

class TextRasterizer;

// The text drawn in the first face of the list that opens as itself, has every character and
// inks something: the mask of its ink's bounding box and the face's name (non-ASCII as '?').
// A face named "@<face>" draws the text downward.
bool raster_text(TextRasterizer& text, std::u16string_view line, std::span<const std::string_view> faces, int size,
                 int weight, TextMask& mask, std::string& face_name);

}  // namespace talvok
