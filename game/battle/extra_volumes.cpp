/*
 * Both lists are fixed arrays inside the fighter object, used as slots that are claimed and given
 * up in place. Adding a sphere takes the first inactive slot, binds it to a joint or fighter
 * matrix and stamps its flags; the bulk calls run one small operation over the 16 slots of a list.
 * Nothing is allocated, so a sphere lasts until it is deactivated.
 */
#include "battle/extra_volumes.h"

#include "fighters/col_volume.h"
#include "render3d/model/mdl_nodes.h"
#include "render3d/model/model_instance.h"
#include "shared/fighter_object.h"

namespace {

constexpr uint32_t kActiveTestable = 0x3;

ColSphere* list_a(FighterObject* f) { return reinterpret_cast<ColSphere*>(f->volumes_a); }
ColSphere* list_b(FighterObject* f) { return reinterpret_cast<ColSphere*>(f->volumes_b); }
// The storage is viewed as ColSphere through a cast, so the sizes must match exactly for slot 15
// to end where volumes_a ends.
static_assert(sizeof(ColSphere) * kExtraSpheres == sizeof(FighterObject::volumes_a));

ModelInstance* body_model(const FighterObject* f) {
  return reinterpret_cast<ModelInstance*>(static_cast<uintptr_t>(f->model));
}

const SdkMat4* sphere_matrix(FighterObject* f, int32_t joint, uint32_t flags, bool refresh) {
  // Tested before the model, so a sphere on the fighter's own matrix can be added without one.
  if ((flags & kSphereOnFighterMatrix) != 0) return reinterpret_cast<const SdkMat4*>(f->body_matrix);
  ModelInstance* model = body_model(f);
  if (model == nullptr) return nullptr;
  float* matrix = refresh ? MdlNodeMatrix(model, joint) : MdlNodeWorldMatrix(model, joint);
  return reinterpret_cast<const SdkMat4*>(matrix);
}

int32_t add_sphere(FighterObject* f, ColSphere* list, int32_t joint, const SdkVec3* offset, uint32_t flags,
                   float radius, uint32_t mark, bool refresh) {
  if (f == nullptr) return 0;
  for (int32_t i = 0; i < kExtraSpheres; ++i) {
    if (VolIsActive(&list[i]) != 0) continue;
    // A joint without a bone gives no matrix: no sphere that could never be tested.
    const SdkMat4* matrix = sphere_matrix(f, joint, flags, refresh);
    // Leaves before the slot is written, so it stays free for the next add.
    if (matrix == nullptr) return 0;
    ColMakeSphere(&list[i], matrix, offset, radius);
    // Assigned rather than or'ed, so no bit of the slot's former sphere survives; list A with the
    // drop flag gives 0x3 | 0x1000 | 0x10 = 0x1013.
    list[i].flags = kActiveTestable | flags | mark;
    return 1;
  }
  return 0;
}

// op on every slot of the list; nothing for null.
template <typename Op>
void each_sphere(FighterObject* f, ColSphere* (*list)(FighterObject*), Op op) {
  if (f == nullptr) return;
  ColSphere* spheres = list(f);
  for (int32_t i = 0; i < kExtraSpheres; ++i) op(&spheres[i]);
}

void deactivate(ColSphere* s) { VolDeactivate(s); }
void set_hit(ColSphere* s) { VolSetHit(s); }
void clear_hit(ColSphere* s) { VolClearHit(s); }
void drop_marked(ColSphere* s) {
  if ((s->flags & kSphereDropAtAction) != 0) VolDeactivate(s);
}

}  // namespace

extern "C" {

int32_t VolAddSphereA(FighterObject* f, int32_t joint, const SdkVec3* offset, uint32_t flags, float radius) {
  // The null test is needed here too: list_a(f) is evaluated before add_sphere can make its own.
  return f == nullptr ? 0 : add_sphere(f, list_a(f), joint, offset, flags, radius, kSphereInListA, false);
}

int32_t VolAddSphereB(FighterObject* f, int32_t joint, const SdkVec3* offset, uint32_t flags, float radius) {
  return f == nullptr ? 0 : add_sphere(f, list_b(f), joint, offset, flags, radius, kSphereInListB, true);
}

void VolDeactivateAllA(FighterObject* f) { each_sphere(f, list_a, deactivate); }
void VolDeactivateAllB(FighterObject* f) { each_sphere(f, list_b, deactivate); }
void VolSetHitAllA(FighterObject* f) { each_sphere(f, list_a, set_hit); }
void VolSetHitAllB(FighterObject* f) { each_sphere(f, list_b, set_hit); }
void VolClearHitAllA(FighterObject* f) { each_sphere(f, list_a, clear_hit); }
void VolClearHitAllB(FighterObject* f) { each_sphere(f, list_b, clear_hit); }
void VolDropMarkedA(FighterObject* f) { each_sphere(f, list_a, drop_marked); }
void VolDropMarkedB(FighterObject* f) { each_sphere(f, list_b, drop_marked); }

void* VolSphereA(FighterObject* f, int32_t n) {
  // An in-range slot is returned whether or not its sphere is active.
  return f != nullptr && n >= 0 && n < kExtraSpheres ? &list_a(f)[n] : nullptr;
}
void* VolSphereB(FighterObject* f, int32_t n) {
  return f != nullptr && n >= 0 && n < kExtraSpheres ? &list_b(f)[n] : nullptr;
}

}  // extern "C"
