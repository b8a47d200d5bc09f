/*
 * Draws two text labels side by side into a 256x128 picture of 256 colours, in place.
 * draw_local_label checks the layout first, since the later reads and writes have no bounds checks
 * of their own, and then decodes the palette. For each label fit_label supplies coverage, and
 * compose turns it into ink, outline and shadow and writes the nearest palette index per pixel.
 * The palette in the file is not changed, so the result is limited to the colours already there.
 */
#include "talvok/local_play/local_label.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "talvok/text/system_text.h"
#include "talvok/text/text_rasterizer.h"

namespace talvok {
namespace {

using kelprun::u16;
using kelprun::u32;
using kelprun::u8;

constexpr std::size_t kTim2 = 80;      // the TIM2 file after the pack entry's picture header
constexpr std::size_t kHeader = 96;    // the TIM2 picture header
constexpr u32 kPixelBytes = 0x8000;
constexpr u32 kClutBytes = 1024;
constexpr int kWidth = 256;
constexpr int kHeight = 128;
constexpr int kFirstRow = 104;
constexpr int kRows = 18;

// Channels run from 0 to 1 and are not premultiplied; nearest multiplies them by the alpha itself.
struct Colour {
  float r = 0, g = 0, b = 0, a = 0;
};

// The columns of the picture that the label may fill, from x up to but not including x + width.
struct Label {
  std::u16string_view text;
  int x;
  int width;
};

constexpr std::string_view kJapaneseFaces[] = {"Yu Gothic", "Meiryo", "MS Gothic"};
constexpr std::string_view kLatinFaces[] = {"Segoe UI", "Arial", "Tahoma"};

// Copies instead of casting because the offset may be unaligned for T. The caller must know that
// the bytes from at onwards are there.
template <class T>
T read(const std::vector<u8>& bytes, std::size_t at) {
  T value;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

// Palette index i is stored at entry i with bits 3 and 4 swapped.
u32 clut_slot(u32 index) { return (index & 0xE7) | ((index & 0x10) >> 1) | ((index & 0x08) << 1); }

// The picture's layout once checked: where its pixels and its colours start.
struct Picture {
  std::size_t pixels = 0;
  std::size_t clut = 0;
};

// The offsets in picture are meaningful only when this returns true; on false, message holds the
// reason.
bool check_picture(const std::vector<u8>& bytes, Picture& picture, std::string& message) {
  // The size test has to come first: it covers the signature and the header fields read below, the
  // last of which ends at byte 119.
  if (bytes.size() < 144 || std::memcmp(bytes.data() + kTim2, "TIM2", 4) != 0) {
    message = "not a TIM2 picture";
    return false;
  }
  const u16 header_size = read<u16>(bytes, kHeader + 12);
  // The header gives its own size, so the pixels may start later than usual. A size of 48 puts
  // them at 144 and the colours at 32912, and the file then needs at least 33936 bytes.
  picture.pixels = kHeader + header_size;
  picture.clut = picture.pixels + kPixelBytes;
  const bool expected = read<u32>(bytes, kHeader + 4) == kClutBytes && read<u32>(bytes, kHeader + 8) == kPixelBytes &&
                        read<u16>(bytes, kHeader + 14) == 256 && bytes[kHeader + 19] == 5 &&
                        read<u16>(bytes, kHeader + 20) == kWidth && read<u16>(bytes, kHeader + 22) == kHeight &&
                        bytes.size() >= picture.clut + kClutBytes;
  if (!expected) {
    message = "not the 256x128 picture of 256 colours expected";
    return false;
  }
  // Covers the drawn area, rows 104 to 121 and columns 0 to 199, with two spare rows above and
  // below and two spare columns on the right.
  for (int row = 102; row <= 123; ++row) {
    for (int column = 0; column <= 201; ++column) {
      const u8 index = bytes[picture.pixels + static_cast<std::size_t>(row * kWidth + column)];
      // Empty means a colour with zero alpha, not a certain index. The colour has to be looked up
      // through clut_slot: index 8 is stored at entry 16, so its alpha is byte 4 * 16 + 3 = 67 of
      // the table.
      if (bytes[picture.clut + 4 * clut_slot(index) + 3] != 0) {
        message = "the label's rows are not empty";
        return false;
      }
    }
  }
  return true;
}

std::array<Colour, 256> palette_of(const std::vector<u8>& bytes, const Picture& picture) {
  std::array<Colour, 256> palette;
  for (u32 i = 0; i < 256; ++i) {
    const u8* entry = bytes.data() + picture.clut + 4 * clut_slot(i);
    // Alpha is opaque at 128, not 255: 64 becomes 0.5, and values above 128 are cut to 1.
    palette[i] = {entry[0] / 255.0f, entry[1] / 255.0f, entry[2] / 255.0f, std::min(entry[3] / 128.0f, 1.0f)};
  }
  return palette;
}

// The palette index nearest the premultiplied ink L over the coverage A; the lower on a tie.
u8 nearest(const std::array<Colour, 256>& palette, float l, float alpha) {
  u8 best = 0;
  float best_distance = 0;
  for (u32 i = 0; i < 256; ++i) {
    const Colour& c = palette[i];
    // Premultiplying makes all entries with zero alpha equal whatever their colour, so empty
    // pixels match a transparent entry exactly.
    const float dr = c.a * c.r - l, dg = c.a * c.g - l, db = c.a * c.b - l, da = c.a - alpha;
    const float distance = dr * dr + dg * dg + db * db + 2 * da * da;
    // Entry 0 sets the first distance; the strict comparison after it keeps the lower index on a
    // tie.
    if (i == 0 || distance < best_distance) {
      best = static_cast<u8>(i);
      best_distance = distance;
    }
  }
  return best;
}

float coverage_at(const LabelInk& ink, int x, int y) {
  // Outside the canvas there is no ink, which lets compose sample neighbours past the edges.
  if (x < 0 || y < 0 || x >= kLabelCanvasWidth || y >= kLabelCanvasHeight) return 0;
  return ink.coverage[static_cast<std::size_t>(y * kLabelCanvasWidth + x)];
}

void compose(std::vector<u8>& bytes, const Picture& picture, const std::array<Colour, 256>& palette,
             const LabelInk& ink, const Label& label) {
  // Centres the text: 60 columns in a width of 88 start 14 columns in.
  const int x0 = label.x + (label.width - ink.text_width) / 2;
  // Centres the inked rows, not the canvas, in the 18 rows. Ink on rows 3 to 15 gives (3 - 15 +
  // 17) / 2 - 3 = -1, so it lands on rows 2 to 14, with room above for the outline and below for
  // the shadow.
  const int dy = (ink.top - ink.bottom + 17) / 2 - ink.top;
  // At least 1, so that ink of a single row does not divide by zero.
  const float span = static_cast<float>(std::max(1, ink.bottom - ink.top));
  for (int row = kFirstRow; row < kFirstRow + kRows; ++row) {
    for (int px = label.x; px < label.x + label.width; ++px) {
      const int sx = px - x0, sy = row - kFirstRow - dy;
      const float w = coverage_at(ink, sx, sy);
      // Sampling up and to the left puts a weaker shadow below and to the right of the ink.
      float outline = std::max(0.6f * coverage_at(ink, sx - 1, sy - 2), 0.6f * coverage_at(ink, sx - 2, sy - 1));
      for (int oy = -1; oy <= 1; ++oy) {
        // The largest coverage among the pixel and its eight neighbours widens the ink by one
        // pixel all round.
        for (int ox = -1; ox <= 1; ++ox) outline = std::max(outline, coverage_at(ink, sx + ox, sy + oy));
      }
      // The ink lies over an outline of 0.9 opacity: full ink gives 1, and no ink beside full ink
      // gives 0.9. The outline adds alpha but no light, so it is black.
      const float alpha = outline * 0.9f * (1 - w) + w;
      const float t = std::clamp(static_cast<float>(sy - ink.top) / span, 0.0f, 1.0f);
      // The ink darkens from full brightness at its top row to 0.75 at its bottom row.
      const float l = w * (1 - 0.25f * t);
      bytes[picture.pixels + static_cast<std::size_t>(row * kWidth + px)] = nearest(palette, l, alpha);
    }
  }
}

// Made on the first call and kept until the program ends; the pointer may be null, which
// draw_local_label handles.
std::unique_ptr<TextRasterizer>& system_text() {
  static std::unique_ptr<TextRasterizer> text = make_system_text_rasterizer();
  return text;
}

}  // namespace

bool draw_local_label(std::vector<u8>& bytes, std::string& message, bool translated) {
  return draw_local_label(bytes, message, translated, system_text().get());
}

bool draw_local_label(std::vector<u8>& bytes, std::string& message, bool translated, TextRasterizer* text) {
  Picture picture;
  if (!check_picture(bytes, picture, message)) return false;
  const std::array<Colour, 256> palette = palette_of(bytes, picture);
  // Tested after the picture, so an unsuitable picture is reported even where no rasterizer
  // exists.
  if (text == nullptr) {
    message = "no canvas to draw the label on";
    return false;
  }
  const Label labels[] = {{translated ? u"Local Battle" : u"ローカル対戦", 0, 88},
                          {translated ? u"Online Versus" : u"オンライン対戦", 96, 104}};
  const std::span<const std::string_view> faces = translated ? std::span(kLatinFaces) : std::span(kJapaneseFaces);
  for (const Label& label : labels) {
    const std::optional<LabelInk> ink = fit_label(*text, faces, label.text, label.width);
    if (!ink) {
      message = translated ? "no Latin font for the label (Segoe UI, Arial, Tahoma)"
                           : "no Japanese font with the label's characters (Yu Gothic, Meiryo, MS Gothic)";
      return false;
    }
    compose(bytes, picture, palette, *ink, label);
  }
  return true;
}

}  // namespace talvok
