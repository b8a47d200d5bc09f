/*
 * Builds and combines rotations as quaternions and as row-vector matrices, and derives frames and
 * normals from directions. Functions taking 16-bit angles, and MtxRotAxisDeg, read the sine table
 * through MathSin16 and MathCos16, so MathInitTables must have run before them; the other
 * rotations call sinf and cosf. The matrix rotations share one single-axis builder and differ in
 * the side on which they multiply. Blending two matrices goes through quaternions and back, which
 * is why the conversions must agree on the row-vector convention.
 */
#include "core/base/math_rotations.h"

#include "core/base/debug_console.h"
#include "core/base/math_tables.h"
#include "sdk/fatal.h"
#include "sdk/math.h"

namespace {

constexpr float kRadiansPerDegree = SDK_PI / 180.0f;
constexpr float kUnitsPerDegree = 182.04444f;  // 16-bit angle units

// A unit quaternion holds the sine and cosine of half the turn: 90 degrees about X gives (0.707,
// 0, 0, 0.707).
void half_angle(MathQuat* out, float degrees, int axis) {
  const float h = degrees * kRadiansPerDegree / 2.0f;
  float* parts[3] = {&out->x, &out->y, &out->z};
  out->x = out->y = out->z = 0.0f;
  *parts[axis] = sinf(h);
  out->w = cosf(h);
}

SdkVec3 row(const SdkMat4& m, int i) { return {m.rows[i].x, m.rows[i].y, m.rows[i].z}; }

void set_row(SdkMat4* m, int i, const SdkVec3& v) {
  m->rows[i].x = v.x;
  m->rows[i].y = v.y;
  m->rows[i].z = v.z;
}

// A rotation about one axis: rows of the identity with the two other axes turned.
void rotation(SdkMat4* out, int axis, float sine, float cosine) {
  sdk_mat4_identity(out);
  // Taking the other axes in cyclic order gives the three axes the same sense of rotation. For Z,
  // a is X and b is Y, so row X becomes (cosine, sine, 0).
  const int a = (axis + 1) % 3;
  const int b = (axis + 2) % 3;
  float* ra = &out->rows[a].x;
  float* rb = &out->rows[b].x;
  ra[a] = cosine;
  ra[b] = sine;
  rb[a] = -sine;
  rb[b] = cosine;
}

// The angle wraps at 65536, and the table lookup rounds it to a multiple of 4 units.
void rotate_by_angle(SdkMat4* out, const SdkMat4* matrix, int axis, int32_t angle) {
  SdkMat4 r;
  rotation(&r, axis, MathSin16(angle), MathCos16(angle));
  sdk_mat4_mul(out, &r, matrix);
}

// Each step multiplies on the left, giving R(third) R(second) R(first) matrix. `angles` is indexed
// by axis, not by position in the order, so angles[0] is the X angle in each variant. The second
// and third steps use `out` as source and destination, so sdk_mat4_mul must accept that.
void rotate_in_order(SdkMat4* out, const SdkMat4* matrix, const int32_t* angles, int first,
                     int second, int third) {
  rotate_by_angle(out, matrix, first, angles[first]);
  rotate_by_angle(out, out, second, angles[second]);
  rotate_by_angle(out, out, third, angles[third]);
}

// side = normalise(direction x reference), up = normalise(side x direction).
void side_and_up(const SdkVec3* direction, const SdkVec3& reference, SdkVec3* side, SdkVec3* up) {
  sdk_vec3_cross(side, direction, &reference);
  sdk_vec3_normalize(side, side);
  sdk_vec3_cross(up, side, direction);
  sdk_vec3_normalize(up, up);
}

void rotate_vector(SdkVec3* vector, float radians, int axis) {
  SdkMat4 r;
  rotation(&r, axis, sinf(radians), cosf(radians));
  // The copy is needed because x and y are overwritten before the later components read them.
  const SdkVec3 v = *vector;
  vector->x = v.x * r.rows[0].x + v.y * r.rows[1].x + v.z * r.rows[2].x;
  vector->y = v.x * r.rows[0].y + v.y * r.rows[1].y + v.z * r.rows[2].y;
  vector->z = v.x * r.rows[0].z + v.y * r.rows[1].z + v.z * r.rows[2].z;
}

}  // namespace

extern "C" {

void MathQuatRotX(MathQuat* out, float degrees) { half_angle(out, degrees, 0); }
void MathQuatRotY(MathQuat* out, float degrees) { half_angle(out, degrees, 1); }
void MathQuatRotZ(MathQuat* out, float degrees) { half_angle(out, degrees, 2); }

// Hamilton product q1 q2, which as a rotation applies q2 first. Both inputs are copied, so `out`
// may be one of them; MathRotateByAxis relies on this.
void MathQuatMul(MathQuat* out, const MathQuat* q1, const MathQuat* q2) {
  const MathQuat a = *q1;
  const MathQuat b = *q2;
  out->x = a.w * b.x + b.w * a.x + (a.y * b.z - a.z * b.y);
  out->y = a.w * b.y + b.w * a.y + (a.z * b.x - a.x * b.z);
  out->z = a.w * b.z + b.w * a.z + (a.x * b.y - a.y * b.x);
  out->w = a.w * b.w - (a.x * b.x + a.y * b.y + a.z * b.z);
}

void MathQuatNormalize(MathQuat* out, const MathQuat* q) {
  const float length = sqrtf(q->x * q->x + q->y * q->y + q->z * q->z + q->w * q->w);
  if (length == 0.0f) {
    *out = {0.0f, 0.0f, 0.0f, 0.0f};
    return;
  }
  const float s = 1.0f / length;
  *out = {q->x * s, q->y * s, q->z * s, q->w * s};
}

// Expects a unit quaternion; another length gives rows that are not orthonormal. Row 3 is reset to
// the identity's, so a caller that needs its translation must save it.
void MathQuatToMatrix(SdkMat4* m, const MathQuat* q) {
  const float x = q->x, y = q->y, z = q->z, w = q->w;
  sdk_mat4_identity(m);
  // Row vectors: row i is the image of axis i.
  m->rows[0] = {1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y), 0};
  m->rows[1] = {2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x), 0};
  m->rows[2] = {2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y), 0};
}

// Expects rows 0-2 to be a pure rotation, since scale would distort the trace and the square
// roots.
void MathMatrixToQuat(MathQuat* q, const SdkMat4* matrix) {
  float m[3][3];
  for (int i = 0; i < 3; ++i) {
    const SdkVec3 r = row(*matrix, i);
    m[i][0] = r.x;
    m[i][1] = r.y;
    m[i][2] = r.z;
  }
  const float trace = m[0][0] + m[1][1] + m[2][2];
  float v[4];
  // For a rotation the trace is 4w^2 - 1, so s is 2w and f is 1 / (4w); each difference of
  // mirrored entries is 4w times one component.
  if (trace > 0.0f) {
    const float s = sqrtf(trace + 1.0f);
    v[3] = 0.5f * s;
    const float f = 0.5f / s;
    v[0] = (m[1][2] - m[2][1]) * f;
    v[1] = (m[2][0] - m[0][2]) * f;
    v[2] = (m[0][1] - m[1][0]) * f;
  } else {
    // With w small, dividing by it would lose precision, so the largest of x, y and z is solved
    // first. A half turn about X has the diagonal 1, -1, -1: i is 0, s is 2, and the quaternion is
    // (1, 0, 0, 0).
    static const int kNext[3] = {1, 2, 0};
    int i = 0;
    if (m[1][1] > m[0][0]) i = 1;
    if (m[2][2] > m[i][i]) i = 2;
    const int j = kNext[i];
    const int k = kNext[j];
    const float s = sqrtf(m[i][i] - m[j][j] - m[k][k] + 1.0f);
    v[i] = 0.5f * s;
    const float f = 0.5f / s;
    v[3] = (m[j][k] - m[k][j]) * f;
    v[j] = (m[i][j] + m[j][i]) * f;
    v[k] = (m[i][k] + m[k][i]) * f;
  }
  *q = {v[0], v[1], v[2], v[3]};
}

void MathQuatSlerp(MathQuat* out, const MathQuat* q1, const MathQuat* q2, float t) {
  MathQuat b = *q2;
  float cosine = q1->x * b.x + q1->y * b.y + q1->z * b.z + q1->w * b.w;
  // q and -q are the same rotation; negating one keeps the blend on the shorter arc.
  if (cosine < 0.0f) {
    cosine = -cosine;
    b = {-b.x, -b.y, -b.z, -b.w};
  }
  float w1 = 1.0f - t;
  float w2 = t;
  // Nearly equal inputs keep the linear weights, because the sine of the angle would be close to 0
  // as a divisor. This also keeps a cosine rounded above 1 away from the square root. For a cosine
  // of 0.7071 and t = 0.5, both weights are 0.541.
  if (1.0f - cosine > 1e-6f) {
    const float angle = MathAtan2(sqrtf(1.0f - cosine * cosine), cosine);
    const float sine = sinf(angle);
    w1 = sinf((1.0f - t) * angle) / sine;
    w2 = sinf(t * angle) / sine;
  }
  *out = {w1 * q1->x + w2 * b.x, w1 * q1->y + w2 * b.y, w1 * q1->z + w2 * b.z,
          w1 * q1->w + w2 * b.w};
}

// Computes q v q*, with the vector as a quaternion of w = 0. The axis may have any nonzero length,
// and `out` may be `vector`.
void MathRotateByAxis(SdkVec3* out, const SdkVec3* vector, const SdkVec3* axis, float radians) {
  SdkVec3 unit;
  sdk_vec3_normalize(&unit, axis);
  const float s = sinf(radians / 2.0f);
  const MathQuat q = {unit.x * s, unit.y * s, unit.z * s, cosf(radians / 2.0f)};
  const MathQuat conjugate = {-q.x, -q.y, -q.z, q.w};
  const MathQuat v = {vector->x, vector->y, vector->z, 0.0f};
  MathQuat r;
  MathQuatMul(&r, &q, &v);
  MathQuatMul(&r, &r, &conjugate);
  *out = {r.x, r.y, r.z};
}

// Changes `a` as well as `out`: both end with the blended rotation and the translation of `a`. The
// translation of `b` is ignored.
void MathMatBlendRot(SdkMat4* out, SdkMat4* a, const SdkMat4* b, float t) {
  MathQuat qa, qb, blended;
  MathMatrixToQuat(&qa, a);
  MathMatrixToQuat(&qb, b);
  MathQuatSlerp(&blended, &qa, &qb, t);
  MathQuatNormalize(&blended, &blended);
  const SdkVec4 translation = a->rows[3];
  MathQuatToMatrix(a, &blended);
  a->rows[3] = translation;
  *out = *a;
}

void MathMatRotX(SdkMat4* out, const SdkMat4* m, int32_t angle) {
  rotate_by_angle(out, m, 0, angle);
}
void MathMatRotY(SdkMat4* out, const SdkMat4* m, int32_t angle) {
  rotate_by_angle(out, m, 1, angle);
}
void MathMatRotZ(SdkMat4* out, const SdkMat4* m, int32_t angle) {
  rotate_by_angle(out, m, 2, angle);
}

void MathMatRotZXY(SdkMat4* out, const SdkMat4* m, const int32_t* a) {
  rotate_in_order(out, m, a, 2, 0, 1);
}
void MathMatRotZYX(SdkMat4* out, const SdkMat4* m, const int32_t* a) {
  rotate_in_order(out, m, a, 2, 1, 0);
}
void MathMatRotYZX(SdkMat4* out, const SdkMat4* m, const int32_t* a) {
  rotate_in_order(out, m, a, 1, 2, 0);
}
void MathMatRotYXZ(SdkMat4* out, const SdkMat4* m, const int32_t* a) {
  rotate_in_order(out, m, a, 1, 0, 2);
}
void MathMatRotXZY(SdkMat4* out, const SdkMat4* m, const int32_t* a) {
  rotate_in_order(out, m, a, 0, 2, 1);
}
void MathMatRotXYZ(SdkMat4* out, const SdkMat4* m, const int32_t* a) {
  rotate_in_order(out, m, a, 0, 1, 2);
}

void MathRotVecY(SdkVec3* vector, float radians) { rotate_vector(vector, radians, 1); }
void MathRotVecX(SdkVec3* vector, float radians) { rotate_vector(vector, radians, 0); }

// Writes only x, y and z of rows 0-2, so the caller must have set the rest of `out`. The direction
// goes in as given, so its row is of unit length only if the direction is.
void MathBasisFromAxis(SdkMat4* out, int32_t order, int32_t reference, const SdkVec3* direction) {
  SdkVec3 axis = {0.0f, 0.0f, 0.0f};
  (&axis.x)[reference >= 0 && reference <= 2 ? reference : 0] = 1.0f;
  SdkVec3 side, up;
  side_and_up(direction, axis, &side, &up);
  const SdkVec3& d = *direction;
  switch (order) {
    case 0:
      set_row(out, 0, d), set_row(out, 1, up), set_row(out, 2, side);
      break;
    case 1:
      set_row(out, 0, side), set_row(out, 1, d), set_row(out, 2, up);
      break;
    case 2:
      set_row(out, 0, up), set_row(out, 1, side), set_row(out, 2, d);
      break;
    // side x up points against the direction, so negating the side gives this order the same
    // handedness as orders 0 to 2, unlike the default.
    case -2:
      set_row(out, 0, {-side.x, -side.y, -side.z}), set_row(out, 1, up), set_row(out, 2, d);
      break;
    default:
      set_row(out, 0, side), set_row(out, 1, up), set_row(out, 2, d);
      break;
  }
}

void MtxFromDirection(SdkMat4* out, int32_t axis, int32_t reference, const SdkVec3* direction) {
  SdkVec3 unit;
  sdk_vec3_normalize(&unit, direction);
  MathBasisFromAxis(out, axis, reference, &unit);
}

void MathBasisFromDir(SdkMat4* out, int32_t order, const SdkVec3* direction, int keep) {
  if (order < 0 || order > 2) sdk_fatal_message("basis order %d", static_cast<int>(order));
  // A reference nearly parallel to the direction would give a cross product close to zero, so
  // steep directions use X instead of Y. The limit presumes a unit direction, where 0.9 is about
  // 26 degrees from the Y axis.
  const bool steep = fabsf(direction->y) > 0.9f;
  if (keep == 0) sdk_mat4_identity(out);
  MathBasisFromAxis(out, order, steep ? 0 : 1, direction);
}

// t is not clamped, so the point may lie beyond a or b: for a = (0,0,0), b = (2,0,0) and p =
// (3,1,0), t is 1.5 and the result (3,0,0). When a equals b, returns 0 and leaves `out` unwritten.
int MathClosestOnLine(SdkVec3* out, const SdkVec3* a, const SdkVec3* b, const SdkVec3* p) {
  SdkVec3 line, offset;
  sdk_vec3_sub(&line, b, a);
  const float length2 = sdk_vec3_dot(&line, &line);
  if (length2 == 0.0f) return 0;
  sdk_vec3_sub(&offset, p, a);
  const float t = sdk_vec3_dot(&offset, &line) / length2;
  sdk_vec3_scale(&line, &line, t);
  sdk_vec3_add(out, a, &line);
  return 1;
}

// `out` is not normalised: its length is twice the triangle's area. It is written even when the
// return value is 0 for a near-degenerate triangle.
int MathTriNormal(SdkVec3* out, const SdkVec3* a, const SdkVec3* b, const SdkVec3* c) {
  SdkVec3 e1, e2;
  sdk_vec3_sub(&e1, b, a);
  sdk_vec3_sub(&e2, c, a);
  sdk_vec3_cross(out, &e1, &e2);
  return sdk_vec3_length(out) < 0.001f ? 0 : 1;
}

void MathNormalFlip(SdkVec3* out, const SdkVec3* v, const SdkVec3* n) {
  const SdkVec3 minus_v = {-v->x, -v->y, -v->z};
  SdkVec3 r;
  sdk_vec3_scale(&r, n, 2.0f * sdk_vec3_dot(n, &minus_v));
  sdk_vec3_sub(&r, &r, n);
  sdk_vec3_normalize(out, &r);
}

void MtxSetAxisRotation(SdkMat4* m, int32_t axis, int32_t angle) {
  if (axis < 0 || axis > 2) {
    sdk_mat4_identity(m);
    return;
  }
  // Saved first because rotation() starts from the identity, which clears row 3.
  const SdkVec4 translation = m->rows[3];
  rotation(m, axis, MathSin16(angle), MathCos16(angle));
  m->rows[3] = {translation.x, translation.y, translation.z, 1.0f};
}

// Multiplies on the right, unlike MathMatRotX and its siblings, so the turn comes after m and also
// moves the translation in m.
void MathMatRotAxis(SdkMat4* m, int32_t axis, int32_t angle) {
  if (axis < 0 || axis > 2) return;
  SdkMat4 r;
  rotation(&r, axis, MathSin16(angle), MathCos16(angle));
  sdk_mat4_mul(m, m, &r);
}

void MtxRotAxisDeg(SdkMat4* m, float degrees, int32_t axis) {
  SdkMat4 r;
  // MtxSetAxisRotation keeps the translation it finds, so r needs a zero one first. The degrees
  // are then truncated to whole units: 1 degree becomes 182.
  sdk_mat4_identity(&r);
  MtxSetAxisRotation(&r, axis, static_cast<int32_t>(degrees * kUnitsPerDegree));
  sdk_mat4_mul(m, m, &r);
}

void MathPrintVec(const SdkVec3* v) { DbgPrintf("(%f,%f,%f)\n", v->x, v->y, v->z); }

}  // extern "C"
