// The zqv sound record: one per sound id, the owner that a port or a sequence plays for.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "sound/zqv/zqvsys.h"

SDK_EXTERN_C_BEGIN

enum { kZqvSndWritten = 0, kZqvSndLatched = 1, kZqvSndApplied = 2 };
// Play flag bits.
enum { kZqvSndLock = 0x1, kZqvSndMirror = 0x4, kZqvSndCentre = 0x8, kZqvSndWholeLoop = 0x10, kZqvSndNoLoop = 0x20 };

struct ZqvSndSlot {
  ZqvSlotLink link;
  uint8_t kind;
  uint8_t play_flags;
  int16_t resource;
  int32_t index;
  int32_t entry;
  uint8_t group;
  uint8_t reserved;
  int8_t priority_offset;
  int16_t category;
  int16_t stream_buffer;
  int16_t volume_left;
  int16_t volume_right;
  int16_t tuning;
  int16_t fade_level;
  int16_t fade_target;
  int16_t fade_start;
  float fade_elapsed;
  float fade_duration;
  float pan;
  ZqvParamBlock params[3];  // written, latched, applied
  uint8_t events[3][2];     // {events, requests}: written, latched, applied
  const void* kind_ops;
  const char* name;
  int32_t handle;
  uint32_t reserved_words[3];
  int16_t banks[4];
  int32_t registers[8];
  ZqvCallback marker_callback;
  uint8_t channel_volumes[16];
  uint8_t msg_marker_low;
  uint8_t msg_marker_high;
  uint8_t ctrl_marker_low;
  uint8_t ctrl_marker_high;
  uint8_t waiting;
  int8_t stop_fade_stage;
  int16_t sync_master;
  int32_t sync_signals;
  float since_signal;
  float time_carry[3];
  int32_t start_position;
  uint32_t reserved_word;
  int64_t play_position;
};

SDK_EXTERN_C_END
