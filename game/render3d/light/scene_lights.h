// The scene's four light slots (slot 0 the ambient colour, slots 1 and 2 the directional
// GU lights 0 and 1, slot 3 the point light, GU light 2) and the fading light behind the
// point light, which can follow a matrix, fade in, hold, fade out and repeat.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

enum { kLightSlotCount = 4, kLightAmbientSlot = 0, kLightPointSlot = 3 };
enum LightSlotFlags : uint32_t { kLightEnabled = 0x1 };

struct LightSlot {
  uint32_t flags;
  SdkVec3 base;    // the direction LightSetDirection turns
  SdkVec3 vector;  // what the GU receives: a direction (slots 1, 2) or the position (slot 3)
  uint32_t colour; // red | green << 8 | blue << 16 | 0xFF000000
};
static_assert(sizeof(LightSlot) == 32);

enum FadingLightFlags : uint32_t { kFadeRunning = 0x200, kFadeRepeat = 0x800 };
enum FadingLightState : int32_t { kFadeOn = 0, kFadeIn = 1, kFadeOut = 2, kFadeOff = 3 };

struct FadingLight {
  uint32_t flags;
  uint8_t unused_4[12];
  int32_t state;
  SdkVec3 position;
  const SdkMat4* follow;  // the matrix the light follows, null when fixed
  SdkVec3 offset;         // in the followed matrix's space
  int32_t word_48;        // stored only
  uint32_t colour;
  float range[2];         // stored only
  float attenuation[3];   // constant, linear, quadratic
  int32_t fade_in;
  int32_t hold;           // negative: held until stopped
  int32_t fade_out;
  int32_t counter;        // negative: inactive
  float intensity;
  float master;
  float floor;            // the level faded from and to
  int32_t curve;          // stored only
};
static_assert(sizeof(FadingLight) == 108);
static_assert(__builtin_offsetof(FadingLight, state) == 16);
static_assert(__builtin_offsetof(FadingLight, follow) == 32);
static_assert(__builtin_offsetof(FadingLight, colour) == 52);
static_assert(__builtin_offsetof(FadingLight, attenuation) == 64);
static_assert(__builtin_offsetof(FadingLight, counter) == 88);
static_assert(__builtin_offsetof(FadingLight, curve) == 104);

extern LightSlot LightSlots[kLightSlotCount];
extern FadingLight GameFadingLight;

// Every slot's direction (0, 0, 1) and colour 0xFF000000; the fading light reset.
void LightInit(void);
// A slot outside 0-3 stops the game (fatal).
void LightSlotEnable(int32_t i);
void FlagsClearBits(uint32_t* word, uint32_t bits);
void LightSetColor(int32_t i, int32_t red, int32_t green, int32_t blue);
// The slot's base direction turned about Y by yaw, then about X by pitch (degrees), unit.
void LightSetDirection(int32_t i, float yaw, float pitch);
void LightSetPosition(int32_t i, const SdkVec3* v);
// The enabled slots to the GU.
void LightApply(void);

FadingLight* LightFadeGet(void);
void LightFadeStart(FadingLight* fade, int32_t fade_in, int32_t hold, int32_t fade_out);
void LightFadeSetColor(FadingLight* fade, int32_t red, int32_t green, int32_t blue);
void LightFadeAttach(FadingLight* fade, const SdkMat4* matrix, const SdkVec3* offset);
void LightFadeSetPos(FadingLight* fade, const SdkVec3* v);
void LightFadeSetAtten(FadingLight* fade, float constant, float linear, float quadratic);
void LightFadeSetRange(FadingLight* fade, float a, float b);
void LightFadeSetCurve(FadingLight* fade, int32_t n);
void LightFadeReset(FadingLight* fade);
// One frame of the fade; `advance` 0 recomputes without counting the frame.
void LightFadeStep(FadingLight* fade, int32_t advance);
void LightFadeTick(void);

SDK_EXTERN_C_END

inline constexpr uint32_t kOpaque = 0xFF000000u;
// red | green << 8 | blue << 16 | 0xFF000000, each part kept to its byte.
uint32_t light_colour(int32_t red, int32_t green, int32_t blue);
