/*
 * Finds the first face and the tallest listed pixel height at which a label fits its width, and
 * returns the label's coverage for each canvas pixel. fit_label tries all heights of one face
 * before the next face, so a preferred face at 11 pixels wins over a later one at 15. A candidate
 * must open as the family asked for, have the glyphs, measure narrow enough and, once ink_of has
 * rasterized it, stay within the row limit.
 */
#include <algorithm>
#include <string>

#include "local_context.h"
#include "talvok/local_play/local_label.h"
#include "talvok/text/face_table.h"
#include "talvok/text/text_rasterizer.h"

namespace talvok {
namespace {

constexpr int kHeights[] = {15, 14, 13, 12, 11};
constexpr int kBold = 700;
constexpr int kMostInkRows = 13;
constexpr float kInkCoverage = 0.25f;

// The face name in the log: characters above 127 as '?'.
std::string ascii_name(const std::string& name) {
  std::string out;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out += c;
    } else if (byte >= 0xC0) {
      // Only a UTF-8 lead byte gives a mark; continuation bytes 0x80 to 0xBF are dropped, so a
      // three-byte character becomes one '?' and not three.
      out += '?';
    }
  }
  return out;
}

// The face that opened is the face table's own family for the name asked.
bool face_selected(TextRasterizer& text, TextFont font, std::string_view face) {
  const FaceRow* row = find_face_row(face);
  return row != nullptr && text.face_name(font) == row->family;
}

std::optional<LabelInk> ink_of(TextRasterizer& text, TextFont font, std::u16string_view label) {
  std::vector<kelprun::u8> canvas(static_cast<std::size_t>(kLabelCanvasWidth * kLabelCanvasHeight));
  text.render(font, label, 0, 0, CoverageView{canvas.data(), kLabelCanvasWidth, kLabelCanvasHeight});
  LabelInk ink;
  ink.coverage.resize(canvas.size());
  // -1 means no inked row so far; bottom is set only together with a valid top.
  ink.top = -1;
  for (int row = 0; row < kLabelCanvasHeight; ++row) {
    bool inked = false;
    for (int column = 0; column < kLabelCanvasWidth; ++column) {
      const std::size_t i = static_cast<std::size_t>(row * kLabelCanvasWidth + column);
      ink.coverage[i] = static_cast<float>(canvas[i]) / 255.0f;
      // A byte of 64 or more counts as ink (64 / 255 = 0.251). Fainter edges stay in the coverage
      // but do not add to the height.
      inked |= ink.coverage[i] > kInkCoverage;
    }
    if (!inked) continue;
    if (ink.top < 0) ink.top = row;
    ink.bottom = row;
  }
  // Both ends are inclusive: rows 3 to 15 make 13 and pass, 3 to 16 make 14 and fail. A blank
  // result fails too.
  if (ink.top < 0 || ink.bottom - ink.top + 1 > kMostInkRows) return std::nullopt;
  return ink;
}

}  // namespace

std::optional<LabelInk> fit_label(TextRasterizer& text, std::span<const std::string_view> faces,
                                  std::u16string_view label, int width) {
  for (const std::string_view face : faces) {
    for (const int height : kHeights) {
      const std::optional<TextFont> font = text.open_font(face, height, kBold);
      if (!font || !face_selected(text, *font, face) || !text.has_glyphs(*font, label)) continue;
      const int text_width = text.measure(*font, label);
      // Keeps four columns free, two on each side once centred: a width of 88 takes text up to 84.
      if (text_width > width - 4) continue;
      std::optional<LabelInk> ink = ink_of(text, *font, label);
      if (!ink) continue;
      ink->text_width = text_width;
      ink->pixel_height = height;
      ink->face = text.face_name(*font);
      local_context::log_line("[local] label drawn in " + ascii_name(ink->face) + " at " + std::to_string(height) +
                              " px: " + std::to_string(text_width) + "x" + std::to_string(ink->bottom - ink->top + 1));
      return ink;
    }
  }
  return std::nullopt;
}

}  // namespace talvok
