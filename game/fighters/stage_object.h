// The stage: its script's global area (the stage object), the stage's events, the fighters'
// tint and the small queries of the stage commands.
#pragma once

#include <stdint.h>

#include "fighters/stage_arena.h"
#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

enum { kStageObjectBytes = 208, kStageEventMessage = 0x2000 };

struct StageObject {
  uint32_t task;          // +0: the stage script's task
  uint32_t flags;         // +4: 0x20 marked for the stage effect, 0x100 stage cleared
  int32_t stage_id;       // +8
  int32_t event_kind;     // +12
  int32_t pending_kind;   // +16: -1 none
  int32_t pending_argument;  // +20
  int32_t event_argument;    // +24
  int32_t last_key;          // +28: -1 at start
  int32_t word_32;           // +32
  uint8_t script_words[140];  // +36: the stage script's own
  uint32_t model;            // +176
  uint8_t tint[4];           // +180: red, green, blue, alpha
  int32_t value;             // +184
  uint32_t word_188;         // +188
  int32_t word_192;          // +192
  uint8_t script_words_196[12];  // +196
};
static_assert(sizeof(StageObject) == kStageObjectBytes);
static_assert(__builtin_offsetof(StageObject, model) == 176);
static_assert(__builtin_offsetof(StageObject, word_192) == 192);


// Starts the stage script on the task list as the stage's object; null (the stage record
// left as it was) when it does not start.
StageObject* StgLoad(const char* path, int32_t task_list, int32_t stage_id);
void StgObjectInit(StageObject* object, void* task, int32_t stage_id);
void StgUnload(void);
void StgPostLoadHook(void);

int32_t StgEventRequest(StageObject* object, int32_t kind, int32_t key, int32_t argument);
int32_t StgEventTake(StageObject* object);
void StgEventReset(StageObject* object);

void StgTintReset(StageObject* object);
void StgSetValue(StageObject* object, int32_t value);
void StgSetModel(StageObject* object, uint32_t model);
void StgTintByDistance(const uint8_t* colour_a, const uint8_t* colour_b, const SdkVec3* centre, float far, float near);
void StgTintRestore(int32_t restore);
// Stage 2's camera octant 0-7; -1 on every other stage or without a camera.
int32_t StgCameraOctant(void);
int32_t StgFighterRecordSum(int32_t side, int32_t ignored, uint32_t mask);
void StgMarkEffect(StageObject* object);

SDK_EXTERN_C_END
