// The box pairs: a sphere in a room box, a sphere against a solid box, a capsule's axis
// through a box. Faces are always visited y-min, y-max, z-min, z-max, x-min, x-max.
#include "fighters/col_pairs.h"

using namespace colgeo;

namespace {

constexpr float kNormalLimit = 0.001f;
constexpr float kLineInPlane = 1e-6f;
constexpr float kLargest = 3.4028235e38f;

struct Face {
  uint32_t enable, code;
  int axis;
  bool at_max;
  // The plane's three corners (0 min, 1 max per axis) and its normal without the matrix.
  uint8_t corners[3][3];
  SdkVec3 normal;
};

constexpr Face kFaces[6] = {
    {kColFaceYMin, kColContactYMin, 1, false, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}, {0, 1, 0}},
    {kColFaceYMax, kColContactYMax, 1, true, {{0, 1, 0}, {1, 1, 0}, {1, 1, 1}}, {0, -1, 0}},
    {kColFaceZMin, kColContactZMin, 2, false, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {0, 0, 1}},
    {kColFaceZMax, kColContactZMax, 2, true, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}}, {0, 0, -1}},
    {kColFaceXMin, kColContactXMin, 0, false, {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}}, {1, 0, 0}},
    {kColFaceXMax, kColContactXMax, 0, true, {{1, 0, 0}, {1, 0, 1}, {1, 1, 1}}, {-1, 0, 0}},
};

bool enabled(const ColBox& box, const Face& face) { return (box.flags & face.enable) != 0; }

float face_coordinate(const ColBox& box, const Face& face) {
  return axis(face.at_max ? box.max : box.min, face.axis);
}

// A face has area when the box is not flat across its two other axes.
bool has_area(const ColBox& box, const Face& face) {
  for (int i = 0; i < 3; ++i) {
    if (i != face.axis && axis(box.min, i) == axis(box.max, i)) return false;
  }
  return true;
}

float inward_distance(const ColBox& box, const Face& face, const SdkVec3& q) {
  const float c = face_coordinate(box, face);
  return face.at_max ? c - axis(q, face.axis) : axis(q, face.axis) - c;
}

SdkVec3 corner(const ColBox& box, const uint8_t pick[3]) {
  return {pick[0] ? box.max.x : box.min.x, pick[1] ? box.max.y : box.min.y, pick[2] ? box.max.z : box.min.z};
}

// The point where the line through the box origin and the sphere's centre meets the face's
// plane; a line lying in the plane takes the centre moved onto the plane along its normal.
SdkVec3 plane_point(const ColBox& box, const Face& face, const SdkVec3& p) {
  SdkVec3 p0 = corner(box, face.corners[0]), nf = face.normal;
  if ((box.flags & kColBoxOriented) != 0) {
    SdkVec3 p1 = corner(box, face.corners[1]), p2 = corner(box, face.corners[2]);
    MtxTransformPoint(&p0, box.matrix, &p0);
    MtxTransformPoint(&p1, box.matrix, &p1);
    MtxTransformPoint(&p2, box.matrix, &p2);
    nf = cross(sub(p1, p0), sub(p2, p0));
  }
  const SdkVec3 c = row(box.matrix, 3);
  const float k = dot(nf, sub(c, p));
  if (k > -kLineInPlane && k < kLineInPlane) {
    const float nn = dot(nf, nf);
    return nn > 0.0f ? add(p, scale(nf, dot(nf, sub(p0, p)) / nn)) : p;
  }
  return add(c, scale(sub(c, p), dot(nf, sub(p0, c)) / k));
}

// unit(v), or (0, 1, 0) with the fall-back flag when v is shorter than 0.001.
SdkVec3 normal_or_up(ColContact* contact, const SdkVec3& v) {
  if (length(v) < kNormalLimit) {
    contact->flags |= kColNormalFallback;
    return {0.0f, 1.0f, 0.0f};
  }
  return unit(v);
}

const Face* first_face_in(uint32_t codes) {
  for (const Face& face : kFaces) {
    if ((codes & face.code) != 0) return &face;
  }
  return nullptr;
}

// The solid box's clamp of a local point: disabled faces let the box run on without end.
struct Clamp {
  SdkVec3 point;
  int inside_axes = 0;
  uint32_t crossed = 0;  // codes of crossed faces that have area
};

Clamp clamp_to(const ColBox& box, const SdkVec3& q) {
  Clamp out{q};
  for (int i = 0; i < 3; ++i) {
    const Face& min_face = kFaces[i == 1 ? 0 : (i == 2 ? 2 : 4)];
    const Face& max_face = kFaces[i == 1 ? 1 : (i == 2 ? 3 : 5)];
    const Face* crossed = nullptr;
    if (enabled(box, min_face) && axis(q, i) < axis(box.min, i)) {
      crossed = &min_face;
    } else if (enabled(box, max_face) && axis(q, i) > axis(box.max, i)) {
      crossed = &max_face;
    }
    if (crossed == nullptr) {
      ++out.inside_axes;
      continue;
    }
    axis(out.point, i) = face_coordinate(box, *crossed);
    if (has_area(box, *crossed)) out.crossed |= crossed->code;
  }
  return out;
}

float clamp_range(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

namespace colpair {

int sphere_in_box(const ColSphere& sphere, const ColBox& box) {
  const SdkVec3 q = BoxFrame(box).to_local(centre(sphere));
  float nearest = kLargest;
  for (const Face& face : kFaces) {
    if (!enabled(box, face)) continue;
    const float d = inward_distance(box, face, q);
    if (d < nearest) nearest = d;
  }
  return nearest < sphere.radius ? 1 : 0;
}

int sphere_in_box_contact(ColContact* contact, const ColSphere& sphere, const ColBox& box) {
  const SdkVec3 p = centre(sphere), q = BoxFrame(box).to_local(p);
  contact->flags = 0;
  float nearest = kLargest;
  const Face* taken = nullptr;
  for (const Face& face : kFaces) {
    if (!enabled(box, face)) continue;
    const float d = inward_distance(box, face, q);
    if (taken != nullptr && !(d < nearest)) continue;
    nearest = d;
    contact->flags |= face.code;
    taken = &face;
  }
  if (taken == nullptr || !(nearest < sphere.radius)) return 0;
  contact->point = plane_point(box, *taken, p);
  contact->normal = normal_or_up(contact, sub(row(box.matrix, 3), p));
  contact->depth = sphere.radius - nearest;
  return 1;
}

int sphere_box(const ColSphere& sphere, const ColBox& box) {
  const SdkVec3 q = BoxFrame(box).to_local(centre(sphere));
  return length(sub(q, clamp_to(box, q).point)) < sphere.radius ? 1 : 0;
}

int sphere_box_contact(ColContact* contact, const ColSphere& sphere, const ColBox& box) {
  const BoxFrame frame(box);
  const SdkVec3 p = centre(sphere), q = frame.to_local(p);
  const Clamp clamp = clamp_to(box, q);
  contact->flags = clamp.crossed;
  const float dist = length(sub(q, clamp.point));
  if (!(dist < sphere.radius)) return 0;
  const bool inside = clamp.inside_axes == 3;
  const Face* face = nullptr;
  float depth_face = dist;
  if (!inside) {
    face = first_face_in(clamp.crossed);
  } else {
    for (const Face& f : kFaces) {
      if (!enabled(box, f) || !has_area(box, f)) continue;
      const float d = axis(q, f.axis) - face_coordinate(box, f);
      const float away = d < 0.0f ? -d : d;
      if (face != nullptr && !(away < depth_face)) continue;
      face = &f;
      depth_face = away;
    }
    contact->flags = face != nullptr ? face->code : 0;
  }
  if (face == nullptr) {
    // No face with area to take: the clamped point itself, seen from the centre.
    contact->point = frame.to_world(clamp.point);
    contact->normal = normal_or_up(contact, sub(contact->point, p));
    contact->depth = sphere.radius - dist;
    return 1;
  }
  SdkVec3 point = plane_point(box, *face, p);
  contact->normal = normal_or_up(contact, sub(frame.origin, p));
  if (!inside) {
    for (int i = 0; i < 3; ++i) axis(point, i) = clamp_range(axis(point, i), axis(box.min, i), axis(box.max, i));
  }
  contact->point = point;
  contact->depth = inside ? depth_face + sphere.radius : sphere.radius - depth_face;
  return 1;
}

}  // namespace colpair

namespace {

// The faces the capsule's axis crosses, in visiting order; 0 when both ends lie on or
// beyond one of the six planes. `last` takes the last crossing (local).
uint32_t crossings(const ColBox& box, const SdkVec3& a, const SdkVec3& b, SdkVec3* last, const Face** last_face) {
  for (int i = 0; i < 3; ++i) {
    if (axis(a, i) <= axis(box.min, i) && axis(b, i) <= axis(box.min, i)) return 0;
    if (axis(a, i) >= axis(box.max, i) && axis(b, i) >= axis(box.max, i)) return 0;
  }
  uint32_t count = 0;
  for (const Face& face : kFaces) {
    if (!enabled(box, face)) continue;
    const int i = face.axis;
    const float c = face_coordinate(box, face), delta = axis(b, i) - axis(a, i);
    if (delta == 0.0f) continue;
    const bool end_beyond = face.at_max ? (axis(a, i) >= c || axis(b, i) >= c) : (axis(a, i) <= c || axis(b, i) <= c);
    if (!end_beyond) continue;
    const SdkVec3 x = add(a, scale(sub(b, a), (c - axis(a, i)) / delta));
    bool within = true;
    for (int j = 0; j < 3; ++j) {
      if (j != i && (axis(x, j) < axis(box.min, j) || axis(x, j) > axis(box.max, j))) within = false;
    }
    if (!within) continue;
    ++count;
    if (last != nullptr) *last = x, *last_face = &face;
  }
  return count;
}

}  // namespace

namespace colpair {

int segment_box(const ColCapsule& capsule, const ColBox& box) {
  const BoxFrame frame(box);
  return crossings(box, frame.to_local(end_a(capsule)), frame.to_local(end_b(capsule)), nullptr, nullptr) != 0 ? 1 : 0;
}

int segment_box_contact(ColContact* contact, const ColCapsule& capsule, const ColBox& box) {
  const BoxFrame frame(box);
  contact->flags = 0;
  SdkVec3 point{};
  const Face* face = nullptr;
  if (crossings(box, frame.to_local(end_a(capsule)), frame.to_local(end_b(capsule)), &point, &face) == 0) return 0;
  contact->flags = face->code;
  contact->point = frame.to_world(point);
  contact->normal = normal_or_up(contact, sub(contact->point, frame.origin));
  contact->depth = 1.0f;
  return 1;
}

}  // namespace colpair
