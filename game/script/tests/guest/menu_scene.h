// The golden frames' menu (menu/menu_scene.sq) on a fresh 2D world, its pack banked and open:
// made by the script's commands or by direct calls of the same 2D operations, run `frames`
// + 1 frames (the script's frame, the layout's step and the text manager's frame each) and
// the last one drawn. Result words: the picture slot's count, 1 when the two missing packs left
// their slots unregistered, the text box's shown characters, the bar's x.
#pragma once

#include <stdint.h>

void ScriptMenuScene(uint8_t* pack, uint32_t size, uint32_t frames, uint32_t direct);
