// Whether the battle camera plays a camera event now (no camera: none).
#pragma once

#include "battle/battle_state.h"
#include "render3d/view/battle_camera.h"

inline bool BtlCameraEventRunning() {
  const auto* camera = reinterpret_cast<const BattleCamera*>(static_cast<uintptr_t>(GameBattle.camera));
  return camera != nullptr && CamIsEventActive(camera) != 0;
}
