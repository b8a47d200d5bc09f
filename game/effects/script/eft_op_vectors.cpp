// Opcodes 10 and 11: vectors built, combined, scaled, normalised and measured; element edits;
// points and directions through matrices, angles of a vector, random and pole directions,
// cross and dot products. A vector operand is the vector itself; a matrix operand of opcode
// 11 holds the matrix's address.
#include "core/base/game_rand.h"
#include "core/base/math_rotations.h"
#include "core/base/math_tables.h"
#include "core/base/math_utils.h"
#include "effects/script/eft_ops.h"
#include "sdk/math.h"

namespace {

// Operands are resolved to pointers into script storage, and results are mostly built in a local
// before being stored, because the destination may be one of the sources. Two tables, one for each
// opcode, map sub-codes to handlers, and op.arg selects the variant. combine and measure serve
// both tables, so a change to either affects both opcodes. A handler returns the address after its
// operands and words, or null once it has raised a fault.
constexpr float kUnitsToRadians = 0.0000958738f;
// A full turn is 65536 units, so 90 degrees becomes 16384.
constexpr float kDegreesToUnits = 182.04445f;
// The smallest divisor bound for element: division needs a value strictly above it.
constexpr float kEpsilon = 0.00000011920929f;

SdkVec3* vec(uint32_t* a) { return reinterpret_cast<SdkVec3*>(a); }
SdkVec4* vec4(uint32_t* a) { return reinterpret_cast<SdkVec4*>(a); }
const SdkMat4* matrix_at(const uint32_t* a) { return reinterpret_cast<const SdkMat4*>(EftAddress(*a)); }

uint32_t* skip1(const EftOp& op) { return EftSkipOperand(op); }

uint32_t* print(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* next = EftOp1(op, &x);
  MathPrintVec(vec(x));
  return next;
}

// Copies of `n` floats, which may overlap (registers).
uint32_t* copy(const EftOp& op) {
  uint32_t* a = nullptr;
  uint32_t* b = nullptr;
  uint32_t* next = EftOp2(op, &a, &b);
  // The count is in floats: 3 moves 12 bytes and leaves A's fourth word alone, 4 moves 16.
  memmove(a, b, op.arg * 4u);
  return next;
}

// X = the float words after the operand: three or four.
uint32_t* set_words(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* words = EftOp1(op, &x);
  // The words are moved as raw bits, with no conversion from integer.
  memmove(x, words, op.arg * 4u);
  return words + op.arg;
}

// A = (B, C, D[, E]) from float operands.
uint32_t* set_floats(const EftOp& op) {
  uint32_t* a = nullptr;
  uint32_t* parts[4] = {};
  uint32_t* at = EftOp2(op, &a, &parts[0]);
  // EftOp2 has already resolved the first part, so the loop starts at 1; each operand is found
  // from the end of the one before.
  for (uint32_t i = 1; i < op.arg; ++i) at = EftOpNext(op, &parts[i], at);
  float v[4];
  // All parts are read before A is written, so A's own elements can be used as parts, for example
  // to swap x and y.
  for (uint32_t i = 0; i < op.arg; ++i) v[i] = EftFloat(parts[i]);
  memcpy(a, v, op.arg * 4u);
  return at;
}

// Chosen by the table rows through op.arg. kTimes4 works on four components, the rest on three.
enum Combine : uint8_t { kAdd, kSub, kTimes4, kOverFloat, kTimesFloat, kCross };

uint32_t* combine(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr;
  uint32_t* next = EftOp3(op, &a, &b, &c);
  if (op.arg == kTimes4) {
    // Both sources are copied whole, as storing into A could otherwise change B or C halfway
    // through.
    const SdkVec4 vb = *vec4(b), vc = *vec4(c);
    *vec4(a) = {vb.x * vc.x, vb.y * vc.y, vb.z * vc.z, vb.w * vc.w};
    return next;
  }
  SdkVec3 v;
  switch (op.arg) {
    case kAdd: sdk_vec3_add(&v, vec(b), vec(c)); break;
    case kSub: sdk_vec3_sub(&v, vec(b), vec(c)); break;
    // Division is done by scaling with the reciprocal: C = 4 scales by 0.25.
    case kOverFloat: sdk_vec3_scale(&v, vec(b), 1.0f / EftFloat(c)); break;
    case kTimesFloat: sdk_vec3_scale(&v, vec(b), EftFloat(c)); break;
    // The cross product lands here; its row is in the transform table.
    default: sdk_vec3_cross(&v, vec(b), vec(c)); break;
  }
  *vec(a) = v;
  return next;
}

// Only x, y and z are written; a fourth word in A is kept.
uint32_t* negate(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = EftOp2(op, &a, &b);
  SdkVec3 v;
  sdk_vec3_scale(&v, vec(b), -1.0f);
  *vec(a) = v;
  return next;
}

uint32_t* normalise(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = EftOp2(op, &a, &b);
  SdkVec3 v = *vec(b);
  VecNormalizeSafe(&v);
  *vec(a) = v;
  return next;
}

// kDistance is used by the vector table and the other three by the transform table.
enum Measure : uint8_t { kDistance, kLength, kDot, kDotAngle };

// The arcsine table's angle for a dot product, in degrees, negated when B.x >= 0.
float dot_angle(float dot, float bx) {
  const int64_t index = (int64_t{static_cast<int32_t>(10430.378f * dot)} + 1) * 8192;
  // The index is computed in 64 bits so the multiplication cannot overflow, then held within the
  // table: anything below zero uses entry 0, anything too large the last entry.
  const int64_t clamped = index < 0 ? 0 : index >= kAcosEntries ? kAcosEntries - 1 : index;
  const float degrees = static_cast<float>(MathAcosEntry(static_cast<int32_t>(clamped))) * 57.295776f;
  return bx >= 0.0f ? -degrees : degrees;
}

uint32_t* measure(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr;
  // A length has a single source, so only two operands are decoded and c stays null; that case
  // must not read c.
  uint32_t* next = op.arg == kLength ? EftOp2(op, &a, &b) : EftOp3(op, &a, &b, &c);
  float v = 0;
  switch (op.arg) {
    case kDistance: v = VecDistance(vec(b), vec(c)); break;
    case kLength: v = sdk_vec3_length(vec(b)); break;
    case kDot: v = sdk_vec3_dot(vec(b), vec(c)); break;
    // B's x is passed along because it decides the sign of the angle.
    default: v = dot_angle(sdk_vec3_dot(vec(b), vec(c)), vec(b)->x); break;
  }
  EftSetFloat(a, v);
  return next;
}

// A's element e by operation: 0 read into r28; 1 set; 2 add; 3 subtract; 4 multiply; 5 divide
// by B above the float epsilon.
uint32_t* element(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* words = EftOp2(op, &a, &b);
  const uint32_t e = words[0], operation = words[1];
  // Both words are checked before A is indexed, so a fault leaves A and the result register
  // untouched.
  if (e > 3 || operation > 5) {
    EftScriptFault(op.instance, "vector element or operation outside the table");
    return nullptr;
  }
  const float vb = EftFloat(b);
  float v = EftFloat(a + e);
  switch (operation) {
    // The element's raw bits are returned and A is not written.
    case 0: EftReg(op, kEftResult2) = static_cast<int32_t>(a[e]); return words + 2;
    case 1: v = vb; break;
    case 2: v += vb; break;
    case 3: v -= vb; break;
    case 4: v *= vb; break;
    default:
      // Written as a negated comparison so that a NaN divisor is refused as well. A refused
      // division changes neither A nor r28.
      if (!(vb > kEpsilon)) return words + 2;
      v /= vb;
      break;
  }
  EftSetFloat(a + e, v);
  // After an edit, r28 receives the bits of the new value.
  EftReg(op, kEftResult2) = static_cast<int32_t>(a[e]);
  return words + 2;
}

// Copy, set_words and set_floats appear twice with different counts: sub-code 2 copies four
// floats, 20 copies three.
constexpr EftSubRow kVectorRows[] = {
    {0, 0, skip1},           {1, 0, print},           {2, 4, copy},           {3, 3, set_words},
    {4, 3, set_floats},      {5, kAdd, combine},      {6, kSub, combine},     {7, kTimes4, combine},
    {8, kOverFloat, combine}, {9, kTimesFloat, combine}, {10, 0, negate},      {11, 0, normalise},
    {12, kDistance, measure}, {20, 3, copy},          {21, kAdd, combine},    {22, kSub, combine},
    {23, 0, element},        {24, 4, set_words},      {25, 4, set_floats},
};
constexpr EftSubTable kVectorTable = EftSubTableOf(kVectorRows);

// A = B's matrix applied to C as a point (0) or a direction (1); nothing without a matrix.
uint32_t* transform(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr;
  uint32_t* next = EftOp3(op, &a, &b, &c);
  const SdkMat4* m = matrix_at(b);
  if (m == nullptr) return next;
  // The result is held locally because A may be the same storage as C.
  SdkVec3 v;
  if (op.arg == 0) MtxTransformPoint(&v, m, vec(c));
  else MtxRotateVector(&v, m, vec(c));
  *vec(a) = v;
  return next;
}

// The weight is the float operand D, passed on without clamping.
uint32_t* lerp(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  uint32_t* next = EftOpNext(op, &d, EftOp3(op, &a, &b, &c));
  SdkVec3 v;
  VecLerpToFrom(&v, vec(b), vec(c), EftFloat(d));
  *vec(a) = v;
  return next;
}

// B must supply four floats. The z angle is the heading in the xy plane, the y angle is the tilt
// measured against the length in that plane, and x is simply w turned from degrees to radians: w =
// 180 gives about 3.1416.
uint32_t* angles(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = EftOp2(op, &a, &b);
  const SdkVec4 v = *vec4(b);
  const float flat = sqrtf(v.x * v.x + v.y * v.y);
  SdkVec3 out;
  out.z = static_cast<float>(MathAtan2Angle16(v.y, v.x)) * kUnitsToRadians;
  out.y = static_cast<float>(MathAtan2Angle16(-v.z, flat)) * kUnitsToRadians;
  out.x = v.w * 0.017453292f;
  *vec(a) = out;
  return next;
}

// Three draws pick a point in a cube, which is then scaled to length one, so directions near the
// cube's corners come up more often than those along its axes. The draws are separate statements,
// which fixes their order as x, y, z.
uint32_t* random_unit(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* next = EftOp1(op, &x);
  SdkVec3 v;
  v.x = game_rand_float(-1.0f, 1.0f);
  v.y = game_rand_float(-1.0f, 1.0f);
  v.z = game_rand_float(-1.0f, 1.0f);
  sdk_vec3_normalize(&v, &v);
  *vec(x) = v;
  return next;
}

uint32_t* reflect(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr;
  uint32_t* word = EftOp3(op, &a, &b, &c);
  SdkVec3 v;
  sdk_vec3_scale(&v, vec(c), -2.0f * sdk_vec3_dot(vec(b), vec(c)) - 1.0f);
  sdk_vec3_normalize(&v, &v);
  *vec(a) = v;
  // The word after the operands is stepped over unread.
  return word + 1;
}

// A, B, C operands, then the pole axis word: the unit direction from angles b and c.
uint32_t* pole_direction(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr;
  uint32_t* word = EftOp3(op, &a, &b, &c);
  // The conversion truncates to whole angle units.
  const int32_t ub = static_cast<int32_t>(EftFloat(b) * kDegreesToUnits);
  const int32_t uc = static_cast<int32_t>(EftFloat(c) * kDegreesToUnits);
  const float cb = MathCos16(ub), sb = MathSin16(ub), cc = MathCos16(uc), sc = MathSin16(uc);
  SdkVec3 v;
  // b tilts away from the pole and c turns around it. With b = 0 the result is the pole axis
  // itself; with b = 90 and c = 0, axis 0 gives (0, 0, -1). The other cases are the same
  // components rotated by one place.
  switch (*word) {
    case 0: v = {cb, sb * sc, -sb * cc}; break;
    case 1: v = {-sb * cc, cb, sb * sc}; break;
    case 2: v = {sb * sc, -sb * cc, cb}; break;
    // A is not written when the axis is refused.
    default: EftScriptFault(op.instance, "pole axis outside 0-2"); return nullptr;
  }
  *vec(a) = v;
  return word + 1;
}

// The operands are resolved only to find the address after them.
uint32_t* skip3(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr;
  return EftOp3(op, &a, &b, &c);
}

constexpr EftSubRow kTransformRows[] = {
    {0, 0, transform},      {1, 1, transform},    {4, 0, lerp},          {5, 0, angles},
    {6, 0, random_unit},    {7, 0, reflect},      {8, kLength, measure}, {9, 0, pole_direction},
    {10, kCross, combine},  {11, kDot, measure},  {12, 0, skip3},        {13, kDotAngle, measure},
};
constexpr EftSubTable kTransformTable = EftSubTableOf(kTransformRows);

}  // namespace

uint32_t* EftOpVector(EftScript* instance, EftScriptThread* thread, uint32_t* pc) {
  return EftRunSub(kVectorTable, instance, thread, pc);
}

uint32_t* EftOpTransform(EftScript* instance, EftScriptThread* thread, uint32_t* pc) {
  return EftRunSub(kTransformTable, instance, thread, pc);
}
