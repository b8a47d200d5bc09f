// The shooting scene's records, whose byte layout the scene's scripts read and write by
// offset, and the scene's state: the game record, the player craft, 32 actors and 80 items.
#pragma once

#include <stdint.h>

#include "fighters/col_volume.h"
#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

struct LayoutPart;

enum {
  kScnActors = 32,
  kScnItems = 80,
  kScnWaypoints = 16,
  kScnActorSpheres = 8,
  kScnItemVolumes = 4,
  kScnMaxScore = 9999999,
  kScnMaxChain = 6,
  kScnChainSlots = 4,
  kScnWeapons = 2,
};

enum ScnGameFlags : uint32_t {
  kScnGameScriptHold = 0x2,
  kScnGameChainSlot0 = 0x8,
  kScnGameScriptWordSet = 0x100,
  kScnGameRoundFlags = 0x1FE,  // 0x2 to 0x100, cleared at a round reset
};

enum ScnPlayerFlags : uint32_t {
  kScnPlayerSteerable = 0x1,
  kScnPlayerUpRight = 0x2,
  kScnPlayerDownLeft = 0x4,
  kScnPlayerDestroyed = 0x8,
  kScnPlayerNotHittable = 0x10,
  kScnPlayerGameOver = 0x20,
  kScnPlayerHit = 0x40,
};

enum ScnActorFlags : uint32_t {
  kScnActorDestroyed = 0x1,
  kScnActorOnParent = 0x4,
  kScnActorOffScreenRemoved = 0x8,
  kScnActorBonus = 0x10,
  kScnActorBoss = 0x200,
};

enum ScnActorState : int32_t { kScnActorFree, kScnActorNew, kScnActorLive, kScnActorDown };

enum ScnItemFlags : uint32_t {
  kScnItemActive = 0x1,
  kScnItemPlayerSide = 0x2,
  kScnItemEnemySide = 0x4,
  kScnItemHitsPlayer = 0x8,
  kScnItemHitsActors = 0x10,
  kScnItemHitsItems = 0x20,
  kScnItemHitsOwner = 0x40,
  kScnItemHittable = 0x80,
  kScnItemBeam = 0x100,
  kScnItemLeftOnly = 0x200,
  kScnItemStaysOnScreen = 0x400,
  kScnItemNoCollision = 0x800,
  kScnItemKeepsAngle = 0x1000,
  kScnItemBounces = 0x2000,
};

// Motion, velocity and rotation modes.
enum ScnMotion : int32_t {
  kScnMotionNone, kScnMotionVelocity, kScnMotionAxis, kScnMotionTween, kScnMotionPath, kScnMotionOrbit,
};
enum { kScnPlayerTween = 1, kScnPlayerPath = 2 };
enum ScnVelocityMode : int32_t { kScnVelocityNone, kScnVelocityAccelerate, kScnVelocityBrake };
enum ScnRotation : int32_t { kScnRotNone, kScnRotSpin, kScnRotTween, kScnRotAim };

// Event codes of the task message block that goes with message 0x400.
enum ScnEvent : uint32_t { kScnEventItem = 1, kScnEventActor = 3, kScnEventPlayerDown = 5, kScnEventMessage = 0x400 };

// A tween's frame counter, length and ease (a negative ease picks the other curve kind).
struct ScnTween {
  int32_t frame, frames, ease;
};
static_assert(sizeof(ScnTween) == 12);

struct ScnGame {
  uint32_t flags;
  int32_t round_word;
  uint32_t reserved8[2];
  int32_t score;
  int32_t kills;
  int32_t chain;
  int32_t chain_slot;
  int32_t recent_points[kScnChainSlots];
  int32_t weapon_levels[kScnWeapons];
  int32_t script_word;
  SdkVec3 offset;
  uint8_t offset_active, reserved73[3];
  SdkVec3 offset_start, offset_end;
  ScnTween offset_tween;
  float tilt;  // 16-bit angle units, a whole number
  uint8_t tilt_active, reserved117[3];
  float tilt_start, tilt_end;  // degrees
  ScnTween tilt_tween;
  float spin;  // degrees
  uint32_t reserved144;
  uint8_t speed_active, reserved149[3];
  float spin_speed;  // degrees per frame
  float speed_start, speed_end;
  ScnTween speed_tween;
};
static_assert(sizeof(ScnGame) == 176);
static_assert(__builtin_offsetof(ScnGame, score) == 16);
static_assert(__builtin_offsetof(ScnGame, recent_points) == 32);
static_assert(__builtin_offsetof(ScnGame, weapon_levels) == 48);
static_assert(__builtin_offsetof(ScnGame, offset) == 60);
static_assert(__builtin_offsetof(ScnGame, offset_active) == 72);
static_assert(__builtin_offsetof(ScnGame, offset_start) == 76);
static_assert(__builtin_offsetof(ScnGame, offset_end) == 88);
static_assert(__builtin_offsetof(ScnGame, offset_tween) == 100);
static_assert(__builtin_offsetof(ScnGame, tilt) == 112);
static_assert(__builtin_offsetof(ScnGame, tilt_active) == 116);
static_assert(__builtin_offsetof(ScnGame, tilt_start) == 120);
static_assert(__builtin_offsetof(ScnGame, tilt_tween) == 128);
static_assert(__builtin_offsetof(ScnGame, spin) == 140);
static_assert(__builtin_offsetof(ScnGame, speed_active) == 148);
static_assert(__builtin_offsetof(ScnGame, spin_speed) == 152);
static_assert(__builtin_offsetof(ScnGame, speed_start) == 156);
static_assert(__builtin_offsetof(ScnGame, speed_tween) == 164);

// What the player and the actors share from their positions on: the screen position, the
// angles and the rotation modes sit at the same distances from the records' position.
struct ScnPlayer {
  uint32_t flags;
  LayoutPart* part;
  SdkVec3 position, previous, screen, angles;
  int32_t motion;
  uint32_t reserved60[3];
  SdkVec3 waypoints[kScnWaypoints];
  int32_t index;  // or the tween frame
  int32_t count;  // or the tween frames
  int32_t ease;
  uint32_t reserved276;
  float progress, speed;
  uint32_t reserved288[2];
  int32_t rotation;
  SdkVec3 spin, rot_start, rot_end;
  uint32_t reserved336[6];
  ScnTween rot_tween;
  uint32_t reserved372;
  int32_t life;
  int32_t cooldown;
  ColSphere sphere;
  int32_t weapon_levels[kScnWeapons];
  int32_t fire_counters[kScnWeapons];
};
static_assert(sizeof(ScnPlayer) == 428);
static_assert(__builtin_offsetof(ScnPlayer, position) == 8);
static_assert(__builtin_offsetof(ScnPlayer, screen) == 32);
static_assert(__builtin_offsetof(ScnPlayer, angles) == 44);
static_assert(__builtin_offsetof(ScnPlayer, motion) == 56);
static_assert(__builtin_offsetof(ScnPlayer, waypoints) == 72);
static_assert(__builtin_offsetof(ScnPlayer, index) == 264);
static_assert(__builtin_offsetof(ScnPlayer, progress) == 280);
static_assert(__builtin_offsetof(ScnPlayer, rotation) == 296);
static_assert(__builtin_offsetof(ScnPlayer, spin) == 300);
static_assert(__builtin_offsetof(ScnPlayer, rot_start) == 312);
static_assert(__builtin_offsetof(ScnPlayer, rot_end) == 324);
static_assert(__builtin_offsetof(ScnPlayer, rot_tween) == 360);
static_assert(__builtin_offsetof(ScnPlayer, life) == 376);
static_assert(__builtin_offsetof(ScnPlayer, sphere) == 384);
static_assert(__builtin_offsetof(ScnPlayer, weapon_levels) == 412);
static_assert(__builtin_offsetof(ScnPlayer, fire_counters) == 420);

struct ScnActor {
  uint32_t flags;
  int32_t kind;
  int32_t value;
  LayoutPart* part;
  ScnActor* owner;
  SdkVec3 position, previous, screen;
  const SdkMat4* parent;
  SdkVec3 parent_offset, local, angles;
  int32_t motion;
  SdkVec3 velocity;
  SdkVec3 waypoints[kScnWaypoints];
  int32_t index;  // the tween frame, the waypoint index or mode 2's axis
  int32_t count;  // the tween frames or the waypoint count
  int32_t ease;
  uint32_t reserved316;
  float progress, speed;  // or the orbit angle (degrees) and speed
  uint32_t reserved328[2];
  int32_t velocity_mode;
  SdkVec3 accel;
  int32_t rotation;
  SdkVec3 spin, rot_start, rot_end;
  uint32_t reserved392[6];
  ScnTween rot_tween;
  uint32_t reserved428;
  int32_t state;
  ColSphere spheres[kScnActorSpheres];
  int32_t life;
  uint32_t reserved664;
  int32_t points;
  int32_t frames_alive;
};
static_assert(sizeof(ScnActor) == 676);
static_assert(__builtin_offsetof(ScnActor, owner) == 16);
static_assert(__builtin_offsetof(ScnActor, position) == 20);
static_assert(__builtin_offsetof(ScnActor, screen) == 44);
static_assert(__builtin_offsetof(ScnActor, parent) == 56);
static_assert(__builtin_offsetof(ScnActor, parent_offset) == 60);
static_assert(__builtin_offsetof(ScnActor, local) == 72);
static_assert(__builtin_offsetof(ScnActor, angles) == 84);
static_assert(__builtin_offsetof(ScnActor, motion) == 96);
static_assert(__builtin_offsetof(ScnActor, velocity) == 100);
static_assert(__builtin_offsetof(ScnActor, waypoints) == 112);
static_assert(__builtin_offsetof(ScnActor, index) == 304);
static_assert(__builtin_offsetof(ScnActor, progress) == 320);
static_assert(__builtin_offsetof(ScnActor, velocity_mode) == 336);
static_assert(__builtin_offsetof(ScnActor, accel) == 340);
static_assert(__builtin_offsetof(ScnActor, rotation) == 352);
static_assert(__builtin_offsetof(ScnActor, spin) == 356);
static_assert(__builtin_offsetof(ScnActor, rot_start) == 368);
static_assert(__builtin_offsetof(ScnActor, rot_end) == 380);
static_assert(__builtin_offsetof(ScnActor, rot_tween) == 416);
static_assert(__builtin_offsetof(ScnActor, state) == 432);
static_assert(__builtin_offsetof(ScnActor, spheres) == 436);
static_assert(__builtin_offsetof(ScnActor, life) == 660);
static_assert(__builtin_offsetof(ScnActor, points) == 668);
static_assert(__builtin_offsetof(ScnActor, frames_alive) == 672);

// An item's volume: a sphere or a capsule, at the capsule's stride.
union ScnVolume {
  ColSphere sphere;
  ColCapsule capsule;
};
static_assert(sizeof(ScnVolume) == 44);

struct ScnItem {
  uint32_t flags;
  int32_t kind;
  int32_t variant;
  LayoutPart* part;
  SdkVec3 position, second, screen, direction;
  float angle;  // degrees
  float reach;
  float speed;
  ScnActor* owner;
  void* target;  // the player record or an actor
  int32_t homing_frames;
  float homing_factor;
  float homing_cone;  // degrees
  int32_t homing2_frames;
  float homing2_factor;
  int32_t damage;
  int32_t age;
  SdkVec3 contact_point, contact_normal;
  int32_t countdown;
  ScnVolume volumes[kScnItemVolumes];
};
static_assert(sizeof(ScnItem) == 316);
static_assert(__builtin_offsetof(ScnItem, position) == 16);
static_assert(__builtin_offsetof(ScnItem, second) == 28);
static_assert(__builtin_offsetof(ScnItem, screen) == 40);
static_assert(__builtin_offsetof(ScnItem, direction) == 52);
static_assert(__builtin_offsetof(ScnItem, angle) == 64);
static_assert(__builtin_offsetof(ScnItem, owner) == 76);
static_assert(__builtin_offsetof(ScnItem, target) == 80);
static_assert(__builtin_offsetof(ScnItem, homing_frames) == 84);
static_assert(__builtin_offsetof(ScnItem, homing_cone) == 92);
static_assert(__builtin_offsetof(ScnItem, homing2_frames) == 96);
static_assert(__builtin_offsetof(ScnItem, damage) == 104);
static_assert(__builtin_offsetof(ScnItem, contact_point) == 112);
static_assert(__builtin_offsetof(ScnItem, contact_normal) == 124);
static_assert(__builtin_offsetof(ScnItem, countdown) == 136);
static_assert(__builtin_offsetof(ScnItem, volumes) == 140);

// The scene: its four records from the main heap (null while absent), the next records that
// "new" hands out in order, and the counter of the game's sub-command 9.
struct ScnScene {
  ScnGame* game;
  ScnPlayer* player;
  ScnActor* actors;
  ScnItem* items;
  int32_t next_actor;
  int32_t next_item;
  int32_t counter;
};

extern ScnScene GameScn;

SDK_EXTERN_C_END
