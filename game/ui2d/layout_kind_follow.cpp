// The fighter-following kind (40): the part stands at the average place of the battle's
// fighters, or at the camera's target point.
#include "fighters/chr_for_each.h"
#include "render3d/view/battle_camera.h"
#include "ui2d/layout_kinds.h"
#include "ui2d/layout_part.h"
#include "ui2d/layout_tracks.h"

namespace {

constexpr uint32_t kFollowFlatten = 0x1, kFollowCamera = 0x4;

struct PlaceSum {
  float x, y, z;
  int32_t count;
};

void add_place(FighterObject* fighter, uint32_t user) {
  PlaceSum& sum = *reinterpret_cast<PlaceSum*>(static_cast<uintptr_t>(user));
  sum.x += fighter->position[0];
  sum.y += fighter->position[1];
  sum.z += fighter->position[2];
  ++sum.count;
}

}  // namespace

extern "C" {

// User int 0 switches the kind on; user int 1 is the address of its option word. Without
// fighters and without a camera the part stays where it is.
void LytKindFollowStep(LayoutPart* part, SeqContext*, int32_t) {
  const auto* options = reinterpret_cast<const uint32_t*>(static_cast<uintptr_t>(static_cast<uint32_t>(part->user_int[1])));
  if (part->user_int[0] == 0 || options == nullptr) return;
  PlaceSum sum = {0.0f, 0.0f, 0.0f, 0};
  if ((*options & kFollowCamera) == 0) ChrForEach(add_place, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&sum)));
  float place[3];
  if (sum.count > 0) {
    const float n = static_cast<float>(sum.count);
    place[0] = sum.x / n;
    place[1] = sum.y / n;
    place[2] = sum.z / n;
  } else {
    const BattleCamera* camera = BattleCameraCurrent();
    if (camera == nullptr) return;
    place[0] = camera->target.x;
    place[1] = camera->target.y;
    place[2] = camera->target.z;
  }
  if ((*options & kFollowFlatten) != 0) place[1] = 0.0f;
  for (uint32_t axis = 0; axis < 3; ++axis) LytPartSetPos(part, axis, place[axis]);
}

}  // extern "C"
