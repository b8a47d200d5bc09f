// Shards: the triangles the screen shatter and the shock ring break into, ring by ring. Each
// flies off inside a cone of directions, slows or speeds along its path, falls, spins about
// one axis, changes colour and at the end of its life blinks or fades before it is freed.
// Both owners take their records from the effect system's shard pool.
#pragma once

#include <stdint.h>

#include "files/entry_list.h"
#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

typedef struct EftShatter EftShatter;
typedef struct EftShockRing EftShockRing;

struct EftShard {
  uint32_t pool_link;  // untouched while the shard lives
  ListLink node;       // in the owner's shard list, newest first
  SdkMat4 orientation;  // translation row: the centre of the triangle
  SdkMat4 spin;
  SdkVec3 velocity;
  SdkVec3 acceleration;
  SdkVec3 corners[3];  // each corner minus the centre
  float colour[4];     // red, green, blue, alpha, 0-255
  float colour_step[4];
  float uv[3][2];
  int32_t life;
  int32_t after_life;
  int32_t phase;  // 0 drawn, 1 and 2 hidden (blinking), -1 fading
  float screen_u, screen_v;  // screen-mode shatter only
};
static_assert(__builtin_offsetof(EftShard, orientation) == 16);
static_assert(__builtin_offsetof(EftShard, velocity) == 144);
static_assert(__builtin_offsetof(EftShard, colour) == 204);
static_assert(__builtin_offsetof(EftShard, life) == 260);
static_assert(sizeof(EftShard) == 280);

// The shard settings both owners keep in their records, in this order.
struct EftShardTimes {
  int16_t life_min, life_max, after_life;  // frames
};
struct EftShardMotion {
  float speed_min, speed_max;  // already times 0.01
  float spin_min, spin_max;    // degrees per frame
  float a_min, a_max;          // degrees from the local +Y axis
  float b_min, b_max;          // degrees around it
  float keep;                  // the share of the speed kept over the shard's whole life
};

// How an owner grows its rings and breaks them, frame by frame.
struct EftRingClock {
  int16_t grown, broken, grow_interval, grow_counter, break_interval, break_counter;
  int16_t break_delay;  // 0 never breaks; negative: one frame after the last ring; positive: frames
};
// One frame of growth (`growing` set while rings are added) and of the break delay (which
// sets `breaking`); 1 when a ring breaks this frame (the caller spawns it, then
// EftRingClockBroke).
int EftRingClockTick(EftRingClock* clock, int16_t rings, uint32_t* flags, uint32_t growing, uint32_t breaking);
// Counts the ring broken; 1 once every ring has.
int EftRingClockBroke(EftRingClock* clock, int16_t rings);

// Both blocks' words from the shard after-life on: after-life, life minimum and maximum,
// grow interval, break interval, break delay; and from the minimum speed on: speeds (times
// 0.01 here), spins, angles A, angles B, keep factor.
void EftShardBlockTimes(EftShardTimes* times, EftRingClock* clock, const uint32_t* words);
void EftShardBlockMotion(EftShardMotion* motion, const uint32_t* words);

// What an owner gives its shards.
enum EftShardMode : uint32_t {
  kEftShardFade = 0x1,        // fade after the life (else blink)
  kEftShardScreen = 0x2,      // kept on the screen plane
  kEftShardStepByLife = 0x4,  // the colour step divides by the life alone
};
struct EftShardSettings {
  EftShardTimes times;
  EftShardMotion motion;
  float gravity;
  uint32_t start_colour, end_colour;
  const SdkMat4* placement;
  uint32_t mode;
};

// The shard pool's record count.
enum { kEftShards = 320 };

void EftShardSpawn(EftShatter* owner, const SdkVec3* points, const float (*pairs)[2]);
void EftRingShardSpawn(EftShockRing* owner, const SdkVec3* points, const float (*pairs)[2]);
// Every shard of the owner's list stepped once, the finished ones freed; the count stepped.
int32_t EftShatterShardsStep(EftShatter* owner);
int32_t EftRingShardsStep(EftShockRing* owner);
// One textured triangle at the shard's place; 0.
int EftShardDraw(void* owner, EftShard* shard);
// (-sin a cos b, cos a, sin a sin b) for a and b in degrees.
void EftDirFromDegrees(SdkVec3* out, float a, float b);

// The shared work: one shard of `settings` in `list`, its spin axis from `*axis`.
void EftShardMake(ListLink* list, const EftShardSettings* settings, int32_t* axis, const SdkVec3* points,
                  const float (*pairs)[2]);
int32_t EftShardsStep(ListLink* list, uint32_t mode);
// Every shard of the list back to the pool, the list left as it is.
void EftShardsGiveBack(ListLink* list);
// The shards of the list in order, each that `drawn` passes (it may first move the shard).
void EftShardsDraw(ListLink* list, int (*drawn)(EftShard* shard, const void* owner), const void* owner);

SDK_EXTERN_C_END
