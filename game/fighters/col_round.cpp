// The round pairs: sphere against sphere, sphere against capsule, capsule against capsule.
#include "fighters/col_pairs.h"

using namespace colgeo;

namespace {

constexpr float kCentreLimit = 0.0001f;
constexpr float kNormalLimit = 0.001f;
constexpr float kSegmentLimit = 1.1920929e-7f;

float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// Whether p lies in the box of the segment a-b grown by s and a margin for rounding. Outside it
// neither end nor any point between them lies within s of p however the lengths round, so the
// tests below may answer "no contact" at once: most volume pairs of a hit pass are that far
// apart, and the square roots are what their tests cost.
bool near_segment(const SdkVec3& p, const SdkVec3& a, const SdkVec3& b, float s) {
  for (int i = 0; i < 3; ++i) {
    const float pa = axis(a, i), pb = axis(b, i), pp = axis(p, i);
    const float margin = s + (__builtin_fabsf(pa) + __builtin_fabsf(pb) + __builtin_fabsf(pp) + s) * 1.0e-4f;
    if (pp < (pa < pb ? pa : pb) - margin || pp > (pa < pb ? pb : pa) + margin) return false;
  }
  return true;
}

}  // namespace

namespace colpair {

bool near_capsules(const SdkVec3& p, const SdkVec3& lo, const SdkVec3& hi, const SdkVec3& span, float s) {
  // Twice near_segment's rounding margin, over the largest coordinate of any end: where this
  // answers no, near_segment answers no for every one of the capsules.
  for (int i = 0; i < 3; ++i) {
    const float pp = axis(p, i);
    const float margin = s + (2.0f * axis(span, i) + __builtin_fabsf(pp) + s) * 2.0e-4f;
    if (pp < axis(lo, i) - margin || pp > axis(hi, i) + margin) return false;
  }
  return true;
}

}  // namespace colpair

namespace {

// The closest points of the two axis segments and the radii (each at least 2^-23).
struct Closest {
  SdkVec3 c1, c2, d1;
  float radii, distance_sq;
};

Closest closest(const ColCapsule& ca, const ColCapsule& cb) {
  const SdkVec3 a1 = colpair::end_a(ca), a2 = colpair::end_b(ca), b1 = colpair::end_a(cb), b2 = colpair::end_b(cb);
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
  Closest out;
  out.c1 = add(a1, scale(d1, s));
  out.c2 = add(b1, scale(d2, t));
  out.d1 = d1;
  out.radii = (ca.radius < kSegmentLimit ? kSegmentLimit : ca.radius) +
              (cb.radius < kSegmentLimit ? kSegmentLimit : cb.radius);
  out.distance_sq = dot(sub(out.c1, out.c2), sub(out.c1, out.c2));
  return out;
}

}  // namespace

namespace colpair {

int sphere_sphere(const ColSphere& a, const ColSphere& b) {
  if (a.radius == 0.0f || b.radius == 0.0f) return 0;
  return length(sub(centre(a), centre(b))) <= a.radius + b.radius ? 1 : 0;
}

int sphere_sphere_contact(ColContact* contact, const SdkVec3& pa, float ra, const SdkVec3& pb, float rb) {
  const float d = length(sub(pa, pb));
  const float s = ra + rb;
  if (!(d <= s)) return 0;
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

int sphere_capsule(const ColSphere& sphere, const ColCapsule& capsule) {
  const SdkVec3 p = centre(sphere), a = end_a(capsule), b = end_b(capsule);
  const float s = sphere.radius + capsule.radius;
  if (!near_segment(p, a, b, s)) return 0;
  if (length(sub(p, b)) <= s || length(sub(p, a)) <= s) return 1;
  if (length(sub(b, a)) < kCentreLimit) return 0;
  const float h = dot(sub(p, a), sub(b, a)), l = dot(sub(b, a), sub(b, a));
  if (!(h > 0.0f && h < l)) return 0;
  return length(sub(add(a, scale(sub(b, a), h / l)), p)) <= s ? 1 : 0;
}

int sphere_capsule_contact(ColContact* contact, const ColSphere& sphere, const ColCapsule& capsule) {
  return sphere_capsule_contact_at(contact, centre(sphere), sphere.radius, end_a(capsule), end_b(capsule),
                                   capsule.radius);
}

int sphere_capsule_contact_at(ColContact* contact, const SdkVec3& p, float rs, SdkVec3 a, SdkVec3 b, float r) {
  const float s = rs + r;
  if (!near_segment(p, a, b, s)) return 0;
  if (length(sub(b, a)) < kNormalLimit) return sphere_sphere_contact(contact, p, rs, b, r);
  const float h = dot(sub(p, a), sub(b, a)), l = dot(sub(b, a), sub(b, a));
  float m = length(sub(p, b));
  if (!(m <= s)) m = length(sub(p, a));
  if (!(m <= s)) {
    if (!(h > 0.0f && h < l)) return 0;
    m = length(sub(add(a, scale(sub(b, a), h / l)), p));
    if (!(m <= s)) return 0;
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

// The sum of the radii is compared with the squared distance of the closest points.
int capsule_capsule(const ColCapsule& a, const ColCapsule& b) {
  const Closest c = closest(a, b);
  return c.radii - c.distance_sq >= 0.0f ? 1 : 0;
}

int capsule_capsule_contact(ColContact* contact, const ColCapsule& a, const ColCapsule& b) {
  const Closest c = closest(a, b);
  const float depth = c.radii - c.distance_sq;
  if (!(depth > 0.0f)) return 0;
  contact->depth = depth;
  contact->point = scale(add(c.c1, c.c2), 0.5f);
  if (c.distance_sq <= kSegmentLimit) {
    contact->normal = dot(c.d1, c.d1) > 0.0f ? unit(c.d1) : SdkVec3{0.0f, 0.0f, 1.0f};
  } else if (length(sub(c.c2, c.c1)) < kNormalLimit) {
    contact->flags |= kColNormalFallback;
    contact->normal = {0.0f, 1.0f, 0.0f};
  } else {
    contact->normal = unit(sub(c.c2, c.c1));
  }
  return 1;
}

}  // namespace colpair
