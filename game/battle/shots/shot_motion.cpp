/*
 * Turns a shot's speed, stored angles, anchor and nodes into matrices. The main matrix is the
 * working state: rows 0 to 2 hold the axes, with travel along row 2, and row 3 holds the position.
 * The straight and beam updates settle it first and then call ShotUpdateTail, which copies
 * position and direction to the shot and derives the drawn matrix and heading. The attached update
 * and the beam refresh skip the tail, so speed and previous position stay as they were.
 */
#include "battle/shots/shot_motion.h"

#include "battle/shots/shot_bounce.h"
#include "battle/shots/shot_geometry.h"
#include "battle/shots/shot_launch.h"
#include "core/base/math_tables.h"
#include "core/base/math_utils.h"
#include "fighters/stage_col_ray.h"
#include "sdk/math.h"

namespace {

// Class flags (+16).
constexpr uint32_t kGroundFollow = 0x4, kBouncing = 0x10, kDrawnFromEffect = 0x1000000, kFacesMotion = 0x10000000;
constexpr uint32_t kFollowsAnchor = 0x20000;  // mode flags
// Behaviour flags (+24).
constexpr uint32_t kPositionOnly = 0x80, kStill = 0x1000, kBeamStays = 0x10000000;
// Node attachment flags (+1152).
constexpr uint32_t kAttached = 0x1, kAttachPosition = 0x2, kAttachAxes = 0x4;
constexpr int32_t kEffectNode = 1, kOwnerNode = 4;
constexpr float kLift = 0.05f, kMoving = 0.0001f;

float clampf(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }

// The sum is complete before it is assigned, so out may be the same vector as from, as
// ShotMoveAlongZ relies on.
void point_along(SdkVec3* out, const SdkVec3* from, const SdkVec3* z, float length) {
  *out = {from->x + z->x * length, from->y + z->y * length, from->z + z->z * length};
}

// The drawn matrix: node 1 of the effect's model, only the main position, or the main matrix.
void draw_frame(ShotObject* s, ShotTaskWork* w) {
  const float* node = (s->class_flags & kDrawnFromEffect) != 0 ? ShotModelNode(s->effect_model, kEffectNode) : nullptr;
  if (node != nullptr) {
    *ShotMat(w->drawn_matrix) = *ShotMat(node);
  } else if ((s->behaviour_flags & kPositionOnly) != 0) {
    MtxCopyRow(ShotMat(w->drawn_matrix), 3, ShotRow(w->main_matrix, 3));
  } else {
    *ShotMat(w->drawn_matrix) = *ShotMat(w->main_matrix);
  }
}

void follow_ground(ShotObject* s, ShotTaskWork* w) {
  SdkVec3* p = ShotRow(w->main_matrix, 3);
  p->y = StgColGroundHeight(p) + kLift;
  // The tail has already copied the position out of the matrix, so the height must go to both.
  // Clearing the vertical speed keeps vertical_change from building up while the shot follows the
  // ground.
  s->position.y = p->y;
  s->vertical_speed = 0.0f;
}

void attach_to_node(ShotObject* s, ShotTaskWork* w) {
  if ((s->attach_flags & kAttached) == 0) return;
  const float* node = ShotModelNode(s->attach_model, s->attach_node);
  if (node == nullptr) return;
  for (int32_t row = 0; row < 3; ++row)
    if ((s->attach_flags & kAttachAxes) != 0) MtxCopyRow(ShotMat(w->main_matrix), row, ShotRow(node, row));
  if ((s->attach_flags & kAttachPosition) != 0) {
    MtxCopyRow(ShotMat(w->main_matrix), 3, ShotRow(node, 3));
    s->position = *ShotRow(node, 3);
  }
}

// The start matrix on the anchor: its position from the anchor and offset, its rotation from
// the stored angles.
void start_on_anchor(ShotTaskWork* w) {
  ShotPointOnAnchor(&w->start_point, w->anchor, &w->start_offset);
  ShotFaceStoredAngles(w, w->start_matrix);
  MtxCopyRow(ShotMat(w->start_matrix), 3, &w->start_point);
}

// An anchored beam's start on its anchor (unless it stays) and its end at the length.
void place_beam(ShotObject* s, ShotTaskWork* w) {
  if ((s->behaviour_flags & kBeamStays) == 0) {
    start_on_anchor(w);
    ShotFaceStoredAngles(w, w->main_matrix);
  }
  SdkVec3 end;
  point_along(&end, &w->start_point, ShotRow(w->main_matrix, 2), w->length);
  MtxCopyRow(ShotMat(w->main_matrix), 3, &end);
}

}  // namespace

extern "C" {

void ShotFaceStoredAngles(ShotTaskWork* w, float* matrix) {
  SdkVec3 d, world;
  // In 16-bit angle units 0x4000 is a quarter turn. Yaw 0 and pitch 0 give 0xC000 and -0x4000, the
  // same angle modulo a full turn of 0x10000.
  MathDirFromAngles(&d, 0xC000 - w->yaw, -w->pitch - 0x4000);
  ShotThroughAnchor(&world, w->aim_anchor, &d);
  ShotFaceDirection(matrix, &world);
}

void ShotMoveAlongZ(ShotObject* s, ShotTaskWork* w) {
  // The change counts from the first step: starting at 0 with a change of -0.1, y drops by 0.1 and
  // then 0.2, so 0.3 after two updates on a level Z axis.
  s->vertical_speed += s->vertical_change;
  SdkVec3* p = ShotRow(w->main_matrix, 3);
  point_along(p, p, ShotRow(w->main_matrix, 2), s->speed);
  p->y += s->vertical_speed;
}

float ShotUpdateTail(ShotTaskWork* w) {
  ShotObject* s = w->shot;
  if ((s->mode_flags & kFollowsAnchor) != 0) start_on_anchor(w);
  // This runs after the move, so factor and limits count from the next update: speed 1 with factor
  // 0.5 and minimum 0.6 moves 1 now and 0.6 next.
  s->speed = clampf(s->speed * s->speed_factor, s->min_speed, s->max_speed);
  s->previous_position = s->position;
  s->position = *ShotRow(w->main_matrix, 3);
  s->direction = *ShotRow(w->main_matrix, 2);
  draw_frame(s, w);
  if ((s->class_flags & kGroundFollow) != 0) follow_ground(s, w);
  attach_to_node(s, w);
  s->heading = ShotHeadingOf(&s->direction);
  return s->heading;
}

float ShotUpdateStraight(ShotTaskWork* w) {
  ShotObject* s = w->shot;
  if ((s->behaviour_flags & kStill) == 0) {
    const SdkVec3 before = *ShotRow(w->main_matrix, 3);
    if ((s->class_flags & kBouncing) != 0) {
      ShotBounceStep(s, w);
    } else {
      ShotMoveAlongZ(s, w);
    }
    if ((s->class_flags & kFacesMotion) != 0 && fabsf(s->speed) > kMoving) {
      const SdkVec3* p = ShotRow(w->main_matrix, 3);
      const SdkVec3 moved = {p->x - before.x, p->y - before.y, p->z - before.z};
      // Speed and vertical speed can cancel out, which leaves no direction to face. Otherwise the
      // new Z axis is also the one ShotMoveAlongZ travels along on the next update.
      if (VecLengthSq(&moved) > 0.0f) ShotFaceDirection(w->main_matrix, &moved);
    }
  }
  w->length += s->speed;
  return ShotUpdateTail(w);
}

float ShotUpdateTravellingBeam(ShotTaskWork* w) {
  ShotObject* s = w->shot;
  const SdkVec3* z = ShotRow(w->main_matrix, 2);
  SdkVec3 end;
  // While the beam grows, its end is placed with the length from before this update; at full
  // length the start travels instead. With start and length 0, a constant speed of 3 and
  // max_length 5, three updates put the end at 0, 3 and 8, the last with the start at 3.
  if (w->length < w->max_length) {
    point_along(&end, &w->start_point, z, w->length);
    const float grown = w->length + s->speed;
    w->length = grown < w->max_length ? grown : w->max_length;
  } else {
    point_along(&w->start_point, &w->start_point, z, s->speed);
    MtxCopyRow(ShotMat(w->start_matrix), 3, &w->start_point);
    point_along(&end, &w->start_point, z, w->length);
  }
  MtxCopyRow(ShotMat(w->main_matrix), 3, &end);
  const float heading = ShotUpdateTail(w);
  // The tail stored the last end here; replacing it makes position and previous_position span the
  // beam from end to start.
  s->previous_position = w->start_point;
  return heading;
}

float ShotUpdateAnchoredBeam(ShotTaskWork* w) {
  ShotObject* s = w->shot;
  place_beam(s, w);
  s->vertical_speed += s->vertical_change;
  w->length += s->speed;
  return ShotUpdateTail(w);
}

float ShotBeamRefresh(ShotTaskWork* w) {
  ShotObject* s = w->shot;
  place_beam(s, w);
  draw_frame(s, w);
  s->position = *ShotRow(w->main_matrix, 3);
  s->heading = ShotHeadingOf(ShotRow(w->main_matrix, 2));
  return s->heading;
}

float ShotUpdateAttached(ShotTaskWork* w) {
  ShotObject* s = w->shot;
  SdkVec3 p;
  // Mode 1 points the X axis from the owner's node to the target, mode 0 turns Z to the launch
  // direction, and other modes keep the rotation and change only the position.
  if (w->attach_mode == 1) {
    const float* own = w->owner != nullptr ? ShotModelNode(w->owner->model, kOwnerNode) : nullptr;
    if (own != nullptr && w->target_matrix != nullptr) {
      SdkVec3 x = {w->target_matrix[12] - own[12], w->target_matrix[13] - own[13], w->target_matrix[14] - own[14]};
      sdk_vec3_normalize(&x, &x);
      MtxCopyRow(ShotMat(w->main_matrix), 0, &x);
      // The node's position must be in row 3 before the offset is transformed; the resulting point
      // then replaces it below.
      MtxCopyRow(ShotMat(w->main_matrix), 3, ShotRow(own, 3));
    }
    MtxTransformPoint(&p, ShotMat(w->main_matrix), &w->start_offset);
  } else {
    ShotPointOnAnchor(&p, w->anchor, &w->start_offset);
    if (w->attach_mode == 0) {
      SdkVec3 z;
      ShotThroughAnchor(&z, w->aim_anchor, &w->launch_direction);
      ShotFaceDirection(w->main_matrix, &z);
    }
  }
  MtxCopyRow(ShotMat(w->main_matrix), 3, &p);
  draw_frame(s, w);
  s->heading = ShotHeadingOf(ShotRow(w->main_matrix, 2));
  return s->heading;
}

}  // extern "C"
