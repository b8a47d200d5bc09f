// Command 9: the emitter trail made on a model's node from a block of the script's data, its
// kill codes, conditions and emitter choices, and its fields.
#include "effects/commands/eft_cmd_objects.h"
#include "effects/objects/eft_emit_trail.h"

namespace {

constexpr int32_t kFrameTime = 256;

EftEmitTrail* trail_at(const uint32_t* cell) { return reinterpret_cast<EftEmitTrail*>(EftAddress(*cell)); }

// The conditions' record: the action word, then the three condition bytes, `armed` set.
void set_condition(EftEmitTrail* t, FighterObject* f, int armed) {
  uint32_t record[2] = {0, 0};
  if (armed == 0) record[0] = static_cast<uint32_t>(f->action);
  reinterpret_cast<uint8_t*>(&record[1])[armed] = 1;
  EftEmitTrailSetConditions(t, f, record);
}

// On node `node` of the model (none without the node): the local point w0-w2 and the block at
// w3 {flags, sub-steps, spacing, delay, life (frames), the emitter choice}.
EftEmitTrail* create_on(void* context, ModelInstance* model, uint32_t node, const uint32_t* w, int caller) {
  const SdkMat4* matrix = eft_cmd::model_node(model, static_cast<int32_t>(node));
  if (matrix == nullptr) return nullptr;
  const uint32_t* block = EftCmdDataPtr(context, w + 3, caller);
  EftEmitTrailParams p;
  p.flags = block[0];
  p.matrix = matrix;
  p.local = {EftFloat(w), EftFloat(w + 1), EftFloat(w + 2)};
  p.sub_steps = static_cast<int32_t>(block[1]);
  p.spacing = EftFloat(block + 2);
  // The creator counts in 1/256 frame once more.
  p.delay = static_cast<int32_t>(block[3]) * kFrameTime;
  p.life = static_cast<int32_t>(block[4]) * kFrameTime;
  p.choice = {block[5], block[6], block[7], block[8]};
  return EftEmitTrailCreate(&p);
}

// 0: model A, node B; 8: owner A, model B, node C, and w4 1 arms the owner's action.
uint32_t* create(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  const int model_at_operand = sub == 8 ? 1 : 0;
  const Instr in = fetch(context, thread, pc, caller, model_at_operand + 2);
  EftEmitTrail* t = create_on(context, model_at(in.cells[model_at_operand]), *in.cells[model_at_operand + 1], in.next, caller);
  if (t != nullptr && sub == 8) {
    FighterObject* owner = fighter_at(in.cells[0]);
    t->owner = owner;
    if (in.next[4] == 1 && owner != nullptr) set_condition(t, owner, 0);
  }
  EftCmdSetResults(thread, EftWordOf(t), caller);
  return in.next + (sub == 8 ? 5 : 4);
}

// The changing rows 1-7.
constexpr RowShape kChanging[] = {{3, 0}, {2, 1}, {1, 4}, {2, 0}, {2, 0}, {1, 2}, {1, 1}};
constexpr uint32_t kForms = 3;

uint32_t* change(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  const RowShape shape = kChanging[sub - 1];
  const Instr in = fetch(context, thread, pc, caller, shape.operands);
  EftEmitTrail* t = trail_at(in.cells[0]);
  const uint32_t* w = in.next;
  if (t == nullptr) return in.next + shape.words;
  FighterObject* f = in.cells[1] != nullptr ? fighter_at(in.cells[1]) : nullptr;
  switch (sub) {
    case 1: EftEmitTrailAddKillCode(t, f, EftInt(in.cells[2])); break;
    case 2:
      // A form other than 0-2 arms nothing; the action needs the fighter.
      if (w[0] < kForms && f != nullptr) set_condition(t, f, static_cast<int>(w[0]));
      break;
    case 3: {
      const EftEmitChoice choice = {w[0], w[1], w[2], w[3]};
      EftEmitTrailAddChoice(t, &choice);
      break;
    }
    case 4: t->emitter_size = EftFloat(in.cells[1]); break;
    case 5: t->owner = f; break;
    case 6:
      t->delay = w[0] * kFrameTime;
      t->life = w[1] * kFrameTime;
      break;
    default: t->spacing = EftFloat(w); break;  // 7
  }
  return in.next + shape.words;
}

}  // namespace

extern "C" uint32_t* EftCmdEmitTrail(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  if (sub == 0 || sub == 8) return create(context, thread, pc, sub, caller);
  if (sub <= 7) return change(context, thread, pc, sub, caller);
  return EftCmdMalformed(context, pc, caller, "unknown sub-code of effect command 9");
}
