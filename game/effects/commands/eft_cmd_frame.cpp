// Command 27: the shared reference frame an emitter and its particles move with: taken from
// and attached to emitters, placed at values, vectors, matrices and model nodes, turned,
// scaled, laid on the ground, and an emitter's placement moved into it.
#include "core/base/math_rotations.h"
#include "core/base/math_utils.h"
#include "effects/commands/eft_cmd_cells.h"
#include "effects/particles/eft_emitter.h"
#include "effects/script/eft_operands.h"
#include "fighters/stage_col_ray.h"
#include "render3d/model/mdl_nodes.h"
#include "shared/fighter_object.h"

namespace {

using eft_cmd::emitter_at;
using eft_cmd::fetch;
using eft_cmd::frame_at;
using eft_cmd::Instr;
using eft_cmd::matrix_at;
using eft_cmd::vector_at;

constexpr float kRadiansPerDegree = 0.017453292f;

// Component `axis` (0-2) of v, or all three for -1; any other axis changes nothing.
void set_component(SdkVec3* v, int32_t axis, float value) {
  float* c = &v->x;
  if (axis == -1) c[0] = c[1] = c[2] = value;
  else if (axis >= 0 && axis <= 2) c[axis] = value;
}

// 0: the emitter's frame (made with mode B); 12: the frame it has; both results, 0 without.
uint32_t* take(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  const Instr in = fetch(context, thread, pc, caller, sub == 0 ? 2 : 1);
  EftpsEmitter* emitter = emitter_at(in.cells[0]);
  EftpsFrame* frame = nullptr;
  if (emitter != nullptr) frame = sub == 0 ? EftpsEmitterFrame(emitter, *in.cells[1] & 0xFF) : emitter->frame;
  EftCmdSetResults(thread, EftWordOf(frame), caller);
  return in.next;
}

uint32_t* attach(void* context, void* thread, uint32_t* pc, uint32_t, int caller) {
  const Instr in = fetch(context, thread, pc, caller, 2);
  const int32_t holders = EftpsEmitterAttachFrame(emitter_at(in.cells[0]), frame_at(in.cells[1]));
  EftCmdSetResults(thread, static_cast<uint32_t>(holders), caller);
  return in.next;
}

// The rows that write the frame A from operand B on (and C, D): translation, rotation,
// matrix, ground.
uint32_t* place(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  const int operands = sub == 2 ? 4 : sub == 8 || sub == 9 ? 3 : sub == 15 ? 1 : 2;
  const Instr in = fetch(context, thread, pc, caller, operands);
  uint32_t* const* cells = in.cells;
  uint32_t* next = in.next;
  EftpsFrame* frame = frame_at(cells[0]);
  if (frame == nullptr) return next;
  switch (sub) {
    case 2: frame->translation = {EftFloat(cells[1]), EftFloat(cells[2]), EftFloat(cells[3])}; break;
    case 5:
      if (const SdkMat4* m = matrix_at(cells[1])) frame->translation = {m->rows[3].x, m->rows[3].y, m->rows[3].z};
      break;
    case 6: frame->translation = vector_at(cells[1]); break;
    case 7: frame->rotation = vector_at(cells[1]); break;
    case 8: set_component(&frame->rotation, EftInt(cells[1]), EftFloat(cells[2]) * kRadiansPerDegree); break;
    case 9: set_component(&frame->scale, EftInt(cells[1]), EftFloat(cells[2])); break;
    case 14:
      if (const SdkMat4* m = matrix_at(cells[1])) frame->matrix = *m;
      break;
    case 15: frame->translation.y = StgColGroundHeight(&frame->translation); break;
    default: break;
  }
  return next;
}

// 3 (a model) and 4 (a fighter's model): the node matrix at w0 applied to the offset w1-w3.
uint32_t* at_node(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  const Instr in = fetch(context, thread, pc, caller, 2);
  EftpsFrame* frame = frame_at(in.cells[0]);
  ModelInstance* model = sub == 4 ? eft_cmd::fighter_model(eft_cmd::fighter_at(in.cells[1])) : eft_cmd::model_at(in.cells[1]);
  const SdkMat4* m = frame != nullptr ? eft_cmd::model_node(model, EftInt(in.next)) : nullptr;
  if (m != nullptr) {
    const SdkVec3 offset = EftCmdOffset(in.next + 1);
    MtxTransformPoint(&frame->translation, m, &offset);
  }
  return in.next + 4;
}

// 10 (frame B) and 11 (the emitter's own): the emitter's local translation (form 1) or its
// position (form 0) moved into the frame's translation.
uint32_t* take_placement(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  const Instr in = fetch(context, thread, pc, caller, sub == 10 ? 2 : 1);
  EftpsEmitter* emitter = emitter_at(in.cells[0]);
  EftpsFrame* frame = emitter == nullptr ? nullptr : sub == 10 ? frame_at(in.cells[1]) : emitter->frame;
  if (frame == nullptr) return in.next + 1;
  SdkVec3* from = *in.next == 1 ? reinterpret_cast<SdkVec3*>(&emitter->local.rows[3]) : *in.next == 0 ? &emitter->position : nullptr;
  if (from != nullptr) {
    frame->translation = *from;
    *from = {0.0f, 0.0f, 0.0f};
  }
  return in.next + 1;
}

// 13: a scale component of the emitter's own frame.
uint32_t* scale_own(void* context, void* thread, uint32_t* pc, uint32_t, int caller) {
  const Instr in = fetch(context, thread, pc, caller, 3);
  EftpsEmitter* emitter = emitter_at(in.cells[0]);
  if (emitter != nullptr && emitter->frame != nullptr) set_component(&emitter->frame->scale, EftInt(in.cells[1]), EftFloat(in.cells[2]));
  return in.next;
}

// 16: the frame's matrix turned about axis B by C degrees (form 1) or set to that rotation (0).
uint32_t* turn(void* context, void* thread, uint32_t* pc, uint32_t, int caller) {
  const Instr in = fetch(context, thread, pc, caller, 3);
  EftpsFrame* frame = frame_at(in.cells[0]);
  if (frame != nullptr) {
    const int32_t angle = eft_cmd::degrees_angle(EftFloat(in.cells[2]));
    if (*in.next == 1) MathMatRotAxis(&frame->matrix, EftInt(in.cells[1]), angle);
    else if (*in.next == 0) MtxSetAxisRotation(&frame->matrix, EftInt(in.cells[1]), angle);
  }
  return in.next + 1;
}

constexpr EftCmdFn kRows[] = {take, attach, place, at_node, at_node, place, place, place, place,
                              place, take_placement, take_placement, take, scale_own, place, place, turn};

}  // namespace

extern "C" uint32_t* EftCmdFrame(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  if (sub >= sizeof kRows / sizeof kRows[0]) return EftCmdMalformed(context, pc, caller, "unknown sub-code of effect command 27");
  return kRows[sub](context, thread, pc, sub, caller);
}
