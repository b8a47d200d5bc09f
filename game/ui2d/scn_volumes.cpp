// Volumes of actors (8 spheres) and items (4 spheres or capsules) in their first free slot,
// each point divided by its part's scale and hung on the part's matrix.
#include "sdk/string.h"
#include "ui2d/scn_motion.h"
#include "ui2d/scn_scene.h"

namespace {

enum { kOwnPart = 0, kOwnerPart = 1 };

template <typename Volume, size_t N>
Volume* first_free(Volume (&volumes)[N]) {
  for (Volume& v : volumes)
    if (VolIsActive(&v) == 0) return &v;
  return nullptr;
}

void make_sphere(void* volume, const LayoutPart* part, const SdkVec3* point, float radius) {
  const SdkVec3 offset = ScnUnscaled(point, ScnPartScale(part));
  ColMakeSphere(volume, ScnPartMatrix(part), &offset, radius);
}

// The part a capsule end hangs on: the item's own, or its owner actor's (the player craft's
// for an item without an owner actor).
const LayoutPart* end_part(const ScnItem& item, int32_t selector) {
  if (selector != kOwnerPart) return item.part;
  if (ScnIsActor(item.owner) != 0) return item.owner->part;
  return GameScn.player != nullptr ? GameScn.player->part : nullptr;
}

}  // namespace

extern "C" {

void ScnActorAddVolume(ScnActor* actor, const SdkVec3* point, float radius) {
  if (ScnIsActor(actor) == 0 || actor->part == nullptr) return;
  if (ColSphere* slot = first_free(actor->spheres); slot != nullptr) make_sphere(slot, actor->part, point, radius);
}

void ScnActorClearVolumes(ScnActor* actor) {
  if (ScnIsActor(actor) != 0) memset(actor->spheres, 0, sizeof actor->spheres);
}

void ScnItemAddVolume(ScnItem* item, const SdkVec3* point, float radius) {
  if (ScnIsItem(item) == 0 || item->part == nullptr) return;
  if (ScnVolume* slot = first_free(item->volumes); slot != nullptr) make_sphere(slot, item->part, point, radius);
}

void ScnItemAddCapsule(ScnItem* item, int32_t selector_a, const SdkVec3* point_a, int32_t selector_b,
                       const SdkVec3* point_b, float radius) {
  if (ScnIsItem(item) == 0) return;
  const LayoutPart* part_a = end_part(*item, selector_a);
  const LayoutPart* part_b = end_part(*item, selector_b);
  if (part_a == nullptr || part_b == nullptr) return;
  ScnVolume* slot = first_free(item->volumes);
  if (slot == nullptr) return;
  const SdkVec3 a = ScnUnscaled(point_a, ScnPartScale(part_a));
  const SdkVec3 b = ScnUnscaled(point_b, ScnPartScale(part_b));
  ColMakeCapsule(slot, ScnPartMatrix(part_a), &a, ScnPartMatrix(part_b), &b, radius);
}

void ScnItemClearVolumes(ScnItem* item) {
  if (ScnIsItem(item) != 0) memset(item->volumes, 0, sizeof item->volumes);
}

}  // extern "C"
