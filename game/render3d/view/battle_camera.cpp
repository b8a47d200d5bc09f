#include "render3d/view/battle_camera.h"

#include "battle/battle_state.h"

extern "C" {

BattleCamera* BattleCameraCurrent(void) {
  return reinterpret_cast<BattleCamera*>(static_cast<uintptr_t>(GameBattle.camera));
}

}  // extern "C"
