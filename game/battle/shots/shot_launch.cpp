/*
 * Computes where a new shot starts and which way it leaves, and writes the result into the task's
 * main matrix. ShotPlaceStart runs first: it turns the block's offset into a world point and
 * stores it as start_point, which the cone test and the aiming subtract from the target's
 * position. ShotOrientLaunch then either keeps an identity basis, aims at a subject, or builds a
 * direction from the launch angles. Both steps choose an anchor matrix from the parent's
 * definition, the target or the shot's own nodes. Some anchors are built in stack frames, so their
 * pointers are dropped from the task at the end.
 */
#include "battle/shots/shot_launch.h"

#include "battle/shots/shot_geometry.h"
#include "core/base/game_rand.h"
#include "core/base/math_rotations.h"
#include "core/base/math_tables.h"
#include "core/base/math_utils.h"
#include "effects/common/eft_rand.h"
#include "fighters/stage_col_ray.h"
#include "render3d/model/mdl_nodes.h"
#include "sdk/math.h"
#include "sdk/string.h"

namespace {

// Class flags (+16).
constexpr uint32_t kGroundFollow = 0x4, kOnePair = 0x40, kRandomOffset = 0x800, kRandomAngles = 0x1000,
                   kAlongAnchor = 0x10000, kOnTargetNode = 0x20000, kAimGivenTarget = 0x40000,
                   kAimOwnersTarget = 0x80000, kJitter = 0x100000;
// Mode flags (+20).
constexpr uint32_t kIdentityLaunch = 0x400, kAimModeA = 0x2000, kAimModeB = 0x4000, kAirborneOnly = 0x10000;
// Spawn record flags of a parent's definition.
constexpr uint32_t kOnGroundBelow = 0x80, kOnShotModel = 0x100, kAlongParentAim = 0x1000;
constexpr uint32_t kAirborne = 0x4;  // fighter +540
constexpr int32_t kTargetNode = 4, kFallbackPitch = 0x4000, kCharacterBits = 0x11;
// The nudge keeps a z of exactly zero from staying zero; added to a z near 1 it is lost in float
// rounding.
constexpr float kLift = 0.05f, kZNudge = 0.00000001f;

// The frames that outlive no call: the ground basis below a parent and the basis along its
// aim, which leave no anchor afterwards.
struct LocalFrames {
  float anchor[16];
  float aim[16];
};

float hundredths(int32_t v) { return 0.01f * static_cast<float>(v); }

const ShotSpawnRecord* parent_definition(const ShotObject* s) {
  return s->parent != nullptr ? s->parent->definition : nullptr;
}

// A basis whose Y axis is the surface normal under the point, on the surface point lifted by
// the given height; null with no surface below.
const float* ground_basis(float* m, const SdkVec3* from, float lift) {
  const SdkVec3 down = {0.0f, -1.0f, 0.0f};
  SdkVec3 point, normal;
  if (StgColRayCast(from, &down, &point, &normal) == nullptr) return nullptr;
  sdk_mat4_identity(ShotMat(m));
  MtxFromDirection(ShotMat(m), 1, 2, &normal);
  point.y += lift;
  MtxCopyRow(ShotMat(m), 3, &point);
  return m;
}

const float* node_of_target(const FighterObject* target, int32_t node) {
  return target != nullptr ? ShotModelNode(target->model, node) : nullptr;
}

const float* target_point(FighterObject* target) {
  if (target == nullptr || target->model == 0) return nullptr;
  return MdlNodePos(reinterpret_cast<ModelInstance*>(static_cast<uintptr_t>(target->model)), kTargetNode);
}

// The aim anchor a parent's definition chooses (null when it chooses none); the parent's aim
// counts only when asked.
const float* parent_aim_anchor(const ShotObject* s, const ShotKindParams* k, LocalFrames* frames, bool parent_aim) {
  // The flags are tried in a fixed order: ground, parent aim, shot model. A ground flag with no
  // surface below returns null without trying the others. The result may point into the caller's
  // frames, so it lives no longer than they do.
  const ShotSpawnRecord* d = parent_definition(s);
  if (d == nullptr) return nullptr;
  if ((d->flags & kOnGroundBelow) != 0) return ground_basis(frames->aim, &s->parent->position, 0.0f);
  if (parent_aim && (d->flags & kAlongParentAim) != 0) {
    const ShotTaskWork* pw = ShotTaskOf(s->parent);
    if (pw == nullptr) return nullptr;
    sdk_mat4_identity(ShotMat(frames->aim));
    MtxFromDirection(ShotMat(frames->aim), kShotAxisZ, kShotReferenceY, &pw->owner_aim_axis);
    ShotTurnUpright(frames->aim);
    return frames->aim;
  }
  if ((d->flags & kOnShotModel) != 0) return ShotModelNode(s->model, k->aim_node);
  return nullptr;
}

// Shifts each component separately and does not normalize afterwards. The remainder less 4000 is
// scaled by about 0.0001745, so a draw of 8000 gives -4000 and a shift of about -0.698, while a
// draw of 12000 gives no shift.
void jitter(SdkVec3* d) {
  float* c = &d->x;
  for (int i = 0; i < 3; ++i) {
    const int32_t draw = EftRandInt(0, 0x10000) % 8000;
    c[i] += 0.0174533f * 0.01f * static_cast<float>(draw - 4000);
  }
}

// The forward direction of the aiming test, kept in the task and turned by the aim anchor.
void aiming_forward(SdkVec3* fwd, ShotObject* s, ShotTaskWork* w) {
  SdkVec3 d;
  MathDirFromAngles(&d, 0xC000, 0x8000);
  d.z += kZNudge;
  if ((s->class_flags & kJitter) != 0) jitter(&d);
  w->launch_direction = d;
  ShotThroughAnchor(fwd, w->aim_anchor, &d);
}

// An anchor already in the task is kept; otherwise the parent's choice comes before the shot's own
// aim node. The parent's aim axis is not considered here, only in launch_from_angles.
const float* acquire_aim_anchor(ShotObject* s, ShotTaskWork* w, const ShotKindParams* k, LocalFrames* frames) {
  if (w->aim_anchor == nullptr) w->aim_anchor = parent_aim_anchor(s, k, frames, false);
  if (w->aim_anchor == nullptr) w->aim_anchor = ShotModelNode(s->model, k->aim_node);
  return w->aim_anchor;
}

// The aim subject: the owner's target, or the given target, as the class flags ask.
FighterObject* aim_subject(const FighterObject* owner, FighterObject* target, const ShotObject* s) {
  // The owner's target wins when both flags are set. With neither flag the subject is null and the
  // shot leaves by its angles.
  if ((s->class_flags & kAimOwnersTarget) != 0)
    return owner != nullptr ? reinterpret_cast<FighterObject*>(static_cast<uintptr_t>(owner->hit_link)) : nullptr;
  return (s->class_flags & kAimGivenTarget) != 0 ? target : nullptr;
}

void fallback_launch(int32_t* b, int32_t* c, int32_t* e, int32_t* f) {
  *b = kFallbackPitch;
  *c = *e = *f = 0;
}

// The direction of travel, the bounce heading, the heading and the owner's aim axis from the
// main matrix.
void finish_launch(FighterObject* owner, ShotObject* s, ShotTaskWork* w, const ShotKindParams* k) {
  // Reads row 2 of the main matrix, so it has to run after the launch has written that matrix.
  s->direction = *ShotRow(w->main_matrix, 2);
  w->launch_heading = s->direction;
  s->heading = ShotHeadingOf(&s->direction);
  const float* aim = owner != nullptr ? ShotModelNode(owner->model, k->aim_node) : nullptr;
  // Kept for child shots: parent_aim_anchor builds their aim basis from this axis of their parent.
  w->owner_aim_axis = aim != nullptr ? *ShotRow(aim, 2) : SdkVec3{0.0f, 0.0f, 0.0f};
  const ShotSpawnRecord* d = parent_definition(s);
  // With these parent flags the anchor may point into a LocalFrames on the stack, so it must not
  // stay in the task.
  if (d != nullptr && (d->flags & (kOnGroundBelow | kAlongParentAim)) != 0) w->aim_anchor = nullptr;
}

void launch_from_angles(FighterObject* owner, FighterObject* target, ShotObject* s, ShotTaskWork* w,
                        const ShotKindParams* k, int32_t b, int32_t c, int32_t e, int32_t f, LocalFrames* frames) {
  // The parent's choice replaces an anchor already in the task; the shot's own node only fills an
  // empty one.
  const float* chosen = parent_aim_anchor(s, k, frames, true);
  if (chosen != nullptr) w->aim_anchor = chosen;
  if (w->aim_anchor == nullptr) w->aim_anchor = ShotNodeOf(s, owner, k->aim_node);
  // The angles form two pairs, b with c and f with e. With this flag a target that has one of
  // these status bits set gets the second pair and any other, or none, the first. Without the flag
  // the pairs are added.
  if ((s->class_flags & kOnePair) != 0) {
    const bool up = target != nullptr && ((target->status[kFighterStatus540] & kAirborne) != 0 ||
                                          (target->status[kFighterStatus532] & 0x18) != 0);
    if (up) b = c = 0;
    else e = f = 0;
  }
  SdkVec3 d;
  // Pitch is b + f and yaw is c + e. The fallback launch, b = 0x4000 and the rest zero, passes
  // 0xC000 and -0x8000.
  MathDirFromAngles(&d, 0xC000 - c - e, -(b + f) - 0x4000);
  d.z += kZNudge;
  if ((s->class_flags & kJitter) != 0) jitter(&d);
  w->launch_direction = d;
  SdkVec3 world;
  ShotThroughAnchor(&world, w->aim_anchor, &d);
  ShotFaceDirection(w->main_matrix, &world);
  w->pitch = b + f;
  w->yaw = c + e;
  // The start point goes into row 3 before the matrix is copied, so the copy holds it too.
  MtxCopyRow(ShotMat(w->main_matrix), 3, &w->start_point);
  ShotCopyMainMatrix(w);
}

}  // namespace

extern "C" {

// Ignores y. Direction +z gives 90 - 90 = 0, +x gives 90 - 0 = 90 and -x gives 90 - 180 = -90.
float ShotHeadingOf(const SdkVec3* d) {
  return MathWrapDeg(90.0f - MathAtan2(d->z, d->x) * (180.0f / SDK_PI));
}

void ShotPlaceStart(FighterObject* owner, FighterObject* target, ShotObject* s, ShotTaskWork* w,
                    const ShotKindParams* k) {
  SdkVec3& o = w->start_offset;
  o = {hundredths(k->start_offset[0]), hundredths(k->start_offset[1]), hundredths(k->start_offset[2])};
  // The block's offset becomes a half-width: 150 means a draw between -1.5 and 1.5. With tag 0 the
  // offset is drawn again between random_base and the block's value. Only kind 1 fills
  // random_base; the other kinds have the zeros of the cleared record.
  if ((s->class_flags & kRandomOffset) != 0) {
    o = {game_rand_float(-o.x, o.x), game_rand_float(-o.y, o.y), game_rand_float(-o.z, o.z)};
    if (ShotTag(s) == 0) {
      o = {game_rand_float(w->random_base.x, hundredths(k->start_offset[0])),
           game_rand_float(w->random_base.y, hundredths(k->start_offset[1])),
           game_rand_float(w->random_base.z, hundredths(k->start_offset[2]))};
    }
  }
  LocalFrames frames;
  const float* anchor = nullptr;
  if ((s->class_flags & kOnTargetNode) != 0 && owner != nullptr) {
    anchor = node_of_target(target, k->anchor_node);
    // The block's offset was meant for the target's node, so a fixed one replaces it before the
    // parent's or the shot's own anchor is tried.
    if (anchor == nullptr) o = {0.0f, 0.0f, 3.0f};
  }
  const ShotSpawnRecord* d = parent_definition(s);
  bool local = false;
  if (anchor == nullptr && d != nullptr) {
    if ((d->flags & kOnGroundBelow) != 0) {
      anchor = ground_basis(frames.anchor, &s->parent->position, kLift);
      // Marks an anchor that lies in this call's frames; the task then stores null instead of its
      // address.
      local = anchor != nullptr;
    } else if ((d->flags & kOnShotModel) != 0) {
      anchor = ShotModelNode(s->model, k->anchor_node);
    }
  }
  if (anchor == nullptr) anchor = ShotNodeOf(s, owner, k->anchor_node);
  SdkVec3 p;
  ShotPointOnAnchor(&p, anchor, &o);
  // The ground height replaces the anchor's y, and only kinds above 1 add the offset. With ground
  // at 2.0 and an offset of 1.5, kind 3 starts at 3.55 and kind 1 at 2.05.
  if ((s->class_flags & kGroundFollow) != 0) {
    p.y = StgColGroundHeight(&p) + kLift + (s->kind > 1 ? o.y : 0.0f);
    if (s->kind <= 1) s->vertical_speed = 0.0f;
  }
  MtxCopyRow(ShotMat(w->main_matrix), 3, &p);
  w->start_point = p;
  s->position = p;
  w->anchor = local ? nullptr : anchor;
}

int32_t ShotTargetInCone(ShotObject* s, FighterObject* owner, FighterObject* target, const SdkVec3* fwd,
                         int32_t low_up, int32_t high_up, int32_t low_down, int32_t high_down) {
  (void)owner;
  const float* p = target_point(target);
  const ShotTaskWork* w = ShotTaskOf(s);
  // A target without a model, or a shot without a task, counts as outside the cone.
  if (p == nullptr || w == nullptr) return 0;
  SdkVec3 v = {p[0] - w->start_point.x, p[1] - w->start_point.y, p[2] - w->start_point.z};
  sdk_vec3_normalize(&v, &v);
  const float cosine = sdk_vec3_dot(&v, fwd);
  // acosf is called only strictly inside -1 to 1, since rounding can push the dot product past the
  // ends and give NaN. Other values count as angle 0.
  const float angle = cosine > -1.0f && cosine < 1.0f ? acosf(cosine) * (180.0f / SDK_PI) : 0.0f;
  // A level target uses the upper limits. Both ends are excluded: with limits 0 and 45, an angle
  // of 30 passes but 0 and 45 do not.
  const float lo = static_cast<float>(v.y >= 0.0f ? low_up : low_down);
  const float hi = static_cast<float>(v.y >= 0.0f ? high_up : high_down);
  return angle > lo && angle < hi ? 1 : 0;
}

int32_t ShotAcquireTarget(FighterObject* owner, FighterObject* target, ShotObject* s, ShotTaskWork* w,
                          const ShotKindParams* k) {
  // Without kAimModeB the answer is 0, and ShotOrientLaunch then takes the fallback launch.
  if ((s->mode_flags & kAimModeB) == 0) return 0;
  LocalFrames frames;
  acquire_aim_anchor(s, w, k, &frames);
  SdkVec3 fwd;
  aiming_forward(&fwd, s, w);
  // In this mode the four launch angle words are limits in whole degrees, not angles to launch by.
  const int32_t* a = k->launch_angles;
  if (ShotTargetInCone(s, owner, target, &fwd, a[0], a[1], a[2], a[3]) == 0) return 0;
  if ((s->mode_flags & kAirborneOnly) == 0) return 1;
  // The cone was tested on the given target, but the airborne test looks at the aim subject, which
  // may be the owner's target instead. No subject means 0.
  const FighterObject* subject = aim_subject(owner, target, s);
  return subject != nullptr && (subject->status[kFighterStatus540] & kAirborne) != 0 ? 1 : 0;
}

void ShotAimAtTarget(ShotObject* s, ShotTaskWork* w, FighterObject* owner, FighterObject* subject,
                     const ShotKindParams* k) {
  (void)owner;
  const float* p = target_point(subject);
  SdkVec3 d = {0.0f, 0.0f, 0.0f};
  bool aimed = p != nullptr;
  if (aimed) d = {p[0] - w->start_point.x, p[1] - w->start_point.y, p[2] - w->start_point.z};
  // Keeps the horizontal direction of the anchor's z axis and takes only the height from the
  // target. With the target 6 ahead and 8 aside, reach is 10, so an anchor facing +z gives (0, 0,
  // 10).
  if (aimed && (s->class_flags & kAlongAnchor) != 0) {
    LocalFrames frames;
    const float* anchor = acquire_aim_anchor(s, w, k, &frames);
    aimed = anchor != nullptr;
    if (aimed) {
      const float reach = sdk_vec3_length(&d);
      const SdkVec3* z = ShotRow(anchor, 2);
      d = {z->x * reach, p[1] - w->start_point.y, z->z * reach};
    }
  }
  if (!aimed) {
    // Nothing to aim along (no aim anchor, or a subject without its node): the launch of a
    // failed aim.
    LocalFrames frames;
    // The null target makes a one-pair shot keep the first pair, which holds the fallback pitch.
    launch_from_angles(owner, nullptr, s, w, k, kFallbackPitch, 0, 0, 0, &frames);
    return;
  }
  sdk_vec3_normalize(&d, &d);
  MathBasisFromDir(ShotMat(w->main_matrix), kShotAxisZ, &d, 1);
  ShotTurnUpright(w->main_matrix);
  MtxCopyRow(ShotMat(w->main_matrix), 3, &w->start_point);
  ShotCopyMainMatrix(w);
  // Fixed values, not the angles of the aim; the real direction is in the main matrix.
  w->pitch = kFallbackPitch;
  w->yaw = 0;
}

void ShotOrientLaunch(FighterObject* owner, FighterObject* target, ShotObject* s, ShotTaskWork* w,
                      const ShotKindParams* k) {
  // The block stores pitch, yaw, pitch, yaw, so word 2 goes to f and word 3 to e.
  int32_t b = k->launch_angles[0], c = k->launch_angles[1], f = k->launch_angles[2], e = k->launch_angles[3];
  // Only the first pair is randomized; the second is still added unless the one-pair flag drops
  // it.
  if ((s->class_flags & kRandomAngles) != 0) {
    const bool high = owner != nullptr && (owner->character & kCharacterBits) != 0;
    b = game_rand_range(high ? 20480 : 0, 32768);
    c = game_rand_range(0, 61440);
  }
  // Row 3 is saved because the identity would wipe the start point. The shot leaves along +z with
  // heading 0, and finish_launch is skipped, so launch_heading and owner_aim_axis are not written.
  if ((s->mode_flags & kIdentityLaunch) != 0) {
    const SdkVec3 p = *ShotRow(w->main_matrix, 3);
    sdk_mat4_identity(ShotMat(w->main_matrix));
    MtxCopyRow(ShotMat(w->main_matrix), 3, &p);
    ShotCopyMainMatrix(w);
    s->direction = *ShotRow(w->main_matrix, 2);
    s->heading = ShotHeadingOf(&s->direction);
    return;
  }
  FighterObject* subject = aim_subject(owner, target, s);
  if ((s->mode_flags & (kAimModeA | kAimModeB)) != 0 && ShotAcquireTarget(owner, target, s, w, k) == 0) {
    // The words read above were cone limits if kAimModeB is set, so they are replaced before any
    // launch by angles.
    fallback_launch(&b, &c, &e, &f);
    subject = nullptr;
  }
  if (subject != nullptr) {
    ShotAimAtTarget(s, w, owner, subject, k);
  } else {
    LocalFrames frames;
    launch_from_angles(owner, target, s, w, k, b, c, e, f, &frames);
  }
  finish_launch(owner, s, w, k);
}

}  // extern "C"
