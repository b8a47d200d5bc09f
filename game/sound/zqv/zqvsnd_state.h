// The sound layer's state, shared by its source files: the slot table, the lists of sounds in
// use and of free slots, the master and category levels, the global registers.
#pragma once

#include "sound/zqv/zqvsnd.h"
#include "sound/zqv/zqvvo.h"

enum { kZqvGlobalRegs = 32, kZqvSndNameChars = 1024 };

struct ZqvSndCategory {
  int16_t left;
  int16_t right;
  int32_t lowest;
  int32_t highest;
};

struct ZqvSndLayer {
  ZqvSndSlot* slots;
  int32_t slot_count;
  ZqvSlotLink used;
  ZqvSlotLink free_slots;
  int16_t master_left;
  int16_t master_right;
  ZqvSndCategory categories[kZqvCategories];
  int32_t global_regs[kZqvGlobalRegs];
  int32_t tuning_mode;
};
SDK_EXTERN_C_BEGIN

extern ZqvSndLayer ZqvSnd;

// The source names of the layer's reports.
extern const char kZqvSndSource[];

// 4.12 clamps of the three units.
int zqvSndClamp(int value);
int zqvSndFromLevel(int level);
int zqvSndFromFloat(float value);

// A sound asked to stop (request bit 1 in any stage).
int zqvSndStopping(const ZqvSndSlot* sound);
// Stops the sound now: the release step when asked, the back end's stop, the hold, the stream
// buffer and the slot given back.
void zqvSndStopNow(ZqvSndSlot* sound, int release);
// Starts a fade of the sound's fade level (target in 4.12).
void zqvSndFadeTo(ZqvSndSlot* sound, int target, float seconds);
// Advances every running fade by the step.
void zqvSndAdvanceFades(float seconds);

SDK_EXTERN_C_END
