/*
 * Mixes a particle's first colour towards its fade target by the share of the fade still left.
 */
#include "effects/particles/eft_colour.h"

namespace {

uint8_t mix(uint8_t current, uint8_t target, int32_t weight) {
  // Current 200, target 100 and weight 32768 (half left) give 9830400, which is 150 after the
  // shift.
  const int32_t value = target * 65536 + weight * (current - target);
  return static_cast<uint8_t>(value >> 16);
}

}  // namespace

extern "C" {

EftRgba EftFadeMix(EftRgba current, EftRgba target, float left, float total) {
  const int32_t w = static_cast<int32_t>(left / total * 65536.0f);
  return {mix(current.r, target.r, w), mix(current.g, target.g, w), mix(current.b, target.b, w),
          mix(current.a, target.a, w)};
}

EftRgba EftpsParticleColour(const EftpsParticle* p) {
  if ((p->state & kStateWhite) != 0) return {255, 255, 255, 255};
  // A zero fade length must leave here, since EftFadeMix divides by it.
  if (p->colour1_fade == 0.0f) return p->colour1;
  return EftFadeMix(p->colour1, p->colour1_target, p->colour1_left, p->colour1_fade);
}

}  // extern "C"
