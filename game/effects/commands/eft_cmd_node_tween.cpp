// Command 12: one component of a model node's position, scale or angles eased toward a value
// by a curve animator in a task of its own, which marks the node posed when it ends.
#include "effects/commands/eft_cmd_cells.h"
#include "effects/script/eft_animators.h"
#include "render3d/model/mdl_nodes.h"
#include "render3d/model/model_node.h"

namespace {

constexpr int kAnimatorList = 18;
constexpr uint32_t kComponents = 4;

// Which of the node state's three consecutive vectors a selector names: position (0x200), scale
// (0x400) or angles (0x800); -1 for any other.
int32_t vector_of(uint32_t selector) {
  return selector == 0x200 ? 0 : selector == 0x400 ? 1 : selector == 0x800 ? 2 : -1;
}

static_assert(__builtin_offsetof(ModelNode, scale) == __builtin_offsetof(ModelNode, position) + 16);
static_assert(__builtin_offsetof(ModelNode, angles) == __builtin_offsetof(ModelNode, position) + 32);

}  // namespace

// 0: A frames, B model, C node, D selector, E component, F the end value, G the curve's factor.
extern "C" uint32_t* EftCmdNodeTween(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  if (sub != 0) return EftCmdMalformed(context, pc, caller, "unknown sub-code of effect command 12");
  const eft_cmd::Instr in = eft_cmd::fetch(context, thread, pc, caller, 7);
  const uint32_t selector = *in.cells[3], component = *in.cells[4];
  const int32_t vector = vector_of(selector);
  if (vector < 0 || component >= kComponents) {
    return EftCmdMalformed(context, pc, caller, "no such node vector of effect command 12");
  }
  ModelInstance* model = eft_cmd::model_at(in.cells[1]);
  ModelNode* state = model != nullptr ? reinterpret_cast<ModelNode*>(MdlNodeState(model, EftInt(in.cells[2]))) : nullptr;
  if (state == nullptr) return in.next;
  float* target = reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(state->position) + 16 * vector) + component;
  const float start = *target, end = EftFloat(in.cells[5]);
  const EftAnimCurveParams p = {0, EftInt(in.cells[0]), kCurveStoreFloat, kCurveScalar, target, &start, &end, EftFloat(in.cells[6])};
  EftAnimator* animator = EftAnimCurveNew(&p);
  if (animator == nullptr) return in.next;
  EftAnimTaskWork* work = EftAnimTaskCreate(kAnimatorList, animator);
  if (work == nullptr) {
    EftAnimFree(animator);
    return in.next;
  }
  work->model = model;
  work->node_state = state;
  return in.next;
}
