#pragma once
#include <vector>

#include "kelprun/types.h"

// A double-precision model of the present pass with the graphics passes, for a picture shown
// at its own size at the window's top left: what each pixel's channels should be, as a range
// where a nearest depth tap falls on a texel edge and either neighbour may be read.
namespace talvok::test_model {

struct Rgb {
  double r = 0, g = 0, b = 0;
};

struct PresentInput {
  int width = 0;
  int height = 0;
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
