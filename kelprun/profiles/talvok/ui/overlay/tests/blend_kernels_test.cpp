// The blends' two instruction sets: the plain copy and the AVX2 copy give the same bits, and
// the coverage blend follows its one-pixel formula on both, over masks of every tail length,
// clipped at every edge.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "layer/blend_kernels.h"
#include "talvok/gpu/span_paths.h"

namespace talvok {
namespace {

using kelprun::u8;

std::vector<std::pair<std::string, OverlayBlendKernels>> kernel_sets() {
  std::vector<std::pair<std::string, OverlayBlendKernels>> sets{{"plain", overlay_blend_kernels_plain()}};
  if (probe_cpu_features().avx2) sets.emplace_back("avx2", overlay_blend_kernels_avx2());
  return sets;
}

// Layer words of every kind: clear, opaque, translucent premultiplied, and colours past their
// alpha (capped by the blend).
u32 random_layer_word(std::mt19937& random) {
  switch (random() % 4) {
    case 0:
      return 0;
    case 1:
      return 0xFF000000 | (random() & 0xFFFFFF);
    case 2: {
      const u32 a = random() % 256;
      u32 word = a << 24;
      for (int shift = 0; shift <= 16; shift += 8) word |= (a == 0 ? 0 : random() % (a + 1)) << shift;
      return word;
    }
    default:
      return random();
  }
}

TEST(OverlayBlendKernels, BothInstructionSetsLayTheLayerAlike) {
  std::mt19937 random(87);
  for (const int scale : {1, 3}) {
    OverlayLayerState layer;
    layer.resize(480 * scale, 272 * scale);
    for (u32& word : layer.pixels) word = random_layer_word(random);
    // Spans of every length and start, so blocks of eight and their tails both occur.
    for (int row = 0; row < layer.height; row += 3) {
      const int from = static_cast<int>(random() % layer.width);
      layer.dirty.mark(from, row, from + 1 + static_cast<int>(random() % 40), row + 2);
    }
    layer.has_content = true;
    for (const int fw : {191, 480 * scale, 1440, 2880}) {
      const int fh = fw * 272 / 480;
      std::vector<u32> start(static_cast<std::size_t>(fw) * fh);
      for (u32& pixel : start) pixel = random() & 0xFFFFFF;
      std::vector<u32> first;
      for (const auto& [name, kernels] : kernel_sets()) {
        std::vector<u32> frame = start;
        blend_layer_with(kernels, layer, frame.data(), fw, fh);
        if (first.empty()) {
          first = frame;
          EXPECT_NE(frame, start) << "the blend laid nothing";
          continue;
        }
        EXPECT_EQ(frame, first) << name << ": layer " << layer.width << " over frame " << fw;
      }
    }
  }
}

// One pixel under coverage c: each colour byte (col c + (255 - c) d + 127) / 255, the alpha's
// (255 c + (255 - c) d_a + 127) / 255.
u32 covered_pixel(u32 d, u32 colour, u32 c) {
  u32 out = 0;
  for (int shift = 0; shift <= 24; shift += 8) {
    const u32 col = shift == 24 ? 255 : colour >> shift & 0xFF;
    out |= (col * c + (255 - c) * (d >> shift & 0xFF) + 127) / 255 << shift;
  }
  return out;
}

TEST(OverlayBlendKernels, CoverageFollowsTheOnePixelFormulaOnBothInstructionSets) {
  std::mt19937 random(7);
  constexpr int kWidth = 64, kHeight = 24;
  for (const auto& [name, kernels] : kernel_sets()) {
    for (int mask_width = 1; mask_width <= 21; ++mask_width) {
      const int mask_height = 1 + mask_width % 5;
      std::vector<u8> mask(static_cast<std::size_t>(mask_width) * mask_height);
      for (u8& c : mask) c = random() % 3 == 0 ? 0 : static_cast<u8>(random());
      // Inside, and past the left, right, top and bottom edges.
      for (const auto& [x, y] : std::vector<std::pair<int, int>>{
               {5, 4}, {-mask_width / 2 - 1, 3}, {kWidth - mask_width / 2, 9}, {20, -1}, {30, kHeight - 1}}) {
        std::vector<u32> pixels(static_cast<std::size_t>(kWidth) * kHeight);
        for (u32& p : pixels) p = random_layer_word(random);
        const std::vector<u32> before = pixels;
        const u32 colour = random() & 0xFFFFFF;
        kernels.coverage(pixels.data(), kWidth, kHeight, mask.data(), mask_width, mask_height, x, y, colour);
        int differences = 0;
        for (int py = 0; py < kHeight; ++py) {
          for (int px = 0; px < kWidth; ++px) {
            const int i = px - x, j = py - y;
            const bool under = i >= 0 && j >= 0 && i < mask_width && j < mask_height;
            const u32 c = under ? mask[static_cast<std::size_t>(j) * mask_width + i] : 0;
            const std::size_t at = static_cast<std::size_t>(py) * kWidth + px;
            const u32 expected = c == 0 ? before[at] : covered_pixel(before[at], colour, c);
            if (pixels[at] != expected) ++differences;
          }
        }
        EXPECT_EQ(differences, 0) << name << ": mask " << mask_width << "x" << mask_height << " at " << x << ","
                                  << y;
      }
    }
  }
}

}  // namespace
}  // namespace talvok
