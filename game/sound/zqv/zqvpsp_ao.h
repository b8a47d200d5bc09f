// The audio-out slots of the zqv back end: rings of the caller's 16-bit PCM (mono or stereo at
// the output rate) that the output thread mixes into each block after the ATRAC3 slots.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "sound/zqv/zqvsys.h"

SDK_EXTERN_C_BEGIN

struct ZqvAoSlot {
  ZqvSlotLink link;  // state bit 0 = open
  uint8_t channels;
  uint8_t terminated;
  int32_t paused;
  int16_t volume_left;
  int16_t volume_right;
  void* owned;
  uint8_t* ring;
  uint32_t ring_size;
  uint32_t stored;
  uint32_t write_offset;
  uint32_t read_offset;
  uint64_t played;
  int32_t closing;
  int32_t users;
};
static_assert(sizeof(ZqvAoSlot) == 72, "ZqvAoSlot");

int zqvAoInit(const char* text);
void zqvAoTerm(void);
int zqvAoOpen(int id, int channels, void* memory, int size);
void zqvAoClose(int id, int wait);
void zqvAoCloseAll(int wait);
int zqvAoWrite(int id, const void* data, int bytes, int wait);
void zqvAoWriteTerm(int id);
int zqvAoGetFreeSize(int id);
int zqvAoGetLeftSize(int id);
int64_t zqvAoGetPlaySamples(int id);
void zqvAoPause(int id, int flag);
int zqvAoIsPause(int id);
void zqvAoSetVolume(int id, int left, int right);
void zqvAoSetVolume1f(int id, float left, float right);
// Mixes every open slot into the block of `samples` stereo frames; the untouched flag says
// whether the block still holds nothing (store) or something (add with saturation).
int zqvPspAoMix(int16_t* block, int samples, int untouched);

SDK_EXTERN_C_END
