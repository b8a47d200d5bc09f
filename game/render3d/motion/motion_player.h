// The motion player's records: a player per model, node entries shared by a model's players,
// and each entry's translation, scale and rotation channels.
#pragma once

#include <stdint.h>

#include "render3d/motion/motion_file.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct ModelInstance;
struct ModelNode;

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

// A node entry's flags: mirror negations, the skeleton's adjustments by factor and offset,
// the node-state kinds set while a channel fades to the default pose, and the entry's groups.
enum MotionEntryFlags : uint32_t {
  kMotEntryAxisX = 0x1,
  kMotEntryMirrorRotX = 0x10,
  kMotEntryMirrorRotY = 0x20,
  kMotEntryMirrorRotZ = 0x40,
  kMotEntryMirrorAngle = 0x80,
  kMotEntryMirrorMoveX = 0x100,
  kMotEntryMirrorMoveY = 0x200,
  kMotEntryMirrorMoveZ = 0x400,
  kMotEntrySkip = 0x800,
  kMotEntryRotationFactor = 0x1000,
  kMotEntryLowFactor = 0x2000 | 0x20000,
  kMotEntryHeightOffset = 0x80000 | 0x100000,
  kMotEntryHeightScale = 0x4000 | 0x10000,
  kMotEntryWidthScale = 0x8000,
  kMotEntryFadeKindX = 0x800000,
  kMotEntryFadeKindY = 0x1000000,
  kMotEntryFadeKindZ = 0x2000000,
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
  ModelNode* state;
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
  ModelInstance* model;
};

static_assert(sizeof(MotionChannel) == 48);
static_assert(sizeof(MotionNodeEntry) == 160);
static_assert(sizeof(MotionPlayer) == 56);
static_assert(__builtin_offsetof(MotionNodeEntry, channels) == 16);
static_assert(__builtin_offsetof(MotionPlayer, model) == 52);

// Players over `model`'s nodes with `slots` bank slots each, sharing one array of node
// entries (main heap); null for a model without nodes.
MotionPlayer* MotCreate(ModelInstance* model, int32_t count, int32_t slots);
void MotDestroy(MotionPlayer* players);
void MotSetBank(MotionPlayer* players, int32_t count, int32_t slot, const MotionFile* file);
// The .mot data of the resource of that name (type 0x10 added), or null.
MotionFile* MotFindData(const char* name, uint32_t flags);

// Starts motion `number` from the first bank that has it, blending over `blend` seconds (0:
// the motion's own blend-in); the bank's slot, or -1 when none has it.
int32_t MotPlay(MotionPlayer* player, int32_t number, float blend);
// The same over `other`'s banks.
int32_t MotPlayWith(MotionPlayer* player, const MotionPlayer* other, int32_t number, float blend);
// The first slot whose bank has `number`, or -1; a bank asked clears the current motion.
int32_t MotFindBank(MotionPlayer* player, int32_t number);
int32_t MotFindBankWith(MotionPlayer* player, const MotionPlayer* other, int32_t number);
int32_t MotAnyBankHas(const MotionPlayer* player, int32_t number);
// With RESREV set: cleared, REV toggled, 1.
int32_t MotTakeResRev(uint32_t* flags);

// One frame; 0 when there is nothing to play.
int32_t MotStep(MotionPlayer* player);
// Binds the current motion's tracks to the node states; 0 without a motion.
int32_t MotApply(MotionPlayer* player);
void MotCapturePose(MotionPlayer* player);
// Each of `count` players of `to` takes the state of the same player of `from`; the channels
// of entries from `limit` on blend from their own pose. `unused` is not read.
void MotCopyState(MotionPlayer* to, const MotionPlayer* from, int32_t count, int32_t unused, int32_t limit);

// The linear in-between of two keys.
void MotLinear(const MotionChannel* channel, int32_t key, float time, float* out);

// Binds the channel to a track writing into `output`: linear in-between of 8-byte values, or
// the lower key of 40-byte values; the unbound flag cleared.
void MotBindChannel(MotionChannel* channel, const MotionTrack* track, float* output);

// Evaluates a bound channel at time `time` into its output, blending from its captured value
// toward blend end `blend_end` (0: no blend) from blend start `blend_start`.
void MotEvalChannel(MotionChannel* channel, float time, float blend_end, float blend_start);

SDK_EXTERN_C_END
