// The screen wave: the picture on display redrawn through a 20 x 16 grid whose texture
// coordinates four travelling sine waves push about; tinted, with an optional shimmer. It
// counts whole frames and obeys only the end message and kill-all.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

enum : uint32_t { kEftWaveNoise = 0x200000 };
enum { kEftWaveColumns = 20, kEftWaveRows = 16 };

struct EftScreenWave {
  uint32_t flags;
  int32_t state;
  uint32_t pass_mask;
  FighterObject* owner;
  int16_t delay;
  int32_t frames;
  int16_t life;  // -1 endless; the fade timer while fading
  int32_t kill_code;
  int32_t fade_in;
  int32_t fade_out;
  float strength;
  float phase[4];  // radians: U by column, U by row, V by row, V by column
  float phase_speed[4];
  float amplitude[4];
  float phase_step[4];
  uint32_t colour;
};
static_assert(__builtin_offsetof(EftScreenWave, frames) == 20);
static_assert(__builtin_offsetof(EftScreenWave, phase) == 44);
static_assert(sizeof(EftScreenWave) == 112);

// The tag is the caller's and read by nothing.
EftScreenWave* EftScreenWaveCreate(int list, uint32_t tag);
int EftScreenWaveTask(void* work, uint32_t message);
void EftScreenWaveDraw(EftScreenWave* wave);
void EftScreenWaveGrid(EftScreenWave* wave);
void EftScreenWaveAdvance(EftScreenWave* wave);

SDK_EXTERN_C_END
