#pragma once
#include <vector>

#include "kelprun/types.h"

// A double-precision model of the present pass with the graphics passes, for a picture shown
// at the window's top left, at its own size or reduced (the footprint averaged): what each
// shown pixel's channels should be, as a range: where a nearest depth tap falls on a texel edge
// either neighbour may be read, and the glow read from the bloom (five passes, each stored at
// eight bits after linear sampling) may lie one step either way.
namespace talvok::test_model {

struct Rgb {
  double r = 0, g = 0, b = 0;
};

struct PresentInput {
  int width = 0;
  int height = 0;
  int shown_width = 0;  // the destination rectangle; 0: the picture's own size
  int shown_height = 0;
  std::vector<Rgb> picture;   // as the pass reads it (after the red-blue exchange)
  std::vector<double> depth;  // 0 to 65535 a pixel; empty without a depth map
  int grade = 0;
  kelprun::u32 effects = 0;
  kelprun::u32 seed = 1;
  double sharpen = 0, bloom = 0, contrast = 0, saturation = 0, warmth = 0, occlusion = 0;
};

struct PixelRange {
  Rgb low;
  Rgb high;
};

// The bloom's result image 0 (240 x 136), each pass stored at eight bits.
std::vector<Rgb> model_bloom(const PresentInput& input);
std::vector<PixelRange> model_present(const PresentInput& input);

}  // namespace talvok::test_model
