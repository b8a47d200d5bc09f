/*
 * Draws a field of drifting specks worked out afresh from the frame number and each particle's
 * index, so no state is kept and equal frames give equal pictures.
 */
#include "talvok/canvas/rising_particles.h"

#include <cmath>

namespace talvok {

namespace {
constexpr int kParticles = 70;
constexpr u32 kColour = 0x48E4FF;
}  // namespace

void draw_rising_particles(Canvas& canvas, int frame) {
  const u32 t = static_cast<u32>(frame);
  for (u32 i = 0; i < kParticles; ++i) {
    const u32 h = i * 0x9E3779B1u;
    const u32 b = h ^ (h >> 15);
    // The halving is a signed division of the 32-bit product, as the frame counter is signed.
    const kelprun::i32 rise = static_cast<kelprun::i32>(t * ((b >> 9) % 3 + 1)) / 2;
    // d runs from 0 to 311, so y runs from 292 up to -19: specks wrap round while outside the 272
    // rows. Speeds are 0.5, 1 or 1.5 rows per frame.
    const u32 d = ((b >> 12) + static_cast<u32>(rise)) % 312;
    const int y = 292 - static_cast<int>(d);
    const int x = static_cast<int>(b % 480) +
                  static_cast<int>(std::lround(3.0 * std::sin((static_cast<double>(b % 360) + frame) * 0.03)));
    const u32 a = 40 + ((b >> 20) % 120);
    canvas_blend_pixel(canvas, x, y, a << 24 | kColour);
    if ((b & 3) != 0) continue;
    const u32 glow = (a / 3) << 24 | kColour;
    canvas_blend_pixel(canvas, x - 1, y, glow);
    canvas_blend_pixel(canvas, x + 1, y, glow);
    canvas_blend_pixel(canvas, x, y - 1, glow);
    canvas_blend_pixel(canvas, x, y + 1, glow);
  }
}

}  // namespace talvok
