#include "battle/chr_model_values.h"

#include "battle/battle_state.h"
#include "fighters/chr_for_each.h"
#include "fighters/stage_object.h"
#include "render3d/model/mdl_pose.h"
#include "sdk/string.h"

namespace {

void take_tint(FighterObject* f, uint32_t stage) {
  memcpy(&f->model_colour, reinterpret_cast<const StageObject*>(stage)->tint, 4);
}

}  // namespace

extern "C" {

void ChrSaveModelValue(FighterObject* f) {
  if (f == nullptr || f->model == 0) return;
  f->facing = static_cast<int16_t>(MdlGetYaw(reinterpret_cast<ModelInstance*>(f->model)));
  f->state_flags |= 0x100;
}

void ChrTakeStageTint(FighterObject* f) {
  const uint32_t stage = GameBattle.stage_object;
  if (stage == 0) return;
  if (f != nullptr) {
    take_tint(f, stage);
    return;
  }
  ChrForEach(take_tint, stage);
}

}  // extern "C"
