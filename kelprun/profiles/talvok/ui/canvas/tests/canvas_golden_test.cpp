// A picture of everything the canvas draws, written as a PNG and compared pixel for pixel
// with the golden picture a person has looked at. On a difference the picture drawn is left
// in the build folder (every_primitive.png) to be looked at and, when right, copied over the golden.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/pgf_builder.h"
#include "support/golden_picture.h"
#include "talvok/canvas/canvas_pictures.h"
#include "talvok/canvas/canvas_text.h"
#include "talvok/canvas/canvas_text_state.h"
#include "talvok/canvas/gdi_text.h"
#include "talvok/canvas/rising_particles.h"
#include "talvok/gpu/png_writer.h"

namespace talvok {
namespace {

// A picture with a soft round cut-out, a frame and stripes: alpha edges and structure for
// the picture draws to show.
MenuPicture badge(int size) {
  MenuPicture picture{size, size, {}};
  const int middle = size / 2;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int d2 = (x - middle) * (x - middle) + (y - middle) * (y - middle);
      const u32 alpha = d2 < middle * middle ? 255 : d2 < (middle + 2) * (middle + 2) ? 96 : 0;
      const bool frame = x < 3 || y < 3 || x >= size - 3 || y >= size - 3;
      const u32 rgb = frame ? 0xE8C060 : ((x / 4 + y / 4) % 2 ? 0x3050C0 : 0x70A0F0);
      picture.pixels.push_back((frame ? 255 : alpha) << 24 | rgb);
    }
  }
  return picture;
}

std::vector<u32> backdrop_source() {
  std::vector<u32> pixels;
  for (int y = 0; y < 544; ++y) {
    for (int x = 0; x < 960; ++x) pixels.push_back(0xFF000000u | u32(x * 40 / 960) << 16 | u32(20 + y * 50 / 544) << 8 | 0x40);
  }
  return pixels;
}

void draw_every_primitive(Canvas& canvas, const PgfFont& font) {
  const std::vector<u32> backdrop = backdrop_source();
  canvas_from_picture(canvas, backdrop.data(), 960, 544);
  canvas_gradient_rect(canvas, 0, 0, 480, 24, 0xF0302048, 0x40101020);
  canvas_glow(canvas, 420, 60, 40, 0xC0FFB040);
  draw_rising_particles(canvas, 120);
  canvas_fill_rect(canvas, 8, 30, 150, 108, 0xA0000000);
  canvas_fill_rect(canvas, 160, 30, 4, 108, 0xFFE8C060);

  const MenuPicture picture = badge(32);
  canvas_draw_picture(canvas, picture, 0, 0, 32, 32, 14, 36, 255);
  canvas_draw_picture(canvas, picture, 0, 0, 32, 32, 50, 36, 128);
  canvas_draw_picture_scaled(canvas, picture, 0, 0, 32, 32, 86, 36, 64, 64, 255);
  canvas_draw_picture_scaled(canvas, picture, 0, 0, 32, 32, 14, 74, 16, 16, 255);
  draw_picture_stretched(canvas, picture, 0, 0, 32, 32, 34, 74, 48, 20, 255);
  draw_picture_slice(canvas, picture, 0, 0, 32, 32, 6, 14, 104, 136, 30, 200);

  // The GDI-shaped lines at 9 to 13 pixels and a Japanese title.
  int y = 144;
  for (int height = 9; height <= 13; ++height) {
    gdi_text(canvas, 10, y, "Disc image QXRV-52804 found: 1.01 (" + std::to_string(height) + " px)", 0xFFF0E8D8,
             height, true);
    y += height + 4;
  }
  gdi_text_japanese(canvas, 200, 34, utf8_to_wide("初期設定 ディスク"), 20);

  // The system font (a builder font here) at 0.6, 0.8 and 1.0 with its shadow.
  use_canvas_pgf_font(&font);
  text_scaled(canvas, 200, 70, "ABBA Hi", 0xFFFFFFFF, 0.6f, true);
  text_scaled(canvas, 250, 70, "ABBA Hi", 0xFFFFE080, 0.8f, true);
  text_scaled(canvas, 310, 70, "ABBA Hi", 0xC0A0FFA0, 1.0f, true);
  text(canvas, 380, 70, "HiB", 0xFFFF8080, true);
  draw_outlined_text(canvas, 200, 90, "BAH", 0xFF203060, 1.0f);

  // An ellipsised path.
  const std::string path = "/home/player/games/psp/Talvok 7 - Final Tournament (Disc 1) [QXRV-52804].iso";
  const std::string fitted = fit_gdi_text(canvas, path, 276, 11);
  canvas_fill_rect(canvas, 190, 236, 284, 20, 0xC0101828);
  gdi_text(canvas, 194, 239, fitted, 0xFFFFFFFF, 11, true);
}

TEST(CanvasGolden, MatchesTheGoldenPixelForPixel) {
  reset_canvas_text();
  const std::string file = test_support::build_pgf(test_support::sample_pgf_spec());
  PgfFont font;
  ASSERT_TRUE(parse_pgf(font, {reinterpret_cast<const u8*>(file.data()), file.size()}));
  Canvas canvas;
  draw_every_primitive(canvas, font);
  reset_canvas_text();

  std::vector<u32> frame;
  canvas_export(canvas, frame);
  EXPECT_EQ(test_support::golden_difference(frame, 480, 272, TALVOK_CANVAS_GOLDENS, TALVOK_CANVAS_ACTUALS,
                                            "every_primitive.png",
                                            [](const std::filesystem::path& path, const std::vector<u8>& rgb, int w,
                                               int h) { return write_png_rgb(path, rgb, w, h); }),
            "");
}

}  // namespace
}  // namespace talvok
