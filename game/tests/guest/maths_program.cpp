// The maths tables and functions on the booted kernel: the tables are built as at start-up
// (the test reads them from guest memory), the SDK's functions run over the tables' inputs,
// MathAtan2Angle16 over random vectors, and the curves, clamps, wraps and bit arrays over
// tables of cases into the result.
#include <stdint.h>

#include "core/base/heap.h"
#include "core/base/math_curves.h"
#include "core/base/math_rotations.h"
#include "core/base/math_tables.h"
#include "guest_test.h"
#include "sdk/math.h"

extern "C" {
// Read by the test after the run.
float sdk_sine[kSineEntries];
float sdk_cosine[kSineEntries];
float sdk_acos[kAcosEntries];
float sdk_asin[kAcosEntries];
float sdk_atan[kAtanEntries];
float sdk_atan2[kAtanEntries];
float sdk_sqrt[kAtanEntries];
float sdk_fmod[kAtanEntries];
// Holds 100000 pairs, x at 2 * i and y at 2 * i + 1. The count appears again in the size of
// atan2_angles and in the loop of random_angles, so the three must change together.
float atan2_inputs[2 * 100000];
int32_t atan2_angles[100000];
}

namespace {

alignas(64) uint8_t sys_area[0x20000];

// Copies the float's bits instead of converting its value, so 1.0f is recorded as 0x3F800000 and a
// difference in the last bit, a negative zero or a NaN stays visible.
void put_float(float value) {
  uint32_t bits;
  __builtin_memcpy(&bits, &value, sizeof bits);
  result_put(bits);
}

// Fills the global arrays and puts nothing into the result, so its place in the run does not shift
// the recorded words.
void sdk_functions() {
  const float step = 2.0f * SDK_PI / static_cast<float>(kSineEntries);
  for (int i = 0; i < kSineEntries; ++i) {
    sdk_sine[i] = sinf(static_cast<float>(i) * step);
    sdk_cosine[i] = cosf(static_cast<float>(i) * step);
  }
  for (int j = 0; j < kAcosEntries; ++j) {
    // Dividing by a power of two is exact in binary, so the inputs carry no rounding error: j = 0
    // gives -1 and j = 8192 gives 0.
    const float v = static_cast<float>(j) / 8192.0f - 1.0f;
    sdk_acos[j] = acosf(v);
    sdk_asin[j] = asinf(v);
  }
  for (int j = 0; j < kAtanEntries; ++j) {
    const float r = static_cast<float>(j) / 2048.0f;
    sdk_atan[j] = atanf(r);
    // The offsets bring the arguments through zero at different entries: y is 0 at r = 0.5 and x
    // is 0 at r = 0.75.
    sdk_atan2[j] = atan2f(r - 0.5f, 0.75f - r);
    sdk_sqrt[j] = sqrtf(r * 37.0f);
    // The quotient is huge on purpose of the inputs: at r = 0 it is -5.0e8 over 0.75, about
    // -6.7e8, more than a float's 24 significant bits can hold exactly, so dividing and truncating
    // in float would lose the remainder.
    sdk_fmod[j] = fmodf((r - 0.5f) * 1.0e9f, 0.75f + r);
  }
}

void random_angles() {
  uint32_t state = 0x9E3779B9u;
  for (int i = 0; i < 100000; ++i) {
    // Unsigned overflow wraps modulo 2^32, and the fixed seed gives the same vectors on every run.
    // Another seed or an extra draw changes all the pairs that follow.
    state = state * 1664525u + 1013904223u;
    // The signed shift leaves 24 bits, -8388608 to 8388607, which a float holds exactly; dividing
    // by 4096 then gives -2048 up to just under 2048.
    const float x = static_cast<float>(static_cast<int32_t>(state) >> 8) / 4096.0f;
    state = state * 1664525u + 1013904223u;
    const float y = static_cast<float>(static_cast<int32_t>(state) >> 8) / 4096.0f;
    atan2_inputs[2 * i] = x;
    atan2_inputs[2 * i + 1] = y;
    // The function takes y first, although the pair is stored x first.
    atan2_angles[i] = MathAtan2Angle16(y, x);
  }
}

void cases() {
  // Angles of the axes.
  result_put(static_cast<uint32_t>(MathAtan2Angle16(0, 0)));
  result_put(static_cast<uint32_t>(MathAtan2Angle16(1, 0)));
  result_put(static_cast<uint32_t>(MathAtan2Angle16(0, -1)));
  result_put(static_cast<uint32_t>(MathAtan2Angle16(-1, 0)));
  // Wraps, with hi = lo too.
  const int32_t wraps[][4] = {{9, 1, 0, 9}, {0, -1, 0, 9}, {4, 1, 3, 4}, {3, -1, 3, 4},
                              {5, 0, 5, 5}, {5, 7, 5, 5},  {7, 5, 0, 9}, {2, -4, 0, 9}};
  // The last two rows overshoot by more than one step, 7 + 5 = 12 and 2 - 4 = -2 in a range of 0
  // to 9, so snapping to the far end and carrying the remainder would give different words.
  for (const auto& w : wraps)
    result_put(static_cast<uint32_t>(MathWrapAddInt(w[0], w[1], w[2], w[3])));
  const int32_t degrees[] = {540, -190, 180, -180, 181, 0};
  // The cast keeps a negative angle as two's complement; -170, for instance, would be recorded as
  // 0xFFFFFF56.
  for (int32_t d : degrees) result_put(static_cast<uint32_t>(MathWrapDegInt(d)));
  put_float(MathWrapDeg(190.25f));
  // Curves: every kind at frame 3 of 8, kind 7, and the ends.
  for (int kind = 0; kind <= 7; ++kind) put_float(MathCurveFloat(3, 8, kind, 10.0f, 20.0f));
  put_float(MathCurveFloat(8, 8, 2, 10.0f, 20.0f));
  put_float(MathCurveFloat(-1, 8, 2, 10.0f, 20.0f));
  // Ease: c = 0, c = 2 of 10 at frames 1, 5, 9, and the empty ramp n = 2, c = 2.
  put_float(MathEaseFloat(4, 10, 0, 0.0f, 10.0f));
  const int ease_frames[] = {1, 5, 9};
  for (int i : ease_frames) put_float(MathEaseFloat(i, 10, 2, 0.0f, 10.0f));
  put_float(MathEaseFloat(1, 2, 2, 0.0f, 10.0f));
  // Clamps.
  int32_t value = 8;
  result_put(static_cast<uint32_t>(MathClampAddIntRef(&value, 5, 0, 10)));
  // Read in a statement of its own, after the call, so that the variable changed through the
  // pointer is recorded as well as the returned value. The sum, 8 + 5 = 13, lies above the limit
  // of 10.
  result_put(static_cast<uint32_t>(value));
  result_put(static_cast<uint32_t>(MathClampAddInt(3, -5, 0, 10)));
  put_float(MathWrapAddFloat(0.5f, -1.0f, 0.0f, 2.0f));
  // Bit arrays.
  uint8_t bits[4] = {};
  BitArraySet(bits, 4, 3);
  BitArraySet(bits, 4, 9);
  // Four bytes hold bits 0 to 31, so index 40 lies outside the array; the word below shows what
  // the call did to the bytes inside it.
  BitArraySet(bits, 4, 40);
  result_put(bits[0] | bits[1] << 8 | bits[2] << 16 | bits[3] << 24);
  // Bits 12 to 17 straddle the boundary between the second and third bytes. The read that follows
  // takes bits 8 to 19, which also covers bit 9 set earlier and the neighbours on both sides of
  // the run.
  BitArraySetRun(bits, 4, 12, 6, 0x2D);
  result_put(BitArrayGetRun(bits, 4, 8, 12));
  result_put(static_cast<uint32_t>(BitArrayTest(bits, 4, 32)));
  // Table reads outside the tables stay inside them.
  result_put(MathAcosOfCosine(1.0000001f));
  result_put(MathAcosOfCosine(-1.0000001f));
  // A NaN makes every ordered comparison false, so a range check built from comparisons alone has
  // to be arranged to catch it before it becomes an index.
  result_put(MathAcosOfCosine(__builtin_nanf("")));
  put_float(MathSin16(0x4000));
  put_float(MathCos16(0x10000));
  // The last valid index is kSineEntries - 1, so this one is two past it.
  put_float(MathSineEntry(kSineEntries + 1));
}

void put_vec(const SdkVec3& v) {
  put_float(v.x);
  put_float(v.y);
  put_float(v.z);
}

void put_quat(const MathQuat& q) {
  put_float(q.x);
  put_float(q.y);
  put_float(q.z);
  put_float(q.w);
}

void put_matrix(const SdkMat4& m) {
  for (const SdkVec4& r : m.rows) {
    put_float(r.x);
    put_float(r.y);
    put_float(r.z);
    put_float(r.w);
  }
}

void rotations() {
  result_put(0xF00D0000u);
  MathQuat q;
  MathQuatRotY(&q, 90.0f);
  put_quat(q);
  // Quaternion -> matrix -> quaternion, and matrix -> quaternion -> matrix.
  const MathQuat samples[] = {{0.1f, 0.2f, 0.3f, 0.9f},
                              {0.7f, -0.1f, 0.0f, -0.2f},
                              {0.0f, 0.0f, 1.0f, 0.01f},
                              {-0.5f, 0.5f, 0.5f, 0.5f}};
  // Each sample is brought to unit length before it becomes a matrix. A quaternion and its
  // negation describe the same rotation, so the one that comes back may differ from the first in
  // the sign of all four parts.
  for (const MathQuat& sample : samples) {
    MathQuat unit, back;
    MathQuatNormalize(&unit, &sample);
    SdkMat4 m;
    MathQuatToMatrix(&m, &unit);
    MathMatrixToQuat(&back, &m);
    put_quat(unit);
    put_quat(back);
  }
  const int32_t angles[][3] = {{0x1234, 0x4567, 0x7ABC}, {0x8000, 0x100, 0xF000}, {0, 0, 0x8000}};
  for (const auto& a : angles) {
    SdkMat4 unit, m, again;
    MathQuat via;
    sdk_mat4_identity(&unit);
    MathMatRotXYZ(&m, &unit, a);
    MathMatrixToQuat(&via, &m);
    // Going on to a second matrix removes the question of the quaternion's sign: m and again
    // should describe the same rotation and can be compared entry by entry, within rounding.
    MathQuatToMatrix(&again, &via);
    put_matrix(m);
    put_matrix(again);
  }
  MathQuat a, b, half;
  MathQuatRotZ(&a, 20.0f);
  MathQuatRotX(&b, 100.0f);
  MathQuatSlerp(&half, &a, &b, 0.25f);
  put_quat(a);
  put_quat(b);
  put_quat(half);
  MathQuatMul(&q, &b, &b);
  put_quat(q);
  const MathQuat zero = {0, 0, 0, 0};
  // A zero quaternion has length 0 and no direction, so dividing by its length is not possible;
  // this records what comes out instead.
  MathQuatNormalize(&q, &zero);
  put_quat(q);
  SdkVec3 v;
  const SdkVec3 x_axis = {1, 0, 0}, y_axis = {0, 1, 0}, z_axis = {0, 0, 1}, long_z = {0, 0, 2};
  // The axis has length 2, so the result also shows how an axis that is not of unit length is
  // treated.
  MathRotateByAxis(&v, &x_axis, &long_z, SDK_PI / 2);
  put_vec(v);
  SdkMat4 m, unit;
  sdk_mat4_identity(&unit);
  MathMatRotZ(&m, &unit, 0x4000);
  put_matrix(m);
  MathBasisFromAxis(&m, 5, 1, &z_axis);
  put_matrix(m);
  MathBasisFromAxis(&m, 0, 1, &y_axis);  // along the reference: side and up are zero
  put_matrix(m);
  MathBasisFromDir(&m, 2, &y_axis, 0);  // steep: the reference is X
  put_matrix(m);
  const SdkVec3 origin = {0, 0, 0}, two_x = {2, 0, 0}, point = {1, 5, 0};
  // The foot of the perpendicular from (1, 5, 0) to the line through the origin and (2, 0, 0) is
  // (1, 0, 0), halfway between the two points.
  result_put(static_cast<uint32_t>(MathClosestOnLine(&v, &origin, &two_x, &point)));
  put_vec(v);
  // Both points are the same, so there is no line. Only the returned value is recorded here, not
  // the vector.
  result_put(static_cast<uint32_t>(MathClosestOnLine(&v, &origin, &origin, &point)));
  result_put(static_cast<uint32_t>(MathTriNormal(&v, &origin, &x_axis, &y_axis)));
  put_vec(v);
  // The three corners lie on the X axis, so the triangle has no area and no normal; again only the
  // returned value is recorded.
  result_put(static_cast<uint32_t>(MathTriNormal(&v, &origin, &x_axis, &two_x)));
  const SdkVec3 down = {0, -1, 0};
  MathNormalFlip(&v, &down, &y_axis);
  put_vec(v);
  // The vector is both input and output of the next call, so it is set afresh here.
  v = x_axis;
  MathRotVecY(&v, SDK_PI / 2);
  put_vec(v);
  const SdkVec3 slope = {3, 4, 0};
  result_put(static_cast<uint32_t>(MathPitchAngle(&slope)));
  result_put(static_cast<uint32_t>(MathAngleXZ(&slope)));
  MathDirFromAnglesScaled(&v, 0x4000, 0x2000, 2.0f);
  put_vec(v);
}

}  // namespace

extern "C" void test_main(void) {
  // The heap comes first because the table build needs it, and the tables come before the
  // functions that look values up in them.
  HeapInit(&SysHeap, sys_area, sizeof sys_area);
  MathInitTables();
  // The table addresses go out first, so the test can find the tables in guest memory at a fixed
  // place in the result. A word put before them would shift everything after it.
  result_put(reinterpret_cast<uintptr_t>(GameMath.sine));
  result_put(reinterpret_cast<uintptr_t>(GameMath.acos));
  result_put(reinterpret_cast<uintptr_t>(GameMath.atan));
  result_put(GameMath.random_seed);
  sdk_functions();
  random_angles();
  cases();
  rotations();
}
