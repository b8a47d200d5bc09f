/*
 * Returns the bone's world matrix, first multiplying a pending scale into its first three rows
 * exactly once.
 */
#include "render3d/gmo/gmo_model.h"

extern "C" {

float* GmoBoneMatrix(GmoBone* bone) {
  if ((bone->flags & kGmoBonePendingScale) != 0) {
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 4; ++column) bone->world[4 * row + column] *= bone->pending_scale[row];
    }
    bone->flags &= ~kGmoBonePendingScale;
  }
  return bone->world;
}

}
