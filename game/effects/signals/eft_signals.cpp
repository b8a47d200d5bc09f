/*
 * Fills the one message context in GameSysWork and then sends a message, so that listeners can
 * read the signal's owner, code and arguments from it. Script signals pick a fill function from a
 * table by number; placed signals build an orientation matrix from flags and angles first. Because
 * the context is shared and is not cleared here between signals, a slot that a signal does not
 * write keeps its earlier value. Each path therefore has to finish its writes before it sends.
 */
#include "effects/signals/eft_signals.h"

#include "battle/battle_state.h"
#include "core/base/math_rotations.h"
#include "core/base/math_tables.h"
#include "core/base/math_utils.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "effects/system/eft_kills.h"
#include "effects/system/eft_listeners.h"
#include "render3d/model/mdl_nodes.h"
#include "render3d/model/model_instance.h"
#include "render3d/view/view_camera.h"
#include "sdk/math.h"
#include "sdk/string.h"

namespace {

constexpr int32_t kHitSpotCode = 52;
constexpr uint32_t kMirroredPose = 0x4;
constexpr int32_t kFullTurn = 0x10000, kQuarterTurn = 0x4000, kThreeQuarterTurn = 0xC000;
// 65536 / 360, degrees to 16-bit angle units: 90 degrees become 16384, which is kQuarterTurn.
constexpr float kDegreesToUnits = 182.04445f;

SysWork& ctx() { return GameSysWork; }

float as_float(uint32_t word) {
  float value;
  memcpy(&value, &word, 4);
  return value;
}

// The fourth component is left alone; set_vector4 is the variant that also sets it to 1.
void set_vector(int v, float x, float y, float z) {
  ctx().msg_vectors[v][0] = x;
  ctx().msg_vectors[v][1] = y;
  ctx().msg_vectors[v][2] = z;
}

void set_vector(int v, const SdkVec3& p) { set_vector(v, p.x, p.y, p.z); }

void set_vector_words(int v, const uint32_t* w) { set_vector(v, as_float(w[0]), as_float(w[1]), as_float(w[2])); }

// An entry's view of its call.
struct Entry {
  const FighterObject* owner;
  ModelInstance* model;
  // Points at the entry's first operand; how many words belong to the entry is kept in
  // kSignalTable.
  const uint32_t* w;
};

// The node's world matrix: refreshed when the owner's own model is given, else as kept.
float* node_matrix(const Entry& e, uint32_t node) {
  if (e.model == nullptr) return nullptr;
  const int32_t n = static_cast<int32_t>(node);
  // The fighter holds its model as a 32-bit word, so the pointer is cut to that width for the
  // comparison.
  if (e.owner != nullptr && e.owner->model == static_cast<uint32_t>(reinterpret_cast<uintptr_t>(e.model))) {
    return MdlNodeMatrix(e.model, n);
  }
  return MdlNodeWorldMatrix(e.model, n);
}

bool mirrored(const FighterObject* owner) {
  if (owner == nullptr || owner->side_record == 0) return false;
  return (*reinterpret_cast<const uint32_t*>(static_cast<uintptr_t>(owner->side_record)) & kMirroredPose) != 0;
}

// Copies bits without converting them. Several entries send the same words through both ints and
// floats, so 0x3F800000 arrives as 1065353216 in one array and 1.0 in the other.
void ints(int first, const uint32_t* w, int count) {
  for (int i = 0; i < count; ++i) ctx().msg_int[first + i] = static_cast<int32_t>(w[i]);
}

void floats(int first, const uint32_t* w, int count) {
  for (int i = 0; i < count; ++i) ctx().msg_float[first + i] = as_float(w[i]);
}

// The node entries' common tail: the vector of w1-w3, the model in D2 and the node's
// matrix in D.
void node_entry(const Entry& e, bool with_vector) {
  if (with_vector) set_vector_words(0, e.w + 1);
  ctx().msg_data[1] = e.model;
  // This slot decides whether a kIfData entry is sent: a null matrix here suppresses the
  // broadcast.
  ctx().msg_data[0] = node_matrix(e, e.w[0]);
}

// Node A's point of the offset, node B's turn of the direction from two angles.
void two_node_direction(const Entry& e) {
  // Mirroring reverses the yaw within a full turn: 0x1000 becomes 0xF000.
  const int32_t yaw = mirrored(e.owner) ? kFullTurn - static_cast<int32_t>(e.w[6]) : static_cast<int32_t>(e.w[6]);
  const int32_t a = static_cast<int32_t>(e.w[0]), b = static_cast<int32_t>(e.w[4]);
  float* da = e.model != nullptr ? MdlNodeMatrix(e.model, a) : nullptr;
  float* db = e.model != nullptr ? MdlNodeMatrix(e.model, b) : nullptr;
  // Stored even when null. The entries built on this function are all kAlways, so their listeners
  // can receive a null matrix.
  ctx().msg_data[0] = da;
  ctx().msg_data[1] = db;
  SdkVec3 dir;
  MathDirFromAngles(&dir, kThreeQuarterTurn - yaw, -(static_cast<int32_t>(e.w[5]) + kQuarterTurn));
  const SdkVec3 offset = {as_float(e.w[1]), as_float(e.w[2]), as_float(e.w[3])};
  // A node without a bone has no place: its vector is left as it was.
  if (da != nullptr) {
    SdkVec3 p;
    MtxTransformPoint(&p, reinterpret_cast<const SdkMat4*>(da), &offset);
    set_vector(0, p);
  }
  if (db != nullptr) {
    SdkVec3 v;
    MtxRotateVector(&v, reinterpret_cast<const SdkMat4*>(db), &dir);
    set_vector(1, v);
  }
  // The offset and direction are also passed on as they were before the node matrices were
  // applied.
  set_vector(2, offset);
  set_vector(3, dir);
  ctx().msg_int[0] = a;
  ctx().msg_int[1] = b;
}

void entry_0(const Entry& e) { ctx().msg_data[0] = e.model; }
void entry_1(const Entry& e) {
  ints(0, e.w, 1);
  ctx().msg_data[0] = node_matrix(e, e.w[0]);
}
void entry_2(const Entry& e) {
  ctx().msg_data[0] = node_matrix(e, e.w[0]);
  ints(0, e.w, 2);
  floats(1, e.w + 1, 1);
}
void entry_3(const Entry& e) {
  ctx().msg_data[0] = node_matrix(e, e.w[0]);
  ints(0, e.w, 2);
  floats(0, e.w + 2, 1);
}
void entry_4(const Entry& e) {
  ctx().msg_data[0] = node_matrix(e, e.w[0]);
  ints(0, e.w, 3);
  floats(0, e.w + 3, 2);
}
void entry_5(const Entry& e) {
  ints(0, e.w, 1);
  node_entry(e, true);
  ints(1, e.w, 1);
}
void entry_6(const Entry& e) {
  two_node_direction(e);
  // The model goes in the third slot because the two node matrices hold the first two.
  ctx().msg_data[2] = e.model;
}
void entry_7(const Entry& e) {
  ints(0, e.w, 1);
  ints(1, e.w + 4, 1);
  node_entry(e, true);
}
void entry_8(const Entry& e) {
  ints(0, e.w, 3);
  node_entry(e, false);
}
void entry_9(const Entry& e) {
  ints(0, e.w, 1);
  ints(1, e.w + 4, 3);
  floats(0, e.w + 7, 1);
  node_entry(e, true);
}
void entry_10(const Entry& e) {
  ints(0, e.w, 1);
  ints(1, e.w + 4, 1);
  floats(0, e.w + 5, 1);
  node_entry(e, true);
}
void entry_11(const Entry& e) {
  ints(0, e.w, 1);
  ints(1, e.w + 4, 2);
  node_entry(e, true);
}
// Words 4 to 6 go out both as integers and as floats. They take I0 to I2, so the node number goes
// in I10 instead of I0.
void entry_12(const Entry& e) {
  ints(0, e.w + 4, 3);
  floats(0, e.w + 4, 3);
  ctx().msg_int[10] = static_cast<int32_t>(e.w[0]);
  node_entry(e, true);
}
void entry_13(const Entry& e) {
  ctx().msg_data[0] = e.model;
  ints(0, e.w, 2);
  floats(0, e.w, 2);
}
void entry_14(const Entry& e) {
  ctx().msg_data[0] = e.model;
  ints(0, e.w, 3);
  floats(0, e.w, 3);
}
void entry_15(const Entry& e) {
  ctx().msg_data[0] = e.model;
  set_vector_words(0, e.w);
}
void entry_16(const Entry& e) {
  two_node_direction(e);
  ints(2, e.w + 7, 1);
}
void entry_17(const Entry& e) {
  two_node_direction(e);
  floats(0, e.w + 7, 2);
  ints(2, e.w + 9, 2);
}
void entry_18(const Entry& e) {
  two_node_direction(e);
  floats(2, e.w + 7, 1);
  // Converted by value, unlike the bit copies elsewhere: 2.9 in word 7 gives I2 = 2, while F2
  // keeps 2.9.
  ctx().msg_int[2] = static_cast<int32_t>(as_float(e.w[7]));
  ints(3, e.w + 8, 1);
}
// I4 is not written, so it still holds what was there before; word 6 travels as F0.
void entry_19(const Entry& e) {
  ints(0, e.w, 1);
  ints(1, e.w + 4, 2);
  ints(3, e.w + 7, 1);
  ctx().msg_int[5] = static_cast<int32_t>(e.w[8]);
  floats(0, e.w + 6, 1);
  node_entry(e, true);
}
void entry_20(const Entry& e) {
  ctx().msg_data[0] = e.model;
  ints(0, e.w, 4);
  floats(0, e.w, 4);
}
void entry_21(const Entry& e) {
  ctx().msg_data[0] = e.model;
  floats(0, e.w, 3);
  ints(0, e.w + 3, 1);
}
void entry_22(const Entry& e) {
  ints(0, e.w, 1);
  ints(1, e.w + 4, 3);
  node_entry(e, true);
}

// kIfData sends only if the first data slot is set after the fill; kAlways sends regardless.
enum Send : uint8_t { kAlways, kIfData };

struct SignalEntry {
  // Has to be one more than the highest operand index the fill function reads. The script resumes
  // after this many words, so a wrong count would make it read operands as commands.
  uint8_t words;
  Send send;
  void (*fill)(const Entry&);
};

// The script's entry number is the index, so the order of the rows is part of the script format.
constexpr SignalEntry kSignalTable[kEftSignalEntries] = {
    {0, kAlways, entry_0},  {1, kIfData, entry_1},   {2, kIfData, entry_2},   {3, kIfData, entry_3},
    {5, kIfData, entry_4},  {4, kIfData, entry_5},   {7, kAlways, entry_6},   {5, kIfData, entry_7},
    {3, kIfData, entry_8},  {8, kIfData, entry_9},   {6, kIfData, entry_10},  {6, kIfData, entry_11},
    {7, kIfData, entry_12}, {2, kAlways, entry_13},  {3, kAlways, entry_14},  {3, kAlways, entry_15},
    {8, kAlways, entry_16}, {11, kAlways, entry_17}, {9, kAlways, entry_18},  {9, kIfData, entry_19},
    {4, kAlways, entry_20}, {4, kAlways, entry_21},  {7, kIfData, entry_22}};

void set_words(const FighterObject* owner, int32_t target, int32_t code) {
  ctx().kill_target = static_cast<uint32_t>(target);
  ctx().kill_code = static_cast<uint32_t>(code);
  ctx().msg_owner = const_cast<FighterObject*>(owner);
}

using Rotation = void (*)(SdkMat4*, const SdkMat4*, const int32_t*);
// Indexed by the rotation order minus one: order 1 is XYZ and order 6 is ZYX.
constexpr Rotation kRotationOrders[] = {MathMatRotXYZ, MathMatRotXZY, MathMatRotYXZ,
                                        MathMatRotYZX, MathMatRotZXY, MathMatRotZYX};

// One axis at most: x is tested before y and y before z, so flags 0x30000 mirror in x only.
void mirror(SdkMat4* p, int flags) {
  const int axis = (flags & 0x10000) != 0 ? 0 : (flags & 0x20000) != 0 ? 1 : (flags & 0x40000) != 0 ? 2 : -1;
  if (axis < 0) return;
  for (SdkVec4& row : p->rows) (&row.x)[axis] = -(&row.x)[axis];
}

// Turns P toward the camera from `position`; nothing without a current view.
void face_camera(SdkMat4* p, const SdkVec3* position) {
  const ViewCamera* view = ViewGetCurrent();
  if (view == nullptr) return;
  SdkVec3 dir, up, right;
  sdk_vec3_sub(&dir, position, &view->eye);
  sdk_vec3_normalize(&dir, &dir);
  EftFaceUp(&up, view, &dir, position);
  sdk_vec3_cross(&right, &up, &dir);
  sdk_vec3_normalize(&right, &right);
  SdkMat4 f;
  memcpy(&f, GameSysWork.unit_matrix, sizeof f);
  // The third row points from the position back to the eye. The right vector is negated along with
  // it, because flipping just one of them would turn the rotation into a mirror image.
  f.rows[0] = {-right.x, -right.y, -right.z, f.rows[0].w};
  f.rows[1] = {up.x, up.y, up.z, f.rows[1].w};
  f.rows[2] = {-dir.x, -dir.y, -dir.z, f.rows[2].w};
  sdk_mat4_mul(p, &f, p);
}

void set_vector4(int v, const SdkVec3* p) {
  set_vector(v, *p);
  ctx().msg_vectors[v][3] = 1.0f;
}

}  // namespace

extern "C" {

const uint32_t* EftSpawnByKind(void*, int32_t code, uint32_t n, int32_t target, const FighterObject* owner,
                               ModelInstance* data, const uint32_t* words) {
  // Tested before the context is touched, so a bad number leaves the previous signal's words
  // intact.
  if (n >= kEftSignalEntries) return nullptr;
  set_words(owner, target < 0 ? ChrOwnerId(owner) : target, code);
  const SignalEntry& entry = kSignalTable[n];
  entry.fill({owner, data, words});
  if (entry.send == kAlways || ctx().msg_data[0] != nullptr) EftSlotBroadcast(kTaskMsgKill);
  // The script moves on even if nothing was sent: entry 4 on a node without a matrix stays silent
  // but still consumes its 5 words.
  return words + entry.words;
}

const uint32_t* EftSignalReserved(uint32_t n, uint32_t, const uint32_t* words) {
  return n < kEftSignalReservedEntries ? words : nullptr;
}

int EftSignalToList(const FighterObject* owner, int32_t target, int32_t code, uint32_t message, uint32_t limit) {
  set_words(owner, target, code);
  return TaskSendList(18, message, limit);
}

int EftSignalHitSpot(const FighterObject* owner, int32_t a, int32_t b, float x, float y, float z, float w) {
  ctx().msg_int[25] = a;
  ctx().msg_int[13] = b;
  ctx().msg_float[0] = x;
  ctx().msg_float[1] = y;
  ctx().msg_float[12] = z;
  ctx().msg_float[13] = w;
  return EftSignalToList(owner, 0, kHitSpotCode, kTaskMsgKill, 1);
}

void EftFaceUp(SdkVec3* out, const ViewCamera* view, const SdkVec3* dir, const SdkVec3* point) {
  SdkVec3 u;
  // Compares against unit length, so `dir` should be normalized. This branch takes directions with
  // |y| above 0.9999.
  if (1.0f - fabsf(dir->y) < 0.0001f) {
    const float s = sqrtf(dir->y * dir->y + dir->z * dir->z);
    // These products are the divisors below. For (0, 1, 0), s is 1 and s * z is 0, so the view's
    // own up is used and the roll step is skipped. In the other branch, (0, 0, 1) ends the same
    // way because x is 0.
    if (s * dir->y == 0.0f || s * dir->z == 0.0f) {
      ViewUpForPoint(view, point, out);
      return;
    }
    u = {s, -dir->x / (s * dir->y), -dir->x / (s * dir->z)};
  } else {
    const float s = sqrtf(dir->z * dir->z + dir->x * dir->x);
    if (s * dir->x == 0.0f || s * dir->z == 0.0f) {
      ViewUpForPoint(view, point, out);
      return;
    }
    u = {-dir->y / (s * dir->x), s, -dir->y / (s * dir->z)};
  }
  // The roll is in degrees and is undone with the opposite sign: a roll of 90 gives r = -16384.
  const int32_t r = static_cast<int32_t>(kDegreesToUnits * -view->roll);
  const float c = MathCos16(r), sn = MathSin16(r), k = 1.0f - c;
  SdkVec3 n;
  sdk_vec3_normalize(&n, dir);
  // Axis-angle rotation about the normalized direction. With no roll, c is 1 and k is 0, which
  // leaves the identity, and `u` is only normalized.
  const SdkMat4 rot = {{{c + k * n.x * n.x, k * n.x * n.y + n.z * sn, k * n.x * n.z - n.y * sn, 0.0f},
                        {k * n.x * n.y - n.z * sn, c + k * n.y * n.y, k * n.y * n.z + n.x * sn, 0.0f},
                        {k * n.x * n.z + n.y * sn, k * n.y * n.z - n.x * sn, c + k * n.z * n.z, 0.0f},
                        {0.0f, 0.0f, 0.0f, 1.0f}}};
  MtxRotateVector(out, &rot, &u);
  sdk_vec3_normalize(out, out);
}

// The angles, the position and the three vectors in `words` are read whatever the flags say, so
// none of them may be null; only `base` may.
int EftSignalPlaced(const FighterObject* owner, int32_t target, int32_t code, const SdkVec3* position,
                    int32_t flags, const SdkVec3* angles, const SdkMat4* base, const EftPlacedWords* words,
                    uint32_t message) {
  SdkMat4 p;
  sdk_mat4_identity(&p);
  const int32_t order = flags & 0xF;
  // Order 0 skips the base, mirror and camera steps too, and P stays the identity. Flags of -1
  // need their own test because their low four bits read as 15. Orders 7 to 15 add no rotation but
  // still run the later steps.
  if (order != 0 && flags != -1) {
    if (order <= 6) {
      // Fractions of a unit are dropped: 45 degrees give 8192.
      const int32_t units[3] = {static_cast<int32_t>(angles->x * kDegreesToUnits),
                                static_cast<int32_t>(angles->y * kDegreesToUnits),
                                static_cast<int32_t>(angles->z * kDegreesToUnits)};
      kRotationOrders[order - 1](&p, &p, units);
    }
    if (base != nullptr) {
      sdk_mat4_mul(&p, base, &p);
      // P carries orientation only, so the translation brought in by the base is cleared; the
      // place travels separately in V7.
      p.rows[3] = {0.0f, 0.0f, 0.0f, p.rows[3].w};
    }
    // Follows the base so that the flip applies to the combined matrix, and comes before the
    // camera turn.
    mirror(&p, flags);
    if ((flags & 0x200000) != 0) face_camera(&p, position);
  }
  SysWork& c = ctx();
  c.msg_int[25] = flags;
  c.msg_int[12] = words->i12;
  c.msg_int[13] = words->i13;
  c.msg_int[14] = words->i14;
  c.msg_int[15] = words->i15;
  for (int i = 0; i < 5; ++i) c.msg_int[16 + i] = words->i16_20[i];
  c.msg_int[21] = words->i21;
  c.msg_float[11] = words->f11;
  // V9 receives the angles in degrees as given, not the converted units.
  set_vector4(9, angles);
  set_vector4(7, position);
  set_vector4(8, words->v8);
  set_vector4(5, words->v5);
  set_vector4(6, words->v6);
  c.msg_matrix = p;
  // The target, code and owner complete the context; the broadcast must stay the last step, and
  // its result is returned.
  set_words(owner, target, code);
  return EftSlotBroadcast(message);
}

}  // extern "C"
