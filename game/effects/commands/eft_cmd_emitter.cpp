// Command 25: effect data sets found, loaded and bound; emitters created from a data slot and
// a definition and placed at vectors, matrices and the nodes of fighters and models (fixed
// there, following them or facing the target); emitters and particles stopped and freed in
// bulk; the effect time scale and the end of every timed scale.
#include "core/base/math_rotations.h"
#include "core/base/math_utils.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "effects/commands/eft_cmd_cells.h"
#include "effects/common/eft_rand.h"
#include "effects/common/eft_rigid_inverse.h"
#include "effects/particles/eft_batches.h"
#include "effects/particles/eft_data_slots.h"
#include "effects/particles/eft_particle.h"
#include "effects/system/eft_kills.h"
#include "effects/system/eft_manager.h"
#include "files/res_cache.h"
#include "fighters/chr_slots.h"
#include "render3d/model/mdl_nodes.h"
#include "script/seq_records.h"
#include "sdk/string.h"

namespace {

using eft_cmd::emitter_at;
using eft_cmd::fetch;
using eft_cmd::fighter_at;
using eft_cmd::Instr;
using eft_cmd::matrix_at;

constexpr uint32_t kEffectSetType = 0x20;
constexpr uint32_t kKeepLife = 0xFFFFFFFFu;
constexpr uint32_t kEndTimedScales = 1016;
constexpr int kNameLimit = 63;
constexpr int32_t kNegQuarterTurn = -0x4000;

// Emitter (slot, definition) on list 0.
EftpsEmitter* create(const uint32_t* w) { return EftpsEmitterCreate(0, w[0], w[1]); }

// A life word other than -1 becomes the emitter's life, the word read as unsigned.
void set_life(EftpsEmitter* e, uint32_t word) {
  if (word != kKeepLife) e->life = static_cast<float>(word);
}

void set_local(EftpsEmitter* e, const SdkMat4& m, const SdkVec3& translation) {
  e->local = m;
  e->local.rows[3] = {translation.x, translation.y, translation.z, 1.0f};
  e->kind |= kDefLocalMatrix;
}

void follow(EftpsEmitter* e, const SdkMat4* matrix, const SdkVec3& offset) {
  e->follow = matrix;
  e->local_offset = offset;
  e->kind |= kDefFollow;
}

SdkVec3 random_offset(const uint32_t* w) {
  SdkVec3 v;
  float* c = &v.x;
  for (int i = 0; i < 3; ++i) {
    const auto r = static_cast<float>(static_cast<int32_t>(w[i]));
    c[i] = effect_rand(-r, r) * 0.01f;
  }
  return v;
}

// The data set of a resource name and the caller's flags, or 0 (also for no name).
uint32_t find_data_set(const char* name, uint32_t flags) {
  const ResEntry* entry = name != nullptr ? find_resource(name, flags | kEffectSetType) : nullptr;
  return entry != nullptr ? EftWordOf(entry->data) : 0;
}

// 0: the set of a name at the address in A (form not 0, flags B) or inline (form 0, flags A).
// An inline name runs to the first word holding a zero byte; one of more than 63 characters
// stops the script.
uint32_t* find_set(void* context, void* thread, uint32_t* pc, uint32_t, int caller) {
  uint32_t* a = nullptr;
  uint32_t* w = EftCmdOperand(context, thread, &a, pc, caller);
  if (*w != 0) {
    uint32_t* b = nullptr;
    uint32_t* next = EftCmdOperand(context, thread, &b, w + 1, caller);
    EftCmdSetResults(thread, find_data_set(reinterpret_cast<const char*>(EftAddress(*a)), *b), caller);
    return next;
  }
  const char* name = reinterpret_cast<const char*>(w + 1);
  const int length = static_cast<int>(strnlen(name, kNameLimit + 1));
  if (length > kNameLimit) return EftCmdMalformed(context, pc, caller, "effect data set name longer than 63 characters");
  EftCmdSetResults(thread, find_data_set(name, *a), caller);
  return w + 1 + length / 4 + 1;
}

// 1: load (form 0), relocate and check (1, both results the slot or -1) or bind (2) set A.
uint32_t* load_set(void* context, void* thread, uint32_t* pc, uint32_t, int caller) {
  const Instr in = fetch(context, thread, pc, caller, 1);
  auto* set = reinterpret_cast<EftDataSet*>(EftAddress(*in.cells[0]));
  if (set == nullptr) return in.next + 1;
  switch (*in.next) {
    case 0: EftDataLoad(set); break;
    case 1: EftCmdSetResults(thread, static_cast<uint32_t>(EftDataRelocateCheck(set)), caller); break;
    case 2: EftDataBind(set); break;
    default: break;
  }
  return in.next + 1;
}

// 2: set A loaded into slot B; 3: its batches for owner B from the specs at w0, slot w1.
uint32_t* set_slot(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  const Instr in = fetch(context, thread, pc, caller, 2);
  auto* set = reinterpret_cast<EftDataSet*>(EftAddress(*in.cells[0]));
  if (sub == 2) {
    if (set != nullptr) EftDataLoadAt(set, *in.cells[1]);
    return in.next;
  }
  if (set != nullptr) {
    const auto* specs = reinterpret_cast<const EftBatchSpec*>(EftCmdDataPtr(context, in.next, caller));
    EftpsBuildBatches(set, fighter_at(in.cells[1]), specs, static_cast<int32_t>(in.next[1]));
  }
  return in.next + 2;
}

// 4, 21: every particle freed (4: every emitter too); 6, 7: particles freed and emitters
// stopped in a range of slots.
uint32_t* bulk(void*, void*, uint32_t* pc, uint32_t sub, int) {
  switch (sub) {
    case 4:
      EftpsFreeAllParticles();
      EftpsEmitterKillAll();
      return pc + 1;
    case 6: EftpsFreeParticlesInSlots(pc[1], pc[1]); return pc + 2;
    case 7: EftpsStopEmittersInSlots(pc[1], pc[2]); return pc + 3;
    default: EftpsFreeAllParticles(); return pc + 1;
  }
}

// 5: the batches of slot A (form 1) or of owner id A (form 0) freed.
uint32_t* free_batches(void* context, void* thread, uint32_t* pc, uint32_t, int caller) {
  const Instr in = fetch(context, thread, pc, caller, 1);
  if (*in.next == 1) EftpsFreeBatchesBySlot(EftInt(in.cells[0]));
  else if (*in.next == 0) EftpsFreeBatchesByOwner(EftInt(in.cells[0]));
  return in.next + 1;
}

// 8: at the vector held in A with particle life w2; results 1 and the emitter (0 and 0).
uint32_t* at_vector(void* context, void* thread, uint32_t* pc, uint32_t, int caller) {
  const Instr in = fetch(context, thread, pc, caller, 1);
  uint32_t* w = in.next;
  const uint32_t* vector = EftAddress(*in.cells[0]);
  EftpsEmitter* e = vector != nullptr ? create(w) : nullptr;
  if (e != nullptr) {
    e->position = eft_cmd::vector_at(vector);
    if (w[2] != kKeepLife) e->particle_life = static_cast<uint16_t>(w[2]);
  }
  *EftCmdResultReg(thread, kSeqCondition, caller) = e != nullptr ? 1 : 0;
  *EftCmdResultReg(thread, kSeqResult, caller) = EftWordOf(e);
  return w + 3;
}

// The rows that place a new emitter on a node of a fighter or a model: where each row keeps
// its node, offset, direction and life words, and how the emitter takes the node.
struct NodeRow {
  uint8_t words;
  bool fighter;        // A is a fighter (its model's nodes; the emitter's owner), else a model
  int8_t node;         // the node word, or -1: a drawn node
  int8_t direction;    // the direction node word (then the two angle words), or -1
  uint8_t life;
  enum How : uint8_t { kAt, kFollow, kLocal, kRandomAt } how;
};

NodeRow node_row(uint32_t sub) {
  switch (sub) {
    case 9: return {7, true, 2, -1, 6, NodeRow::kAt};
    case 10: return {10, true, 2, 6, 9, NodeRow::kLocal};
    case 11: return {7, false, 2, -1, 6, NodeRow::kAt};
    case 12: return {10, false, 2, 6, 9, NodeRow::kAt};
    case 13: return {7, true, 2, -1, 6, NodeRow::kFollow};
    case 18:
    case 20: return {6, true, -1, -1, 5, NodeRow::kRandomAt};
    case 19: return {7, false, 2, -1, 6, NodeRow::kFollow};
    default: return {7, true, 2, -1, 6, NodeRow::kRandomAt};  // 24
  }
}

// A drawn body node (3-21); sub-code 20 moves four of them one down.
int32_t drawn_node(uint32_t sub) {
  const int32_t n = EftRandInt(3, 22);
  if (sub == 20 && (n == 21 || n == 18 || n == 15 || n == 11)) return n - 1;
  return n;
}

// 9-13, 18-20, 24. A null target answers 0; so does a missing node, except in the rows with
// a random offset, which keep the emitter where it was made and leave the results alone.
uint32_t* on_node(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  const Instr in = fetch(context, thread, pc, caller, 1);
  uint32_t* w = in.next;
  const NodeRow row = node_row(sub);
  FighterObject* fighter = row.fighter ? fighter_at(in.cells[0]) : nullptr;
  ModelInstance* model = row.fighter ? eft_cmd::fighter_model(fighter) : eft_cmd::model_at(in.cells[0]);
  const bool random = row.how == NodeRow::kRandomAt;
  const int32_t node_number = row.node >= 0 ? EftInt(w + row.node) : -1;
  const SdkMat4* node = !random && model != nullptr ? eft_cmd::model_node(model, node_number) : nullptr;
  EftpsEmitter* e = model != nullptr && (random || node != nullptr) ? create(w) : nullptr;
  if (e == nullptr) {
    EftCmdSetResults(thread, 0, caller);
    return w + row.words;
  }
  SdkVec3 offset;
  if (random) {
    node = eft_cmd::model_node(model, row.node >= 0 ? node_number : drawn_node(sub));
    offset = random_offset(w + (row.node >= 0 ? 3 : 2));
    if (node == nullptr) return w + row.words;
  } else {
    offset = EftCmdOffset(w + 3);
  }
  if (row.how == NodeRow::kFollow) {
    follow(e, node, offset);
  } else {
    SdkVec3 point;
    MtxTransformPoint(&point, node, &offset);
    SdkVec3 direction{};
    if (row.direction >= 0) {
      const SdkMat4* turn = eft_cmd::model_node(model, EftInt(w + row.direction));
      if (turn != nullptr) direction = eft_cmd::angles_on(turn, EftInt(w + row.direction + 1), EftInt(w + row.direction + 2));
    }
    if (row.how == NodeRow::kLocal) {
      direction.z += 0.00000001f;
      SdkMat4 m;
      sdk_mat4_identity(&m);
      MtxFromDirection(&m, 2, 1, &direction);
      MathMatRotAxis(&m, 2, kNegQuarterTurn);
      set_local(e, m, point);
    } else {
      e->position = point;
      if (row.direction >= 0) e->direction = direction;
    }
  }
  set_life(e, w[row.life]);
  if (fighter != nullptr) e->owner = fighter;
  EftCmdSetResults(thread, EftWordOf(e), caller);
  return w + row.words;
}

// 14: the local matrix the rigid inverse of matrix A, turned by three angles, at A's point
// of the offset.
uint32_t* on_inverse(void* context, void* thread, uint32_t* pc, uint32_t, int caller) {
  const Instr in = fetch(context, thread, pc, caller, 1);
  uint32_t* w = in.next;
  const SdkMat4* a = matrix_at(in.cells[0]);
  EftpsEmitter* e = a != nullptr ? create(w) : nullptr;
  if (e != nullptr) {
    SdkMat4 m;
    EftRigidInverse(&m, a);
    for (int axis = 0; axis < 3; ++axis) MathMatRotAxis(&m, axis, eft_cmd::degrees_angle(EftFloat(w + 5 + axis)));
    const SdkVec3 offset = EftCmdOffset(w + 2);
    SdkVec3 point;
    MtxTransformPoint(&point, a, &offset);
    set_local(e, m, point);
    set_life(e, w[8]);
  }
  EftCmdSetResults(thread, EftWordOf(e), caller);
  return w + 9;
}

// 23: following the matrix held in A with the offset.
uint32_t* on_matrix(void* context, void* thread, uint32_t* pc, uint32_t, int caller) {
  const Instr in = fetch(context, thread, pc, caller, 1);
  uint32_t* w = in.next;
  const SdkMat4* a = matrix_at(in.cells[0]);
  EftpsEmitter* e = a != nullptr ? create(w) : nullptr;
  if (e != nullptr) {
    follow(e, a, EftCmdOffset(w + 2));
    set_life(e, w[5]);
  }
  EftCmdSetResults(thread, EftWordOf(e), caller);
  return w + 6;
}

// 15: the emitter's frame (mode w0) scaled by w1, both results the emitter; 16: frame B
// attached, the second result the holder count. A's descriptor is in the word after the head.
uint32_t* own_frame(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  const Instr in = fetch(context, thread, pc + 1, caller, sub == 15 ? 1 : 2);
  EftpsEmitter* e = emitter_at(in.cells[0]);
  if (sub == 16) {
    *EftCmdResultReg(thread, kSeqResult, caller) =
        static_cast<uint32_t>(EftpsEmitterAttachFrame(e, eft_cmd::frame_at(in.cells[1])));
    return in.next;
  }
  EftpsFrame* f = e != nullptr ? EftpsEmitterFrame(e, static_cast<uint8_t>(in.next[0])) : nullptr;
  if (f != nullptr) sdk_vec3_scale(&f->scale, &f->scale, EftFloat(in.next + 1));
  EftCmdSetResults(thread, f != nullptr ? *in.cells[0] : 0, caller);
  return in.next + 2;
}

// 17: frame B at the fighter's node w0 moved by the offset (floats as they are).
uint32_t* frame_on_node(void* context, void* thread, uint32_t* pc, uint32_t, int caller) {
  const Instr in = fetch(context, thread, pc, caller, 2);
  EftpsFrame* f = eft_cmd::frame_at(in.cells[1]);
  const SdkMat4* node = f != nullptr ? eft_cmd::fighter_node(fighter_at(in.cells[0]), EftInt(in.next)) : nullptr;
  if (node != nullptr) {
    const SdkVec3 t = eft_cmd::translation_of(*node), offset = eft_cmd::vector_at(in.next + 1);
    sdk_vec3_add(&f->translation, &t, &offset);
  }
  return in.next + 4;
}

// 22: both results 1 when data slot A is in use.
uint32_t* slot_in_use(void* context, void* thread, uint32_t* pc, uint32_t, int caller) {
  const Instr in = fetch(context, thread, pc, caller, 1);
  EftCmdSetResults(thread, static_cast<uint32_t>(EftDataSlotInUse(*in.cells[0])), caller);
  return in.next;
}

// 25: without a target at the fighter's node point plus the offset; with one, its frame
// turned to face along the floor from the target's node to the fighter's.
uint32_t* facing(void* context, void* thread, uint32_t* pc, uint32_t, int caller) {
  const Instr in = fetch(context, thread, pc, caller, 1);
  uint32_t* w = in.next;
  FighterObject* fighter = fighter_at(in.cells[0]);
  ModelInstance* model = eft_cmd::fighter_model(fighter);
  const int32_t n = EftInt(w + 2);
  const SdkMat4* node = eft_cmd::model_node(model, n);
  EftpsEmitter* e = node != nullptr ? create(w) : nullptr;
  if (e == nullptr) {
    EftCmdSetResults(thread, 0, caller);
    return w + 10;
  }
  const SdkVec3 offset = eft_cmd::vector_at(w + 3);
  const FighterObject* target = ChrGetTarget(fighter);
  const SdkMat4* target_node = target != nullptr ? eft_cmd::fighter_node(target, n) : nullptr;
  if (target_node == nullptr) {
    if (const float* local = MdlNodeLocalMatrix(model, n)) {
      const SdkVec3 t = eft_cmd::translation_of(*reinterpret_cast<const SdkMat4*>(local));
      sdk_vec3_add(&e->position, &t, &offset);
    }
  } else if (EftpsFrame* f = EftpsEmitterFrame(e, 2)) {
    SdkVec3 d;
    MtxSubOfRows(&d, node, target_node);
    d.y = 0.0f;
    if (sdk_vec3_length(&d) == 0.0f) {
      const SdkMat4* root = eft_cmd::model_node(model, 0);
      if (root != nullptr) d = {root->rows[2].x, root->rows[2].y, root->rows[2].z};
    }
    SdkMat4 m;
    sdk_mat4_identity(&m);
    MtxFromDirection(&m, -2, 1, &d);
    for (int axis = 0; axis < 3; ++axis) MathMatRotAxis(&m, axis, eft_cmd::degrees_angle(EftFloat(w + 6 + axis)));
    SdkMat4 inverse;
    EftRigidInverse(&inverse, node);
    SdkVec3 t;
    MtxTransformPoint(&t, &inverse, &offset);
    m.rows[3] = {t.x, t.y, t.z, 1.0f};
    f->matrix = m;
  }
  if (static_cast<int32_t>(w[9]) >= 0) e->particle_life = static_cast<uint16_t>(w[9]);
  EftCmdSetResults(thread, EftWordOf(e), caller);
  return w + 10;
}

// 100: the effect time scale B frames long at A; 101: every timed scale ended.
uint32_t* time_scale(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  if (sub == 101) {
    GameSysWork.kill_code = kEndTimedScales;
    GameSysWork.kill_target = 0;
    TaskSendList(18, kTaskMsgKill, 0);
    return pc + 1;
  }
  const Instr in = fetch(context, thread, pc, caller, 2);
  EftTimeScaleStart(EftInt(in.cells[1]), EftFloat(in.cells[0]));
  return in.next;
}

constexpr EftCmdFn kRows[] = {find_set, load_set, set_slot, set_slot, bulk, free_batches, bulk, bulk, at_vector,
                              on_node, on_node, on_node, on_node, on_node, on_inverse, own_frame, own_frame,
                              frame_on_node, on_node, on_node, on_node, bulk, slot_in_use, on_matrix, on_node,
                              facing};

}  // namespace

extern "C" uint32_t* EftCmdEmitter(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  if (sub < sizeof kRows / sizeof kRows[0]) return kRows[sub](context, thread, pc, sub, caller);
  if (sub == 100 || sub == 101) return time_scale(context, thread, pc, sub, caller);
  return EftCmdMalformed(context, pc, caller, "unknown sub-code of effect command 25");
}
