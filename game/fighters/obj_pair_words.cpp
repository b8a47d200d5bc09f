/*
 * Zeroes an object's dash frame count and dash speed together.
 */
#include "fighters/obj_pair_words.h"

extern "C" void ObjClearPair(FighterObject* object) {
  if (object == nullptr) return;
  object->dash_frames = 0;
  object->dash_speed = 0.0f;
}
