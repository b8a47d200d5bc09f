// Volume makers, world positions and the sphere and capsule contact tests.
#include "fighters/col_volume.h"

#include "core/base/math_utils.h"

namespace {

constexpr float kCentreLimit = 0.0001f;
constexpr float kNormalLimit = 0.001f;
constexpr float kSegmentLimit = 1.1920929e-7f;

SdkVec3 add(const SdkVec3& a, const SdkVec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
SdkVec3 sub(const SdkVec3& a, const SdkVec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
SdkVec3 scale(const SdkVec3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float dot(const SdkVec3& a, const SdkVec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
SdkVec3 cross(const SdkVec3& a, const SdkVec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float length(const SdkVec3& a) { return MathSqrt(dot(a, a)); }
SdkVec3 unit(const SdkVec3& a) {
  const float l = length(a);
  return l > 0.0f ? scale(a, 1.0f / l) : a;
}

const uint32_t& flags_of(const void* volume) { return static_cast<const ColSphere*>(volume)->flags; }
int32_t kind_of(const void* volume) { return static_cast<const ColSphere*>(volume)->kind; }

SdkVec3 at_matrix(const SdkMat4* m, const SdkVec3& offset, bool translation_only) {
  if (translation_only) return {m->rows[3].x, m->rows[3].y, m->rows[3].z};
  SdkVec3 out;
  MtxTransformPoint(&out, m, &offset);
  return out;
}

SdkVec3 centre(const ColSphere& s) { return at_matrix(s.matrix, s.offset, (s.flags & kColFirstAtMatrix) != 0); }

SdkVec3 end_of(const SdkMat4* m, const SdkVec3& offset, bool translation_only) {
  return m == nullptr ? offset : at_matrix(m, offset, translation_only);
}
SdkVec3 end_a(const ColCapsule& c) { return end_of(c.matrix_a, c.offset_a, (c.flags & kColFirstAtMatrix) != 0); }
SdkVec3 end_b(const ColCapsule& c) { return end_of(c.matrix_b, c.offset_b, (c.flags & kColSecondAtMatrix) != 0); }

int sphere_sphere(ColContact* contact, const SdkVec3& pa, float ra, const SdkVec3& pb, float rb) {
  const float d = length(sub(pa, pb));
  const float s = ra + rb;
  if (d > s) return 0;
  contact->depth = s - d;
  if (d < kCentreLimit) {
    contact->flags |= kColNormalFallback;
    contact->normal = {0.0f, 1.0f, 0.0f};
    contact->point = pa;
    return 1;
  }
  const SdkVec3 n = unit(sub(pa, pb));
  contact->point = add(pa, scale(n, contact->depth / 2.0f - ra));
  contact->normal = scale(n, -1.0f);
  return 1;
}

int sphere_capsule(ColContact* contact, const ColSphere& sphere, const ColCapsule& capsule) {
  const SdkVec3 p = centre(sphere);
  SdkVec3 a = end_a(capsule), b = end_b(capsule);
  const float rs = sphere.radius, r = capsule.radius, s = rs + r;
  if (length(sub(b, a)) < kNormalLimit) return sphere_sphere(contact, p, rs, b, r);
  const float h = dot(sub(p, a), sub(b, a)), l = dot(sub(b, a), sub(b, a));
  float m = length(sub(p, b));
  if (m > s) m = length(sub(p, a));
  if (m > s) {
    if (!(h > 0.0f && h < l)) return 0;
    m = length(sub(add(a, scale(sub(b, a), h / l)), p));
    if (m > s) return 0;
  }
  contact->depth = s - m;
  const SdkVec3 u = sub(b, a), w = sub(p, a);
  const SdkVec3 uw = cross(u, w);
  if (length(uw) >= kNormalLimit) {
    const SdkVec3 n = unit(cross(u, uw));
    const float o = dot(n, sub(a, p));
    const SdkVec3 shift = scale(n, -r * o / s);
    a = add(a, shift);
    b = add(b, shift);
  }
  SdkVec3 v;
  if (dot(sub(a, p), sub(b, a)) >= 0.0f) {
    contact->flags |= kColBeforeFirstEnd;
    v = unit(sub(a, b));
  } else {
    contact->flags &= ~kColBeforeFirstEnd;
    v = unit(sub(b, a));
  }
  const SdkVec3 ap = sub(a, p);
  const float e = 2.0f * dot(ap, v), c = dot(v, v);
  float disc = e * e - 4.0f * c * (dot(ap, ap) - rs * rs);
  if (disc < 0.0f) disc = -disc;
  const float root = disc < kCentreLimit ? 0.0f : MathSqrt(disc);
  contact->point = add(a, scale(v, (-e - root) / (2.0f * c)));
  SdkVec3 normal = sub(contact->point, p);
  if (length(normal) < kNormalLimit) normal = sub(b, a);
  contact->normal = unit(normal);
  return 1;
}

float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

int capsule_capsule(ColContact* contact, const ColCapsule& ca, const ColCapsule& cb) {
  const SdkVec3 a1 = end_a(ca), a2 = end_b(ca), b1 = end_a(cb), b2 = end_b(cb);
  const SdkVec3 d1 = sub(a2, a1), d2 = sub(b2, b1), w = sub(a1, b1);
  const float aa = dot(d1, d1), ee = dot(d2, d2), f = dot(d2, w);
  float s = 0.0f, t = 0.0f;
  if (aa <= kSegmentLimit && ee <= kSegmentLimit) {
  } else if (aa <= kSegmentLimit) {
    t = clamp01(f / ee);
  } else {
    const float c = dot(d1, w);
    if (ee <= kSegmentLimit) {
      s = clamp01(-c / aa);
    } else {
      const float bb = dot(d1, d2), den = aa * ee - bb * bb;
      s = den == 0.0f ? 0.0f : clamp01((bb * f - c * ee) / den);
      t = (bb * s + f) / ee;
      if (t < 0.0f) {
        t = 0.0f;
        s = clamp01(-c / aa);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = clamp01((bb - c) / aa);
      }
    }
  }
  const SdkVec3 c1 = add(a1, scale(d1, s)), c2 = add(b1, scale(d2, t));
  const float ra = ca.radius < kSegmentLimit ? kSegmentLimit : ca.radius;
  const float rb = cb.radius < kSegmentLimit ? kSegmentLimit : cb.radius;
  const float d2sq = dot(sub(c1, c2), sub(c1, c2));
  const float depth = (ra + rb) - d2sq;
  if (!(depth > 0.0f)) return 0;
  contact->depth = depth;
  contact->point = scale(add(c1, c2), 0.5f);
  if (d2sq <= kSegmentLimit) {
    contact->normal = dot(d1, d1) > 0.0f ? unit(d1) : SdkVec3{0.0f, 0.0f, 1.0f};
  } else if (length(sub(c2, c1)) < kNormalLimit) {
    contact->flags |= kColNormalFallback;
    contact->normal = {0.0f, 1.0f, 0.0f};
  } else {
    contact->normal = unit(sub(c2, c1));
  }
  return 1;
}

bool takes_part(const void* volume) {
  const uint32_t both = kColActive | kColTestable;
  return (flags_of(volume) & both) == both;
}

}  // namespace

extern "C" {

void ColMakeSphere(void* volume, const SdkMat4* matrix, const SdkVec3* offset, float radius) {
  auto* s = static_cast<ColSphere*>(volume);
  s->kind = kColSphere;
  s->flags = kColActive | kColTestable;
  s->matrix = matrix;
  s->offset = offset != nullptr ? *offset : SdkVec3{0.0f, 0.0f, 0.0f};
  if (offset == nullptr) s->flags |= kColFirstAtMatrix;
  s->radius = radius;
}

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

int ColTestContact(ColContact* contact, const void* a, const void* b) {
  if (!takes_part(a) || !takes_part(b)) return 0;
  const int32_t ka = kind_of(a), kb = kind_of(b);
  if (ka == kColSphere && kb == kColSphere) {
    const auto& sa = *static_cast<const ColSphere*>(a);
    const auto& sb = *static_cast<const ColSphere*>(b);
    return sphere_sphere(contact, centre(sa), sa.radius, centre(sb), sb.radius);
  }
  if (ka == kColSphere && kb == kColCapsule)
    return sphere_capsule(contact, *static_cast<const ColSphere*>(a), *static_cast<const ColCapsule*>(b));
  if (ka == kColCapsule && kb == kColSphere) {
    if (sphere_capsule(contact, *static_cast<const ColSphere*>(b), *static_cast<const ColCapsule*>(a)) == 0) return 0;
    contact->normal = scale(contact->normal, -1.0f);
    return 1;
  }
  if (ka == kColCapsule && kb == kColCapsule)
    return capsule_capsule(contact, *static_cast<const ColCapsule*>(a), *static_cast<const ColCapsule*>(b));
  return 0;
}

int VolIsActive(const void* volume) {
  const int32_t kind = kind_of(volume);
  if (kind < kColSphere || kind > kColBox) return 0;
  return (flags_of(volume) & kColActive) != 0 ? 1 : 0;
}

void VolDeactivate(void* volume) {
  const int32_t kind = kind_of(volume);
  if (kind >= kColSphere && kind <= kColBox) static_cast<ColSphere*>(volume)->flags &= ~kColActive;
}

void VolGetWorldPos(SdkVec3* out, const void* volume) {
  if (kind_of(volume) != kColSphere || VolIsActive(volume) == 0) return;
  *out = centre(*static_cast<const ColSphere*>(volume));
}

void VolGetWorldSegment(SdkVec3* first, SdkVec3* second, const void* volume) {
  if (kind_of(volume) != kColCapsule || VolIsActive(volume) == 0) return;
  const auto& c = *static_cast<const ColCapsule*>(volume);
  if (first != nullptr) *first = end_a(c);
  if (second != nullptr) *second = end_b(c);
}

}  // extern "C"
