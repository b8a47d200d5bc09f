// The golden frames' 3D scene (world/world_scene.sq) on a fresh world over a pack of the
// instance scenes' models and motions and "panel.gmo", a textured quad of part group 2: made by
// the script's commands or by direct calls of the same operations, run kWorldSceneFrames
// frames, then drawn as one frame in the fog with both models. The figure plays a turn, the
// panel (the stage's model 0) scrolls its texture and turns about y, a blue light shines from
// the right, a near red fog fades toward the far grey default, the clear colour is grey and
// the battle camera's eye is half way along its move.
#pragma once

#include <stdint.h>

inline constexpr uint32_t kWorldSceneFrames = 4;

void ScriptWorldScene(const uint8_t* pack, uint32_t size, uint32_t direct);
