// The player craft: creation and reset with its sphere, pad steering and the two weapons,
// its tween or path motion and rotation, and the damage it takes.
#include "core/base/heap.h"
#include "core/platform/pad_input.h"
#include "sdk/string.h"
#include "sound/snd_pending_ids.h"
#include "ui2d/scn_motion.h"
#include "ui2d/scn_scene.h"

namespace {

constexpr float kStep = 0.128f;
// Keeps diagonal steps as long as straight ones: 0.128 on both axes becomes about 0.0905 on each.
constexpr float kDiagonal = 0.707107f;
constexpr float kStepLimit = 0.0001f;
constexpr float kMaxX = 3.6f, kMaxY = 2.0f;
constexpr float kSphereRadius = 0.06f, kSphereHeight = 0.005f;
constexpr int32_t kStartLife = 10000;
constexpr int32_t kCooldown = 5;
constexpr uint32_t kFireItemFlags = kScnItemPlayerSide | kScnItemHitsActors;

// Each direction mask holds two bits, and either of them counts as held.
enum : uint32_t { kPadUp = 0x10010, kPadDown = 0x20040, kPadLeft = 0x40080, kPadRight = 0x80020, kPadFire = 0x2000 };
enum { kSoundMain = 5377, kSoundSub = 5378, kSoundHit = 5385 };

float clamp(float v, float limit) { return v < -limit ? -limit : (v > limit ? limit : v); }

void steer(ScnPlayer& p) {
  const uint32_t held = GamePads.summary.buttons;
  // Both direction flags are rebuilt from the pad every step. Up and right share one, down and
  // left the other, so up with left sets both.
  p.flags &= ~(kScnPlayerUpRight | kScnPlayerDownLeft);
  float dx = 0.0f, dy = 0.0f;
  if ((held & kPadUp) != 0) dy += kStep, p.flags |= kScnPlayerUpRight;
  if ((held & kPadDown) != 0) dy -= kStep, p.flags |= kScnPlayerDownLeft;
  if ((held & kPadLeft) != 0) dx -= kStep, p.flags |= kScnPlayerDownLeft;
  if ((held & kPadRight) != 0) dx += kStep, p.flags |= kScnPlayerUpRight;
  if ((dx > kStepLimit || dx < -kStepLimit) && (dy > kStepLimit || dy < -kStepLimit)) dx *= kDiagonal, dy *= kDiagonal;
  p.position.x = clamp(p.position.x + dx, kMaxX);
  p.position.y = clamp(p.position.y + dy, kMaxY);
  if ((held & kPadFire) == 0) return;
  // A counter rises only in steps where fire is held and the weapon did not shoot. With a
  // threshold of 2 it goes 0, 1, 2 and then fires, which is one salvo every third held step.
  if (ScnFireMain(&p) == 0) p.fire_counters[0] += 1;
  if (ScnFireSub(&p) == 0) p.fire_counters[1] += 1;
}

// Player shots carry no owner, so the owner check in the hit test excludes no actor. The spawn
// result is ignored: when every slot is active the shot is simply dropped.
void shot(int32_t kind, int32_t variant, const SdkVec3& from, float dx, float dy) {
  ScnItemSpawnArgs spawn = {};
  spawn.flags = kFireItemFlags;
  spawn.kind = kind;
  spawn.variant = variant;
  spawn.position = from;
  spawn.direction = {dx, dy, 0.0f};
  ScnItemSpawn(&spawn, nullptr);
}

void move(ScnPlayer& p) {
  // Taken after steering has already moved the craft, so it differs from the new position only by
  // path or tween motion.
  p.previous = p.position;
  if (p.motion == kScnPlayerPath) {
    // Only 0 ends the path. A result of -1 leaves the mode on, so a path that still has fewer than
    // three waypoints waits in place until more are added.
    if (ScnPathStep(&p.position, p.waypoints, &p.index, p.count, &p.progress, p.speed) == 0) p.motion = 0;
  } else if (p.motion == kScnPlayerTween) {
    // Tween and path share index and count, so the tween is rebuilt from them each step and only
    // its frame is written back. Starting one motion therefore replaces the other.
    ScnTween tween = {p.index, p.count, p.ease};
    if (ScnTweenVecStep(&tween, &p.position, &p.waypoints[0], &p.waypoints[1]) != 0) p.motion = 0;
    p.index = tween.frame;
  }
  if (ScnRotationStep(p.rotation, &p.angles, &p.spin, &p.rot_start, &p.rot_end, &p.rot_tween) == 0) p.rotation = 0;
  ScnScreenPos(&p.screen, &p.position);
  ScnSyncPart(p.part, &p.position, &p.angles);
}

}  // namespace

extern "C" {

// An existing player is reused with the new part, but it is still fully reset.
ScnPlayer* ScnPlayerCreate(LayoutPart* part) {
  if (GameScn.player == nullptr) {
    auto* player = static_cast<ScnPlayer*>(HeapAlloc(&MainHeap, sizeof(ScnPlayer)));
    if (player == nullptr) return nullptr;
    memset(player, 0, sizeof *player);
    GameScn.player = player;
  }
  GameScn.player->part = part;
  ScnPlayerReset();
  return GameScn.player;
}

void ScnPlayerReset(void) {
  ScnPlayer* p = GameScn.player;
  if (p == nullptr) return;
  LayoutPart* part = p->part;
  // The wipe takes weapon levels, counters and any running motion with it; the part alone is
  // carried across.
  memset(p, 0, sizeof *p);
  p->part = part;
  p->life = kStartLife;
  // The craft starts unhittable and without the steerable flag, so it ignores both items and the
  // pad until its flags are changed.
  p->flags = kScnPlayerNotHittable;
  if (part == nullptr) return;  // a sphere needs its part's matrix
  const SdkVec3 point = {0.0f, kSphereHeight, 0.0f};
  // The sphere's offset is given in the part's scaled space, so it is divided by the scale first
  // to keep its height at the intended world size.
  const SdkVec3 offset = ScnUnscaled(&point, ScnPartScale(part));
  ColMakeSphere(&p->sphere, ScnPartMatrix(part), &offset, kSphereRadius);
}

void ScnPlayerStep(void) {
  ScnPlayer* p = GameScn.player;
  if (p == nullptr) return;
  if ((p->flags & kScnPlayerSteerable) != 0) steer(*p);
  move(*p);
  if (p->cooldown > 0) p->cooldown -= 1;
}

// Returns 1 after firing and 0 otherwise, which tells steer whether to raise the counter. Level 0
// sends three parallel shots 0.25 apart, level 1 a fan of five; any other level does not fire.
int ScnFireMain(ScnPlayer* p) {
  const int32_t level = p->weapon_levels[0], counter = p->fire_counters[0];
  const SdkVec3& at = p->position;
  if (level == 0 && counter >= 2) {
    shot(2, 0, {at.x + 0.25f, at.y + 0.055f, at.z}, 1.0f, 0.0f);
    shot(2, 1, {at.x + 0.25f, at.y + 0.055f + 0.25f, at.z}, 1.0f, 0.0f);
    shot(2, 1, {at.x + 0.25f, at.y + 0.055f - 0.25f, at.z}, 1.0f, 0.0f);
  } else if (level == 1 && counter >= 3) {
    const SdkVec3 from = {at.x + 0.2f, at.y + 0.05f, at.z};
    shot(3, 0, from, 1.0f, 0.0f);
    // ScnItemSpawn normalises the direction, so these pairs set only the angle: 0.85 and 0.15 give
    // about 10 degrees, 0.7 and 0.3 about 23.
    shot(3, 1, from, 0.85f, 0.15f);
    shot(3, 1, from, 0.85f, -0.15f);
    shot(3, 2, from, 0.7f, 0.3f);
    shot(3, 2, from, 0.7f, -0.3f);
  } else {
    return 0;
  }
  SndQueueId(kSndQueueKindId, kSoundMain);
  p->fire_counters[0] = 0;
  return 1;
}

int ScnFireSub(ScnPlayer* p) {
  const int32_t level = p->weapon_levels[1], counter = p->fire_counters[1];
  const SdkVec3 from = {p->position.x + 0.25f, p->position.y + 0.055f, p->position.z};
  // The weapon also waits for its earlier shots: with three of kind 4 alive it holds back. The
  // counter keeps rising meanwhile, so it fires on the first held step after one is gone.
  if (level == 0 && counter >= 2 && ScnItemsAlive(4) < 3) {
    shot(4, 0, from, 1.0f, 0.0f);
  } else if (level == 1 && counter >= 3 && ScnItemsAlive(5) < 5) {
    shot(5, 0, from, 0.3f, 0.7f);
    shot(5, 1, from, 0.3f, -0.7f);
  } else {
    return 0;
  }
  SndQueueId(kSndQueueKindId, kSoundSub);
  p->fire_counters[1] = 0;
  return 1;
}

void ScnPlayerDamage(int32_t amount, const void*) {
  ScnPlayer* p = GameScn.player;
  // Hits are ignored during the cooldown, so several items touching the craft in one frame cost
  // life only once.
  if (p == nullptr || amount < 1 || (p->flags & kScnPlayerDestroyed) != 0 || p->cooldown > 0) return;
  p->cooldown = kCooldown;
  p->life = p->life - amount < 0 ? 0 : p->life - amount;
  SndQueueId(kSndQueueKindId, kSoundHit);
  if (p->life > 0) {
    p->flags |= kScnPlayerHit;
    return;
  }
  // The flags change before the broadcast so that receivers find the craft already down and no
  // longer steerable. The game-over flag also makes owner_gone end beams owned by the player.
  p->flags = (p->flags | kScnPlayerDestroyed | kScnPlayerGameOver) & ~kScnPlayerSteerable;
  ScnBroadcast(kScnEventPlayerDown, p);
}

void ScnPlayerTweenPos(const SdkVec3* from, const SdkVec3* to, int32_t frames, int32_t ease) {
  ScnPlayer* p = GameScn.player;
  if (p == nullptr) return;
  p->waypoints[0] = *from;
  p->waypoints[1] = *to;
  ScnTween tween;
  // A local tween is used so that the ease limit is applied before the values go into the fields
  // shared with the path.
  ScnTweenStart(&tween, frames, ease);
  p->index = tween.frame;
  p->count = tween.frames;
  p->ease = tween.ease;
  p->motion = kScnPlayerTween;
}

// Starts with an empty path in path mode; the waypoints follow through ScnPlayerAddWaypoint, and
// motion begins once three are present.
void ScnPlayerNewPath(float speed) {
  ScnPlayer* p = GameScn.player;
  if (p == nullptr) return;
  memset(p->waypoints, 0, sizeof p->waypoints);
  p->index = 0;
  p->count = 0;
  p->progress = 0.0f;
  p->speed = speed;
  p->motion = kScnPlayerPath;
}

void ScnPlayerAddWaypoint(const SdkVec3* point) {
  ScnPlayer* p = GameScn.player;
  // Points beyond the array's capacity are dropped without notice.
  if (p == nullptr || p->count < 0 || p->count >= kScnWaypoints) return;
  p->waypoints[p->count++] = *point;
}

void ScnPlayerSpin(const SdkVec3* rates, int32_t frames) {
  ScnPlayer* p = GameScn.player;
  if (p == nullptr) return;
  p->spin = *rates;
  // A frame count of 0 or less makes the spin run until another rotation replaces it or the player
  // is reset.
  p->rot_tween = {0, frames, 0};
  p->rotation = kScnRotSpin;
}

void ScnPlayerTweenRot(const SdkVec3* from, const SdkVec3* to, int32_t frames, int32_t ease) {
  ScnPlayer* p = GameScn.player;
  if (p == nullptr) return;
  // A null start continues from the present angles, which avoids a jump when a spin is
  // interrupted.
  p->rot_start = from != nullptr ? *from : p->angles;
  p->rot_end = *to;
  ScnTweenStart(&p->rot_tween, frames, ease);
  p->rotation = kScnRotTween;
}

}  // extern "C"
