// Group 81: the stage collision objects. Made from ".col" resources or as volume objects of
// box and sphere parts, put on the active list, switched on and off, their triangles' flags
// changed, and the collision system started and ended. The objects are the fighters' room's;
// these rows fetch the operands and pass them on.
#include "core/base/sys_work.h"
#include "fighters/stage_col_flags.h"
#include "fighters/stage_collision.h"
#include "script/seq_commands.h"

namespace {

constexpr uint32_t kModeByte = 0xFF;

StageCollisionObject* object_at(const uint32_t* operand) {
  return reinterpret_cast<StageCollisionObject*>(*operand);
}
// A part without a matrix of its own is placed by the identity the volumes share.
const SdkMat4* matrix_or_identity(const uint32_t* operand) {
  const auto* matrix = reinterpret_cast<const SdkMat4*>(*operand);
  return matrix != nullptr ? matrix : reinterpret_cast<const SdkMat4*>(GameSysWork.unit_matrix);
}

uint32_t* create(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  SeqInline in{SeqOp1(cmd, &op)};
  const auto mode = static_cast<int32_t>(static_cast<uint32_t>(in.word()) & kModeByte);
  const char* name = reinterpret_cast<const char*>(in.at);
  SeqSetResult(cmd.thread, SeqWordOf(StgColCreate(name, *op, mode)));
  return SeqSkipText(in.at);
}
uint32_t* find_data(const SeqCmd& cmd) {
  uint32_t* text = cmd.pc + 1;
  SeqSetResult(cmd.thread, SeqWordOf(StgColFindData(reinterpret_cast<const char*>(text))));
  return SeqSkipText(text);
}
template <void (*fn)(StageCollisionObject*)>
uint32_t* on_object(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = SeqOp1(cmd, &op);
  fn(object_at(op));
  return next;
}
// The active list holds objects; a null one would be linked as the list's own head.
uint32_t* add_to_scene(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = SeqOp1(cmd, &op);
  StgColAddToScene(SeqObject<StageCollisionObject>(cmd, op));
  return next;
}
uint32_t* assign_id(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = SeqOp1(cmd, &op);
  StgColGiveId(SeqObject<StageCollisionObject>(cmd, op));
  return next;
}
uint32_t* alloc_parts(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  const int32_t made = StgColAllocParts(SeqObject<StageCollisionObject>(cmd, ops.op[0]), SeqInt(ops.op[1]));
  SeqSetResult(cmd.thread, static_cast<uint32_t>(made) & kModeByte);
  return ops.next;
}
uint32_t* part_sphere(const SeqCmd& cmd) {
  const SeqOperands<4> ops(cmd);
  SeqInline in{ops.next};
  const int32_t part = in.word();
  const auto bits = static_cast<uint32_t>(in.word());
  StgColSetSpherePart(object_at(ops.op[0]), part, matrix_or_identity(ops.op[1]), SeqVecAt(ops.op[2]),
                      SeqFloat(ops.op[3]), bits);
  return in.at;
}
uint32_t* alloc_object(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = SeqOp1(cmd, &op);
  SeqSetResult(cmd.thread, SeqWordOf(StgColAllocObject()));
  return next;
}
// Selector 0 switches the object off (queries pass it over), 1 on; others never end.
uint32_t* switch_object(const SeqCmd& cmd) {
  const int32_t selector = SeqByte2(cmd.pc);
  if (selector < 0 || selector > 1) return SeqStops(cmd);
  uint32_t* op = nullptr;
  uint32_t* next = SeqOp1(cmd, &op);
  StageCollisionObject* object = object_at(op);
  if (object == nullptr) return next;
  if (selector == 0) {
    object->flags &= ~kStgColEnabled;
  } else {
    object->flags |= kStgColEnabled;
  }
  return next;
}
uint32_t* tri_flags_named(const SeqCmd& cmd) {
  const SeqOperands<3> ops(cmd);
  const char* name = reinterpret_cast<const char*>(ops.next);
  StgColObjSetFlagsByName(name, *ops.op[1], *ops.op[2], object_at(ops.op[0]));
  return SeqSkipText(ops.next);
}
uint32_t* part_box(const SeqCmd& cmd) {
  const SeqOperands<4> ops(cmd);
  SeqInline in{ops.next};
  const int32_t part = in.word();
  const auto word = static_cast<uint32_t>(in.word());
  StgColSetPartVolume(object_at(ops.op[0]), part, matrix_or_identity(ops.op[1]), SeqVecAt(ops.op[2]),
                      SeqVecAt(ops.op[3]), word);
  return in.at;
}
uint32_t* tri_flags(const SeqCmd& cmd) {
  const SeqOperands<3> ops(cmd);
  StgColObjSetAllFlags(*ops.op[1], *ops.op[2], object_at(ops.op[0]));
  return ops.next;
}
uint32_t* set_transform(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  StageCollisionObject* object = SeqObject<StageCollisionObject>(cmd, ops.op[0]);
  const auto* matrix = SeqObject<const SdkMat4>(cmd, ops.op[1]);
  object->transform = *matrix;
  return ops.next;
}
uint32_t* tri_flags_where(const SeqCmd& cmd) {
  const SeqOperands<4> ops(cmd);
  StgColObjSetFlags(*ops.op[1], *ops.op[2], *ops.op[3], object_at(ops.op[0]));
  return ops.next;
}
template <void (*fn)()>
uint32_t* plain(const SeqCmd& cmd) {
  fn();
  return cmd.pc + 1;
}

constexpr SeqSubRow kCollisionRows[] = {
    {0x00, 0, create},          {0x01, 0, find_data},         {0x02, 0, on_object<StgColFree>},
    {0x04, 0, add_to_scene},    {0x05, 0, alloc_parts},       {0x06, 0, part_sphere},
    {0x07, 0, alloc_object},    {0x08, 0, assign_id},         {0x0A, 0, switch_object},
    {0x0B, 0, tri_flags_named}, {0x0C, 0, part_box},          {0x0D, 0, tri_flags},
    {0x0E, 0, set_transform},   {0x0F, 0, tri_flags_where},   {0x1E, 0, plain<StgColInit>},
    {0x1F, 0, plain<StgColTerm>},
};
constexpr SeqSubTable kCollisionTable = SeqSubTableOf(kCollisionRows);

}  // namespace

extern "C" uint32_t* SeqGroupStageCollision(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kCollisionTable, context, thread, pc);
}
