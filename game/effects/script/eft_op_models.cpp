// Opcode 14: the instance's bound models as wholes: their flag words, node flags and posing,
// root positions, matrices handed to other operands, drawing, part entries and their meshes'
// render-state bit, the placement matrix, bones taking a node's matrix, and each binding's
// animation player (its keyframe rows in eft_op_keyframes.cpp).
#include "effects/script/eft_bindings.h"
#include "effects/script/eft_keyframe_rows.h"
#include "effects/script/eft_node_vectors.h"
#include "effects/script/eft_ops.h"
#include "render3d/gmo/gmo_animate.h"
#include "render3d/gmo/gmo_model.h"
#include "render3d/model/mdl_draw.h"
#include "render3d/model/mdl_nodes.h"
#include "render3d/model/mdl_pose.h"
#include "render3d/model/model_instance.h"
#include "render3d/model/model_node.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kClockEnded = 0x2;
// The GMO render-state bit that rows 61 and 62 switch.
constexpr uint32_t kStateBit = 0x1;

ModelInstance* model_at(const uint32_t* cell) { return reinterpret_cast<ModelInstance*>(EftAddress(*cell)); }

EftBinding* binding_at(const EftOp& op, int32_t index) {
  const EftScript* s = op.instance;
  return index >= 0 && index < s->binding_count ? s->bindings[index] : nullptr;
}

template <typename Fn>
void each_model(const EftOp& op, int32_t b, Fn fn) {
  EftEachBinding(op.instance, b, [&](EftBinding* binding) {
    if (binding->model != nullptr) fn(binding->model);
  });
}

// Posing by W: 0 the whole pose, 1 the root node's placement, 2 the moved hook; `pose3` also
// poses for W = 3.
void pose(ModelInstance* model, uint32_t w, bool pose3) {
  if (model == nullptr) return;
  if (w == 0 || (pose3 && w == 3)) MdlUpdatePose(model);
  else if (w == 1) MdlUpdateNodeMatrix(model, 0, 0);
  else if (w == 2) ModelInstMovedHook(model);
}

uint32_t* model_flags(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* w = EftOp1(op, &b);
  each_model(op, EftInt(b), [w](ModelInstance* m) { m->flags = (m->flags | w[0]) & ~w[1]; });
  return w + 2;
}

// Every changeable node state gains 0x100 and is posed by W (arg 1), or gains 0x2 alone.
uint32_t* mark_nodes(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* w = EftOp1(op, &b);
  each_model(op, EftInt(b), [&](ModelInstance* m) {
    MdlSetNodeFlags(m, op.arg != 0 ? kNodeRestOffset : kNodeMatrixMode);
    if (op.arg != 0) pose(m, w[0], true);
  });
  return w + op.arg;
}

// A = the world matrix of node C of binding B's model (W = 1) or of model B (W = 0).
uint32_t* world_matrix(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr;
  uint32_t* w = EftOp3(op, &a, &b, &c);
  const EftBinding* binding = w[0] == 1 ? binding_at(op, EftInt(b)) : nullptr;
  ModelInstance* model = w[0] == 1 ? (binding != nullptr ? binding->model : nullptr) : model_at(b);
  *a = model != nullptr ? EftWordOf(MdlNodeMatrix3(model, EftInt(c))) : 0;
  return w + 1;
}

// The root position of model A from B (arg 0) or into B (arg 1).
uint32_t* root_position(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = EftOp2(op, &a, &b);
  ModelInstance* model = model_at(a);
  if (model == nullptr) return next;
  auto* v = reinterpret_cast<SdkVec3*>(b);
  if (op.arg == 0) MdlSetRootPos(model, v);
  else MdlGetRootPos(model, v);
  return next;
}

// A = r27 = node matrix C of fighter B's model (the instance's owner for B = 0).
uint32_t* fighter_node_matrix(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr;
  uint32_t* next = EftOp3(op, &a, &b, &c);
  const FighterObject* fighter = *b != 0 ? reinterpret_cast<const FighterObject*>(EftAddress(*b)) : op.instance->owner;
  ModelInstance* model = fighter != nullptr ? reinterpret_cast<ModelInstance*>(EftAddress(fighter->model)) : nullptr;
  *a = model != nullptr ? EftWordOf(MdlNodeMatrix(model, EftInt(c))) : 0;
  EftSetResult(op, static_cast<int32_t>(*a));
  return next;
}

uint32_t* program_error(const EftOp& op) {
  EftScriptFault(op.instance, "a program error row");
  return nullptr;
}

uint32_t* binding_model(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = EftOp2(op, &a, &b);
  const EftBinding* binding = binding_at(op, EftInt(b));
  *a = binding != nullptr ? EftWordOf(binding->model) : 0;
  return next;
}

// One operand, then `op.arg` words, with no effect.
uint32_t* skip_operand(const EftOp& op) {
  uint32_t* x = nullptr;
  return EftOp1(op, &x) + op.arg;
}

uint32_t* pose_model(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* w = EftOp1(op, &x);
  pose(model_at(x), w[0], false);
  return w + 1;
}

uint32_t* draw_model(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* w = EftOp1(op, &x);
  if (ModelInstance* model = model_at(x)) MdlDraw(model);
  return w + 1;
}

uint32_t* pose_each(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* w = EftOp1(op, &b);
  each_model(op, EftInt(b), [w](ModelInstance* m) { pose(m, w[0], true); });
  return w + 1;
}

uint32_t* binding_node_matrix(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr;
  uint32_t* next = EftOp3(op, &a, &b, &c);
  const EftBinding* binding = binding_at(op, EftInt(b));
  *a = binding != nullptr && binding->model != nullptr ? EftWordOf(EftNodeMatrix(binding->model, EftInt(c))) : 0;
  return next;
}

uint32_t* node_flags(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* w = EftOp2(op, &a, &b);
  ModelInstance* model = model_at(a);
  auto* state = model != nullptr ? reinterpret_cast<ModelNode*>(MdlNodeState(model, EftInt(b))) : nullptr;
  if (state != nullptr) state->flags = (state->flags | w[0]) & ~w[1];
  return w + 2;
}

// X, then a second operand when the word is 1.
uint32_t* optional_operand(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* w = EftOp1(op, &x);
  if (w[0] != 1) return w + 1;
  uint32_t* y = nullptr;
  return EftOpNext(op, &y, w + 1);
}

uint32_t* nothing(const EftOp& op) { return op.pc + 1; }

uint32_t* player_mode2(const EftOp& op) {
  uint32_t *b = nullptr, *c = nullptr;
  uint32_t* next = EftOp2(op, &b, &c);
  EftEachBinding(op.instance, EftInt(b), [c](EftBinding* binding) { binding->player[kEftPlayerPose] = *c; });
  return next;
}

// r27 = r28 = 1 when each asked end bit is set: the player's, the texture clock's, the colour
// clock's.
uint32_t* ended(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* w = EftOp1(op, &x);
  const EftBinding* binding = binding_at(op, EftInt(x));
  bool all = binding != nullptr;
  if (all && w[0] == 1) all = (binding->player[kEftPlayerFlags] & kEftPlayerEnded) != 0;
  if (all && w[1] == 1) all = (binding->texture_clock.flags & kClockEnded) != 0;
  if (all && w[2] == 1) all = (binding->colour_clock.clock.flags & kClockEnded) != 0;
  EftSetResults(op, all ? 1 : 0);
  return w + 3;
}

// The node's matrix into its GMO bone (sub-code 33 with mode 0, 34 with the mode word): modes
// 2 and 3 scale rows 0-2 by the second vector, 1 and 3 take the first vector as translation;
// then the bone re-animated.
uint32_t* matrix_into_bone(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* w = EftOp1(op, &x);
  const int32_t index = EftInt(x) < 0 ? 0 : EftInt(x);
  const EftBinding* binding = binding_at(op, index);
  ModelInstance* model = binding != nullptr ? binding->model : nullptr;
  const uint32_t mode = op.arg != 0 ? w[1] : 0;
  auto* state = model != nullptr ? reinterpret_cast<ModelNode*>(MdlNodeState(model, static_cast<int32_t>(w[0]))) : nullptr;
  if (state != nullptr && state->bone != nullptr && model->model != nullptr) {
    float* bone = GmoBoneMatrix(state->bone);
    memcpy(bone, state->matrix, sizeof state->matrix);
    if (mode == 2 || mode == 3) {
      for (int r = 0; r < 3; ++r) {
        for (int i = 0; i < 3; ++i) bone[4 * r + i] *= state->scale[r];
      }
    }
    if (mode == 1 || mode == 3) memcpy(bone + 12, state->position, sizeof state->position);
    GmoBoneAnimate(state->bone, model->model, 2);
  }
  return w + 1 + op.arg;
}

uint32_t* player_pause(const EftOp& op) {
  uint32_t *b = nullptr, *c = nullptr;
  uint32_t* next = EftOp2(op, &b, &c);
  EftEachBinding(op.instance, EftInt(b), [c](EftBinding* binding) {
    uint32_t& flags = binding->player[kEftPlayerFlags];
    flags = (*c & 0xFF) == 0 ? flags & ~kEftPlayerPaused : flags | kEftPlayerPaused;
  });
  return next;
}

uint32_t* player_frame(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = EftOp2(op, &a, &b);
  const EftBinding* binding = binding_at(op, EftInt(b) < 0 ? 0 : EftInt(b));
  *a = binding != nullptr ? binding->player[kEftPlayerFrame] : 0;
  return next;
}

uint32_t* draw_each(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* next = EftOp1(op, &b);
  each_model(op, EftInt(b), [](ModelInstance* m) { MdlDraw(m); });
  return next;
}

ModelPartRecord* part_entry(ModelInstance* m, int32_t part) {
  return m->parts != nullptr && part >= 0 && part < m->part_count ? &m->parts[part] : nullptr;
}

uint32_t* part_flags(const EftOp& op) {
  uint32_t *b = nullptr, *c = nullptr, *d = nullptr, *e = nullptr;
  uint32_t* next = EftOpNext(op, &e, EftOp3(op, &b, &c, &d));
  each_model(op, EftInt(b), [&](ModelInstance* m) {
    if (ModelPartRecord* part = part_entry(m, EftInt(c))) part->flags = (part->flags | *d) & ~*e;
  });
  return next;
}

// The part entry's draw bits from three choices: blend 3/2/1/0, sort 3/2/1, depth 2/1/0.
uint32_t draw_bits(uint32_t blend, uint32_t sort, uint32_t depth) {
  constexpr uint32_t kBlend[] = {0x500, 0x480, 0x300, 0x280};
  constexpr uint32_t kSort[] = {0, 0x10, 0x20, 0x40};
  constexpr uint32_t kDepth[] = {0x1000, 0x800, 0x3000};
  return (blend < 4 ? kBlend[blend] : 0) | (sort < 4 ? kSort[sort] : 0) | (depth < 3 ? kDepth[depth] : 0);
}

// Every bit a choice can set: bits 4-10 and the two depth bits above them.
constexpr uint32_t kDrawBits = 0x37F0;

uint32_t* part_draw_bits(const EftOp& op) {
  uint32_t *b = nullptr, *c = nullptr;
  uint32_t* w = EftOp2(op, &b, &c);
  const uint32_t bits = draw_bits(w[0], w[1], w[2]);
  each_model(op, EftInt(b), [&](ModelInstance* m) {
    if (ModelPartRecord* part = part_entry(m, EftInt(c))) part->flags = (part->flags & ~kDrawBits) | bits;
  });
  return w + 3;
}

uint32_t* placement(const EftOp& op) {
  uint32_t *b = nullptr, *c = nullptr;
  uint32_t* next = EftOp2(op, &b, &c);
  const auto* from = reinterpret_cast<const float*>(EftAddress(*c));
  if (from == nullptr) return next;
  each_model(op, EftInt(b), [from](ModelInstance* m) { memcpy(m->matrices[kMdlPlacement], from, 16 * sizeof(float)); });
  return next;
}

// Each selected model's render-state bit 0x1 on for C = 1, else off.
uint32_t* model_state_bit(const EftOp& op) {
  uint32_t *b = nullptr, *c = nullptr;
  uint32_t* next = EftOp2(op, &b, &c);
  each_model(op, EftInt(b), [c](ModelInstance* m) {
    if (GmoModel* gmo = m->model) GmoSetFlags(gmo, kStateBit, *c == 1 ? kStateBit : 0);
  });
  return next;
}

// Every mesh of GMO part C of each selected model: bit 0x1 joins its render-state lock mask
// and is set in its render-state bits for D = 1, else cleared.
uint32_t* mesh_state_bit(const EftOp& op) {
  uint32_t *b = nullptr, *c = nullptr, *d = nullptr;
  uint32_t* next = EftOp3(op, &b, &c, &d);
  each_model(op, EftInt(b), [&](ModelInstance* m) {
    const GmoModel* gmo = m->model;
    const int32_t part = EftInt(c);
    if (gmo == nullptr || part < 0 || part >= gmo->part_count || gmo->parts[part] == nullptr) return;
    const GmoPart* p = gmo->parts[part];
    for (int32_t i = 0; i < p->mesh_count; ++i) {
      GmoMesh* mesh = p->meshes[i];
      if (mesh == nullptr) continue;
      mesh->lock_mask |= kStateBit;
      mesh->state_bits = *d == 1 ? mesh->state_bits | kStateBit : mesh->state_bits & ~kStateBit;
    }
  });
  return next;
}

constexpr EftSubRow kRows[] = {
    {0, 0, model_flags},          {1, 1, mark_nodes}, {2, 0, mark_nodes},
    {3, 0, world_matrix},         {4, 0, root_position},           {5, 1, root_position},
    {7, 0, fighter_node_matrix},  {8, 0, program_error},           {9, 0, binding_model},
    {10, 0, skip_operand},        {11, 0, skip_operand},           {12, 0, skip_operand},
    {13, 0, skip_operand},        {14, 0, pose_model},             {15, 0, draw_model},
    {16, 1, skip_operand},        {17, 0, binding_node_matrix},    {18, 0, pose_each},
    {21, 0, node_flags},          {22, 0, optional_operand},       {23, 0, skip_operand},
    {24, 0, EftKeyframeSetFrame}, {25, 0, EftKeyframeSetUp},       {26, 0, player_mode2},
    {27, 0, EftKeyframeStep},     {28, 0, skip_operand},           {29, 0, nothing},
    {30, 0, ended},               {31, 1, EftKeyframeSetFrame},    {32, 0, EftKeyframeSetFrame},
    {33, 0, matrix_into_bone},    {34, 1, matrix_into_bone},       {35, 0, player_pause},
    {36, 0, player_frame},        {50, 0, draw_each},              {51, 0, part_flags},
    {60, 1, EftKeyframeStep},     {61, 0, model_state_bit},        {62, 0, mesh_state_bit},
    {63, 0, part_draw_bits},      {65, 0, EftKeyframeSetUpAndBind}, {70, 0, placement},
    {100, 0, skip_operand},       {250, 0, EftKeyframeApplyNamed},
};
constexpr EftSubTable kTable = EftSubTableOf(kRows);

}  // namespace

uint32_t* EftOpModel(EftScript* instance, EftScriptThread* thread, uint32_t* pc) {
  return EftRunSub(kTable, instance, thread, pc);
}
