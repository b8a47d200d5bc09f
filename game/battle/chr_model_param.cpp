/*
 * Handles model colour along two paths: ChrSetModelParam writes straight into the body model's GMO
 * object, while the stage tint is only stored in the fighter's model_colour.
 */
#include "battle/chr_model_param.h"

#include "battle/battle_state.h"
#include "fighters/chr_for_each.h"
#include "fighters/stage_object.h"
#include "render3d/model/model_instance.h"
#include "sdk/string.h"

namespace {

void colour_instance(uint32_t model, uint32_t colour) {
  if (model == 0) return;
  auto* instance = reinterpret_cast<ModelInstance*>(static_cast<uintptr_t>(model));
  if (instance->model != nullptr) GmoSetColor(instance->model, colour);
}

void take_tint(FighterObject* fighter, uint32_t colour) { fighter->model_colour = colour; }

}  // namespace

extern "C" {

// The colour is read before the model is checked, so it must not be null when a fighter is given.
void ChrSetModelParam(FighterObject* fighter, const uint32_t* colour) {
  if (fighter != nullptr) colour_instance(fighter->model, *colour);
}

void ChrTakeStageTint(FighterObject* fighter) {
  const auto* stage = reinterpret_cast<const StageObject*>(static_cast<uintptr_t>(GameBattle.stage_object));
  if (stage == nullptr) return;
  uint32_t colour;
  // Copies the four tint bytes as one word, in their stored order.
  memcpy(&colour, stage->tint, 4);
  if (fighter != nullptr) {
    take_tint(fighter, colour);
  } else {
    ChrForEach(take_tint, colour);
  }
}

}  // extern "C"
