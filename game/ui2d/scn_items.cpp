// The 80 items (shots and beams): records handed out in order, spawning, and the per-frame
// step through homing, movement or a beam's reach, bounces, removal off screen, the part sync
// and the hit test.
#include "core/base/math_curves.h"
#include "core/base/math_tables.h"
#include "core/base/math_utils.h"
#include "sdk/string.h"
#include "ui2d/layout_tracks.h"
#include "ui2d/scn_motion.h"
#include "ui2d/scn_scene.h"

namespace {

// Compared with the squared x-y length, so directions shorter than about 0.032 in that plane are
// refused.
constexpr float kSpawnLimit = 0.001f;
constexpr float kOriginLimit = 0.0001f;
constexpr int32_t kHomingMax = 999999;
constexpr int32_t kBounceFrames = 900;
constexpr float kReachLimit = 8.0f;
constexpr float kWorldUnit = 0.01f;
// The bounce rectangle lies inside the removal rectangle below, so a bouncing item is turned back
// before it counts as off screen.
constexpr float kBounceLeft = 16.0f, kBounceRight = 464.0f, kBounceTop = 16.0f, kBounceBottom = 256.0f;
constexpr float kScreenLeft = -32.0f, kScreenRight = 512.0f, kScreenTop = -32.0f, kScreenBottom = 304.0f;

SdkVec3 sub(const SdkVec3& a, const SdkVec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float dot(const SdkVec3& a, const SdkVec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float length(const SdkVec3& a) { return MathSqrt(dot(a, a)); }

bool is_item(const ScnItem* item) { return ScnIsItem(item) != 0; }

// The layout part belongs to the slot and not to the shot, so it has to survive the wipe for the
// next spawn to use it.
void clear_record(ScnItem& item) {
  LayoutPart* part = item.part;
  memset(&item, 0, sizeof item);
  item.part = part;
}

// The target's position; false for none, or for the player before it exists.
bool target_position(const ScnItem& item, SdkVec3* out) {
  if (item.target == nullptr) return false;
  if (GameScn.player != nullptr && item.target == GameScn.player) {
    *out = GameScn.player->position;
    return true;
  }
  if (ScnIsActor(item.target) == 0) return false;
  *out = static_cast<const ScnActor*>(item.target)->position;
  return true;
}

// Expects u to have unit length, as only the direction's length is divided out. A zero direction
// counts as 180 degrees, the widest possible angle.
float angle_between(const SdkVec3& direction, const SdkVec3& u) {
  const float l = length(direction);
  if (!(l > 0.0f)) return 180.0f;
  return ScnAngleDegrees(static_cast<int32_t>(MathAcosOfCosine(dot(direction, u) / l)));
}

// Pulls the direction toward the target by a fraction per frame. The second homing mode has
// priority and ignores the cone; the first works only while the target is within it. The blend is
// not normalised again: halfway between (1, 0) and (0, 1) is (0.5, 0.5), so the distance covered
// per frame shrinks during a sharp turn.
void home(ScnItem& item) {
  SdkVec3 at;
  if ((item.homing_frames <= 0 && item.homing2_frames <= 0) || !target_position(item, &at)) return;
  SdkVec3 u = sub(at, item.position);
  const float l = length(u);
  if (l > 0.0f) u = {u.x / l, u.y / l, u.z / l};
  SdkVec3& d = item.direction;
  float factor = 0.0f;
  if (item.homing2_frames > 0) {
    factor = item.homing2_factor;
  } else if (angle_between(d, u) < item.homing_cone) {
    factor = item.homing_factor;
  }
  d = {d.x + (u.x - d.x) * factor, d.y + (u.y - d.y) * factor, d.z + (u.z - d.z) * factor};
  // Both counters run down together, even in frames where the cone test left the direction alone,
  // so time spent in the second mode also uses up the first.
  item.homing_frames = MathClampAddInt(item.homing_frames, -1, 0, kHomingMax);
  item.homing2_frames = MathClampAddInt(item.homing2_frames, -1, 0, kHomingMax);
}

// Picks the first active capsule in volume order; volumes of other kinds are passed over.
const ColCapsule* own_capsule(const ScnItem& item) {
  for (const ScnVolume& v : item.volumes)
    if (v.capsule.kind == kColCapsule && VolIsActive(&v) != 0) return &v.capsule;
  return nullptr;
}

const LayoutPart* beam_part(const ScnItem& item) {
  if ((item.flags & kScnItemPlayerSide) != 0) return GameScn.player != nullptr ? GameScn.player->part : nullptr;
  return ScnIsActor(item.owner) != 0 ? item.owner->part : nullptr;
}

// Takes the beam's direction from the x axis of the firing part, turned by the item's angle, so
// the beam follows its owner as it rotates. This replaces what homing set whenever a part exists.
// The item's position becomes the far end of the beam, measured from the capsule's start.
void move_beam(ScnItem& item) {
  if (const LayoutPart* part = beam_part(item); part != nullptr) {
    SdkVec4 row;
    MtxGetRow(&row, 0, ScnPartMatrix(part));
    item.direction = ScnTurnZ({row.x, row.y, row.z}, item.angle);
  }
  item.reach = MathClampAddFloat(item.reach, item.speed, -kReachLimit, kReachLimit);
  const ColCapsule* capsule = own_capsule(item);
  if (capsule == nullptr) return;
  SdkVec3 start;
  VolGetWorldSegment(&start, nullptr, capsule);
  item.position = {start.x + item.direction.x * item.reach, start.y + item.direction.y * item.reach,
                   start.z + item.direction.z * item.reach};
}

// The sign of the direction is checked with the edge, so an item still beyond the edge next frame
// is already heading back and is not flipped again.
void bounce(ScnItem& item) {
  const SdkVec3& s = item.screen;
  SdkVec3& d = item.direction;
  // Screen x grows with world x, screen y with world -y.
  if ((s.x < kBounceLeft && d.x < 0.0f) || (s.x > kBounceRight && d.x > 0.0f)) d.x = -d.x;
  if ((s.y < kBounceTop && d.y > 0.0f) || (s.y > kBounceBottom && d.y < 0.0f)) d.y = -d.y;
}

bool leaves_screen(const ScnItem& item) {
  if ((item.flags & kScnItemStaysOnScreen) != 0) return false;
  const SdkVec3& s = item.screen;
  // Such items may wait beyond the right, top or bottom edge and are removed only once they pass
  // the left one.
  if ((item.flags & kScnItemLeftOnly) != 0) return s.x < kScreenLeft;
  return s.x > kScreenRight || s.x < kScreenLeft || s.y > kScreenBottom || s.y < kScreenTop;
}

// A beam's owner: an actor, or the player craft for the player's own beams.
bool owner_gone(const ScnItem& item) {
  const void* owner = item.owner;
  // An item without an owner, or with one that is neither the player nor an actor, is treated as
  // still supported.
  if (owner == nullptr || (owner != GameScn.player && ScnIsActor(owner) == 0)) return false;
  // Reads the flags through the record's first 32-bit word, so flags must remain the first member
  // of both the player and the actor types.
  const uint32_t flags = *static_cast<const uint32_t*>(owner);
  if ((item.flags & kScnItemEnemySide) != 0) return (flags & kScnActorDestroyed) != 0;
  return (flags & kScnPlayerGameOver) != 0;
}

}  // namespace

extern "C" {

int ScnIsItem(const void* item) {
  if (item == nullptr || GameScn.items == nullptr) return 0;
  // The subtraction is unsigned, so an address below the array wraps to a huge value and fails the
  // range test. The remainder test rejects pointers into the middle of a record.
  const auto at = reinterpret_cast<uintptr_t>(item) - reinterpret_cast<uintptr_t>(GameScn.items);
  return at < sizeof(ScnItem) * kScnItems && at % sizeof(ScnItem) == 0 ? 1 : 0;
}

// Hands out slots strictly in order and does not take them back; once all are given out it returns
// null until the scene is created again.
ScnItem* ScnItemNew(LayoutPart* part) {
  if (GameScn.items == nullptr || GameScn.next_item >= kScnItems) return nullptr;
  ScnItem* item = &GameScn.items[GameScn.next_item++];
  memset(item, 0, sizeof *item);
  item->part = part;
  return item;
}

void ScnItemReset(ScnItem* item) {
  if (is_item(item)) clear_record(*item);
}

// Uses the first inactive slot, and returns null when all are active. Only x and y count in the
// direction test, so a shot straight along z is refused.
ScnItem* ScnItemSpawn(const ScnItemSpawnArgs* spawn, ScnActor* owner) {
  const SdkVec3& d = spawn->direction;
  if (GameScn.items == nullptr || d.x * d.x + d.y * d.y < kSpawnLimit) return nullptr;
  for (int i = 0; i < kScnItems; ++i) {
    ScnItem& item = GameScn.items[i];
    if ((item.flags & kScnItemActive) != 0) continue;
    clear_record(item);
    item.flags |= spawn->flags | kScnItemActive;
    item.kind = spawn->kind;
    item.variant = spawn->variant;
    item.owner = owner;
    item.angle = spawn->angle;
    item.position = spawn->position;
    item.second = spawn->second;
    item.direction = d;
    VecNormalizeSafe(&item.direction);
    ScnScreenPos(&item.screen, &item.position);
    // The target may be null if no player exists yet; target_position then reports none and the
    // item flies straight.
    if ((item.flags & kScnItemEnemySide) != 0) item.target = GameScn.player;
    // Sent last, so receivers see a complete record with its normalised direction and screen
    // position.
    ScnBroadcast(kScnEventItem, &item);
    return &item;
  }
  return nullptr;
}

// Returns 2 when the item is inactive, has lost its owner or has left the screen, 1 for a contact
// and 0 otherwise. The active flag is not cleared here, so the caller has to act on the result.
int32_t ScnItemStep(ScnItem* item) {
  if (!is_item(item) || (item->flags & kScnItemActive) == 0) return 2;
  ScnItem& it = *item;
  const bool beam = (it.flags & kScnItemBeam) != 0;
  if (beam && owner_gone(it)) {
    ScnItemClearVolumes(&it);
    return 2;
  }
  // Homing comes before the move so that the new direction already counts in this frame.
  home(it);
  if (beam) {
    move_beam(it);
  } else {
    it.position = {it.position.x + it.direction.x * it.speed, it.position.y + it.direction.y * it.speed,
                   it.position.z + it.direction.z * it.speed};
  }
  // The bounce and the removal test both read the screen position, so it must be refreshed after
  // the move and before them.
  ScnScreenPos(&it.screen, &it.position);
  if ((it.flags & kScnItemBounces) != 0 && it.age < kBounceFrames) bounce(it);
  if (leaves_screen(it)) return 2;
  ScnItemSyncPart(&it);
  it.age += 1;
  it.countdown = it.countdown - 1 < 0 ? 0 : it.countdown - 1;
  return ScnItemHit(&it);
}

void ScnItemSyncPart(ScnItem* item) {
  if (!is_item(item) || item->part == nullptr) return;
  LytPartSetPos(item->part, 0, item->position.x / kWorldUnit);
  LytPartSetPos(item->part, 1, item->position.y / kWorldUnit);
  if ((item->flags & kScnItemKeepsAngle) != 0) return;
  const SdkVec3& d = item->direction;
  // The angle is taken against the horizontal length, which is never negative, so flying left or
  // right at the same slope gives the same rotation.
  const int32_t elevation = MathAtan2Angle16(d.y, MathSqrt(d.x * d.x + d.z * d.z));
  LytPartSetRot(item->part, 2, ScnAngleDegrees(elevation));
}

void ScnItemAimAtOrigin(ScnItem* item) {
  if (!is_item(item)) return;
  const float l = length(item->position);
  // Close to the origin the division would blow up, so the item is sent straight up instead.
  if (l < kOriginLimit) {
    item->direction = {0.0f, 1.0f, 0.0f};
    return;
  }
  item->direction = {-item->position.x / l, -item->position.y / l, -item->position.z / l};
}

int32_t ScnItemsAlive(int32_t kind) {
  if (GameScn.items == nullptr) return 0;
  int32_t n = 0;
  for (int i = 0; i < kScnItems; ++i)
    if ((GameScn.items[i].flags & kScnItemActive) != 0 && GameScn.items[i].kind == kind) ++n;
  return n;
}

}  // extern "C"
