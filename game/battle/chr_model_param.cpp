#include "battle/chr_model_param.h"

#include "render3d/model/model_instance.h"

extern "C" void ChrSetModelParam(FighterObject* fighter, const uint32_t* colour) {
  if (fighter == nullptr || fighter->model == 0) return;
  auto* instance = reinterpret_cast<ModelInstance*>(static_cast<uintptr_t>(fighter->model));
  if (instance->model != nullptr) GmoSetColor(instance->model, *colour);
}
