/*
 * Builds the mode label picture for the replay card by redrawing a copy of the set's menu_mode_01
 * entry. The name, the vertical label and the ticker line are each drawn to a mask, fitted to a
 * box and stamped into one LabelRaster as layers 0, 1 and 2. The palette and the pixel indices are
 * two halves of one formula over layer, shade and opacity, so write_palette and cell_index must
 * change together. Both are written after all three texts have been drawn, and the texts come from
 * the shared look behind card_look().
 */
#include "talvok/replay_menu/replay_card_label.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <memory>

#include "label/label_raster.h"
#include "label/raster_text.h"
#include "talvok/canvas/canvas_text.h"
#include "talvok/disc/fpk.h"
#include "talvok/replay_menu/picture_entry.h"
#include "talvok/replay_menu/replay_ui_state.h"
#include "talvok/text/system_text.h"

namespace talvok {
namespace {

using kelprun::i32;
using kelprun::u8;

constexpr LabelStyle kNameStyle{{26, 34, 96}, {250, 250, 255}, 1.5f};
constexpr LabelStyle kJapaneseLabelStyle{{51, 23, 58}, {255, 255, 255}, 2.0f};
constexpr LabelStyle kLatinLabelStyle{{255, 255, 255}, {76, 44, 12}, 2.0f};
constexpr LabelStyle kTickerStyle{{255, 255, 255}, {36, 36, 44}, 1.5f};

constexpr std::string_view kNameFaces[] = {"Times New Roman", "Georgia", "Arial"};
constexpr std::string_view kLatinLabelFaces[] = {"Arial Black", "Segoe UI Black", "Arial"};
// The "@" faces draw downward by themselves, so the Japanese label skips the turn that the Latin
// label needs.
constexpr std::string_view kJapaneseLabelFaces[] = {"@HGS行書体", "@HG行書体",   "@HG正楷書体-PRO", "@HGS教科書体",
                                                    "@Yu Mincho", "@MS Mincho", "@Yu Gothic",      "@MS Gothic"};
constexpr std::string_view kLatinTickerFaces[] = {"Arial Narrow", "Bahnschrift SemiCondensed", "Arial"};
constexpr std::string_view kJapaneseTickerFaces[] = {"Yu Gothic", "Meiryo", "MS Gothic"};

// 3 x 8 x 10 = 240 indices, which with the transparent index 0 still fit an 8-bit picture. Raising
// one of these counts can push cell_index past what a u8 holds.
constexpr i32 kLayers = 3;       // name, label, ticker
constexpr i32 kShades = 8;       // from outline to fill
constexpr i32 kCoverages = 10;   // opacity steps
// The palette's alpha counts 128 as full opacity, not 255.
constexpr u8 kOpaque = 128;

// A single non-ASCII character, even an accented Latin one, sends the text to the Japanese faces.
// An empty text counts as Latin.
bool is_latin(const std::string& text) {
  return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Bytes from 0x80 up pass unchanged, so UTF-8 sequences stay whole.
std::string upper_ascii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Entry i (from 1) is layer (i - 1) / 80's colour at shade ((i - 1) / 10) mod 8 and opacity
// step (i - 1) mod 10; entry 0 and those past 240 are transparent black.
void write_palette(std::vector<u8>& out, const PictureEntryInfo& info, const std::array<const LabelStyle*, 3>& styles) {
  // Clearing first is what leaves entry 0 and entries 241 to 255 transparent, since the loop never
  // reaches them.
  std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(info.palette_offset), kPaletteBytes, u8{0});
  for (int i = 1; i <= kLayers * kShades * kCoverages; ++i) {
    const int j = i - 1;
    const LabelStyle& style = *styles[static_cast<std::size_t>(j / (kShades * kCoverages))];
    // Shade 0 is the pure outline colour and shade 7 the pure fill. Entry 80 has j = 79, so it is
    // layer 0's fill at opacity 128; entry 81 is layer 1's outline at opacity 13 (12.8 rounded).
    const float s = static_cast<float>((j / kCoverages) % kShades) / (kShades - 1);
    u8* colour = out.data() + info.palette_offset + static_cast<std::size_t>(csm1_position(i)) * 4;
    for (int k = 0; k < 3; ++k) {
      colour[k] = static_cast<u8>(s * (style.fill[k] - style.outline[k]) + style.outline[k] + 0.5f);
    }
    colour[3] = static_cast<u8>(static_cast<float>(j % kCoverages + 1) / kCoverages * kOpaque + 0.5f);
  }
}

// Inverse of the palette's numbering. Full coverage at full shade in layer 0 gives 10 + 70 + 0 =
// 80, and in layer 2 gives 240. Coverage below 0.05 rounds to step 0 and becomes the transparent
// index.
u8 cell_index(const LabelRaster& raster, std::size_t cell) {
  if (raster.layer[cell] < 0) return 0;
  const int c = static_cast<int>(raster.coverage[cell] * kCoverages + 0.5f);
  if (c < 1) return 0;
  const int shade = static_cast<int>(raster.shade[cell] * (kShades - 1) + 0.5f);
  return static_cast<u8>(std::min(c, kCoverages) + kCoverages * shade + kShades * kCoverages * raster.layer[cell]);
}

struct Drawn {
  TextMask mask;
  std::string face;
};

}  // namespace

bool replay_card_mode_label(const std::vector<u8>& set, std::vector<u8>& out, std::string& message,
                            TextRasterizer& text) {
  PictureEntryInfo info;
  // The size must equal the raster's because cells are later copied one to one into the pixels.
  // `out` now holds the model entry, and keeps its palette and pixels if a text fails below.
  if (!picture_bytes(set, "menu_mode_01", out) || !check_picture_entry(out, info) ||
      info.width != LabelRaster::kWidth || info.height != LabelRaster::kHeight) {
    message = "no menu_mode_01 to make it like";
    return false;
  }
  const CardLook& look = card_look();
  LabelRaster raster;

  const std::string name = upper_ascii(look.english);
  Drawn drawn;
  if (!raster_text(text, utf8_to_wide(name), kNameFaces, 15, 700, drawn.mask, drawn.face)) {
    message = "no font for the English name";
    return false;
  }
  // Squeezing keeps the letters' height when only the width is too large: ink of 200 x 11 becomes
  // 172 x 11.
  TextMask fitted = fit_mask(drawn.mask, 172, 14, true);
  stamp_mask(raster, fitted, 3, (18 - fitted.height) / 2, 0, kNameStyle, 178, 18);
  std::cout << "[replay card] name \"" << name << "\" in " << drawn.face << "\n";

  const bool latin_label = is_latin(look.shown_title);
  const bool drawn_label = latin_label ? raster_text(text, utf8_to_wide(look.shown_title), kLatinLabelFaces, 24, 900,
                                                     drawn.mask, drawn.face)
                                       : raster_text(text, utf8_to_wide(look.shown_title), kJapaneseLabelFaces, 24, 900,
                                                     drawn.mask, drawn.face);
  if (!drawn_label) {
    message = latin_label ? "no Latin font for the label" : "no Japanese font with the label's characters";
    return false;
  }
  if (latin_label) drawn.mask = turn_mask_clockwise(drawn.mask);
  // No squeeze here, so a label that is too long shrinks in both directions and keeps its
  // proportions. At the full width of 26 it is stamped at x = 483.
  fitted = fit_mask(drawn.mask, 26, 226, false);
  const LabelStyle& label_style = latin_label ? kLatinLabelStyle : kJapaneseLabelStyle;
  stamp_mask(raster, fitted, (32 - fitted.width) / 2 + 480, 6, 1, label_style, 512, 238);
  std::cout << "[replay card] label in " << drawn.face << "\n";

  const bool latin_ticker = is_latin(look.shown_description);
  const std::u16string ticker = utf8_to_wide(look.shown_description);
  const bool drawn_ticker =
      latin_ticker ? raster_text(text, ticker, kLatinTickerFaces, 18, 700, drawn.mask, drawn.face)
                   : raster_text(text, ticker, kJapaneseTickerFaces, 16, 700, drawn.mask, drawn.face);
  if (!drawn_ticker) {
    message = latin_ticker ? "no Latin font for the ticker line" : "no Japanese font with the ticker line's characters";
    return false;
  }
  if (!latin_ticker) {
    drawn.mask = resample_mask_width(drawn.mask, std::min(20 * static_cast<i32>(ticker.size()), 472));
  }
  fitted = fit_mask(drawn.mask, 472, 16, true);
  stamp_mask(raster, fitted, 4, (18 - fitted.height) / 2 + 238, 2, kTickerStyle, 480, 256);
  std::cout << "[replay card] ticker line in " << drawn.face << "\n";

  write_palette(out, info, {&kNameStyle, &label_style, &kTickerStyle});
  for (std::size_t cell = 0; cell < LabelRaster::kCells; ++cell) out[info.pixel_offset + cell] = cell_index(raster, cell);
  set_picture_name(out, "menu_mode_10");
  return true;
}

bool replay_card_mode_label(const std::vector<u8>& set, std::vector<u8>& out, std::string& message) {
  // Made on the first call and kept for the life of the process. A null result is kept too, so
  // later calls fail in the same way.
  static const std::unique_ptr<TextRasterizer> text = make_system_text_rasterizer();
  if (text == nullptr) {
    message = "no font for the English name";
    return false;
  }
  return replay_card_mode_label(set, out, message, *text);
}

}  // namespace talvok
