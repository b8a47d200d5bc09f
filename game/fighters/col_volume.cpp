// Volume makers and accessors, and the two entry points that pick the pair's test.
#include "fighters/col_volume.h"

#include "core/base/sys_work.h"
#include "fighters/col_pairs.h"

using namespace colpair;

namespace {

// The three volume layouts begin with the same kind and flags, so any volume can be read through
// ColSphere until its kind is known. Moving either field in one layout breaks every check below.
int32_t kind_of(const void* volume) { return static_cast<const ColSphere*>(volume)->kind; }
uint32_t& flags_of(void* volume) { return static_cast<ColSphere*>(volume)->flags; }
// Relies on the kinds being consecutive, 1 to 3. A new kind must widen this range and gain its
// pairs in pair_test.
bool known_kind(const void* volume) { return kind_of(volume) >= kColSphere && kind_of(volume) <= kColBox; }

// Both bits are required: VolDeactivate drops the first and VolClearHit the second, and either one
// alone takes the volume out of every test.
bool takes_part(const void* volume) {
  const uint32_t both = kColActive | kColTestable;
  return (static_cast<const ColSphere*>(volume)->flags & both) == both;
}

const ColSphere& sphere(const void* v) { return *static_cast<const ColSphere*>(v); }
const ColCapsule& capsule(const void* v) { return *static_cast<const ColCapsule*>(v); }
const ColBox& box(const void* v) { return *static_cast<const ColBox*>(v); }

// The solid bit picks the meaning of the box: set, the sphere touches it from outside; clear, the
// sphere is inside a room and touches its walls.
int sphere_against_box(const void* s, const void* b) {
  return (box(b).flags & kColBoxSolid) != 0 ? sphere_box(sphere(s), box(b)) : sphere_in_box(sphere(s), box(b));
}

int sphere_against_box_contact(ColContact* contact, const void* s, const void* b) {
  return (box(b).flags & kColBoxSolid) != 0 ? sphere_box_contact(contact, sphere(s), box(b))
                                             : sphere_in_box_contact(contact, sphere(s), box(b));
}

// The pair's test with the first volume before the second by kind; `swapped` says that the
// caller's order was the other one.
int pair_test(ColContact* contact, const void* first, const void* second) {
  // Expects kind(first) <= kind(second), which test() arranges, so sphere-capsule is listed and
  // capsule-sphere is not. A null contact selects the plain yes/no form of each pair.
  const int32_t kf = kind_of(first), ks = kind_of(second);
  if (kf == kColSphere && ks == kColSphere)
    return contact != nullptr
               ? sphere_sphere_contact(contact, centre(sphere(first)), sphere(first).radius, centre(sphere(second)),
                                       sphere(second).radius)
               : sphere_sphere(sphere(first), sphere(second));
  if (kf == kColSphere && ks == kColCapsule)
    return contact != nullptr ? sphere_capsule_contact(contact, sphere(first), capsule(second))
                              : sphere_capsule(sphere(first), capsule(second));
  if (kf == kColSphere && ks == kColBox)
    return contact != nullptr ? sphere_against_box_contact(contact, first, second) : sphere_against_box(first, second);
  if (kf == kColCapsule && ks == kColCapsule)
    return contact != nullptr ? capsule_capsule_contact(contact, capsule(first), capsule(second))
                              : capsule_capsule(capsule(first), capsule(second));
  if (kf == kColCapsule && ks == kColBox)
    return contact != nullptr ? segment_box_contact(contact, capsule(first), box(second))
                              : segment_box(capsule(first), box(second));
  // Box against box ends here: that pair has no test and counts as not touching.
  return 0;
}

bool finite(const SdkVec3& v) { return __builtin_isfinite(v.x) && __builtin_isfinite(v.y) && __builtin_isfinite(v.z); }

// Volumes far beyond the arena (or not numbers at all) overflow the arithmetic: a contact that
// is not finite is no contact.
bool finite(const ColContact& c) { return finite(c.point) && finite(c.normal) && __builtin_isfinite(c.depth); }

// A found contact seen from the caller's first volume; one that is not finite is none.
int seen_from_first(ColContact* contact, bool swapped) {
  // The contact has already been written when this returns 0, so a caller must go by the result
  // and not by the contents.
  if (!finite(*contact)) return 0;
  // Only the normal depends on the order of the pair; point and depth stay as they are.
  if (swapped) contact->normal = colgeo::scale(contact->normal, -1.0f);
  return 1;
}

int test(ColContact* contact, const void* a, const void* b) {
  if (!takes_part(a) || !takes_part(b) || !known_kind(a) || !known_kind(b)) return 0;
  // With a capsule (2) as a and a sphere (1) as b, swapped is true: pair_test gets the sphere
  // first and the normal is turned round afterwards. Equal kinds keep the caller's order.
  const bool swapped = kind_of(a) > kind_of(b);
  if (pair_test(contact, swapped ? b : a, swapped ? a : b) == 0) return 0;
  return contact == nullptr ? 1 : seen_from_first(contact, swapped);
}

}  // namespace

extern "C" {

// Keeps the matrix pointer, not a copy, so the matrix must outlive the volume. The memory belongs
// to the caller and must have room for a ColSphere.
void ColMakeSphere(void* volume, const SdkMat4* matrix, const SdkVec3* offset, float radius) {
  auto* s = static_cast<ColSphere*>(volume);
  s->kind = kColSphere;
  s->flags = kColActive | kColTestable;
  s->matrix = matrix;
  s->offset = offset != nullptr ? *offset : SdkVec3{0.0f, 0.0f, 0.0f};
  // Must follow the assignment of flags above, which would wipe the bit. The offset is zeroed as
  // well, so the field is never left undefined.
  if (offset == nullptr) s->flags |= kColFirstAtMatrix;
  s->radius = radius;
}

// Each end has its own matrix and its own optional offset, so the ends can hang on two different
// joints. Both matrix pointers are kept and must stay valid.
void ColMakeCapsule(void* volume, const SdkMat4* matrix_a, const SdkVec3* offset_a, const SdkMat4* matrix_b,
                    const SdkVec3* offset_b, float radius) {
  auto* c = static_cast<ColCapsule*>(volume);
  c->kind = kColCapsule;
  c->flags = kColActive | kColTestable;
  c->matrix_a = matrix_a;
  c->matrix_b = matrix_b;
  c->offset_a = offset_a != nullptr ? *offset_a : SdkVec3{0.0f, 0.0f, 0.0f};
  c->offset_b = offset_b != nullptr ? *offset_b : SdkVec3{0.0f, 0.0f, 0.0f};
  if (offset_a == nullptr) c->flags |= kColFirstAtMatrix;
  if (offset_b == nullptr) c->flags |= kColSecondAtMatrix;
  c->radius = radius;
}

void ColMakeBox(void* volume, const SdkMat4* matrix, const SdkVec3* min, const SdkVec3* max, uint32_t flags) {
  auto* b = static_cast<ColBox*>(volume);
  b->kind = kColBox;
  // The caller supplies the solid, oriented and face bits; active and testable are added whatever
  // was passed. Bit 0x8 means oriented here but second end at matrix on a capsule, so flags can't
  // be read without the kind.
  b->flags = flags | kColActive | kColTestable;
  b->matrix = matrix != nullptr ? matrix : reinterpret_cast<const SdkMat4*>(GameSysWork.unit_matrix);
  // Unlike the offsets of the other makers, both corners are required: they are read without a
  // null check.
  b->min = *min;
  b->max = *max;
}

int ColTest(const void* a, const void* b) { return test(nullptr, a, b); }

int ColTestContact(ColContact* contact, const void* a, const void* b) { return test(contact, a, b); }

int ColTestCapsuleSphereAt(ColContact* contact, const void* capsule_volume, const SdkVec3* a, const SdkVec3* b,
                           const void* sphere_volume, const SdkVec3* centre) {
  // The ready points serve only a capsule and a sphere in this order with a contact to fill. Any
  // other call goes to the general test, which ignores a, b and centre and works from the volumes
  // themselves.
  if (contact == nullptr || kind_of(capsule_volume) != kColCapsule || kind_of(sphere_volume) != kColSphere)
    return test(contact, capsule_volume, sphere_volume);
  if (!takes_part(capsule_volume) || !takes_part(sphere_volume)) return 0;
  if (sphere_capsule_contact_at(contact, *centre, sphere(sphere_volume).radius, *a, *b,
                                capsule(capsule_volume).radius) == 0)
    return 0;
  // The pair function works sphere first while the caller's first volume is the capsule, so the
  // normal is always turned.
  return seen_from_first(contact, true);
}

int VolIsActive(const void* volume) {
  if (!known_kind(volume)) return 0;
  return (static_cast<const ColSphere*>(volume)->flags & kColActive) != 0 ? 1 : 0;
}

void VolDeactivate(void* volume) {
  // The testable bit may stay set, but takes_part needs both. VolSetHit ignores an inactive
  // volume, so here only a ColMake call brings it back.
  if (known_kind(volume)) flags_of(volume) &= ~kColActive;
}

void VolClearHit(void* volume) {
  if (VolIsActive(volume) != 0) flags_of(volume) &= ~kColTestable;
}

void VolSetHit(void* volume) {
  // The active check keeps a deactivated volume from being changed by a late switch.
  if (VolIsActive(volume) != 0) flags_of(volume) |= kColTestable;
}

void VolGetWorldPos(SdkVec3* out, const void* volume) {
  if (kind_of(volume) != kColSphere || VolIsActive(volume) == 0) return;
  *out = centre(sphere(volume));
}

void VolGetWorldSegment(SdkVec3* first, SdkVec3* second, const void* volume) {
  if (kind_of(volume) != kColCapsule || VolIsActive(volume) == 0) return;
  if (first != nullptr) *first = end_a(capsule(volume));
  if (second != nullptr) *second = end_b(capsule(volume));
}

void VolGetWorldBox(SdkVec3* centre_out, SdkVec3* min, SdkVec3* max, const void* volume) {
  if (kind_of(volume) != kColBox || VolIsActive(volume) == 0) return;
  const ColBox& b = box(volume);
  SdkVec3 lo, hi;
  // Each corner is carried through on its own, so after a rotation lo need not be the smaller in
  // every component: a half turn about y swaps the signs of x and z. The midpoint is still the
  // box's centre.
  MtxTransformPoint(&lo, b.matrix, &b.min);
  MtxTransformPoint(&hi, b.matrix, &b.max);
  if (min != nullptr) *min = lo;
  if (max != nullptr) *max = hi;
  if (centre_out != nullptr) *centre_out = colgeo::scale(colgeo::add(lo, hi), 0.5f);
}

void VecNormalizeOrY(SdkVec3* out, SdkVec3* v) {
  // The test is for exact zero, so a tiny vector goes on to unit() as it is. The replacement is
  // written into the caller's v, which therefore can't be const.
  if (v->x == 0.0f && v->y == 0.0f && v->z == 0.0f) v->y = 0.001f;
  *out = colgeo::unit(*v);
}

}  // extern "C"
