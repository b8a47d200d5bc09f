// The tracking modes: the target between two focus points, the eye off to the side at a
// distance that grows with the fighters' separation and height, the side flipping only when
// it must. The pair tracker follows two chosen fighters, the group tracker every fighter on
// stage (with the clash and partner zooms); the mode steps choose between them and the row.
#include "battle/battle_defeat.h"
#include "battle/battle_state.h"
#include "battle/pair_event.h"
#include "core/base/math_tables.h"
#include "fighters/chr_slots.h"
#include "render3d/view/cam_pick.h"
#include "render3d/view/cam_track.h"
#include "render3d/view/cam_vectors.h"
#include "sdk/fatal.h"

using namespace cam_vectors;

namespace {

constexpr float kApart = 0.0001f, kSideKeptBelow = 0.51f, kSideAgreement = 0.2f, kPairHeightFactor = 2.1f;
// A full turn is 65536 angle units, so a degree is 65536 / 360 = 182.04444 units and a unit is 360
// / 65536 = 0.005493164 degrees.
constexpr float kPairEyeLift = 1.5f, kZoomStepDistance = 2.0f, kUnitsPerDegree = 182.04444f;
constexpr float kDegreesPerUnit = 0.005493164f, kRadiansPerDegree = 0.017453292f;
constexpr uint32_t kGrabHold = 0x8000;  // +532
constexpr uint32_t kGroupSkipped = 0xA0080 | 0x8;  // +528
constexpr uint32_t kGroupHidden = 0x20000000;  // +552
constexpr int32_t kMarkingAction = 0x120, kTeamTrackMode = 13, kMaxZoomStep = 4;

struct Pair {
  SdkVec3 a, b;
};

// Steps 2-5 of the pair tracker: false when the points coincide. Writes the target and the
// side word; returns the side the eye stands on.
bool place_between(BattleCamera* cam, Pair p, bool keep_side, float* h, float* d, SdkVec3* side) {
  // Coincident points give no direction to normalise. Both trackers return on false, before they
  // place the eye.
  if (length(sub(p.a, p.b)) < kApart) return false;
  // Points below y = 0 count as on the ground. The length test above still uses the raw heights.
  if (p.a.y < 0.0f) p.a.y = 0.0f;
  if (p.b.y < 0.0f) p.b.y = 0.0f;
  cam->target = scale(add(p.a, p.b), 0.5f);
  *h = p.a.y > p.b.y ? p.a.y : p.b.y;
  // The separation is horizontal only, so a fighter rising straight above the other changes h and
  // leaves d alone.
  const float dx = p.a.x - p.b.x, dz = p.a.z - p.b.z;
  *d = __builtin_sqrtf(dx * dx + dz * dz);
  // With the fighters nearly above one another a small step swings the line between them widely,
  // so the stored side is kept until they are 0.51 apart.
  if (*d >= kSideKeptBelow && !keep_side) {
    // The side is horizontal and square to the line between the points: a at x = 2 and b at x = -2
    // give (0, 0, -1). The outer normalise is needed because up_cross drops y, which shortens the
    // vector when the heights differ.
    const SdkVec3 s = normalize(up_cross(normalize(sub(p.a, p.b))));
    // When the fighters change places the new side reverses. Toggling the flip at the same time
    // cancels that: a side going from (0, 0, 1) to (0, 0, -1) has a dot of -1, the flip turns on,
    // and the eye stays at +z.
    if (dot(s, cam->side) < kSideAgreement) cam->flags ^= kCamFlipped;
    cam->side = s;
  }
  *side = (cam->flags & kCamFlipped) != 0 ? scale(cam->side, -1.0f) : cam->side;
  // Compares the side with where the view's requested eye stands, and takes the opposite side when
  // they are more than 90 degrees apart.
  if ((cam->flags & kCamSkipYawCheck) == 0) {
    const ViewCamera& v = cam->view;
    const SdkVec3 look = {v.requested_target.x - v.requested_eye.x, 0.0f, v.requested_target.z - v.requested_eye.z};
    auto yaw = [](const SdkVec3& u) {
      return static_cast<float>(MathAtan2Angle16(kRadiansPerDegree * u.x, kRadiansPerDegree * u.z)) * kDegreesPerUnit;
    };
    // The look direction plus 180 degrees points from the target back to the eye. An eye at z = 5
    // looking at the origin looks along -z, which turns into +z and agrees with a side of (0, 0,
    // 1).
    const float turn = MathWrapDeg(yaw(look) + 180.0f - yaw(*side));
    if (turn > 90.0f || turn < -90.0f) {
      cam->flags ^= kCamFlipped;
      *side = scale(*side, -1.0f);
    }
  }
  // The skip lasts for one placement. CamTrackEntry asks for it so that a restored flip is not
  // undone by a view that still shows the earlier eye.
  cam->flags &= ~kCamSkipYawCheck;
  return true;
}

// The distance after the close-and-high factor, and its scale.
float close_high(const CamTrackRow& row, float distance, float h, float d) {
  return h > row.high_above && d < row.close_below ? distance * row.high_close_factor : distance;
}

// Falls in a straight line from near_scale at min_distance towards 0 at zero_scale_distance, but
// not below min_scale. With a minimum of 4, a zero point of 24 and a near scale of 1, a distance
// of 14 gives 10 / 20 = 0.5. The two distances of a row must differ, as their difference is the
// divisor.
float distance_scale(const CamTrackRow& row, float distance) {
  const float s = (row.zero_scale_distance - distance) * row.near_scale / (row.zero_scale_distance - row.min_distance);
  return s > row.min_scale ? s : row.min_scale;
}

float max3(float a, float b, float c) {
  const float m = a > b ? a : b;
  return m > c ? m : c;
}

// The eye at `distance` along the side, both raised beyond the row's rise distance.
void stand_off(BattleCamera* cam, const CamTrackRow& row, const SdkVec3& side, float distance, float reach,
               float eye_lift) {
  // The eye stands at reach, the scaled distance, while the rise below is measured with the
  // unscaled one.
  cam->eye = add(cam->target, scale(side, reach));
  cam->eye.y += eye_lift;
  // The rise counts only the part beyond rise_from, so it starts from 0 with no jump. Separate
  // rates for eye and target let the pitch change with distance.
  if (distance > row.rise_from) {
    cam->eye.y += (distance - row.rise_from) * row.eye_rise;
    cam->target.y += (distance - row.rise_from) * row.target_rise;
  }
}

// The field of view is in angle units while the row's addend is in degrees: 5 degrees add 910
// units, the fraction being cut off.
int32_t track_fov(const CamTrackRow& row) { return static_cast<int32_t>(kUnitsPerDegree * row.fov_addend) + kCamDefaultFov; }

FighterObject* target_of(const FighterObject* f) { return f != nullptr ? cam_pick::object_at(f->target) : nullptr; }

bool grabbing(const FighterObject* f) {
  // The zero test matters to choose_pair too, which reads grab_link as an address once this
  // returns true.
  if (f->grab_link == 0 || (f->status[kFighterStatus532] & kGrabHold) == 0) return false;
  return (f->character == 9 && f->action == 0xE3) || ((f->character == 60 || f->character == 6) && f->action == 0xE5);
}

struct Chosen {
  FighterObject* a;
  FighterObject* b;
};

Chosen player_zero_and_target() {
  FighterObject* a = ChrGetByPlayer(0);
  return {a, target_of(a)};
}

Chosen featured() {
  const PairEventState* event = BtlPairEvent();
  return {ChrGetBySlot(event->slots[0]), ChrGetBySlot(event->slots[1])};
}

// Step 1 of the pair tracker; false when the defeated-player orbit ran instead.
bool choose_pair(BattleCamera* cam, Chosen* out) {
  // With four players the lowest-numbered player in a grab is shown with the other party of that
  // grab. This branch returns before the mode is looked at, so it serves mode 13 as well.
  if (cam_pick::four_players()) {
    for (int32_t player = 0; player < 4; ++player) {
      FighterObject* a = ChrGetByPlayer(player);
      if (a == nullptr || !grabbing(a)) continue;
      // grab_link holds the address of a record as an integer, and the record's second 32-bit word
      // is the other party's player number.
      const int32_t other = reinterpret_cast<const int32_t*>(static_cast<uintptr_t>(a->grab_link))[1];
      *out = {a, ChrGetByPlayer(other)};
      break;
    }
    // No grab, or a grab whose other player is absent, falls back to player 0 and its target. The
    // target may still be null, which CamTrackPair covers by using the first fighter twice.
    if (out->a == nullptr || out->b == nullptr) *out = player_zero_and_target();
    return true;
  }
  if (cam->mode == kTeamTrackMode) {
    *out = featured();
    if (out->a == nullptr || out->b == nullptr) {
      FighterObject* a = ChrGetByPlayer(cam_pick::network_play() ? cam_pick::local_player() : 0);
      *out = {a, target_of(a)};
    }
    return true;
  }
  if (cam_pick::network_play()) {
    FighterObject* a = ChrGetByPlayer(cam_pick::local_player());
    FighterObject* b = target_of(a);
    *out = {a, b != nullptr ? b : a};
    // The orbit writes eye, target and side itself, so false keeps CamTrackPair from placing the
    // camera over it.
    if (a != nullptr && BtlIsDefeated(a)) {
      CamDefeatedOrbit(cam);
      return false;
    }
    return true;
  }
  *out = {cam_pick::in_fight(0, 2), cam_pick::in_fight(1, 3)};
  return true;
}

bool held_by_thrower(const FighterObject* f) {
  const FighterObject* holder = cam_pick::object_at(f->hold_link);
  if (holder == nullptr || holder->character != 38) return false;
  const uint32_t b = f->status[kFighterStatus532], e = f->status[kFighterStatus548], c = f->status[kFighterStatus540];
  // Comparing with the whole mask requires both bits of each pair; a plain nonzero test would
  // accept one alone.
  return (b & 0x100008) == 0x100008 && (e & 0x8000040) == 0x8000040 && (c & 0x8) == 0;
}

// Outside four-player battles a player whose state has bit 0x80000 is replaced by the one two
// numbers up: 0 by 2, 1 by 3. That one may be absent, and the result is then null.
FighterObject* player_or_reserve(int32_t player) {
  FighterObject* f = ChrGetByPlayer(player);
  if (f != nullptr && !cam_pick::four_players() && (f->state_flags & 0x80000) != 0) return ChrGetByPlayer(player + 2);
  return f;
}

}  // namespace

extern "C" {

void CamTrackPair(BattleCamera* cam) {
  Chosen chosen = {nullptr, nullptr};
  if (!choose_pair(cam, &chosen)) return;
  Pair p;
  CamFocusPoint(cam, chosen.a, &p.a);
  CamFocusPoint(cam, chosen.b != nullptr ? chosen.b : chosen.a, &p.b);
  float h, d;
  SdkVec3 side;
  if (!place_between(cam, p, false, &h, &d, &side)) return;
  const CamTrackRow& row = *CamTrackCurrent();
  const int32_t zoom = GameCamera.zoom_step;
  // The steps only raise the minimum distance, by 2.0 each: step 3 adds 6. They have no effect
  // once separation or height asks for more.
  if (zoom < 0 || zoom > kMaxZoomStep) sdk_fatal_message("camera zoom step %d outside 0-4", static_cast<int>(zoom));
  // Height counts 2.1 times here, so a point at height 3 asks for a distance of 6.3 before the
  // addend.
  const float k = kPairHeightFactor * h;
  float distance = max3(row.min_distance + kZoomStepDistance * static_cast<float>(zoom), d, k);
  if (k + row.height_addend > distance) distance = k + row.height_addend;
  // Applied after the maximum is taken, so a factor below 1 can bring the eye nearer than the
  // row's minimum.
  distance = close_high(row, distance, h, d);
  stand_off(cam, row, side, distance, distance * distance_scale(row, distance), kPairEyeLift);
  cam->fov = track_fov(row);
}

void CamTrackGroup(BattleCamera* cam) {
  const bool team_four = cam->mode == kTeamTrackMode && cam_pick::four_players();
  Chosen chosen = {player_or_reserve(0), player_or_reserve(1)};
  if (team_four) {
    chosen = featured();
    if (chosen.a == nullptr || chosen.b == nullptr) chosen = {ChrGetByPlayer(0), ChrGetByPlayer(1)};
  }
  if (chosen.a == nullptr || chosen.b == nullptr) return;
  CamClashCheck(cam, chosen.a, chosen.b);
  SdkVec3 points[2];
  int32_t count = 0;
  bool marked = false;
  for (int32_t slot = 0; slot < kObjectSlots; ++slot) {
    const FighterObject* f = ChrGetBySlot(slot);
    if (f == nullptr || (f->state_flags & kGroupSkipped) != 0 || (f->status[kFighterStatus552] & kGroupHidden) != 0) continue;
    if (team_four && f != chosen.a && f != chosen.b) continue;
    if (held_by_thrower(f)) continue;
    // Noted even after two points are stored, which is why the loop runs through the remaining
    // slots.
    if (f->action == kMarkingAction) marked = true;
    SdkVec3 point;
    // Only the first two fighters in slot order that yield a focus point are framed; the count
    // test also guards the array.
    if (count < 2 && CamFocusPointGroup(cam, f, &point)) points[count++] = point;
  }
  if (count == 0) return;
  Pair p = {points[0], points[1]};
  // A lone fighter gets a partner point mirrored through the old target, so the midpoint keeps its
  // x and z: target x = 1 and fighter x = 3 give 3 + 2 * (1 - 3) = -1, whose midpoint is 1 again.
  // The shared y makes the target follow the fighter's height.
  if (count == 1) {
    p.b = add(p.a, scale(sub(cam->target, p.a), 2.0f));
    p.b.y = p.a.y;
  }
  float h, d;
  SdkVec3 side;
  // During a clash zoom the stored side is kept at any separation, though the yaw check can still
  // flip it.
  if (!place_between(cam, p, (cam->flags & kCamClashZoom) != 0, &h, &d, &side)) return;
  const PairEventState* event = BtlPairEvent();
  float k = h;
  // Steps 3 to 6 of such an event take 4 off the height, down to 0 at least: 6 becomes 2 and 3
  // becomes 0. close_high below still gets the full h.
  if (event->kind == 2 && event->step >= 3 && event->step <= 6) k = k - 4.0f > 0.0f ? k - 4.0f : 0.0f;
  // The tilt turns only the local copy of the side about the y axis. cam->side stays unturned, so
  // the next frame's agreement test does not see the tilt.
  if (cam->tilt != 0) {
    const float s = MathSin16(cam->tilt), c = MathCos16(cam->tilt);
    side = {side.x * c + side.z * s, side.y, side.z * c - side.x * s};
  }
  CamPartnerZoom(cam, chosen.a, chosen.b);
  const CamTrackRow& row = *CamTrackCurrent();
  // A marked fighter holds the spread at 6 or more while no event kind is set; close_high still
  // judges by the true separation.
  const float spread = marked && event->kind == 0 && d < 6.0f ? 6.0f : d;
  float distance = close_high(row, max3(row.min_distance, spread, k + row.height_addend), h, d);
  stand_off(cam, row, side, distance, distance * distance_scale(row, distance) * cam->distance_factor, 0.0f);
  // Comes after stand_off, so eye_factor scales the rise as well, while the row's eye height is
  // added unscaled.
  cam->eye.y = cam->eye_factor * cam->eye.y + row.group_eye_height;
  if (cam->mode != kTeamTrackMode) cam->fov = track_fov(row);
}

void CamTrackStep(BattleCamera* cam) {
  bool has_79 = false, has_77 = false;
  for (int32_t slot = 0; slot < kObjectSlots; ++slot) {
    const FighterObject* f = ChrGetBySlot(slot);
    // A defeated fighter stops counting towards the row only once status bit 0x2 is set as well.
    if (f == nullptr || (BtlIsDefeated(f) && (f->status[kFighterStatus552] & 0x2) != 0)) continue;
    if (f->character == 79) has_79 = true;
    if (f->character == 77) has_77 = true;
  }
  const bool four = cam_pick::four_players();
  // Later choices override this one: character 79 comes before 77, and both before row 1. With two
  // sides and neither character present, track_row keeps the value it had.
  if (four) GameCamera.track_row = 1;
  if (has_79) {
    GameCamera.track_row = four ? 14 : 13;
  } else if (has_77) {
    GameCamera.track_row = 12;
  }
  if (four) {
    CamTrackPair(cam);
  } else {
    CamTrackGroup(cam);
  }
}

void CamTeamTrackStep(BattleCamera* cam) {
  const PairEventState* event = BtlPairEvent();
  bool a = false, b = false, c = false;
  for (int32_t team = 0; team < kTeamLists; ++team) {
    const FighterObject* f = ChrGetTeamFirst(team);
    if (f == nullptr) continue;
    // Characters 79 and 77 count only if they hold one of the event's two slots, whereas the check
    // on character 11 below accepts the first fighter of any team.
    if (f->slot == event->slots[0] || f->slot == event->slots[1]) {
      if (f->character == 79) a = true;
      if (f->character == 77) b = true;
    }
    if (f->character == 11 && (f->status[kFighterStatus560] & 0x60000000) != 0 && event->kind == 2) c = true;
  }
  // The trackers take no row argument and ask CamTrackCurrent, so the choice goes through the
  // shared track_row and is put back after the call.
  const int32_t saved = GameCamera.track_row;
  GameCamera.track_row = a ? (cam_pick::four_players() ? 14 : 13) : b ? 12 : c ? 11 : 10;
  if (a || b) {
    CamTrackPair(cam);
  } else {
    CamTrackGroup(cam);
  }
  GameCamera.track_row = saved;
}

void CamTrackEntry(BattleCamera* cam) {
  if ((cam->flags & kCamRestoreFlip) != 0) {
    const bool saved = (cam->flags & kCamSavedFlip) != 0;
    cam->flags = (cam->flags | kCamSkipYawCheck) & ~(kCamFlipped | kCamRestoreFlip);
    if (saved) cam->flags |= kCamFlipped;
  }
  if ((cam->flags & kCamRerunEntry) != 0) {
    cam->eye = {0.0f, 1.0f, 5.0f};
    cam->target = {0.0f, 1.0f, 0.0f};
    cam->side = {0.0f, 0.0f, 1.0f};
    cam->flags &= ~(kCamFlipped | kCamSavedFlip);
  }
  if ((cam->flags & kCamReaim) == 0) return;
  cam->flags &= ~kCamReaim;
  SdkVec3 a, b;
  const bool has_a = CamFocusPointGroup(cam, ChrGetBySlot(0), &a) != 0;
  const bool has_b = CamFocusPointGroup(cam, ChrGetBySlot(1), &b) != 0;
  if (!has_a && !has_b) return;
  // Moves one point when the depths are equal, so that even coincident points leave a direction to
  // normalise.
  if (a.z == b.z) a.z += 1.0f;
  const SdkVec3 s = normalize_guarded(up_cross(normalize_guarded(sub(a, b))));
  cam->side = s;
  const SdkVec3 v = normalize_guarded(sub(cam->eye, cam->target));
  cam->flags &= ~kCamFlipped;
  // The flip is chosen so that the tracked side lies on the half where the eye already stands.
  if (dot(s, v) < 0.0f) cam->flags |= kCamFlipped;
  // CamUpdate clears kCamRerunEntry only after the entry step returns, so it can still be tested
  // here; a rerun starts unflipped.
  if ((cam->flags & kCamRerunEntry) != 0) cam->flags &= ~kCamFlipped;
}

}  // extern "C"
