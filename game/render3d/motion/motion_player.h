// The motion player's records: a player per model, node entries shared by a model's players,
// and each entry's translation, scale and rotation channels.
#pragma once

#include <stdint.h>

#include "render3d/motion/motion_file.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum MotionPlayerFlags : uint32_t {
  kMotStop = 0x1,
  kMotEnd = 0x2,
  kMotRev = 0x4,
  kMotLoop = 0x8,
  kMotDebug1 = 0x10,
  kMotDebug2 = 0x20,
  kMotMove = 0x40,
  kMotInter = 0x80,
  kMotUpdate = 0x100,
  kMotGroup = 0x200,
  kMotResRev = 0x400,
  kMotHandRev = 0x800,
  kMotGroupMask = 0xFC000000u,
};

enum MotionChannelFlags : uint32_t {
  kMotChannelUnbound = 0x1,
  kMotChannelCaptured = 0x2,
};

enum MotionChannelIndex { kMotTranslation, kMotScale, kMotRotation, kMotChannels };

struct MotionChannel;
// The value between keys `key` and `key` + 1 of the channel's track at time `time`.
typedef void (*MotInBetween)(const MotionChannel* channel, int32_t key, float time, float* out);

struct MotionChannel {
  uint32_t flags;
  int32_t cursor;        // the key the last search ended on
  float last_time;
  const MotionTrack* track;
  float captured[4];     // the pose blended from, then the latest output
  MotInBetween in_between;  // null: the lower key's value
  int32_t stride;
  float* output;         // into the node state
  uint32_t reserved_44;
};

struct MotionNodeEntry {
  uint32_t flags;
  float factor;
  float offset;
  void* state;           // the node state
  MotionChannel channels[kMotChannels];
};

struct MotionPlayer {
  uint32_t flags;
  MotionNodeEntry* entries;
  float time;            // seconds
  float speed;           // seconds per step
  float blend_end;
  float blend_start;
  const MotionHeader* motion;
  int32_t number;
  const int16_t* remap;
  const int16_t* mirror_remap;
  int32_t entry_count;
  const MotionFile** banks;
  int32_t bank_count;
  void* model;           // the model instance
};

static_assert(sizeof(MotionChannel) == 48);
static_assert(sizeof(MotionNodeEntry) == 160);
static_assert(sizeof(MotionPlayer) == 56);
static_assert(__builtin_offsetof(MotionNodeEntry, channels) == 16);
static_assert(__builtin_offsetof(MotionPlayer, model) == 52);

// The linear in-between of two keys.
void MotLinear(const MotionChannel* channel, int32_t key, float time, float* out);

// Binds the channel to a track writing into `output`: linear in-between of 8-byte values, or
// the lower key of 40-byte values; the unbound flag cleared.
void MotBindChannel(MotionChannel* channel, const MotionTrack* track, float* output);

// Evaluates a bound channel at time `time` into its output, blending from its captured value
// toward blend end `blend_end` (0: no blend) from blend start `blend_start`.
void MotEvalChannel(MotionChannel* channel, float time, float blend_end, float blend_start);

SDK_EXTERN_C_END
