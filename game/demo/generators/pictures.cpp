/*
 * Draws the logo and the portraits in code and packs them into one texture dictionary. Each
 * picture is painted on its own Canvas, later strokes replacing earlier ones without blending, and
 * then leaves it as a GIM. common_pictures puts the logo first and the portraits after it in the
 * order of kPortraits, so reordering that table renumbers the images.
 */
#include "pictures.h"

#include <string_view>

#include "talvok/asset_writer/gim_writer.h"
#include "talvok/asset_writer/ttd_writer.h"

namespace talvok::demo {
namespace {

namespace aw = talvok::asset_writer;

constexpr int kLogoWidth = 256, kLogoHeight = 64;
constexpr int kPortrait = 80;
constexpr int kBandTop = 8, kBandBottom = 56, kSlant = 12;

struct Rgba {
  kelprun::u8 r, g, b, a;
};

class Canvas {
 public:
  // Pixels start as zeros, alpha included, so whatever is not painted stays transparent. The logo
  // relies on this around its band.
  Canvas(int width, int height) : width_(width), height_(height), pixels_(width * height * 4, 0) {}
  void put(int x, int y, Rgba c) {
    // Points outside are dropped, so callers may draw over the edge without clipping.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    kelprun::u8* p = &pixels_[(y * width_ + x) * 4];
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
  }
  // Text in glyphs `scale` times their size from (x, y), each with an outline one scale
  // step wide; returns the pen after it.
  int text(const GlyphTable& glyphs, std::string_view text, int scale, int x, int y, Rgba fill, Rgba edge) {
    for (char c : text) {
      const auto glyph = glyphs.find(c);
      if (glyph != glyphs.end()) {
        // The edge colour goes down first, as nine shifted copies of the glyph; the fill then
        // covers the middle and leaves the rim showing.
        for (int oy = -1; oy <= 1; ++oy) {
          for (int ox = -1; ox <= 1; ++ox) {
            for_each_ink(glyph->second, scale, [&](int gx, int gy) { put(x + gx + ox * 2, y + gy + oy * 2, edge); });
          }
        }
        for_each_ink(glyph->second, scale, [&](int gx, int gy) { put(x + gx, y + gy, fill); });
      }
      // The pen moves on even for a character without a glyph, so a space leaves a gap one cell
      // wide.
      x += (kGlyphWidth + 1) * scale;
    }
    return x;
  }
  // The picture as a GIM of 32-bit pixels.
  std::vector<kelprun::u8> gim() const {
    aw::GimPlane plane;
    plane.format = 3;
    plane.width = static_cast<kelprun::u16>(width_);
    plane.height = static_cast<kelprun::u16>(height_);
    plane.pixels = {pixels_};
    return aw::write_gim({{plane, std::nullopt, {}}});
  }

 private:
  int width_, height_;
  std::vector<kelprun::u8> pixels_;
};

// The band leans right: its left edge moves kSlant pixels over its height.
void band(Canvas& canvas) {
  for (int y = kBandTop; y < kBandBottom; ++y) {
    // 12 pixels at the top row, 0 at the last one, 55, after integer division. The right edge then
    // ends at 252, still inside the logo's 256.
    const int shift = (kBandBottom - y) * kSlant / (kBandBottom - kBandTop);
    // Runs from 120 to 214 over the band's 48 rows; a taller band or steeper step could pass 255
    // and wrap.
    const auto shade = static_cast<kelprun::u8>(120 + (y - kBandTop) * 2);
    for (int x = 4 + shift; x < kLogoWidth - 16 + shift; ++x) {
      canvas.put(x, y, {shade, static_cast<kelprun::u8>(24 + x / 8), 32, 255});
    }
  }
}

std::vector<kelprun::u8> logo(const GlyphTable& glyphs) {
  Canvas canvas(kLogoWidth, kLogoHeight);
  band(canvas);
  const Rgba white{255, 255, 255, 255}, dark{40, 8, 8, 255}, gold{255, 208, 64, 255};
  const int pen = canvas.text(glyphs, "TALVOK", 5, 18, 15, white, dark);
  // The digit starts from the pen that the letters return, so it follows them if their text or
  // scale changes.
  canvas.text(glyphs, "7", 7, pen + 2, 8, gold, dark);
  return canvas.gim();
}

// The select's fighters, in the characters table's order: the colour of each portrait.
struct PortraitLook {
  const char* name;
  Rgba colour;
};
constexpr PortraitLook kPortraits[] = {
    {"la0", {224, 72, 48, 255}}, {"shn", {64, 160, 232, 255}}, {"zth", {96, 200, 96, 255}}, {"trl", {200, 120, 232, 255}}};

bool inside_ellipse(int x, int y, int cx, int cy, int rx, int ry) {
  const int dx = x - cx, dy = y - cy;
  // The ellipse equation multiplied through by both squared radii, which keeps it in whole
  // numbers; points on the rim count as inside.
  return dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry;
}

// A head and shoulders in shadow on a backdrop that lightens towards the top.
std::vector<kelprun::u8> portrait(Rgba colour) {
  Canvas canvas(kPortrait, kPortrait);
  for (int y = 0; y < kPortrait; ++y) {
    for (int x = 0; x < kPortrait; ++x) {
      // Falls from 128 at the top row to 49 at the bottom, so mix never brightens a colour beyond
      // its own value: 224 stays 224 at the top and becomes 85 at the bottom.
      const int light = 48 + (kPortrait - y);
      const auto mix = [&](kelprun::u8 c) { return static_cast<kelprun::u8>(c * light / 128); };
      Rgba pixel{mix(colour.r), mix(colour.g), mix(colour.b), 255};
      const bool head = inside_ellipse(x, y, 40, 32, 15, 18);
      // The ellipse's centre lies below the picture, so only its upper part shows, cut flat at row
      // 56.
      const bool shoulders = y >= 56 && inside_ellipse(x, y, 40, 84, 34, 30);
      if (head || shoulders) pixel = {24, 16, 32, 255};
      // Tested last so that the two-pixel frame also covers the shoulders where they reach the
      // bottom edge.
      if (x < 2 || y < 2 || x >= kPortrait - 2 || y >= kPortrait - 2) pixel = {240, 240, 240, 255};
      canvas.put(x, y, pixel);
    }
  }
  return canvas.gim();
}

}  // namespace

std::vector<kelprun::u8> common_pictures(const GlyphTable& glyphs) {
  std::vector<aw::TtdEntry> entries{{"logo", logo(glyphs)}};
  for (const PortraitLook& look : kPortraits) entries.push_back({std::string("face_") + look.name, portrait(look.colour)});
  return aw::write_ttd(entries);
}

}  // namespace talvok::demo
