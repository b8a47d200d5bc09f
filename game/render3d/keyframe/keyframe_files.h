// The keyframe files used in place as loaded: .bam node animation (records of translation,
// scale and rotation key arrays) and the .tuv / .mil container (groups of items of four
// component key arrays: texture coordinates, material colours).
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum KeyframeFileFlags : uint32_t {
  kKeyframeUnloaded = 0x1,  // must be clear in a loaded file
  kKeyframeShortKeys = 0x2,
};

enum KeyframeFileKind { kKeyframeBam, kKeyframeComponents };

struct BamRecord {
  uint8_t node;
  uint8_t rotation_order;     // 0-5, another value as 0
  int16_t key_count[3];       // translation, scale, rotation
  uint32_t keys[3];           // offsets from the file start
};

struct ComponentGroup {
  uint32_t item_count;
  uint32_t items;             // offset from the file start
};

struct ComponentItem {
  int16_t key_count[4];
  uint32_t keys[4];           // offsets from the file start
};

// The words both containers start with.
struct KeyframeFileHead {
  uint32_t reserved_0;
  uint32_t flags;
  uint32_t reserved_8[2];
  uint32_t count;             // records or groups
  uint32_t offset;            // from the file start
};

static_assert(sizeof(BamRecord) == 20);
static_assert(sizeof(ComponentGroup) == 8);
static_assert(sizeof(ComponentItem) == 24);
static_assert(sizeof(KeyframeFileHead) == 24);

struct ModelInstance;

enum BamTimerFlags : uint32_t { kBamLoop = 0x1, kBamFinished = 0x2 };

// A caller's playback of a model's .bam animation.
struct BamTimer {
  uint32_t flags;
  float start;
  float end;
  float time;
  float rate;
  float rate_scale;
};
static_assert(sizeof(BamTimer) == 24);

enum BamCursorHalf { kBamBothHalves, kBamLowHalf, kBamHighHalf };

// The data of the resource of that name with the type added (0x8, 0x200, 0x80000), or null; a
// found file not marked loaded stops the module. TuvFind's `walk` has no effect.
void* BamFind(const char* name, uint32_t flags);
void* TuvFind(const char* name, uint32_t flags, int32_t walk);
void* MilFind(const char* name, uint32_t flags);

// One frame of the model's .bam animation by the timer: posed at the time, then the time
// advanced, looped or held at the end. Mode 1 poses with node 1's translation swapped.
void BamStep(ModelInstance* model, BamTimer* timer, int32_t mode);
// Every animated node's node matrix at `time`, each channel's cursor advanced by at most one key.
void BamApplyFrame(ModelInstance* model, float time);
void BamApplyFrameSwap(ModelInstance* model, float time);
// The cursors of every animated node found by search at `time`, stored by `half`.
void BamSeek(ModelInstance* model, int32_t half, float time);
// A list of 16-byte entries {node, translation, scale, rotation index}, one per record.
void BamSetCursors(ModelInstance* model, const int32_t* list, int32_t half);
void BamSetAllCursors(ModelInstance* model, int32_t index, int32_t half);
// Every animated node's cursors back to their saved starts.
void BamResetCursors(ModelInstance* model);

// A loaded file of `size` bytes whose records, groups, items and key arrays all lie inside it
// (checked once, when the resource cache loads it).
int32_t KeyframeFileFits(const void* file, uint32_t size, int32_t kind);

// The bracketing keys of a .bam record's channel (0 translation, 1 scale, 2 rotation) at `time`
// by bisection; 0 when not found.
int32_t BamFindKeys(const void* file, int32_t record, int32_t channel, int32_t* lo, int32_t* hi,
                    float time);
// Component `component` (0-2) of the channel's value at `time` between keys lo and hi.
float BamKeyValue(const void* file, int32_t record, int32_t channel, int32_t lo, int32_t hi,
                  int32_t component, float time);

// The keys of a .tuv / .mil item's component around `time` (linear search); 0 when it has none.
int32_t MilFindKeys(const void* file, int32_t group, int32_t item, int32_t component, int32_t* lo,
                    int32_t* hi, float time);
int32_t MilKeyCount(const void* file, int32_t group, int32_t item, int32_t component);
float MilKeyTime(const void* file, int32_t group, int32_t item, int32_t component, int32_t key);
float MilKeyValue(const void* file, int32_t group, int32_t item, int32_t component, int32_t key);
// The component's value at `time` into `out` (component 1 negated); 0 without keys.
int32_t TuvValue(float* out, const void* file, int32_t group, int32_t item, int32_t component,
                 float time);

// The item's animated colour components at `time` written into the packed colour, those the
// material flags keep left as they are.
void MilApplyColour(uint32_t* colour, uint32_t material_flags, const void* file, int32_t group, int32_t item,
                    float time);

SDK_EXTERN_C_END
