/*
 * Runs a colour flash that swings between two colours for a number of one-way passes, then fades
 * to the model's own colour. Setting a flash only stores its state; each tick advances one frame,
 * blends and applies the result. A pass count of 0 means idle, so the tick does nothing until a
 * new flash is set.
 */
#include "battle/chr_color_flash.h"

#include "battle/chr_model_param.h"
#include "fighters/chr_props.h"

namespace {

constexpr int32_t kFadeFrames = 10;
constexpr int32_t kPhaseAToB = 0, kPhaseBToA = 1, kPhaseFade = -1;

// Each of the four bytes from `from` toward `to` by k / 256.
uint32_t blend(uint32_t from, uint32_t to, int32_t k) {
  uint32_t out = 0;
  for (int32_t shift = 0; shift < 32; shift += 8) {
    const int32_t a = static_cast<int32_t>((from >> shift) & 0xFF), b = static_cast<int32_t>((to >> shift) & 0xFF);
    // Going from 0 to 200 at k = 255 gives 51000 >> 8 = 199, so a rising byte can end one short of
    // its target.
    out |= (static_cast<uint32_t>(a + (((b - a) * k) >> 8)) & 0xFF) << shift;
  }
  return out;
}

}  // namespace

extern "C" {

int32_t ChrSetColorFlash(FighterObject* f, uint32_t a, uint32_t b, int32_t t, int32_t period, int32_t n) {
  if (f == nullptr) return 0;
  f->flash_colour_a = a;
  f->tint_colour = b;
  f->flash_frame = t;
  // A period of 0 would divide by zero in every tick.
  f->flash_period = period > 0 ? period : 1;
  // A negative n plays a single fade from a to b, without the swing or the closing fade to the
  // model colour.
  f->flash_passes = n < 0 ? 1 : n;
  f->flash_phase = n < 0 ? kPhaseFade : kPhaseAToB;
  return 1;
}

void ChrColorFlashTick(FighterObject* f) {
  if (f == nullptr || f->flash_passes == 0) return;
  const int32_t period = f->flash_period > 0 ? f->flash_period : 1;
  f->flash_frame += 1;
  const int32_t k = 255 * f->flash_frame / period;
  f->flash_colour = f->flash_phase == kPhaseBToA ? blend(f->tint_colour, f->flash_colour_a, k)
                                                 : blend(f->flash_colour_a, f->tint_colour, k);
  if (f->flash_frame >= period) {
    f->flash_passes -= 1;
    if (f->flash_phase != kPhaseFade) {
      f->flash_frame = 0;
      // Each direction counts as a pass: n = 2 goes to b and back, and with a period of 5 from
      // frame 0 takes 10 ticks before the closing fade.
      f->flash_phase = f->flash_phase == kPhaseAToB ? kPhaseBToA : kPhaseAToB;
    }
    if (f->flash_passes == 0) {
      if (f->flash_phase == kPhaseFade) {
        ChrSetModelParam(f, &f->flash_colour);
        return;
      }
      f->flash_frame = 0;
      f->flash_phase = kPhaseFade;
      f->flash_passes = 1;
      f->flash_period = kFadeFrames;
      // The fade starts from the colour just blended, so there is no jump whichever end the last
      // pass reached.
      f->flash_colour_a = f->flash_colour;
      f->tint_colour = f->model_colour;
      return;
    }
  }
  ChrSetModelParam(f, &f->flash_colour);
  ChrPropsApplyParam(f, -1, &f->flash_colour);
}

}  // extern "C"
