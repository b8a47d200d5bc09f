#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kelprun/types.h"

// The title menu's two added entries, local battle and online versus: their labels rendered
// in a system font with a dark outline and a slight fade, converted into the menu picture's
// own 256 colours. The picture is the data merge's record of "menu_mode_03": an 80-byte picture
// header of the pack entry, then a TIM2 file of 256 x 128 pixels of 8 bits.
namespace talvok {

class TextRasterizer;

inline constexpr int kLabelCanvasWidth = 160;
inline constexpr int kLabelCanvasHeight = 32;

// One label rendered: its coverage (0-1) on the 160 x 32 canvas, its width and ink rows.
struct LabelInk {
  std::vector<float> coverage;
  int text_width = 0;
  int top = 0;
  int bottom = 0;
  int pixel_height = 0;
  std::string face;
};

// The first of the faces, at 15 down to 11 pixels bold, whose own face opens, has every
// character, fits width - 4 and inks at most 13 rows; logs the one taken.
std::optional<LabelInk> fit_label(TextRasterizer& text, std::span<const std::string_view> faces,
                                  std::u16string_view label, int width);

// Paints both labels into the record's picture with the machine's fonts (the translated
// labels and Latin fonts while the translation is on); false with the message otherwise.
bool draw_local_label(std::vector<kelprun::u8>& picture, std::string& message, bool translated);
bool draw_local_label(std::vector<kelprun::u8>& picture, std::string& message, bool translated,
                      TextRasterizer* text);

}  // namespace talvok
