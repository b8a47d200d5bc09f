// The streak: a smooth band behind one followed point (a fist, a foot, a thrown thing), a
// centre line widening to an edge colour, tapering and fading toward its tail and capped by a
// half-disc at its head; shorter than its width it is a round disc. Its points go into a ring
// on the main heap, several per frame on a B-spline, and a marked point leaves a gap. It can
// show the screen's picture instead of its colours.
#pragma once

#include <stdint.h>

#include "core/base/task.h"
#include "effects/objects/eft_context_record.h"
#include "render3d/model/model_instance.h"
#include "sdk/types.h"
#include "sdk/vector.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// Common flag bit of the screen look.
enum : uint32_t { kEftStreakScreen = 0x40 };

// Kind flag bits.
enum : uint32_t {
  kEftStreakHidden = 0x1,
  kEftStreakOwnerShown = 0x2,
  kEftStreakStopsFading = 0x4,
  kEftStreakFacingPoint = 0x10,
  kEftStreakSurvives = 0x40,
  kEftStreakOwnerStatusFade = 0x80,
  kEftStreakStill = 0x100,
  kEftStreakFadeOnAction = 0x200,
  kEftStreakEndOnAction = 0x400,
  kEftStreakNoPointsFading = 0x800,
  kEftStreakStatusEnd = 0x1000
};

// The record begins one word before its task's work area, over the header's context word
// (which no streak task uses otherwise). States 0 delay, 1, 239, 240, 241; delay, life and
// fade-out in frames.
struct EftStreak {
  uint32_t flags;
  uint32_t kind_flags;
  uint32_t pass_mask;
  int32_t state;
  SdkVec3 current;
  SdkVec3 previous;
  SdkVec3 local;
  SdkVec3 second_local;
  ModelInstance* model;
  const SdkMat4* node_matrix;
  SdkVec3* positions;  // capacity points
  uint32_t* marks;     // non-zero: a gap before the point
  uint32_t pending_mark;
  uint32_t last_mark;
  uint32_t centre_colour;
  uint32_t edge_colour;
  float screen_factor;
  FighterObject* owner;
  int32_t kill_id;
  int32_t action_latch;
  int16_t capacity;
  int16_t point_count;
  int16_t newest;
  int16_t sub_steps;
  int32_t delay;
  int32_t life;  // also the fade counter
  int32_t fade_out;
  int32_t kill_code;
  float width;
  float taper;
  float alpha;
  int32_t repeat;
};
static_assert(__builtin_offsetof(EftStreak, model) == 64);
static_assert(__builtin_offsetof(EftStreak, owner) == 100);
static_assert(__builtin_offsetof(EftStreak, capacity) == 112);
static_assert(__builtin_offsetof(EftStreak, width) == 136);
static_assert(sizeof(EftStreak) == 152);

// A streak of frames x sub-steps points on `list`; null without a record or its ring's block.
EftStreak* EftStreakCreate(int list, FighterObject* owner, int32_t frames, int32_t sub_steps);
int EftStreakTask(void* work, uint32_t message);
void EftStreakDraw(EftStreak* streak);
void EftStreakFree(EftStreak* streak);

SDK_EXTERN_C_END
