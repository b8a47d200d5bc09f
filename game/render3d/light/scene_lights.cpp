/*
 * Keeps the scene's light settings in LightSlots and passes the enabled ones to the GU in
 * LightApply. The setters change only the table, so a new value reaches the GU with the next
 * LightApply. LightInit has to come before LightSetDirection, since it fills in the base direction
 * that gets turned. The fading light writes position and colour into slot 3, while its attenuation
 * is read straight from GameFadingLight.
 */
#include "render3d/light/scene_lights.h"

#include "core/base/pin.h"
#include "sdk/fatal.h"
#include "sdk/gu.h"
#include "sdk/math.h"

GAME_PIN(LIGHT_SLOTS) LightSlot LightSlots[kLightSlotCount];

namespace {

constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;
// The point light's ambient and specular parts, as shares of its colour.
constexpr float kPointAmbientShare = 0.3f;
constexpr float kPointSpecularShare = 0.75f;

LightSlot* slot(int32_t i) {
  if (i < 0 || i >= kLightSlotCount) sdk_fatal_message("Light slot %d is not one of the four", (int)i);
  return &LightSlots[i];
}

// Starts from opaque black and scales the three colour bytes only, so the top byte stays 0xFF. A
// share of 0.75 turns 0xFF0000C8 into 0xFF000096 (200 to 150).
uint32_t scaled_colour(uint32_t colour, float share) {
  uint32_t out = kOpaque;
  for (int shift = 0; shift < 24; shift += 8) {
    out |= (static_cast<uint32_t>(static_cast<float>((colour >> shift) & 0xFF) * share) & 0xFF) << shift;
  }
  return out;
}

void apply_directional(int32_t i, int light) {
  const LightSlot& s = LightSlots[i];
  if ((s.flags & kLightEnabled) == 0) return;
  gu_light(light, GU_DIRECTIONAL, GU_DIFFUSE | GU_SPECULAR, &s.vector);
  gu_light_color(light, GU_DIFFUSE, s.colour);
  gu_enable(GU_LIGHT0 + light);
}

void apply_point(int light) {
  const LightSlot& s = LightSlots[kLightPointSlot];
  if ((s.flags & kLightEnabled) == 0) {
    gu_disable(GU_LIGHT0 + light);
    return;
  }
  gu_light(light, GU_POINTLIGHT, GU_DIFFUSE | GU_SPECULAR, &s.vector);
  gu_light_color(light, GU_AMBIENT, scaled_colour(s.colour, kPointAmbientShare));
  gu_light_color(light, GU_SPECULAR, scaled_colour(s.colour, kPointSpecularShare));
  gu_light_color(light, GU_DIFFUSE, s.colour);
  const float* a = GameFadingLight.attenuation;
  gu_light_att(light, a[0], a[1], a[2]);
  gu_enable(GU_LIGHT0 + light);
}

}  // namespace

// Parts wrap rather than saturate: 300 becomes 44, not 255.
uint32_t light_colour(int32_t red, int32_t green, int32_t blue) {
  return (static_cast<uint32_t>(red) & 0xFF) | (static_cast<uint32_t>(green) & 0xFF) << 8 |
         (static_cast<uint32_t>(blue) & 0xFF) << 16 | kOpaque;
}

extern "C" {

void LightInit(void) {
  for (LightSlot& s : LightSlots) {
    s.base = {0.0f, 0.0f, 1.0f};
    s.vector = s.base;
    s.colour = kOpaque;
  }
  // Besides the fade's own fields, this clears slot 3's enabled bit. The flags of slots 0 to 2 are
  // left as they were.
  LightFadeReset(&GameFadingLight);
}

void LightSlotEnable(int32_t i) { slot(i)->flags |= kLightEnabled; }

void FlagsClearBits(uint32_t* word, uint32_t bits) { *word &= ~bits; }

void LightSetColor(int32_t i, int32_t red, int32_t green, int32_t blue) {
  slot(i)->colour = light_colour(red, green, blue);
}

// Turns `base` and not the current `vector`, so repeated calls do not add up. From base (0, 0, 1),
// yaw 90 gives (1, 0, 0), and pitch 90 alone gives (0, -1, 0).
void LightSetDirection(int32_t i, float yaw, float pitch) {
  LightSlot* s = slot(i);
  const float ys = sinf(yaw * kRadiansPerDegree), yc = cosf(yaw * kRadiansPerDegree);
  const float ps = sinf(pitch * kRadiansPerDegree), pc = cosf(pitch * kRadiansPerDegree);
  const SdkVec3& b = s->base;
  // Row vectors: about Y the rows (c, 0, -s), (0, 1, 0), (s, 0, c); about X (1, 0, 0),
  // (0, c, s), (0, -s, c).
  const SdkVec3 turned = {b.x * yc + b.z * ys, b.y, -b.x * ys + b.z * yc};
  SdkVec3 v = {turned.x, turned.y * pc - turned.z * ps, turned.y * ps + turned.z * pc};
  sdk_vec3_normalize(&v, &v);
  s->vector = v;
}

void LightSetPosition(int32_t i, const SdkVec3* v) { slot(i)->vector = *v; }

void LightApply(void) {
  const LightSlot& ambient = LightSlots[kLightAmbientSlot];
  if ((ambient.flags & kLightEnabled) != 0) gu_ambient(ambient.colour);
  apply_directional(1, 0);
  apply_directional(2, 1);
  apply_point(2);
}

}
