// The zqv voice table: the SAS voices and ATRAC3 slots of the back end as consecutive ranges
// of one table, each back end's range divided into per-category sub-ranges, and the choice of
// a voice for a new note (round-robin, priority stealing, group limits).
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kZqvVoiceKinds = 8, kZqvCategories = 32, kZqvCategoryKinds = 3 };
enum { kZqvBackEndSas = 1, kZqvBackEndAt3 = 2 };
// Status bits.
enum {
  kZqvVoiceInUse = 0x1,
  kZqvVoiceSounding = 0x2,
  kZqvVoicePaused = 0x4,
  kZqvVoiceEnded = 0x10,
  kZqvVoiceRunning = 0x20
};

typedef void (*ZqvStealFunc)(int32_t voice, int32_t user_data, int32_t reassigned);

struct ZqvVoice {
  int32_t id;
  uint8_t status;
  int8_t delay;
  int16_t priority;  // smaller is more important; -1 the lowest allowed
  int32_t group;
  int32_t age;
  ZqvStealFunc steal;
  int32_t steal_data;
  int32_t kind;
  int32_t channel;
  int16_t owner;
  int16_t channel_index;
  int64_t position;
  int64_t previous_position;
};
static_assert(sizeof(ZqvVoice) == 56, "ZqvVoice");

struct ZqvVoiceRange {
  int32_t first;
  int32_t last;
  int32_t count;
  int32_t cursor;
};

struct ZqvVoiceState {
  uint32_t initialised;
  ZqvVoice* table;
  int32_t count;
  ZqvVoiceRange kinds[kZqvVoiceKinds];
  ZqvVoiceRange categories[kZqvVoiceKinds][kZqvCategories];
};
static_assert(sizeof(ZqvVoiceState) == 4236, "voice state");

int zqvVoTableInit(int count);
void zqvVoTableTerm(void);
ZqvVoice* zqvVoGetTable(void);
int zqvVoGetCount(void);
int zqvVoSetKindRange(int kind, int first, int count);
int zqvVoGetKindFirst(int kind);
int zqvVoGetKindLast(int kind);
void zqvVoSetCategoryRange(int category, int kind, int a, int b);
int zqvVoGetCategoryFirst(int category, int kind);
int zqvVoGetCategoryLast(int category, int kind);
int zqvVoAlloc(int kind, int owner, int category, int priority, int group, int group_mode,
               int group_limit, int channel_index);
void zqvVoSetStealCallback(int voice, ZqvStealFunc function, int32_t user_data);
int zqvVoGetStatus(int voice);
int64_t zqvVoGetPosition(int voice);
int64_t zqvVoGetAdvance(int voice);
int zqvVoGetKind(int voice);
int zqvVoGetChannel(int voice);

SDK_EXTERN_C_END
