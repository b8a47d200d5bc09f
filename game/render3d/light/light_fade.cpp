// The fading light: off (3) -> fading in (1) -> on (0) -> fading out (2) -> off, skipping
// states by its lengths, restarting itself with the repeat flag. It drives slot 3.
#include "core/base/math_utils.h"
#include "core/base/pin.h"
#include "render3d/light/scene_lights.h"

// The instance LightFadeTick steps. LightApply also reads its attenuation for the point light.
GAME_PIN(FADING_LIGHT) FadingLight GameFadingLight;

namespace {

// Covers the running (0x200) and repeat (0x800) bits, so the repeat flag has to be set again after
// a reset.
constexpr uint32_t kResetFlags = 0xEFC;

// An endless (negative) hold counts as no frames in the sums, so a fade-out's start is never
// placed before the end of the fade-in.
int32_t held(const FadingLight* fade) { return fade->hold > 0 ? fade->hold : 0; }

float intensity(const FadingLight* fade) {
  const float counter = static_cast<float>(fade->counter);
  switch (fade->state) {
    case kFadeOff:
      return 0.0f;
    case kFadeOut:
      // A fade-out of no frames has already reached the floor (no 0 / 0).
      if (fade->fade_out == 0) return fade->floor;
      // With fade_in 10, hold 20, fade_out 10 and floor 0.2, counter 35 is 5 frames into the
      // fade-out: 1 - 5 / 10 * 0.8 = 0.6.
      return 1.0f - (counter - static_cast<float>(fade->fade_in + held(fade))) /
                        static_cast<float>(fade->fade_out) * (1.0f - fade->floor);
    case kFadeOn:
      return 1.0f;
    default:
      // The fade-in case. LightFadeStart skips this state when fade_in is 0 or less, which keeps
      // the division from meeting a zero.
      return fade->floor + (1.0f - fade->floor) * counter / static_cast<float>(fade->fade_in);
  }
}

// Each transition may fall through to the next within one step.
void advance_state(FadingLight* fade) {
  if (fade->state == kFadeIn && fade->counter >= fade->fade_in) fade->state = kFadeOn;
  if (fade->state == kFadeOn && fade->hold >= 0 && fade->counter >= fade->fade_in + fade->hold) {
    fade->state = kFadeOut;
  }
  if (fade->state == kFadeOut && fade->counter >= fade->fade_in + held(fade) + fade->fade_out) {
    fade->state = kFadeOff;
  }
}

uint32_t faded_colour(const FadingLight* fade) {
  const float scale = fade->master * fade->intensity;
  int32_t parts[3];
  for (int i = 0; i < 3; ++i) {
    const float value = static_cast<float>((fade->colour >> (8 * i)) & 0xFF) * scale;
    parts[i] = static_cast<uint16_t>(static_cast<int32_t>(value));
  }
  return light_colour(parts[0], parts[1], parts[2]);
}

// One frame; a repeating light that ends restarts once per step, so that a light of no
// length at all ends instead of restarting without end.
void step(FadingLight* fade, bool advance, bool may_restart) {
  // LightFadeReset leaves the counter at -1, so a light not started since then stops here and slot
  // 3 is not touched.
  if (fade->counter < 0) {
    fade->flags &= ~kFadeRunning;
    return;
  }
  LightSlot& point = LightSlots[kLightPointSlot];
  if (fade->follow != nullptr) {
    MtxTransformPoint(&fade->position, fade->follow, &fade->offset);
    if (fade->state != kFadeOff) point.vector = fade->position;
  }
  // Taken before the counter moves, so the first frame of a fade-in shows the floor itself. The
  // colour written at the end uses this value even if the state changes in between.
  fade->intensity = intensity(fade);
  // An endless hold freezes the counter, so it cannot run up and overflow however long the light
  // stays on.
  if (advance && !(fade->state == kFadeOn && fade->hold < 0)) ++fade->counter;
  advance_state(fade);
  if (fade->state == kFadeOff) {
    fade->flags &= ~kFadeRunning;
    if ((fade->flags & kFadeRepeat) != 0 && may_restart) {
      LightFadeStart(fade, fade->fade_in, fade->hold, fade->fade_out);
      // Shows the restarted fade's frame 0 within this same step, without counting it.
      step(fade, false, false);
    } else {
      LightFadeReset(fade);
    }
  }
  // After a reset the state is off, and this test keeps the black that the reset put into slot 3.
  if (fade->state != kFadeOff) point.colour = faded_colour(fade);
}

}  // namespace

extern "C" {

FadingLight* LightFadeGet(void) { return &GameFadingLight; }

// Sets only the timing and the state. Slot 3's enabled bit, which a reset clears, is not set here.
void LightFadeStart(FadingLight* fade, int32_t fade_in, int32_t hold, int32_t fade_out) {
  fade->counter = 0;
  fade->fade_in = fade_in;
  fade->hold = hold;
  fade->fade_out = fade_out;
  fade->state = kFadeIn;
  // Without a fade-in the light starts fully on, a negative hold included, or goes straight to
  // fading out when there is no hold either.
  if (fade_in <= 0) fade->state = hold != 0 ? kFadeOn : kFadeOut;
}

void LightFadeSetColor(FadingLight* fade, int32_t red, int32_t green, int32_t blue) {
  fade->colour = light_colour(red, green, blue);
}

void LightFadeAttach(FadingLight* fade, const SdkMat4* matrix, const SdkVec3* offset) {
  // Only the pointer is kept and each active step reads through it, so the matrix must outlive the
  // attachment. The offset is copied.
  fade->follow = matrix;
  fade->offset = *offset;
}

void LightFadeSetPos(FadingLight* fade, const SdkVec3* v) {
  fade->position = *v;
  // Moves the point light at once. While a matrix is followed, the next active step replaces this
  // position.
  LightSlots[kLightPointSlot].vector = *v;
}

void LightFadeSetAtten(FadingLight* fade, float constant, float linear, float quadratic) {
  fade->attenuation[0] = constant;
  fade->attenuation[1] = linear;
  fade->attenuation[2] = quadratic;
}

void LightFadeSetRange(FadingLight* fade, float a, float b) {
  fade->range[0] = a;
  fade->range[1] = b;
}

void LightFadeSetCurve(FadingLight* fade, int32_t n) { fade->curve = n; }

void LightFadeReset(FadingLight* fade) {
  fade->flags &= ~kResetFlags;
  fade->state = kFadeOff;
  fade->curve = 2;
  fade->word_48 = -1;
  fade->counter = -1;
  fade->intensity = 1.0f;
  fade->master = 1.0f;
  fade->floor = 0.0f;
  fade->follow = nullptr;
  LightFadeSetAtten(fade, 0.0f, 1.0f, 1.0f);
  LightSlot& point = LightSlots[kLightPointSlot];
  point.flags &= ~kLightEnabled;
  point.colour = kOpaque;
}

void LightFadeStep(FadingLight* fade, int32_t advance) { step(fade, advance != 0, true); }

void LightFadeTick(void) { LightFadeStep(&GameFadingLight, 1); }

}
