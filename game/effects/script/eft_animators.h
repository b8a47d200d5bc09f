// Animators: per-frame interpolators that change one value in memory over a number of frames
// (a vector, a float, a byte, a packed colour, a node's rotation or position, a curve-shaped
// blend, a blink), kept on the list of their owner (an effect-script instance or an animator
// task), and the animator task that runs such a list outside any instance.
#pragma once

#include <stdint.h>

#include "files/entry_list.h"
#include "sdk/types.h"
#include "sdk/vector.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

enum EftAnimKind : int32_t {
  kAnimVector = 0,
  kAnimFloat = 2,
  kAnimAccel = 4,
  kAnimAccelVector = 5,
  kAnimColour = 6,
  kAnimByte = 7,
  kAnimRotation = 8,
  kAnimAccelGoal = 9,
  kAnimAccelVectorGoal = 10,
  kAnimBounce = 14,
  kAnimCurve = 15,
  kAnimBlink = 16,
};

enum : uint32_t { kAnimWrap = 0x1, kAnimSnap = 0x20000 };

// Curve store types (scalar curves) and value types.
enum : uint8_t { kCurveStoreByte = 0, kCurveStoreFloat = 1, kCurveStoreDirect = 2 };
enum : uint8_t { kCurveScalar = 0, kCurveVector = 1, kCurveMatrix = 2, kCurveVectorCopied = 3 };

struct EftAnimCurve {
  uint8_t store;
  uint8_t value_type;
  void* target;
  float start[3];  // the value (types 0 and 3) or the pointer's word (types 1 and 2)
  float end[3];
  int32_t frames;
  int32_t counter;
  float exponent;
  double factor;  // 1 / frames^exponent
};

struct EftAnimator {
  int32_t kind;
  uint32_t flags;
  int32_t frames_left;
  ListLink node;  // owner = the animator
  union {
    struct { float step[4]; float* target; } vector;
    struct { float step; float* target; } scalar;
    struct { float speed, accel; float* target; } accel;
    struct { SdkVec3 speed, accel, goal; SdkVec3* target; } accel_vector;
    struct { float colour[4], step[4]; uint32_t* target; } colour;
    struct { float value, step; uint8_t* target; } byte;
    struct { int32_t axis; float speed, accel; SdkMat4* target; } rotation;
    struct { SdkVec3 speed; float radius, gravity, drag, bounce; SdkMat4* target; } bounce;
    EftAnimCurve curve;
    struct { int32_t repeats, duration_a, duration_b; uint32_t value_a, value_b, phase; float value, step; float* target; } blink;
  };
};
static_assert(sizeof(EftAnimator) == 80, "the largest kind, the curve");

// A curve animator's parameters: for value type 0 `start` and `end` point at the values, for
// type 3 at the vectors, which are copied; for types 1 and 2 they are kept as pointers.
struct EftAnimCurveParams {
  uint32_t flags;
  int32_t frames;
  uint8_t store;
  uint8_t value_type;
  void* target;
  const void* start;
  const void* end;
  float exponent;
};

struct EftAnimTaskWork {
  ListLink animators;
  FighterObject* owner;
  struct ModelInstance* model;
  struct ModelNode* node_state;
};

// A zeroed animator of the pool, in no list; null when the pool is empty or not made.
EftAnimator* EftAnimNew(int32_t kind, int32_t frames);
EftAnimator* EftAnimCurveNew(const EftAnimCurveParams* params);
// The animator made a curve of these parameters (in whatever list it is).
void EftAnimCurveSet(EftAnimator* animator, const EftAnimCurveParams* params);
// The curve linked at the end of the instance's animator list.
EftAnimator* EftAnimCurveAdd(struct EftScript* instance, const EftAnimCurveParams* params);
void EftAnimLink(ListLink* list, EftAnimator* animator);
// One frame of every animator of the list, from its last node back.
void EftAnimAdvance(ListLink* list);
void EftAnimFree(EftAnimator* animator);
void EftAnimFreeAll(ListLink* list);
int32_t EftAnimCount(const ListLink* list);
// Four floats, each truncated to 0-255, into bytes from the low one up; and back.
void EftPackColour(uint32_t* target, const float* colour);
void EftUnpackColour(uint32_t word, float* colour);

// The animator task on `list` holding `animator`; null when its pool is empty.
EftAnimTaskWork* EftAnimTaskCreate(int list, EftAnimator* animator);
int EftAnimTask(void* work, uint32_t message);
void EftAnimTaskFree(EftAnimTaskWork* work);

// The pools of animator tasks (32) and animators (300) from the main heap, and their end.
void EftScriptPoolsInit(void);
void EftScriptPoolsTerm(void);

SDK_EXTERN_C_END
