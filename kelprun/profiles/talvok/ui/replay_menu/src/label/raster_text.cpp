/*
 * Draws a line of text with the first usable face of a list and cuts the result down to its ink. A
 * face is passed over when it does not open, has no name, lacks a glyph or leaves nothing inked.
 * If all fail, the mask and face name stay as the caller had them.
 */
#include "label/raster_text.h"

#include <algorithm>
#include <vector>

#include "talvok/text/text_rasterizer.h"

namespace talvok {
namespace {

constexpr int kSide = 1024;
constexpr kelprun::u8 kInked = 4;  // coverage above this counts as drawn

// The bounding box of the ink as a mask; false when nothing is inked.
bool inked_mask(const std::vector<kelprun::u8>& pixels, TextMask& mask) {
  // Starts inside out, so the first inked pixel sets all four edges and a `right` still at -1
  // means no ink.
  int left = kSide, top = kSide, right = -1, bottom = -1;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      if (pixels[static_cast<std::size_t>(y) * kSide + x] <= kInked) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return false;
  mask.width = right - left + 1;
  mask.height = bottom - top + 1;
  mask.coverage.assign(static_cast<std::size_t>(mask.width) * mask.height, 0.0f);
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      // Faint pixels inside the box keep their coverage; the threshold only decides the box.
      mask.coverage[static_cast<std::size_t>(y) * mask.width + x] =
          pixels[static_cast<std::size_t>(top + y) * kSide + left + x] / 255.0f;
    }
  }
  return true;
}

}  // namespace

bool raster_text(TextRasterizer& text, std::u16string_view line, std::span<const std::string_view> faces, int size,
                 int weight, TextMask& mask, std::string& face_name) {
  std::vector<kelprun::u8> pixels(static_cast<std::size_t>(kSide) * kSide);
  for (std::string_view face : faces) {
    const std::optional<TextFont> font = text.open_font(face, size, weight);
    if (!font) continue;
    const std::string name = text.face_name(*font);
    if (name.empty() || !text.has_glyphs(*font, line)) continue;
    // The buffer is shared by all faces, so ink from a rejected one must be wiped.
    std::fill(pixels.begin(), pixels.end(), kelprun::u8{0});
    // An '@' face is drawn as vertical text and starts at mid-canvas, not near the left edge.
    const bool vertical = face.starts_with('@');
    text.render(*font, line, vertical ? 512 : 16, 16, {pixels.data(), kSide, kSide});
    if (!inked_mask(pixels, mask)) continue;
    face_name.clear();
    for (const char c : name) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x80) face_name += c;
      else if (byte >= 0xC0) face_name += '?';  // one for each character, not each byte
    }
    return true;
  }
  return false;
}

}  // namespace talvok
