#include "talvok/host/picture_filters.h"

#include <algorithm>

#include "talvok/gpu/post_kernels.h"

namespace talvok {
namespace {

float percent(int value) { return static_cast<float>(std::clamp(value, 0, 100)) / 100.0f; }

// The pictures between the passes, kept from frame to frame.
struct FilterBuffers {
  std::vector<kelprun::u32> sharpened;
  std::vector<kelprun::u32> bloomed;
  BloomGrid a = make_bloom_grid();
  BloomGrid b = make_bloom_grid();
};

FilterBuffers& buffers() {
  static FilterBuffers kept;
  return kept;
}

}  // namespace

void picture_filters(const kelprun::u32* source, kelprun::u32* destination, int width, int height,
                     const Settings& settings, bool alt_art, kelprun::u32 frame) {
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  FilterBuffers& kept = buffers();
  const kelprun::u32* picture = source;
  float contrast = 0;
  float saturation = 0;
  float warmth = 0;
  // The alternate art's light pictures are never drawn here, so the frame is never light.
  const bool light = false;
  if (settings.graphics && !light) {
    if (const float sharpen = percent(settings.graphics_sharpen); sharpen > 0) {
      kept.sharpened.resize(pixels);
      const float peak = -1.0f / (8.0f - 3.0f * sharpen);
      for_each_row(height, [&](int r) { sharpen_row(r, picture, kept.sharpened.data(), width, height, peak); });
      picture = kept.sharpened.data();
    }
    if (const float amount = percent(settings.graphics_bloom); amount > 0) {
      kept.bloomed.resize(pixels);
      bloom(picture, kept.bloomed.data(), width, height, amount, kept.a, kept.b);
      picture = kept.bloomed.data();
    }
    contrast = percent(settings.graphics_contrast);
    saturation = percent(settings.graphics_saturation);
    warmth = percent(settings.graphics_warmth);
  }
  if (alt_art) {
    for_each_row(height, [&](int r) {
      art_look_row(r, picture, destination, width, height, contrast, saturation, warmth, light, frame);
    });
  } else {
    for_each_row(height, [&](int r) { grade_row(r, picture, destination, width, contrast, saturation, warmth); });
  }
}

}  // namespace talvok
