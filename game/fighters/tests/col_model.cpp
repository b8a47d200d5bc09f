/*
 * Computes on the host whether two collision volumes touch and, when asked, the contact's point,
 * normal, depth and flags. test and test_contact both go through run, which rejects unusable
 * volumes and puts the pair in kind order, and then ordered, which picks the routine for the two
 * kinds. Kind 1 is handled as a sphere, 2 as a capsule and 3 as a box. Box routines work in the
 * box's local space and bring points back with its matrix. Many deciding comparisons go through
 * the caller's Judge, and some values that steer a branch are passed to its note.
 */
#include "col_model.h"

#include <cmath>

namespace col_model {
namespace {

V operator+(V a, V b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V operator-(V a, V b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V operator*(V a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double dot(V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V cross(V a, V b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double len(V a) { return std::sqrt(dot(a, a)); }
// A zero vector comes back unchanged, which avoids a division by zero.
V unit(V a) { return len(a) > 0 ? a * (1 / len(a)) : a; }
double& at(V& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
double at(const V& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
V row(const Mat& m, int i) { return {m.m[i][0], m.m[i][1], m.m[i][2]}; }
// Rows 0 to 2 are the axes and row 3 is the position, so the point acts as a row vector.
V point(const Mat& m, V p) { return row(m, 0) * p.x + row(m, 1) * p.y + row(m, 2) * p.z + row(m, 3); }
// Undoes point by projecting on the axes, which is exact only while they are perpendicular and of
// unit length.
V local(const Mat& m, V w) {
  const V d = w - row(m, 3);
  return {dot(d, row(m, 0)), dot(d, row(m, 1)), dot(d, row(m, 2))};
}

constexpr double kCentre = 0.0001, kNormal = 0.001, kTiny = 1.1920929e-7;

// Flag 0x4 takes the matrix's position alone and ignores the offset.
V centre(const Volume& s) { return (s.flags & 0x4) ? row(s.a, 3) : point(s.a, s.offset_a); }
// Without has_a the offset is already a world position and no matrix is applied. end2 works alike
// with has_b, but its position-only flag is 0x8.
V end1(const Volume& c) { return !c.has_a ? c.offset_a : ((c.flags & 0x4) ? row(c.a, 3) : point(c.a, c.offset_a)); }
V end2(const Volume& c) { return !c.has_b ? c.offset_b : ((c.flags & 0x8) ? row(c.b, 3) : point(c.b, c.offset_b)); }

// The faces in visiting order: enable bit, contact code, axis, max side, plane corners, normal.
struct Face {
  uint32_t enable, code;
  int axis;
  bool max;
  int corners[3][3];
  V normal;
};
// The order matters: ties go to the earlier face, and clamp_box expects each max face right after
// its min face. Each enable bit is the contact code shifted left by four, and the normals point
// into the box.
const Face kFaces[6] = {
    {0x100, 0x10, 1, false, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}, {0, 1, 0}},
    {0x200, 0x20, 1, true, {{0, 1, 0}, {1, 1, 0}, {1, 1, 1}}, {0, -1, 0}},
    {0x400, 0x40, 2, false, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {0, 0, 1}},
    {0x800, 0x80, 2, true, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}}, {0, 0, -1}},
    {0x40, 0x4, 0, false, {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}}, {1, 0, 0}},
    {0x80, 0x8, 0, true, {{1, 0, 0}, {1, 0, 1}, {1, 1, 1}}, {-1, 0, 0}},
};
const V& lo(const Volume& b) { return b.offset_a; }
const V& hi(const Volume& b) { return b.offset_b; }
double coord(const Volume& b, const Face& f) { return at(f.max ? hi(b) : lo(b), f.axis); }
// False when the box has no extent along one of the other two axes, which makes the face a line or
// a point.
bool area(const Volume& b, const Face& f) {
  for (int i = 0; i < 3; ++i)
    if (i != f.axis && at(lo(b), i) == at(hi(b), i)) return false;
  return true;
}
V corner(const Volume& b, const int c[3]) {
  return {c[0] ? hi(b).x : lo(b).x, c[1] ? hi(b).y : lo(b).y, c[2] ? hi(b).z : lo(b).z};
}

// Falls back to straight up and sets flag 1 in the contact when the vector is too short to give a
// direction.
V normal_or_up(Contact& c, V v, Judge& j) {
  if (j.lt(len(v), kNormal)) return c.flags |= 1, V{0, 1, 0};
  return unit(v);
}

// Finds where the line from p through the box's position meets the face's plane. For p = (0, 2,
// 0), the box at the origin and the plane y = 1 with normal (0, -1, 0), k is 2 and the result is
// (0, 1, 0).
V plane_point(const Volume& b, const Face& f, V p, Judge& j) {
  V p0 = corner(b, f.corners[0]), n = f.normal;
  if (b.flags & 0x8) {
    const V p1 = point(b.a, corner(b, f.corners[1])), p2 = point(b.a, corner(b, f.corners[2]));
    p0 = point(b.a, p0);
    n = cross(p1 - p0, p2 - p0);
  }
  const V c = row(b.a, 3);
  const double k = dot(n, c - p);
  j.note(k);
  // The line runs along the plane here, so p is dropped straight onto it instead. Dividing by
  // dot(n, n) is needed because the cross product is not of unit length.
  if (std::fabs(k) < 1e-6) return p + n * (dot(n, p0 - p) / dot(n, n));
  return c + (c - p) * (dot(n, p0 - c) / k);
}

// Sphere pairs.
Contact sphere_sphere_contact(V pa, double ra, V pb, double rb, Judge& j) {
  Contact c;
  const double d = len(pa - pb), s = ra + rb;
  if (!j.le(d, s)) return c;
  c.touch = 1;
  c.depth = s - d;
  if (j.lt(d, kCentre)) return c.flags |= 1, c.normal = {0, 1, 0}, c.point = pa, c;
  const V n = unit(pa - pb);
  c.point = pa + n * (c.depth / 2 - ra);
  c.normal = n * -1;
  return c;
}

int sphere_capsule(const Volume& s, const Volume& cap, Judge& j) {
  const V p = centre(s), a = end1(cap), b = end2(cap);
  const double r = s.radius + cap.radius;
  // The ends are tried first, so the projection below only has to handle points strictly between
  // them.
  if (j.le(len(p - b), r) || j.le(len(p - a), r)) return 1;
  if (j.lt(len(b - a), kCentre)) return 0;
  const double h = dot(p - a, b - a), l = dot(b - a, b - a);
  if (!(j.lt(0, h) && j.lt(h, l))) return 0;
  return j.le(len(a + (b - a) * (h / l) - p), r);
}

Contact sphere_capsule_contact(const Volume& s, const Volume& cap, Judge& j) {
  const V p = centre(s);
  V a = end1(cap), b = end2(cap);
  const double rs = s.radius, r = cap.radius, sum = rs + r;
  // A capsule this short has no usable axis and is treated as a sphere at its second end.
  if (j.lt(len(b - a), kNormal)) return sphere_sphere_contact(p, rs, b, r, j);
  const double h = dot(p - a, b - a), l = dot(b - a, b - a);
  double m;
  // An end within reach decides the distance, the second end first, even if the middle of the axis
  // is nearer.
  if (j.le(len(p - b), sum)) {
    m = len(p - b);
  } else if (j.le(len(p - a), sum)) {
    m = len(p - a);
  } else {
    if (!(j.lt(0, h) && j.lt(h, l))) return {};
    m = len(a + (b - a) * (h / l) - p);
    if (!j.le(m, sum)) return {};
  }
  Contact c;
  c.touch = 1;
  c.depth = sum - m;
  const V u = b - a, uw = cross(u, p - a);
  if (!j.lt(len(uw), kNormal)) {
    const V n = unit(cross(u, uw));
    // Moves the axis towards the sphere's centre by the capsule's share of the distance. With
    // radii 2 and 1 and an axis 1.5 away, it moves 0.5 and leaves 1, inside the sphere of radius
    // 2.
    const V shift = n * (-r * dot(n, a - p) / sum);
    a = a + shift, b = b + shift;
  }
  V v;
  j.note(dot(a - p, b - a));
  // The sphere's centre projects at or before the first end, so the line is followed the other way
  // and flag 2 records it.
  if (dot(a - p, b - a) >= 0) {
    c.flags |= 2, v = unit(a - b);
  } else {
    v = unit(b - a);
  }
  const double e = 2 * dot(a - p, v), cc = dot(v, v);
  // Solves for where the line from a along v crosses the sphere; the smaller root is the first
  // crossing. The absolute value keeps the square root real even when the line misses.
  const double disc = std::fabs(e * e - 4 * cc * (dot(a - p, a - p) - rs * rs));
  j.note(disc);
  const double root = j.lt(disc, kCentre) ? 0 : std::sqrt(disc);
  c.point = a + v * ((-e - root) / (2 * cc));
  V n = c.point - p;
  if (j.lt(len(n), kNormal)) n = b - a;
  c.normal = unit(n);
  return c;
}

// The nearest points on the two axes, the first axis as a vector, the summed radii and the squared
// distance between the points.
struct Closest {
  V c1, c2, d1;
  double radii, dsq;
};
double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// Finds the nearest points of two segments as fractions s and t from 0 to 1. A segment shorter
// than the limit counts as a point with fraction 0.
Closest closest(const Volume& ca, const Volume& cb, Judge& j) {
  const V a1 = end1(ca), a2 = end2(ca), b1 = end1(cb), b2 = end2(cb);
  const V d1 = a2 - a1, d2 = b2 - b1, w = a1 - b1;
  const double aa = dot(d1, d1), ee = dot(d2, d2), f = dot(d2, w);
  double s = 0, t = 0;
  const bool a_short = j.le(aa, kTiny), e_short = j.le(ee, kTiny);
  if (a_short && e_short) {
  } else if (a_short) {
    t = clamp01(f / ee);
  } else {
    const double c = dot(d1, w);
    if (e_short) {
      s = clamp01(-c / aa);
    } else {
      const double bb = dot(d1, d2), den = aa * ee - bb * bb;
      // Divided by both squared lengths, this is the squared sine of the angle between the axes,
      // so segment length does not affect how near to parallel they seem.
      j.note(den / (aa * ee) * 10.0);
      s = den == 0 ? 0 : clamp01((bb * f - c * ee) / den);
      t = (bb * s + f) / ee;
      // When t leaves the segment it is held at that end, and s must be worked out again for the
      // fixed end.
      if (j.lt(t, 0)) {
        t = 0, s = clamp01(-c / aa);
      } else if (j.lt(1, t)) {
        t = 1, s = clamp01((bb - c) / aa);
      }
    }
  }
  Closest out{a1 + d1 * s, b1 + d2 * t, d1, std::max(ca.radius, kTiny) + std::max(cb.radius, kTiny), 0};
  out.dsq = dot(out.c1 - out.c2, out.c1 - out.c2);
  return out;
}

// Box pairs.
int sphere_in_box(const Volume& s, const Volume& b, Judge& j) {
  const V q = local(b.a, centre(s));
  double nearest = 3.4028235e38;
  for (const Face& f : kFaces) {
    if (!(b.flags & f.enable)) continue;
    const double d = f.max ? coord(b, f) - at(q, f.axis) : at(q, f.axis) - coord(b, f);
    nearest = std::min(nearest, d);
  }
  return j.lt(nearest, s.radius);
}

Contact sphere_in_box_contact(const Volume& s, const Volume& b, Judge& j) {
  const V p = centre(s), q = local(b.a, p);
  Contact c;
  double nearest = 3.4028235e38;
  const Face* taken = nullptr;
  for (const Face& f : kFaces) {
    if (!(b.flags & f.enable)) continue;
    const double d = f.max ? coord(b, f) - at(q, f.axis) : at(q, f.axis) - coord(b, f);
    if (taken && !j.lt(d, nearest)) continue;
    // The code of each face that was nearest so far stays in the flags: distances 3, 2, 5 leave
    // the codes of the first two, while the contact itself uses the second.
    nearest = d, c.flags |= f.code, taken = &f;
  }
  if (!taken || !j.lt(nearest, s.radius)) return {};
  c.touch = 1;
  c.point = plane_point(b, *taken, p, j);
  c.normal = normal_or_up(c, row(b.a, 3) - p, j);
  c.depth = s.radius - nearest;
  return c;
}

struct Clamped {
  V point;
  int inside = 0;
  uint32_t crossed = 0;
};
// Pulls a local point back to the enabled faces it lies beyond. A disabled face does not hold it,
// so that axis counts as inside.
Clamped clamp_box(const Volume& b, V q, Judge& j) {
  Clamped out{q};
  const int mins[3] = {4, 0, 2};
  for (int i = 0; i < 3; ++i) {
    const Face& fmin = kFaces[mins[i]];
    const Face& fmax = kFaces[mins[i] + 1];
    const Face* crossed = nullptr;
    if ((b.flags & fmin.enable) && j.lt(at(q, i), at(lo(b), i))) {
      crossed = &fmin;
    } else if ((b.flags & fmax.enable) && j.lt(at(hi(b), i), at(q, i))) {
      crossed = &fmax;
    }
    if (!crossed) {
      ++out.inside;
      continue;
    }
    at(out.point, i) = coord(b, *crossed);
    // A face without area still clamps the point but leaves no code, so it cannot be chosen as the
    // contact face.
    if (area(b, *crossed)) out.crossed |= crossed->code;
  }
  return out;
}

Contact sphere_box_contact(const Volume& s, const Volume& b, Judge& j) {
  const V p = centre(s), q = local(b.a, p);
  const Clamped cl = clamp_box(b, q, j);
  Contact c;
  c.flags = cl.crossed;
  const double dist = len(q - cl.point);
  if (!j.lt(dist, s.radius)) return {};
  c.touch = 1;
  const bool inside = cl.inside == 3;
  const Face* face = nullptr;
  double d_face = dist;
  // From outside, the first crossed face in table order is taken. From inside, it is the nearest
  // enabled face with area, and its code replaces the flags.
  if (!inside) {
    for (const Face& f : kFaces)
      if (!face && (cl.crossed & f.code)) face = &f;
  } else {
    for (const Face& f : kFaces) {
      if (!(b.flags & f.enable) || !area(b, f)) continue;
      const double away = std::fabs(at(q, f.axis) - coord(b, f));
      if (face && !j.lt(away, d_face)) continue;
      face = &f, d_face = away;
    }
    c.flags = face ? face->code : 0;
  }
  // No face qualifies, for example on a box flattened to a line, so the nearest point of the box
  // itself is used.
  if (!face) {
    c.point = point(b.a, cl.point);
    c.normal = normal_or_up(c, c.point - p, j);
    c.depth = s.radius - dist;
    return c;
  }
  V pt = plane_point(b, *face, p, j);
  c.normal = normal_or_up(c, row(b.a, 3) - p, j);
  if (!inside)
    for (int i = 0; i < 3; ++i) at(pt, i) = std::min(std::max(at(pt, i), at(lo(b), i)), at(hi(b), i));
  c.point = pt;
  // From inside, the depth is the way out through the face plus the radius: 0.3 from the face with
  // radius 0.5 gives 0.8.
  c.depth = inside ? d_face + s.radius : s.radius - d_face;
  return c;
}

// Tests the capsule's axis as a bare segment; its radius plays no part. A segment wholly inside
// crosses no face and gives no contact.
Contact segment_box_contact(const Volume& cap, const Volume& b, Judge& j) {
  const V a = local(b.a, end1(cap)), e = local(b.a, end2(cap));
  Contact c;
  for (int i = 0; i < 3; ++i) {
    // Both ends on or past the same side rule out a hit, so a segment lying in a face does not
    // touch.
    if (j.le(at(a, i), at(lo(b), i)) && j.le(at(e, i), at(lo(b), i))) return {};
    if (j.le(at(hi(b), i), at(a, i)) && j.le(at(hi(b), i), at(e, i))) return {};
  }
  V hit;
  const Face* last = nullptr;
  for (const Face& f : kFaces) {
    if (!(b.flags & f.enable)) continue;
    const int i = f.axis;
    const double pc = coord(b, f), delta = at(e, i) - at(a, i);
    j.note(delta * 100.0);
    if (delta == 0) continue;
    const bool beyond = f.max ? (j.le(pc, at(a, i)) || j.le(pc, at(e, i))) : (j.le(at(a, i), pc) || j.le(at(e, i), pc));
    if (!beyond) continue;
    const V x = a + (e - a) * ((pc - at(a, i)) / delta);
    bool within = true;
    for (int k = 0; k < 3; ++k)
      if (k != i && (j.lt(at(x, k), at(lo(b), k)) || j.lt(at(hi(b), k), at(x, k)))) within = false;
    // Later faces overwrite earlier ones, so a segment through two faces reports the one further
    // down the table, not the one it enters first.
    if (within) hit = x, last = &f;
  }
  if (!last) return {};
  c.touch = 1;
  c.flags = last->code;
  c.point = point(b.a, hit);
  c.normal = normal_or_up(c, c.point - row(b.a, 3), j);
  c.depth = 1;
  return c;
}

// The pair with the first volume before the second by kind.
Contact ordered(const Volume& a, const Volume& b, bool contact, Judge& j) {
  Contact c;
  if (a.kind == 1 && b.kind == 1) {
    if (contact) return sphere_sphere_contact(centre(a), a.radius, centre(b), b.radius, j);
    // A sphere of radius 0 touches nothing in this test.
    c.touch = a.radius != 0 && b.radius != 0 && j.le(len(centre(a) - centre(b)), a.radius + b.radius);
  } else if (a.kind == 1 && b.kind == 2) {
    if (contact) return sphere_capsule_contact(a, b, j);
    c.touch = sphere_capsule(a, b, j);
  } else if (a.kind == 1 && b.kind == 3) {
    // Flag 0x10 makes the box a solid met from outside; without it the sphere is kept within the
    // box's walls.
    if (b.flags & 0x10) {
      if (contact) return sphere_box_contact(a, b, j);
      const V q = local(b.a, centre(a));
      c.touch = j.lt(len(q - clamp_box(b, q, j).point), a.radius);
    } else {
      if (contact) return sphere_in_box_contact(a, b, j);
      c.touch = sphere_in_box(a, b, j);
    }
  } else if (a.kind == 2 && b.kind == 2) {
    const Closest cl = closest(a, b, j);
    const double depth = cl.radii - cl.dsq;
    if (!contact) return c.touch = j.le(0, depth), c;
    if (!j.lt(0, depth)) return c;
    c.touch = 1, c.depth = depth, c.point = (cl.c1 + cl.c2) * 0.5;
    if (j.le(cl.dsq, kTiny)) {
      // The axes meet, so there is no direction between them; the first axis serves instead, or +z
      // if it has no length.
      c.normal = dot(cl.d1, cl.d1) > 0 ? unit(cl.d1) : V{0, 0, 1};
    } else {
      c.normal = normal_or_up(c, cl.c2 - cl.c1, j);
    }
  } else if (a.kind == 2 && b.kind == 3) {
    c = segment_box_contact(a, b, j);
    if (!contact) c = {c.touch};
  }
  return c;
}

// Both low flag bits must be set and the kinds must be 1 to 3. When the pair is swapped the normal
// is turned round to fit the caller's order; point, depth and flags stay as they are.
Contact run(const Volume& a, const Volume& b, bool contact, Judge& j) {
  if ((a.flags & 3) != 3 || (b.flags & 3) != 3 || a.kind < 1 || a.kind > 3 || b.kind < 1 || b.kind > 3) return {};
  if (a.kind <= b.kind) return ordered(a, b, contact, j);
  Contact c = ordered(b, a, contact, j);
  if (c.touch) c.normal = c.normal * -1;
  return c;
}

}  // namespace

// Can disagree with test_contact at the limit: two capsules with a depth of exactly 0 touch here
// but give no contact there.
int test(const Volume& a, const Volume& b, Judge& judge) { return run(a, b, false, judge).touch; }
Contact test_contact(const Volume& a, const Volume& b, Judge& judge) { return run(a, b, true, judge); }

}  // namespace col_model
