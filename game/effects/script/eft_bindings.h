// Material bindings: an instance's tie to a model (often a sub-model reserved from a parent)
// through part and channel records mirroring the model's parts and materials, with the clocks
// that drive the colour and texture animations of those materials.
#pragma once

#include <stdint.h>

#include "effects/script/eft_script.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct ModelInstance;
struct GmoMaterial;

enum {
  kEftBindParts = 20,
  kEftBindChannels = 12,
};

enum EftBindingFlag : uint32_t {
  kEftBindBuilt = 0x1,
  kEftBindNoPartFlags = 0x4,
  kEftBindUsesPartFlags = 0x10,
  kEftBindLayerMask = 0x1F0,
  kEftBindUniformAsk = 0x400,
  kEftBindUniform = 0x800,
};

// The words of a binding's animation player: its flags, start, end and current frames
// (floats), whether it loops and how it poses (1: node 1's translation swapped).
enum EftPlayerWord { kEftPlayerFlags, kEftPlayerStart, kEftPlayerEnd, kEftPlayerFrame, kEftPlayerLoop, kEftPlayerPose };
enum EftPlayerFlag : uint32_t { kEftPlayerPaused = 0x1, kEftPlayerEnded = 0x2 };

enum EftClockFlag : uint32_t { kEftClockLoop = 0x1, kEftClockEnded = 0x2, kEftClockAdvanced = 0x4 };

struct EftBindChannel {
  uint32_t flags;
  GmoMaterial* material;
  uint32_t material_words[3];
  uint32_t colour;
  void* attached;
  void* texture;
  uint32_t copied;
  float first;
  float scale[2];
  float offset[2];
  float more[5];
};
static_assert(sizeof(EftBindChannel) == 76);

struct EftBindPart {
  uint32_t flags;
  EftBindChannel* channels[kEftBindChannels];
  int32_t channel_count;
  uint16_t index;
};
static_assert(sizeof(EftBindPart) == 60);

// A clock between two bounds, advanced by its step each frame.
struct EftClock {
  uint32_t flags;
  float lower;
  float upper;
  float time;
  float step;
};

struct EftColourClock {
  const void* source;
  uint8_t active;
  EftClock clock;
  uint32_t spare;
};

struct EftBinding {
  uint32_t flags;
  ModelInstance* model;
  ModelInstance* source;
  int32_t part_count;
  EftBindPart* parts[kEftBindParts];
  uint32_t player[6];
  EftClock texture_clock;
  uint32_t spare;
  EftColourClock colour_clock;
};
static_assert(sizeof(EftBinding) == 176);
static_assert(__builtin_offsetof(EftBinding, colour_clock) == 144);

// A template binding built from the model's parts and materials; null (a program error line)
// when the pool is empty.
EftBinding* EftBindingBuild(ModelInstance* model, int32_t use_part_flags);
// Every channel, every part and the binding back to their pools.
void EftBindingFree(EftBinding* binding);
// The part records and channels of a binding back, the binding itself kept.
void EftBindingClear(EftBinding* binding);
// Every binding of the instance a copy of the template on its own model: 1, or 0 (the instance
// then ends) when a pool runs dry.
int EftBindLike(EftScript* instance, const EftBinding* tmpl);
// Binding `index` bound to the next free sub-model of `model`, then the template copied into it;
// on failure the instance is freed and 0 returned.
int EftBindSubModel(EftScript* instance, int32_t index, ModelInstance* model, const EftBinding* tmpl);
// The first visible sub-model of `model` reserved, its node states reset from the model's; null
// when there is none.
ModelInstance* EftReserveSubModel(ModelInstance* model);
void EftReleaseSubModel(ModelInstance* sub);
// Every binding whose model is not its source gives the model back.
void EftScriptReleaseModels(EftScript* instance);
// c sub-models reserved (c = 0: the model itself), the instance made with max(c, 1) bindings
// bound to them, then as EftScriptStart; null with the reserved sub-models released.
EftScript* EftScriptStartBound(ModelInstance* model, int32_t n, int32_t c, int32_t k, int list);

// Channel c of part slot p; an index outside its range selects 0; null without such a part.
EftBindChannel* EftBindChannelOf(EftBinding* binding, int32_t p, int32_t c);

// One step: looping it wraps, otherwise it stops at the upper bound and gains the end flag.
void EftClockAdvance(EftClock* clock);
void EftClockStep(EftBinding* binding);
void EftClockApply(EftBinding* binding);
float EftClockSourceStart(const void* source);
float EftClockSourceEnd(const void* source);
// Binding `index`'s colour clock cleared and started on the source animation, from its first
// value + 1 to its second; nothing without an instance or a source, or for an index outside
// the bindings.
void EftClockStartOn(EftScript* instance, int32_t index, const void* source);

SDK_EXTERN_C_END
