/*
 * Draws a fighter's body model unless it is invisible or the battle camera is too near.
 * ChrDrawHandler runs the visibility test, then the camera test, then ChrDrawModel; a direct call
 * to ChrDrawModel skips the first two. The results are kept as marks in state_flags, and the
 * hidden mark feeds back into the next camera test.
 */
#include "battle/chr_draw.h"

#include "battle/battle_state.h"
#include "battle/chr_model_param.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_visible.h"
#include "render3d/gmo/gmo_model.h"
#include "render3d/model/mdl_draw.h"
#include "render3d/model/mdl_nodes.h"
#include "render3d/view/battle_camera.h"

namespace {

constexpr uint32_t kNearMark = 0x10000, kHiddenNear = 0x20000, kNotDrawn = 0x40000, kKeptDrawn = 0x400000;  // +528
constexpr uint32_t kCompanion = 0x8;
constexpr uint32_t kCameraEventMark = 0x400;  // RoundFlags
// Node 3 comes first because its distance is the one stored, and it can end the loop before the
// other seven are measured.
constexpr int32_t kTestedNodes[] = {3, 0, 7, 5, 9, 13, 10, 14};
constexpr int32_t kNoNode7Character = 90;
constexpr float kFarEnough = 1.25f;
constexpr int32_t kStoryMode = 2;

ModelInstance* body_model(const FighterObject* f) { return reinterpret_cast<ModelInstance*>(static_cast<uintptr_t>(f->model)); }

float distance(const float* a, const SdkVec3& b) {
  const float dx = a[0] - b.x, dy = a[1] - b.y, dz = a[2] - b.z;
  return __builtin_sqrtf(dx * dx + dy * dy + dz * dz);
}

// The simple pass serves two-player battles and the story mode's first sub-mode's tables.
bool simple_pass() {
  if ((GameBattle.battle_flags & kBattleFlagFourPlayers) == 0) return true;
  return GameBattle.game_mode == kStoryMode && GameBattle.game_sub_mode == 1 && GameBattle.setup_word_4844 >= 0 &&
         GameBattle.setup_word_4844 <= 2;
}

// Hides a companion while the camera event mark is up and its owner has +532 bit 0x2000000, unless
// the companion carries kKeptDrawn.
bool companion_hidden_by_event(const FighterObject* f) {
  if ((f->state_flags & kCompanion) == 0 || (GameBattle.round_flags & kCameraEventMark) == 0) return false;
  if ((f->state_flags & kKeptDrawn) != 0) return false;
  const FighterObject* owner = ChrGetOwner(f);
  return owner != nullptr && (owner->status[kFighterStatus532] & 0x2000000) != 0;
}

}  // namespace

extern "C" {

float* ChrBoneTranslation(ModelInstance* model, int32_t n) {
  if (model == nullptr || model->model == nullptr) return nullptr;
  const int32_t index = MdlNodeBoneIndex(model, n);
  if (index < 0) return nullptr;
  GmoBone* bone = GmoGetBone(model->model, index);
  if (bone == nullptr) return nullptr;
  float* matrix = GmoBoneMatrix(bone);
  // Floats 12 to 14 are the x, y and z of the fourth row; the pointer leads into the matrix
  // itself.
  return matrix != nullptr ? matrix + 12 : nullptr;
}

int32_t ChrCameraNotTooClose(FighterObject* f) {
  const BattleCamera* cam = CamGetBattle();
  if (cam == nullptr) return 1;
  // The wider limit stops flicker at the edge: a body hidden at 0.2 stays hidden at 0.4 and
  // returns once no tested node is nearer than 0.5.
  const float limit = (f->state_flags & kHiddenNear) != 0 ? 0.5f : 0.25f;
  for (int32_t node : kTestedNodes) {
    if (node == 7 && f->character == kNoNode7Character) continue;
    // A node without a bone has no position to test.
    const float* at = ChrBoneTranslation(body_model(f), node);
    if (at == nullptr) continue;
    const float x = distance(at, cam->eye);
    if (node == 3) {
      f->camera_distance = x;
      // Beyond 1.25 the remaining nodes are taken as far enough too, and leaving the loop also
      // clears the hidden mark.
      if (x > kFarEnough) {
        f->state_flags &= ~kNearMark;
        break;
      }
      if ((f->state_flags & kHiddenNear) == 0) f->state_flags |= kNearMark;
    }
    if (x < limit) {
      f->state_flags |= kHiddenNear;
      return 0;
    }
  }
  f->state_flags &= ~kHiddenNear;
  return 1;
}

void ChrDrawHandler(FighterObject* fighter) {
  // The tests short-circuit, so an invisible fighter keeps its old camera_distance and near marks.
  if (fighter != nullptr && ChrIsVisible(fighter) != 0 && ChrCameraNotTooClose(fighter) != 0) {
    ChrDrawModel(fighter, nullptr);
  }
}

void ChrDrawModel(FighterObject* f, const uint32_t* colour) {
  if (f == nullptr || (f->status[kFighterStatus552] & 0x4) != 0 || companion_hidden_by_event(f)) return;
  if (colour != nullptr) ChrSetModelParam(f, colour);
  ModelInstance* model = body_model(f);
  bool drawn = false;
  if (model != nullptr) {
    if (simple_pass()) {
      drawn = MdlDrawFlat(model) != 0;
    } else {
      // The full pass gives no result here, so a present GMO object counts as drawn.
      MdlDraw(model);
      drawn = model->model != nullptr;
    }
  }
  if (drawn) {
    f->state_flags &= ~kNotDrawn;
  } else {
    f->state_flags |= kNotDrawn;
  }
}

}  // extern "C"
