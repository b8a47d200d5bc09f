#include "talvok/host/picture_filters.h"

#include <gtest/gtest.h>

#include <vector>

namespace talvok {
namespace {

using kelprun::u32;

// Graphics on with only the named filter working.
Settings graphics_only(int sharpen, int bloom) {
  Settings s;
  s.graphics = true;
  s.graphics_contrast = 0;
  s.graphics_saturation = 0;
  s.graphics_warmth = 0;
  s.graphics_sharpen = sharpen;
  s.graphics_bloom = bloom;
  return s;
}

std::vector<u32> ramp(int width, int height) {
  std::vector<u32> pixels(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<u32>(i * 2654435761u) & 0xFFFFFF;
  return pixels;
}

std::vector<u32> filtered(const std::vector<u32>& source, int width, int height, const Settings& settings,
                          bool alt_art = false) {
  std::vector<u32> out(source.size(), 0xDEADBEEF);
  picture_filters(source.data(), out.data(), width, height, settings, alt_art, 1);
  return out;
}

TEST(PictureFilters, IdentitiesOfTheChain) {
  const int w = 37;
  const int h = 23;
  // A flat picture through sharpening, and a dark one through bloom, stay as they are.
  const std::vector<u32> flat(static_cast<std::size_t>(w) * h, 0x406080);
  EXPECT_EQ(filtered(flat, w, h, graphics_only(100, 0)), flat);
  const std::vector<u32> dark(static_cast<std::size_t>(w) * h, 0x101010);
  EXPECT_EQ(filtered(dark, w, h, graphics_only(0, 100)), dark);
  // With C = S = W = 0 the grade only rounds: any picture comes through.
  const std::vector<u32> any = ramp(w, h);
  EXPECT_EQ(filtered(any, w, h, graphics_only(0, 0)), any);
}

TEST(PictureFilters, SharpeningChangesAnEdge) {
  const int w = 8;
  const int h = 4;
  std::vector<u32> edge(static_cast<std::size_t>(w) * h, 0x202020);
  for (int y = 0; y < h; ++y) {
    for (int x = w / 2; x < w; ++x) edge[static_cast<std::size_t>(y) * w + x] = 0xA0A0A0;
  }
  const std::vector<u32> out = filtered(edge, w, h, graphics_only(100, 0));
  EXPECT_LT(out[3] & 0xFF, 0x20u);  // the dark side of the edge darkens
  EXPECT_GT(out[4] & 0xFF, 0xA0u);  // the light side lightens
  EXPECT_EQ(out[0], 0x202020u);     // away from the edge nothing moves
}

TEST(PictureFilters, GraphicsValuesAreClampedToAHundred) {
  // Above 133 the sharpening's denominator would reach 0; above 100 it counts as 100.
  const int w = 19;
  const int h = 11;
  const std::vector<u32> any = ramp(w, h);
  Settings wild = graphics_only(200, 250);
  wild.graphics_contrast = 300;
  wild.graphics_saturation = -40;
  wild.graphics_warmth = 1000;
  Settings bounded = graphics_only(100, 100);
  bounded.graphics_contrast = 100;
  bounded.graphics_saturation = 0;
  bounded.graphics_warmth = 100;
  EXPECT_EQ(filtered(any, w, h, wild), filtered(any, w, h, bounded));
}

TEST(PictureFilters, TheAlternateArtLookWritesEveryPixel) {
  const int w = 33;
  const int h = 17;
  const std::vector<u32> any = ramp(w, h);
  Settings off;
  off.graphics = false;
  const std::vector<u32> out = filtered(any, w, h, off, true);
  for (u32 pixel : out) ASSERT_EQ(pixel >> 24, 0u);
  EXPECT_NE(out, any);
}

}  // namespace
}  // namespace talvok
