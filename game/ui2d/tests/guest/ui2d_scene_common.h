// What the 2D golden scenes share: their pack opened with its picture in a slot, and a text
// box's shown characters.
#pragma once

#include <stdint.h>

#include "tests/guest/scene_2d_start.h"
#include "ui2d/tex_packs.h"
#include "ui2d/txt_manager.h"

// The pack image banked and open, its "2d/s.ttd" registered under `slot_id`: the slot's index,
// or -1.
inline int32_t Ui2dScenePicture(uint8_t* pack, uint32_t size, uint32_t slot_id) {
  if (!Scene2dOpenPack("fpack/s.fpk", pack, size)) return -1;
  return TexLoadAndRegister("2d/s.ttd", slot_id);
}

// How many of a text box's characters this frame's layout placed and left shown (0 for no box).
inline uint32_t Ui2dShownCharacters(int32_t index) {
  const TxtBox* box = TxtGetBox(index);
  uint32_t n = 0;
  for (uint32_t i = 0; box != nullptr && i < box->capacity; ++i) {
    const TxtChar& c = box->chars[i];
    n += c.kind == kTxtCharacter && (c.flags & (kTxtPlaced | kTxtHidden)) == kTxtPlaced;
  }
  return n;
}
