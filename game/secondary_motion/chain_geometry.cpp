/*
 * Splits a bone matrix into a position and three angles measured against a rest matrix, and builds
 * a matrix from such a pose. The relative direction multiplies by rest's inverse, reads the angles
 * through a table with one entry per rotation order, and negates those whose axis rest mirrors.
 * Composing negates the same angles again and rotates in the same order, so both directions need
 * the same rest, order and flip limit for the rotation to survive. A separate routine squares up
 * the rotation rows around one axis. No state is kept between calls.
 */
#include "secondary_motion/chain_geometry.h"

#include "core/base/math_rotations.h"
#include "core/base/math_tables.h"
#include "sdk/math.h"

namespace {

// A full turn is 65536 units: 90 degrees are 16384, and one unit is about 0.0055 degrees.
constexpr float kDegreesPerUnit = 360.0f / 65536.0f;
constexpr float kUnitsPerDegree = 65536.0f / 360.0f;
constexpr float kMirrored = -0.95f;  // a rest diagonal below this flips that angle
constexpr float kSmallestNormal = 1.1754944e-38f;

SdkVec3 row(const SdkMat4& m, int i) { return {m.rows[i].x, m.rows[i].y, m.rows[i].z}; }

void set_row(SdkMat4* m, int i, const SdkVec3& v) {
  m->rows[i].x = v.x;
  m->rows[i].y = v.y;
  m->rows[i].z = v.z;
}

float dot(const SdkVec3& a, const SdkVec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// False for a vector whose squared length is zero (also by underflow) or not finite.
bool normalise(SdkVec3* v) {
  const float length_sq = dot(*v, *v);
  if (!(length_sq > 0.0f) || !__builtin_isfinite(length_sq)) return false;
  const float inverse = 1.0f / sqrtf(length_sq);
  *v = {v->x * inverse, v->y * inverse, v->z * inverse};
  return true;
}

// a = the primary row, b = the secondary row without its part along a, c = a x b.
bool frame(const SdkMat4& m, int primary, int secondary, SdkVec3* a, SdkVec3* b, SdkVec3* c) {
  *a = row(m, primary);
  if (!normalise(a)) return false;
  // Primary (2, 0, 0) and secondary (3, 4, 0) give a = (1, 0, 0), along = 3, b = (0, 1, 0) and c =
  // (0, 0, 1). With parallel rows nothing is left for b, and the frame fails.
  const SdkVec3 s = row(m, secondary);
  const float along = dot(*a, s);
  *b = {s.x - along * a->x, s.y - along * a->y, s.z - along * a->z};
  if (!normalise(b)) return false;
  sdk_vec3_cross(c, a, b);
  return normalise(c);
}

float element(const SdkMat4& m, int r, int c) { return (&m.rows[r].x)[c]; }

// One matrix element, negated when `neg`.
struct Element {
  uint8_t r, c, neg;
};

float read(const SdkMat4& m, Element e) { return e.neg ? -element(m, e.r, e.c) : element(m, e.r, e.c); }

// Per order: the axes rotated first, second and third; the middle angle's sine; the first
// and third angles' (sine, cosine) pairs; the first angle's pair when the middle is +-90.
struct EulerOrder {
  uint8_t first, middle, third;
  Element middle_sine;
  Element first_y, first_x, third_y, third_x, lone_y, lone_x;
};

// For order 0 (X, Y, Z) element (2, 0) is the sine of Y, and X comes from minus (2, 1) and (2, 2).
// Both of those carry the cosine of Y as a common factor, which the arctangent cancels. The axis
// sequences must match kSequences in JointPoseComposeMirrored, or the angles no longer rebuild the
// matrix.
constexpr EulerOrder kOrders[6] = {
    {0, 1, 2, {2, 0, 0}, {2, 1, 1}, {2, 2, 0}, {1, 0, 1}, {0, 0, 0}, {1, 2, 0}, {1, 1, 0}},
    {1, 2, 0, {0, 1, 0}, {0, 2, 1}, {0, 0, 0}, {2, 1, 1}, {1, 1, 0}, {2, 0, 0}, {2, 2, 0}},
    {2, 0, 1, {1, 2, 0}, {1, 0, 1}, {1, 1, 0}, {0, 2, 1}, {2, 2, 0}, {0, 1, 0}, {0, 0, 0}},
    {0, 2, 1, {1, 0, 1}, {1, 2, 0}, {1, 1, 0}, {2, 0, 0}, {0, 0, 0}, {2, 1, 1}, {2, 2, 0}},
    {1, 0, 2, {2, 1, 1}, {2, 0, 0}, {2, 2, 0}, {0, 1, 0}, {1, 1, 0}, {0, 2, 1}, {0, 0, 0}},
    {2, 1, 0, {0, 2, 1}, {0, 1, 0}, {0, 0, 0}, {1, 2, 0}, {2, 2, 0}, {1, 0, 1}, {1, 1, 0}},
};

// The arcsine through the arccosine table (which clamps its index at its last entry).
int32_t arcsine(float sine) { return kAngleQuarter - static_cast<int32_t>(MathAcosOfCosine(sine)); }

void rotate(SdkMat4* m, int axis, int32_t angle) {
  if (axis == 0) MathMatRotX(m, m, angle);
  else if (axis == 1) MathMatRotY(m, m, angle);
  else MathMatRotZ(m, m, angle);
}

bool mirrored(const SdkMat4* rest, int k, float flip_below) {
  return rest != nullptr && element(*rest, k, k) < flip_below;
}

}  // namespace

void MtxOrthonormalize(int32_t axis, SdkMat4* dst, const SdkMat4* src) {
  // The new rows are finished in these locals before dst is written, which is what lets dst be
  // src. The translation row is not touched.
  SdkVec3 a, b, c;
  switch (axis) {
    case 'X': case 'x':
      if (!frame(*src, 0, 1, &a, &b, &c)) return;
      set_row(dst, 0, a), set_row(dst, 1, b), set_row(dst, 2, c);
      return;
    case 'Y': case 'y':
      if (!frame(*src, 1, 2, &a, &b, &c)) return;
      set_row(dst, 1, a), set_row(dst, 2, b), set_row(dst, 0, c);
      return;
    case 'Z': case 'z':
      if (!frame(*src, 2, 1, &a, &b, &c)) return;
      // Here c is row 2 x row 1, which points against row 0; the negation keeps the frame
      // right-handed like the other two cases.
      set_row(dst, 2, a), set_row(dst, 1, b), set_row(dst, 0, {-c.x, -c.y, -c.z});
      return;
    default:
      return;
  }
}

void MtxToEuler(int32_t* angles, const SdkMat4* matrix, int32_t order) {
  if (order < 0 || order > 5) return;
  const EulerOrder& o = kOrders[order];
  const int32_t middle = arcsine(read(*matrix, o.middle_sine));
  angles[o.middle] = middle;
  // With the middle angle at a quarter turn both ordinary pairs shrink to zero, and only the sum
  // or difference of the outer angles is determined. The third is therefore set to 0 and the first
  // takes the whole turn.
  if (MathCos16(middle) < kSmallestNormal) {
    angles[o.third] = 0;
    angles[o.first] = MathAtan2Angle16(read(*matrix, o.lone_y), read(*matrix, o.lone_x));
    return;
  }
  angles[o.first] = MathAtan2Angle16(read(*matrix, o.first_y), read(*matrix, o.first_x));
  angles[o.third] = MathAtan2Angle16(read(*matrix, o.third_y), read(*matrix, o.third_x));
}

void JointPoseRelative(JointPose* pose, const SdkMat4* matrix, const SdkMat4* rest, int32_t order) {
  JointPoseRelativeMirrored(pose, matrix, rest, order, kMirrored);
}

void JointPoseCompose(SdkMat4* matrix, const JointPose* pose, const SdkMat4* rest) {
  JointPoseComposeMirrored(matrix, pose, rest, kMirrored);
}

void JointPoseRelativeMirrored(JointPose* pose, const SdkMat4* matrix, const SdkMat4* rest, int32_t order,
                               float flipBelow) {
  pose->matrix = *matrix;
  if (rest != nullptr) {
    // The rigid inverse of rest: transposed rotation, translation -t R^T.
    SdkMat4 inverse;
    // A transpose inverts only a pure rotation, so rest must have perpendicular rows of unit
    // length; a scale in it would end up in the pose.
    sdk_mat4_identity(&inverse);
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) (&inverse.rows[r].x)[c] = element(*rest, c, r);
    }
    const SdkVec3 t = row(*rest, 3);
    for (int c = 0; c < 3; ++c) {
      (&inverse.rows[3].x)[c] = -(t.x * element(inverse, 0, c) + t.y * element(inverse, 1, c) +
                                  t.z * element(inverse, 2, c));
    }
    sdk_mat4_mul(&pose->matrix, matrix, &inverse);
  }
  pose->position = row(pose->matrix, 3);
  pose->scale = {1.0f, 1.0f, 1.0f};
  pose->order = static_cast<uint8_t>(order);
  int32_t units[3] = {0, 0, 0};
  MtxToEuler(units, &pose->matrix, order);
  float* degrees = &pose->angles.x;
  for (int k = 0; k < 3; ++k) {
    degrees[k] = static_cast<float>(units[k]) * kDegreesPerUnit;
    // A rest turned half way round Z has the diagonal (-1, -1, 1), so the X and Y angles change
    // sign and Z keeps its own.
    if (mirrored(rest, k, flipBelow)) degrees[k] = -degrees[k];
  }
}

void JointPoseComposeMirrored(SdkMat4* matrix, const JointPose* pose, const SdkMat4* rest, float flipBelow) {
  static constexpr uint8_t kSequences[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1},
                                               {0, 2, 1}, {1, 0, 2}, {2, 1, 0}};
  const float* degrees = &pose->angles.x;
  int32_t units[3];
  for (int k = 0; k < 3; ++k) {
    units[k] = static_cast<int32_t>(degrees[k] * kUnitsPerDegree);
    if (mirrored(rest, k, flipBelow)) units[k] = -units[k];
  }
  SdkMat4 m;
  sdk_mat4_identity(&m);
  // An order of 6 or more, such as a -1 stored as 255, adds no rotation and leaves rest's own.
  if (pose->order < 6) {
    for (const uint8_t axis : kSequences[pose->order]) rotate(&m, axis, units[axis]);
  }
  if (rest != nullptr) sdk_mat4_mul(&m, &m, rest);
  // Set after the product, so the position is used as it stands and replaces the translation that
  // rest brought in.
  set_row(&m, 3, pose->position);
  m.rows[3].w = 1.0f;
  *matrix = m;
}
