#include "talvok/host/picture_filters.h"

#include <algorithm>

#include "talvok/gpu/post_kernels.h"
#include "talvok/reskin/reskin.h"

namespace talvok {
namespace {

float percent(int value) { return static_cast<float>(std::clamp(value, 0, 100)) / 100.0f; }

// The working space of the passes, kept from frame to frame.
struct FilterBuffers {
  std::vector<kelprun::u32> sharpened;
  BloomGrid a = make_bloom_grid();
  BloomGrid b = make_bloom_grid();
  FilmVignette vignette;
};

FilterBuffers& buffers() {
  static FilterBuffers kept;
  return kept;
}

}  // namespace

// Sharpening, then the bloom's glow; the glow's combine and the grade (or the film look) run
// fused in one last pass.
void picture_filters(const kelprun::u32* source, kelprun::u32* destination, int width, int height,
                     const Settings& settings, bool alt_art, kelprun::u32 frame) {
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  FilterBuffers& kept = buffers();
  const kelprun::u32* picture = source;
  Glow glow;
  ColourGrade grade;
  // A frame that showed the alternate art's light pictures keeps its colours.
  const bool light = alt_art && reskin_light_frame();
  if (settings.graphics && !light) {
    if (const float sharpen = percent(settings.graphics_sharpen); sharpen > 0) {
      kept.sharpened.resize(pixels);
      sharpen_picture(picture, kept.sharpened.data(), width, height, -1.0f / (8.0f - 3.0f * sharpen));
      picture = kept.sharpened.data();
    }
    if (const float amount = percent(settings.graphics_bloom); amount > 0) {
      glow = {bloom_glow(picture, width, height, kept.a, kept.b), amount};
    }
    grade = {percent(settings.graphics_contrast), percent(settings.graphics_saturation),
             percent(settings.graphics_warmth)};
  }
  ColourStep step;
  if (alt_art) {
    step.kind = ColourStep::Kind::film;
    step.film = {grade.contrast, grade.saturation, grade.warmth, light, frame};
    step.vignette = film_vignette(kept.vignette, width, height, light);
  } else {
    step.kind = ColourStep::Kind::grade;
    step.grade = grade;
  }
  final_pass(picture, destination, width, height, glow.grid != nullptr ? &glow : nullptr, step);
}

}  // namespace talvok
