// Opcode 22's view, camera, sound and geometry rows: the current view's matrix and vectors,
// the battle camera's shake and distance, the camera heading, sounds, colours moved at
// random, a matrix's height, capsules on bound nodes, spline points and rotations
// interpolated between angle triples. A null target takes the words and does nothing.
#include "core/base/math_rotations.h"
#include "core/base/math_tables.h"
#include "core/base/math_curves.h"
#include "core/base/math_utils.h"
#include "effects/common/eft_rand.h"
#include "effects/common/eft_rigid_inverse.h"
#include "effects/common/eft_splines.h"
#include "effects/script/eft_battle_rows.h"
#include "effects/script/eft_bindings.h"
#include "fighters/chr_play_voice.h"
#include "fighters/chr_slots.h"
#include "fighters/hit_set.h"
#include "fighters/stage_col_ray.h"
#include "render3d/model/model_instance.h"
#include "render3d/view/battle_camera.h"
#include "render3d/view/view_camera.h"
#include "sdk/math.h"
#include "sdk/string.h"
#include "sound/sound_manager.h"
#include "sound/sound_player.h"

namespace {

constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kUnitsToDegrees = 0.005493164f;  // a 16-bit angle unit
constexpr uint32_t kMirrored = 0x4;          // the motion record's first word
constexpr uint32_t kVoiceOfOwner = 0x28;     // status word 0: a companion speaks with its owner's voice

FighterObject* fighter_at(const uint32_t* cell) { return reinterpret_cast<FighterObject*>(EftAddress(*cell)); }
SdkMat4* matrix_at(const uint32_t* cell) { return reinterpret_cast<SdkMat4*>(EftAddress(*cell)); }
SdkVec3& vec_at(uint32_t* cell) { return *reinterpret_cast<SdkVec3*>(cell); }
SdkVec3 row3(const SdkMat4& m, int r) {
  const SdkVec4& v = m.rows[r];
  return {v.x, v.y, v.z};
}
const SdkMat4* view_matrix() {
  ViewCamera* view = ViewGetCurrent();
  return view != nullptr ? ViewMatrix(view) : nullptr;
}
// The word after a relative pointer word plus its byte offset.
const float* relative(const uint32_t* word) {
  return reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(word) + static_cast<int32_t>(*word));
}

// The rotation of angles (degrees about z, y, x, in that order of product).
MathQuat rotation_of(const float* angles) {
  MathQuat z, y, x, zy, out;
  MathQuatRotZ(&z, angles[0]);
  MathQuatRotY(&y, angles[1]);
  MathQuatRotX(&x, angles[2]);
  MathQuatMul(&zy, &z, &y);
  MathQuatMul(&out, &zy, &x);
  return out;
}

void blend_into(SdkMat4* out, const float* from, const float* to, float t) {
  if (out == nullptr) return;
  const MathQuat q0 = rotation_of(from), q1 = rotation_of(to);
  MathQuat q;
  MathQuatSlerp(&q, &q0, &q1, t);
  MathQuatToMatrix(out, &q);
}

}  // namespace

namespace eft_battle {

// 0: the view matrix into A's matrix (0), transposed (1), its address into A (2), its rigid
// inverse (3).
uint32_t* view_matrix_row(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = EftOp2(op, &a, &b);
  const SdkMat4* v = view_matrix();
  SdkMat4* out = matrix_at(a);
  const uint32_t mode = *b;
  if (v == nullptr) return next;
  if (mode == 2) *a = EftWordOf(v);
  if (out == nullptr || mode == 2) return next;
  if (mode == 0) *out = *v;
  if (mode == 1) {
    const SdkMat4 m = *v;
    const float* in = &m.rows[0].x;
    float* o = &out->rows[0].x;
    for (int i = 0; i < 16; ++i) o[i] = in[(i % 4) * 4 + i / 4];
  }
  if (mode == 3) EftRigidInverse(out, v);
  return next;
}

// 1: the view's translation row (0), z, y, x axes (1-3), target (4), eye (5).
uint32_t* view_vector(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = EftOp2(op, &a, &b);
  const ViewCamera* view = ViewGetCurrent();
  const SdkMat4* m = view_matrix();
  const uint32_t mode = *b;
  if (m == nullptr) return next;
  if (mode <= 3) vec_at(a) = row3(*m, mode == 0 ? 3 : 3 - static_cast<int>(mode));
  else if (mode == 4) vec_at(a) = view->target;
  else if (mode == 5) vec_at(a) = view->eye;
  return next;
}

// 3: A frames of shake, B and C the amplitudes, D the curve, on the battle camera.
uint32_t* shake(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  uint32_t* next = EftOpNext(op, &d, EftOp3(op, &a, &b, &c));
  if (BattleCamera* cam = BattleCameraCurrent()) CamRequestShake(cam, EftInt(a), EftInt(d), EftFloat(b), EftFloat(c));
  return next;
}

// 20: W 0 B = A on the ground below it, 1 B = the ground's height there.
uint32_t* ground(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* w = EftOp2(op, &a, &b);
  if (w[0] > 1) {
    EftScriptFault(op.instance, "unknown form of opcode 22 sub-code 20");
    return nullptr;
  }
  const SdkVec3 point = vec_at(a);
  const float height = StgColGroundHeight(&point);
  if (w[0] == 0) vec_at(b) = {point.x, height, point.z};
  else EftSetFloat(b, height);
  return w + 1;
}

uint32_t* camera_distance(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* next = EftOp1(op, &x);
  if (const BattleCamera* cam = BattleCameraCurrent()) EftSetFloat(x, VecDistance(&cam->eye, &cam->target));
  return next;
}

// 34: the heading of the view's z axis in degrees.
void float_results(const EftOp& op, float v) {
  uint32_t word;
  EftSetFloat(&word, v);
  EftSetResults(op, static_cast<int32_t>(word));
}

uint32_t* camera_heading(const EftOp& op) {
  const SdkMat4* m = view_matrix();
  if (m != nullptr) float_results(op, MathWrapDeg(kRadiansToDegrees * atan2f(m->rows[2].x, -m->rows[2].z)));
  return op.pc + 1;
}

// 30: sounds by W on id or request A: play (r27/r28 = 1), pan from point B, volume B or a
// random one, stop, level B, or fighter A's voice B.
uint32_t* sound(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  uint32_t* w = EftOpNext(op, &d, EftOp3(op, &a, &b, &c));
  auto* request = reinterpret_cast<SndRequest*>(EftAddress(*a));
  const bool live = request != nullptr;
  switch (w[0]) {
    case 0: SndPlay(EftInt(a)), EftSetResults(op, 1); break;
    case 1: if (live) SndReqSetPanFromPoint(request, &vec_at(b), 1.0f); break;
    case 2: if (live) SndReqSetVolume(request, EftFloat(b)); break;
    case 3: if (live) SndReqSetVolume(request, effect_rand(0.92f, 1.08f)); break;
    case 4: SndStopSlot(EftInt(a)); break;
    case 5: if (live) SndReqApplyLevel(request, EftFloat(b)); break;
    case 6: {
      const FighterObject* f = fighter_at(a);
      if (f != nullptr && (f->status[0] & kVoiceOfOwner) != 0) f = ChrGetOwner(f);
      if (f != nullptr) EftSetResults(op, ChrPlayVoice(EftInt(b), f->player));
      break;
    }
    default: break;
  }
  return w + 1;
}

// 36: A = colour B with each byte moved by its own draw in [-C, C], kept in 0-255.
uint32_t* colour_jitter(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr;
  uint32_t* next = EftOp3(op, &a, &b, &c);
  const int32_t spread = EftInt(c);
  uint32_t out = 0;
  for (int i = 0; i < 4; ++i) {
    int32_t byte = static_cast<int32_t>((*b >> (8 * i)) & 0xFF);
    MathClampAddIntRef(&byte, EftRandInt(-spread, spread), 0, 255);
    out |= static_cast<uint32_t>(byte) << (8 * i);
  }
  *a = out;
  return next;
}

// 40: on the height of B's translation: 0 set to A, 1 read into A, 2 add A, 3 subtract A.
uint32_t* matrix_height(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* w = EftOp2(op, &a, &b);
  SdkMat4* m = matrix_at(b);
  if (m == nullptr) return w + 1;
  float& y = m->rows[3].y;
  switch (w[0]) {
    case 0: y = EftFloat(a); break;
    case 1: EftSetFloat(a, y); break;
    case 2: y += EftFloat(a); break;
    case 3: y -= EftFloat(a); break;
    default: break;
  }
  return w + 1;
}

// 70: on fighter A's own set, a capsule at node C of binding B's model (every binding for a
// negative B), offset (E, F, G) x 0.01 (z mirrored with the pose), radius D x 0.005.
uint32_t* binding_capsule(const EftOp& op) {
  uint32_t* c[7] = {};
  uint32_t* next = EftOp2(op, &c[0], &c[1]);
  for (int i = 2; i < 7; ++i) next = EftOpNext(op, &c[i], next);
  FighterObject* f = fighter_at(c[0]);
  if (f == nullptr) return next;
  const uint32_t* motion = EftAddress(f->side_record);
  const float z = (motion != nullptr && (motion[0] & kMirrored) != 0) ? -0.01f : 0.01f;
  const SdkVec3 zero{0.0f, 0.0f, 0.0f};
  const SdkVec3 offset{EftFloat(c[4]) * 0.01f, EftFloat(c[5]) * 0.01f, EftFloat(c[6]) * z};
  EftEachBinding(op.instance, EftInt(c[1]), [&](EftBinding* binding) {
    const float* node = binding->model != nullptr ? MdlNodeWorldMatrix(binding->model, EftInt(c[2])) : nullptr;
    if (node != nullptr) {
      HitSetAddCapsule(&f->attack_set, nullptr, &zero, reinterpret_cast<const SdkMat4*>(node), &offset,
                       EftFloat(c[3]) * 0.005f);
    }
  });
  return next;
}

// 126: A = point of segment B, steps C, step D on the table of n points the relative word
// after n names; 129: A = step C of B steps between points D and E.
uint32_t* spline(const EftOp& op) {
  uint32_t* c[5] = {};
  uint32_t* next = EftOp2(op, &c[0], &c[1]);
  const int operands = op.arg == 126 ? 4 : 5;
  for (int i = 2; i < operands; ++i) next = EftOpNext(op, &c[i], next);
  if (op.arg == 126) {
    const int32_t n = EftInt(next);
    const auto* points = reinterpret_cast<const SdkVec3*>(relative(next + 1));
    // The first segment reads a third point: a table of two gives its second again rather
    // than the words behind it.
    SdkVec3 pair[3];
    if (n == 2) pair[0] = points[0], pair[1] = pair[2] = points[1];
    EftSplinePoint(&vec_at(c[0]), n, n == 2 ? pair : points, EftInt(c[1]), EftInt(c[2]), EftInt(c[3]));
    return next + 2;
  }
  const SdkVec3 points[3] = {vec_at(c[3]), vec_at(c[4]), vec_at(c[4])};
  EftSplinePoint(&vec_at(c[0]), 2, points, 0, EftInt(c[1]), EftInt(c[2]));
  return next;
}

// 127: A's matrix = the rotation at C between entries B and B + 1 of the relative table.
uint32_t* table_rotation(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr;
  uint32_t* next = EftOp3(op, &a, &b, &c);
  const float* entry = relative(next) + 3 * EftInt(b);
  blend_into(matrix_at(a), entry, entry + 3, EftFloat(c));
  return next + 1;
}

// 130: A's matrix = the rotation at B between the angle triples C and D.
uint32_t* pair_rotation(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  uint32_t* next = EftOpNext(op, &d, EftOp3(op, &a, &b, &c));
  blend_into(matrix_at(a), reinterpret_cast<const float*>(c), reinterpret_cast<const float*>(d), EftFloat(b));
  return next;
}

// 128: A = the translation of B's matrix minus C's.
uint32_t* translation_difference(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr;
  uint32_t* next = EftOp3(op, &a, &b, &c);
  const SdkMat4 *m = matrix_at(b), *n = matrix_at(c);
  if (m == nullptr || n == nullptr) return next;
  const SdkVec3 p = row3(*m, 3), q = row3(*n, 3);
  vec_at(a) = {p.x - q.x, p.y - q.y, p.z - q.z};
  return next;
}

// 152: the angle between vectors A and B in degrees, the arcsine table's entry at (cosine + 1) x
// 8192, clamped to the table.
uint32_t* vector_angle(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = EftOp2(op, &a, &b);
  const SdkVec3 &u = vec_at(a), &v = vec_at(b);
  const float cosine = sdk_vec3_dot(&u, &v) / (sdk_vec3_length(&u) * sdk_vec3_length(&v));
  float_results(op, static_cast<float>(MathAcosOfCosine(cosine)) * kUnitsToDegrees);
  return next;
}

}  // namespace eft_battle
