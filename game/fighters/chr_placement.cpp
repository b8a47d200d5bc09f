/*
 * Places fighters at given points, draws them back toward the shared centre when they stray, and
 * tests for stage geometry beneath them. Both ways of moving act on the model first and then call
 * ChrSyncPositionFromModel, so that the fighter's position matches. The centre GameFightersCentre
 * is only read here.
 */
#include "fighters/chr_placement.h"

#include "battle/battle_state.h"
#include "battle/chr_model_value.h"
#include "core/base/math_utils.h"
#include "fighters/chr_facing.h"
#include "fighters/chr_movement.h"
#include "fighters/chr_status.h"
#include "fighters/stage_col_ray.h"
#include "render3d/model/mdl_pose.h"
#include "shared/fighter_object.h"

namespace {

constexpr float kUnitsPerDegree = 182.04445f;
constexpr float kBehind = 1.0f, kAside = 0.75f;
constexpr float kFourPlayerRadius = 20.0f, kWideRadius = 15.0f, kRadius = 4.0f;
constexpr int32_t kWideCharacter = 79;
constexpr uint32_t kPlacedApart = kFighterCompanion | kFighterSetupAlternative;  // +528
constexpr uint32_t kFreeWalk = 0x200;                                           // status flag A
constexpr uint32_t kRoundRunning = 0x1, kRoundNoCentre = 0x400;                 // BattleState +32
constexpr uint32_t kFourPlayers = 0x80000000u;                                  // BattleState +0
constexpr uint32_t kRecordFree = 0x800000;                                      // battle record +32
constexpr uint32_t kRecordFlagsWord = 32 / 4;

ModelInstance* model_of(FighterObject* f) { return reinterpret_cast<ModelInstance*>(f->model); }

// A fighter without a battle record counts as not free. The flags are at byte 32 of the record,
// hence word index 8.
bool record_free(const FighterObject* f) {
  if (f->battle_record == 0) return false;
  return (reinterpret_cast<const uint32_t*>(f->battle_record)[kRecordFlagsWord] & kRecordFree) != 0;
}

bool keeps_near(const FighterObject* f) {
  return ChrStatusFlagsA(f, kFreeWalk) == 0 && (f->state_flags & kFighterOffField) == 0 && !record_free(f);
}

// The four-player radius takes precedence over the wide one, and one fighter with the wide
// character is enough to widen it for both.
float centre_radius(const FighterObject* a, const FighterObject* b) {
  if ((GameBattle.battle_flags & kFourPlayers) != 0) return kFourPlayerRadius;
  if (a->character == kWideCharacter || b->character == kWideCharacter) return kWideRadius;
  return kRadius;
}

void pull_toward_centre(FighterObject* f, float radius) {
  if (f->model == 0) return;
  // Height is left out, so a jump neither counts as distance nor is pulled down.
  SdkVec3 v = {f->position[0] - GameFightersCentre.x, 0.0f, f->position[2] - GameFightersCentre.z};
  const float distance = sdk_vec3_length(&v);
  if (!(distance > radius)) return;
  VecNormalizeSafe(&v);
  // Only the excess is taken back: at distance 10 with radius 4 the fighter moves 6 inward and
  // ends on the circle.
  const float back = -(distance - radius);
  const SdkVec3 offset = {v.x * back, v.y * back, v.z * back};
  MdlMoveBy(model_of(f), &offset);
  ChrSyncPositionFromModel(f);
}

}  // namespace

extern "C" {

void ChrPlaceAt(FighterObject* fighter, const SdkVec3* point, int32_t degrees, int32_t apart) {
  if (fighter == nullptr || point == nullptr || fighter->model == 0) return;
  SdkVec3 at = *point;
  if (apart != 0 && (fighter->state_flags & kPlacedApart) != 0) {
    // The shift is along the world axes, whatever the facing: z drops by 1, and x moves by -0.75
    // for an even team or 0.75 for an odd one.
    at.z -= kBehind;
    at.x += (fighter->team & 1) == 0 ? -kAside : kAside;
  }
  ModelInstance* m = model_of(fighter);
  MdlSetRootPos(m, &at);
  MdlSetYaw(m, static_cast<int32_t>(kUnitsPerDegree * static_cast<float>(degrees)));
  ChrSaveModelValue(fighter);
  // The sync follows the root change because it reads the position back from the model.
  ChrSyncPositionFromModel(fighter);
}

void ChrKeepNearCentre(FighterObject* fighter, FighterObject* other) {
  if (fighter == nullptr || other == nullptr) return;
  // Requires 0x1 set and 0x400 clear in one comparison; 0x401 therefore returns.
  if ((GameBattle.round_flags & (kRoundRunning | kRoundNoCentre)) != kRoundRunning) return;
  // One exempt fighter releases both, so neither is pulled alone.
  if (!keeps_near(fighter) || !keeps_near(other)) return;
  const float radius = centre_radius(fighter, other);
  pull_toward_centre(fighter, radius);
  pull_toward_centre(other, radius);
}

int32_t ChrStageBelow(const FighterObject* fighter) {
  if (fighter == nullptr) return 0;
  const SdkVec3 from = {fighter->position[0], fighter->position[1], fighter->position[2]};
  const SdkVec3 down = {0.0f, -1.0f, 0.0f};
  // Only whether the downward ray hits matters, so no hit details are requested.
  return StgColRayCast(&from, &down, nullptr, nullptr) != nullptr ? 1 : 0;
}

}  // extern "C"
