// The ground contact before and after the motion step. The ground height is +1468.
#include "fighters/chr_movement.h"
#include "render3d/model/mdl_nodes.h"
#include "render3d/model/mdl_pose.h"
#include "shared/fighter_object.h"

namespace {

// Heights from -0.5 up to just under 0.001 count as contact; outside that band the airborne bit is
// set.
constexpr float kBelowGround = -0.5f, kOnGround = 0.001f, kCarriedSlides = 0.01f, kSlideDecay = -0.4f;
constexpr float kJumpLookAhead = 1.0f, kLookAhead = 0.5f;
constexpr int32_t kFeet[2] = {18, 21};
constexpr uint32_t kFeetCount = 0x8 | 0x100000;  // +532: both bits
constexpr uint32_t kMotionPhaseWord = 28;

bool has_all(uint32_t word, uint32_t bits) { return (word & bits) == bits; }

// The lowest of the position's height and the feet's, the feet the model has.
float foot_height(FighterObject* f) {
  float h = f->position[1];
  if (!has_all(f->status[kFighterStatus532], kFeetCount) || f->model == 0) return h;
  auto* model = reinterpret_cast<ModelInstance*>(f->model);
  for (int32_t node : kFeet) {
    const float* p = MdlNodePos(model, node);
    // A model without this node gives a null position, and the foot is left out.
    if (p != nullptr && p[1] < h) h = p[1];
  }
  return h;
}

int32_t motion_phase(const FighterObject* f) {
  if (f->side_record == 0) return 0;
  return reinterpret_cast<const int32_t*>(f->side_record)[kMotionPhaseWord / 4];
}

// Jumps (actions 9 and 11) in motion phases 16 and 17 count a larger rise ahead.
float look_ahead(const FighterObject* f) {
  const int32_t phase = motion_phase(f);
  const bool jump = (f->action == 9 || f->action == 11) && (phase == 16 || phase == 17);
  const float limit = jump ? kJumpLookAhead : kLookAhead;
  // A fall counts in full, but a rise only while it is under the limit: 0.4 adds 0.4, while 0.5
  // adds 0 outside the jump phases.
  return f->speed_y < limit ? f->speed_y : 0.0f;
}

void land(FighterObject* f) {
  // The slide is taken from the carried speed before that is cleared below: 10 becomes a slide
  // speed of 10 with a change of -4. A fighter in a grab lands without sliding.
  if ((f->status[kFighterStatus532] & (kChrGrabbing | kChrGrabbed)) == 0 && f->carried_speed > kCarriedSlides) {
    f->slide_direction = f->carried_direction;
    f->slide_speed = f->carried_speed;
    f->slide_change = kSlideDecay * f->carried_speed;
  }
  f->carried_speed = 0.0f;
  f->speed_y = 0.0f;
  f->speed_y_change = 0.0f;
  f->status[kFighterStatus560] |= kChrLandedNow;
  f->status[kFighterStatus540] &= ~(kChrAirborne | kChrDescending);
}

}  // namespace

extern "C" {

void ChrProbeGround(FighterObject* fighter) {
  if (fighter == nullptr) return;
  uint32_t& s540 = fighter->status[kFighterStatus540];
  const float h = fighter->position[1] - fighter->floor_value;
  if (h < kBelowGround) s540 |= kChrAirborne;
  if (h >= kOnGround) {
    s540 |= kChrAirborne;
    return;
  }
  if ((s540 & kChrAirborne) == 0 || fighter->model == 0) return;
  const SdkVec3 at = {fighter->position[0], fighter->position[1], fighter->position[2]};
  // The root is set before the sync, so the sync works from the position just given to the model.
  MdlSetRootPos(reinterpret_cast<ModelInstance*>(fighter->model), &at);
  ChrSyncPositionFromModel(fighter);
}

void ChrTouchGround(FighterObject* fighter) {
  if (fighter == nullptr) return;
  uint32_t& s540 = fighter->status[kFighterStatus540];
  const float h = foot_height(fighter) - fighter->floor_value + look_ahead(fighter);
  // Marking a fighter this far below as airborne lets the last test run the landing for it: feet 3
  // above the floor with a vertical speed of -4 give -1.
  if (h < kBelowGround) s540 |= kChrAirborne;
  if (h >= kOnGround) {
    s540 |= kChrAirborne;
    return;
  }
  // Only a fighter that did not rise since the previous position lands; an equal height counts as
  // not rising.
  if (fighter->position[1] <= fighter->previous_position[1] && (s540 & kChrAirborne) != 0) land(fighter);
}

}  // extern "C"
