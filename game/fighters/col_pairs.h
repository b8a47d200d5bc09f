// The per-pair tests behind ColTest and ColTestContact, and the world positions they share.
// The sphere always comes before a capsule or box, the capsule before a box.
#pragma once

#include "fighters/col_geometry.h"
#include "fighters/col_volume.h"

namespace colpair {

inline SdkVec3 at_matrix(const SdkMat4* m, const SdkVec3& offset, bool translation_only) {
  return translation_only ? colgeo::row(m, 3) : MtxTransformPointInline(m, &offset);
}

inline SdkVec3 centre(const ColSphere& s) {
  return at_matrix(s.matrix, s.offset, (s.flags & kColFirstAtMatrix) != 0);
}

// A capsule end without a matrix is a fixed world point.
inline SdkVec3 end_of(const SdkMat4* m, const SdkVec3& offset, bool translation_only) {
  return m == nullptr ? offset : at_matrix(m, offset, translation_only);
}
inline SdkVec3 end_a(const ColCapsule& c) { return end_of(c.matrix_a, c.offset_a, (c.flags & kColFirstAtMatrix) != 0); }
inline SdkVec3 end_b(const ColCapsule& c) { return end_of(c.matrix_b, c.offset_b, (c.flags & kColSecondAtMatrix) != 0); }

// The box's frame: origin C and the rotation rows.
struct BoxFrame {
  SdkVec3 origin, axes[3];
  explicit BoxFrame(const ColBox& box)
      : origin(colgeo::row(box.matrix, 3)),
        axes{colgeo::row(box.matrix, 0), colgeo::row(box.matrix, 1), colgeo::row(box.matrix, 2)} {}
  SdkVec3 to_local(const SdkVec3& world) const {
    const SdkVec3 d = colgeo::sub(world, origin);
    return {colgeo::dot(d, axes[0]), colgeo::dot(d, axes[1]), colgeo::dot(d, axes[2])};
  }
  SdkVec3 to_world(const SdkVec3& local) const {
    SdkVec3 out = origin;
    for (int i = 0; i < 3; ++i) out = colgeo::add(out, colgeo::scale(axes[i], colgeo::axis(local, i)));
    return out;
  }
};

int sphere_sphere(const ColSphere& a, const ColSphere& b);
int sphere_sphere_contact(ColContact* contact, const SdkVec3& pa, float ra, const SdkVec3& pb, float rb);
int sphere_capsule(const ColSphere& sphere, const ColCapsule& capsule);
int sphere_capsule_contact(ColContact* contact, const ColSphere& sphere, const ColCapsule& capsule);
// The same test with the sphere's centre p and the capsule's ends a and b already in world space.
int sphere_capsule_contact_at(ColContact* contact, const SdkVec3& p, float rs, SdkVec3 a, SdkVec3 b, float r);
// Whether p may lie within s of any of many capsules whose ends lie in the box lo-hi, span
// being the largest size of an end's coordinate on each axis; s the sphere's radius and the
// largest capsule radius. False only where sphere_capsule_contact_at finds no contact with any.
bool near_capsules(const SdkVec3& p, const SdkVec3& lo, const SdkVec3& hi, const SdkVec3& span, float s);
int capsule_capsule(const ColCapsule& a, const ColCapsule& b);
int capsule_capsule_contact(ColContact* contact, const ColCapsule& a, const ColCapsule& b);

int sphere_in_box(const ColSphere& sphere, const ColBox& box);
int sphere_in_box_contact(ColContact* contact, const ColSphere& sphere, const ColBox& box);
int sphere_box(const ColSphere& sphere, const ColBox& box);
int sphere_box_contact(ColContact* contact, const ColSphere& sphere, const ColBox& box);
int segment_box(const ColCapsule& capsule, const ColBox& box);
int segment_box_contact(ColContact* contact, const ColCapsule& capsule, const ColBox& box);

}  // namespace colpair
