// The screen tint: a coloured rectangle or fan over the picture in screen coordinates (or the
// picture itself stretched into it), five colour channels each fading in, holding and fading
// out by whole frames.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

enum { kEftTintChannels = 5 };

// Kind flag bits.
enum : uint32_t { kEftTintTextured = 0x40, kEftTintFan = 0x200000, kEftTintStatusEnd = 0x400000 };

// States 1 fade-in, 2 hold, 3 fade-out besides the shared 0 and 241.
struct EftTint {
  uint32_t flags;
  int32_t state;
  uint32_t pass_mask;
  FighterObject* owner;
  int32_t recorded_action;  // -1: no check
  uint8_t end_at_once;      // 1: an action change ends the tint without its fade-out
  int32_t hold;             // frames; negative holds for ever
  int16_t fade_in[kEftTintChannels];
  int16_t fade_out[kEftTintChannels];
  int16_t fade_in_delay[kEftTintChannels];
  int16_t fade_out_delay[kEftTintChannels];
  uint32_t colour[kEftTintChannels];
  float alpha[kEftTintChannels];
  int32_t counter[kEftTintChannels];
  float shape[4];  // S, R, B1, B2
  int16_t kill_id;
  int16_t kill_code;
};
static_assert(__builtin_offsetof(EftTint, end_at_once) == 20);
static_assert(__builtin_offsetof(EftTint, fade_in) == 28);
static_assert(__builtin_offsetof(EftTint, colour) == 68);
static_assert(__builtin_offsetof(EftTint, shape) == 128);
static_assert(sizeof(EftTint) == 148);

EftTint* EftTintCreate(int list);
int EftTintTask(void* work, uint32_t message);
void EftTintDraw(EftTint* tint);

SDK_EXTERN_C_END
