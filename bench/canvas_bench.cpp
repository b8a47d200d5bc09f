// The host screens' canvas: a whole-screen dim by the row fill against a blend call per pixel
// (bit-identical), a 960 x 544 picture drawn at 480 x 272, the GDI-shaped line with warm
// caches, at a new size and by clearing and scanning the whole raster per call, fitting a
// long name by measuring every step against the search over the same steps, and scaled
// system-font text against plain. Run with FONTCONFIG_FILE set to build/pinned-fonts/fonts.conf
// for the tests' fonts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

#include "support/pgf_builder.h"
#include "talvok/canvas/canvas_pictures.h"
#include "talvok/canvas/canvas_text.h"
#include "talvok/canvas/canvas_text_state.h"
#include "talvok/canvas/gdi_text.h"
#include "talvok/canvas/text_fitting.h"
#include "talvok/text/system_text.h"

namespace {

using talvok::Canvas;
using talvok::u32;
using talvok::u8;

constexpr u32 kDim = 0x8C000000;  // black at alpha 140
const std::string kLine = "Disc image QXRV-52804 (1.01) was found ok";  // 41 characters
const std::string kName = [] {
  std::string name = "/home/player/games/psp/";
  while (name.size() < 255) name += "Talvok 7 Final Tournament \xC3\x97 ";
  name.resize(255);
  while ((static_cast<unsigned char>(name.back()) & 0xC0) == 0x80 || static_cast<unsigned char>(name.back()) >= 0xC0) {
    name.pop_back();
  }
  return name;
}();

Canvas scene() {
  Canvas canvas;
  for (std::size_t i = 0; i < canvas.pixels.size(); ++i) canvas.pixels[i] = 0xFF000000u | static_cast<u32>(i * 2654435761u >> 8);
  return canvas;
}

void BM_DimByRowFill(benchmark::State& state) {
  Canvas canvas = scene();
  Canvas check = scene();
  for (int y = 0; y < Canvas::kHeight; ++y) {
    for (int x = 0; x < Canvas::kWidth; ++x) talvok::canvas_blend_pixel(check, x, y, kDim);
  }
  Canvas filled = scene();
  talvok::canvas_fill_rect(filled, 0, 0, 480, 272, kDim);
  if (filled.pixels != check.pixels) state.SkipWithError("the row fill differs from the per-pixel blend");
  for (auto _ : state) {
    talvok::canvas_fill_rect(canvas, 0, 0, 480, 272, kDim);
    benchmark::DoNotOptimize(canvas.pixels.data());
  }
}
BENCHMARK(BM_DimByRowFill);

void BM_DimByBlendPixel(benchmark::State& state) {
  Canvas canvas = scene();
  for (auto _ : state) {
    for (int y = 0; y < Canvas::kHeight; ++y) {
      for (int x = 0; x < Canvas::kWidth; ++x) talvok::canvas_blend_pixel(canvas, x, y, kDim);
    }
    benchmark::DoNotOptimize(canvas.pixels.data());
  }
}
BENCHMARK(BM_DimByBlendPixel);

void BM_PictureScaledToTheCanvas(benchmark::State& state) {
  talvok::MenuPicture picture{960, 544, {}};
  for (u32 i = 0; i < 960u * 544u; ++i) picture.pixels.push_back(0xFF000000u | (i * 2654435761u >> 8));
  Canvas canvas;
  for (auto _ : state) {
    talvok::canvas_draw_picture_scaled(canvas, picture, 0, 0, 960, 544, 0, 0, 480, 272, 255);
    benchmark::DoNotOptimize(canvas.pixels.data());
  }
}
BENCHMARK(BM_PictureScaledToTheCanvas);

void BM_GdiTextWarm(benchmark::State& state) {
  talvok::reset_canvas_text();
  Canvas canvas;
  talvok::gdi_text(canvas, 4, 4, kLine, 0xFFFFFFFF, 11, true);
  for (auto _ : state) benchmark::DoNotOptimize(talvok::gdi_text(canvas, 4, 4, kLine, 0xFFFFFFFF, 11, true));
}
BENCHMARK(BM_GdiTextWarm);

// Every call at a size not seen before: the faces are opened and every glyph drawn afresh.
void BM_GdiTextNewSize(benchmark::State& state) {
  Canvas canvas;
  for (auto _ : state) {
    state.PauseTiming();
    talvok::reset_canvas_text();
    talvok::use_text_rasterizer(talvok::make_system_text_rasterizer());
    state.ResumeTiming();
    benchmark::DoNotOptimize(talvok::gdi_text(canvas, 4, 4, kLine, 0xFFFFFFFF, 11, true));
  }
}
BENCHMARK(BM_GdiTextNewSize);

// The raster handled as the GDI screens handle theirs: the whole 480 x 40 32-bit raster
// cleared, the line drawn into it, its coverage read from the green byte of every pixel of
// min(h + 8, 40) rows and min(width + 2, 480) columns.
void BM_GdiTextClearingTheRaster(benchmark::State& state) {
  talvok::reset_canvas_text();
  talvok::TextRasterizer* rasterizer = talvok::canvas_text_rasterizer();
  const talvok::TextFont font = *rasterizer->open_font("Segoe UI Semibold", 11, 600);
  const std::u16string wide = talvok::utf8_to_wide(kLine);
  std::vector<u8> coverage(480 * 40);
  std::vector<u32> dib(480 * 40);
  Canvas canvas;
  for (auto _ : state) {
    const int width = rasterizer->measure(font, wide);
    std::fill(dib.begin(), dib.end(), 0u);
    std::fill(coverage.begin(), coverage.end(), u8{0});
    rasterizer->render(font, wide, 0, 0, {coverage.data(), 480, 40});
    for (std::size_t i = 0; i < dib.size(); ++i) dib[i] = 0x010101u * coverage[i];
    const int rows = std::min(11 + 8, 40), columns = std::min(width + 2, 480);
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        const u32 u = dib[static_cast<std::size_t>(r) * 480 + c] >> 8 & 0xFF;
        if (u != 0) talvok::canvas_blend_pixel(canvas, 4 + c, 4 + r, u << 24 | 0xFFFFFF);
      }
    }
    benchmark::DoNotOptimize(canvas.pixels.data());
  }
}
BENCHMARK(BM_GdiTextClearingTheRaster);

std::string fit_by_every_step(Canvas& canvas, const std::string& text, int width) {
  return talvok::fit_by_steps(text, width, [&](const std::string& s) {
    return talvok::gdi_text(canvas, 0, 0, s, 0, 11, false);
  });
}

void BM_FitNameByEveryStep(benchmark::State& state) {
  talvok::reset_canvas_text();
  Canvas canvas;
  for (auto _ : state) benchmark::DoNotOptimize(fit_by_every_step(canvas, kName, 276));
}
BENCHMARK(BM_FitNameByEveryStep);

void BM_FitNameBySearch(benchmark::State& state) {
  talvok::reset_canvas_text();
  Canvas canvas;
  const std::string texts[] = {kName, kLine, "short", "\xE5\x88\x9D\xE6\x9C\x9F\xE8\xA8\xAD\xE5\xAE\x9A " + kName};
  for (const std::string& text : texts) {
    for (int width : {0, 40, 276, 1000}) {
      if (talvok::fit_gdi_text(canvas, text, width, 11) != fit_by_every_step(canvas, text, width)) {
        state.SkipWithError("the search and the steps disagree");
      }
    }
  }
  for (auto _ : state) benchmark::DoNotOptimize(talvok::fit_gdi_text(canvas, kName, 276, 11));
}
BENCHMARK(BM_FitNameBySearch);

const std::string kPgfLine = "ABBA Hi BABA HiHi ABAB iHAB BA";  // 30 characters

struct PgfFontInUse {
  talvok::PgfFont font;
  PgfFontInUse() {
    const std::string file = test_support::build_pgf(test_support::sample_pgf_spec());
    if (!talvok::parse_pgf(font, {reinterpret_cast<const u8*>(file.data()), file.size()})) std::abort();
    talvok::use_canvas_pgf_font(&font);
  }
  ~PgfFontInUse() { talvok::reset_canvas_text(); }
};

void BM_TextScaled08(benchmark::State& state) {
  const PgfFontInUse font;
  Canvas canvas;
  for (auto _ : state) benchmark::DoNotOptimize(talvok::text_scaled(canvas, 10, 10, kPgfLine, 0xFFFFFFFF, 0.8f, true));
}
BENCHMARK(BM_TextScaled08);

void BM_Text(benchmark::State& state) {
  const PgfFontInUse font;
  Canvas canvas;
  for (auto _ : state) benchmark::DoNotOptimize(talvok::text(canvas, 10, 10, kPgfLine, 0xFFFFFFFF, true));
}
BENCHMARK(BM_Text);

}  // namespace
