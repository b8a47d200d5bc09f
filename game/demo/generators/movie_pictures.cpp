/*
 * Computes each picture of the intro from its number alone, so pictures can be made in any order.
 * pixel adds up coloured lights as fractions of full brightness, and intro_picture first gathers a
 * whole frame of them, because each chroma sample needs pixels from two rows.
 */
#include "movie_pictures.h"

#include <algorithm>
#include <cmath>

namespace talvok::demo {

namespace {

using kelprun::u8;

// Both sides must stay even: the chroma loops step by two and read the next row and column.
constexpr int kWidth = 480, kHeight = 272;
constexpr float kCentreX = kWidth / 2.0f, kCentreY = kHeight / 2.0f;
constexpr int kBurstPicture = 4;    // the flash at the centre is brightest here
constexpr int kRingPictures = 24;   // the ring's growth
constexpr int kBarFirst = 6, kBarLast = 30;
constexpr int kFadePictures = 8;    // to black at the end

struct Rgb {
  float r = 0, g = 0, b = 0;
  void add(float amount, float red, float green, float blue) {
    r += amount * red;
    g += amount * green;
    b += amount * blue;
  }
};

// A bell curve: 1 at distance 0, about 0.37 at one width and 0.02 at two. The sign of the distance
// does not matter, so it works on both sides of the ring.
float soft(float distance, float width) { return std::exp(-(distance / width) * (distance / width)); }

Rgb pixel(int n, float x, float y) {
  Rgb c;
  // The title's backdrop: dark violet at the top, black at the bottom.
  const float down = 1.0f - y / (kHeight - 1);
  c.add(down, 0x10 / 255.0f, 0x08 / 255.0f, 0x20 / 255.0f);
  const float d = std::hypot(x - kCentreX, y - kCentreY);
  const float grown = std::min(1.0f, static_cast<float>(n) / kRingPictures);
  // Growth starts fast and slows down: at picture 12 grown is 0.5 but eased is 0.75, a radius of
  // 173. From picture 24 it rests at 228, where the ring's brightness has reached zero.
  const float eased = 1.0f - (1.0f - grown) * (1.0f - grown);
  const float radius = 8.0f + 220.0f * eased;
  c.add((1.0f - grown) * soft(d - radius, 10.0f), 1.0f, 0.85f, 0.45f);
  // Rises and falls in a straight line: 0.5 at picture 0, 1 at picture 4, 0.5 at picture 8 and
  // nothing from picture 12 on.
  const float flash = std::max(0.0f, 1.0f - std::abs(static_cast<float>(n - kBurstPicture)) / 8.0f);
  c.add(flash * soft(d, 30.0f), 1.0f, 1.0f, 0.9f);
  if (n >= kBarFirst && n <= kBarLast) {
    // The bar's middle runs from x = -120 to 600. With its reach of 80 it is wholly outside the
    // picture at both ends, so it neither pops in nor out.
    const float head = -120.0f + 720.0f * static_cast<float>(n - kBarFirst) / (kBarLast - kBarFirst);
    const float along = std::clamp(1.0f - std::abs(x - head) / 80.0f, 0.0f, 1.0f);
    c.add(along * soft(y - kCentreY, 3.0f), 0.7f, 0.8f, 1.0f);
  }
  // Full brightness up to picture 27, then 0.5 at picture 31 and 0 at the last, 35.
  const float fade = std::min(1.0f, static_cast<float>(kIntroPictures - 1 - n) / kFadePictures);
  // Overlapping lights can sum to more than 1. The clamp keeps the later conversion within a byte,
  // which level does not check.
  return {std::clamp(c.r * fade, 0.0f, 1.0f), std::clamp(c.g * fade, 0.0f, 1.0f), std::clamp(c.b * fade, 0.0f, 1.0f)};
}

u8 level(float value) { return static_cast<u8>(std::lround(value)); }

}  // namespace

talvok::test::MoviePicture intro_picture(int n) {
  std::vector<Rgb> rgb;
  rgb.reserve(kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) rgb.push_back(pixel(n, static_cast<float>(x), static_cast<float>(y)));
  }
  talvok::test::MoviePicture p;
  // The three weights sum to 219, so black gives 16 and white 235.
  for (const Rgb& c : rgb) p.y.push_back(level(16 + 65.481f * c.r + 128.553f * c.g + 24.966f * c.b));
  for (int y = 0; y < kHeight; y += 2) {
    for (int x = 0; x < kWidth; x += 2) {
      Rgb mean;
      for (int k = 0; k < 4; ++k) {
        const Rgb& c = rgb[(y + k / 2) * kWidth + x + k % 2];
        mean.add(0.25f, c.r, c.g, c.b);
      }
      // The weights of each chroma formula sum to zero, so any grey gives 128; pure blue gives 240
      // here, as pure red does for cr.
      p.cb.push_back(level(128 - 37.797f * mean.r - 74.203f * mean.g + 112.0f * mean.b));
      p.cr.push_back(level(128 + 112.0f * mean.r - 93.786f * mean.g - 18.214f * mean.b));
    }
  }
  return p;
}

}  // namespace talvok::demo
