// The emitter trail: follows a point of a model and drops particle emitters along the path it
// travels, one every fixed distance along a B-spline between frames, each optionally on the
// ground and given a direction, its definition fixed or drawn from a short list. It draws
// nothing itself; its optional kill list, end conditions and choice list are blocks of a small
// pool of their own.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "sdk/vector.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

enum { kEftEmitTrailChoices = 8, kEftEmitTrailCodes = 4 };

// Flag bits of this kind (in the common flags word).
enum : uint32_t {
  kEftEmitTrailNeverDrop = 0x200000,
  kEftEmitTrailDropEachFrame = 0x400000,
  kEftEmitTrailNegate = 0x800000,
  kEftEmitTrailDirection = 0x1F000000,  // compared whole
  kEftEmitTrailOnGround = 0x20000000,
  kEftEmitTrailStatusEnd = 0x40000000
};

// {emitter list 0-7, slot 0-127, definition index, count}.
struct EftEmitChoice {
  uint32_t list, slot, definition, count;
};

enum EftEmitTrailBlockKind : uint8_t { kEftEmitTrailKillList = 0, kEftEmitTrailConditions = 1, kEftEmitTrailChoiceList = 2 };

struct EftEmitTrailBlock {
  uint8_t kind;
  union {
    struct {
      int32_t kill_id;
      int32_t codes[kEftEmitTrailCodes];  // 0 free
    } kills;
    struct {
      FighterObject* fighter;
      int32_t action;
      uint8_t on_action, on_action_flag, on_status;  // armed conditions
    } conditions;
    struct {
      int32_t count;
      EftEmitChoice entries[kEftEmitTrailChoices];
    } choices;
  };
};
static_assert(sizeof(EftEmitTrailBlock) == 136);

// States 0 (delay), 1 and 241; delay and life in 1/256 frame.
struct EftEmitTrail {
  uint32_t flags;
  int32_t state;
  const SdkMat4* matrix;
  FighterObject* owner;
  SdkVec3 current;
  SdkVec3 previous;
  SdkVec3 local;
  SdkVec3 last_drop;
  int32_t sub_steps;
  float spacing;
  float to_next_drop;
  uint32_t delay;
  uint32_t life;  // 0 no countdown
  float emitter_size;
  EftEmitChoice choice;
  EftEmitTrailBlock* kill_list;
  EftEmitTrailBlock* conditions;
  EftEmitTrailBlock* choice_list;
};
static_assert(__builtin_offsetof(EftEmitTrail, sub_steps) == 64);
static_assert(__builtin_offsetof(EftEmitTrail, choice) == 88);
static_assert(sizeof(EftEmitTrail) == 116);

// The creator's record: flags, matrix, local point, sub-steps, spacing, delay and life (frames)
// and the emitter choice.
struct EftEmitTrailParams {
  uint32_t flags;
  const SdkMat4* matrix;
  SdkVec3 local;
  int32_t sub_steps;
  float spacing;
  int32_t delay;
  int32_t life;
  EftEmitChoice choice;
};
static_assert(sizeof(EftEmitTrailParams) == 52);

EftEmitTrail* EftEmitTrailCreate(const EftEmitTrailParams* params);
int EftEmitTrailTask(void* work, uint32_t message);
void EftEmitTrailAddChoice(EftEmitTrail* trail, const EftEmitChoice* choice);
// `record`: the action word, then the three condition bytes (1 arms one).
void EftEmitTrailSetConditions(EftEmitTrail* trail, FighterObject* fighter, const uint32_t* record);
void EftEmitTrailAddKillCode(EftEmitTrail* trail, FighterObject* fighter, int32_t code);
void EftEmitTrailFree(EftEmitTrail* trail);
// The block pool, made with the effect system's pools and freed with them.
void EftEmitTrailBlocksInit(void);
void EftEmitTrailBlocksTerm(void);
// That pool, null while it is not made.
struct ItemPool* EftEmitTrailBlockPool(void);

SDK_EXTERN_C_END
