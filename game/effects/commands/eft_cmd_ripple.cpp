// Command 14: the screen ripple made from a block of the script's data about a model's node,
// and its fields while it lives.
#include "effects/commands/eft_cmd_objects.h"

namespace {

constexpr uint32_t kAxes = 3;

EftRipple* ripple_at(const uint32_t* cell) { return reinterpret_cast<EftRipple*>(EftAddress(*cell)); }

// 0: owner A, model B; the block at w0, node w1 and the offset w2-w4 (floats as they stand).
uint32_t* create(void* context, void* thread, uint32_t* pc, int caller) {
  const Instr in = fetch(context, thread, pc, caller, 2);
  const uint32_t* w = in.next;
  const SdkVec3 offset = {EftFloat(w + 2), EftFloat(w + 3), EftFloat(w + 4)};
  EftRipple* r = EftSpawnRipple(fighter_at(in.cells[0]), model_at(in.cells[1]), static_cast<int32_t>(w[1]), &offset,
                                EftCmdDataPtr(context, w, caller));
  EftCmdSetResults(thread, EftWordOf(r), caller);
  return in.next + 5;
}

// The changing rows 1-10.
constexpr RowShape kChanging[] = {{1, 1}, {1, 0}, {1, 0}, {3, 0}, {2, 0}, {2, 0}, {3, 0}, {3, 0}, {3, 0}, {2, 0}};

// One of the three per-axis floats: axes outside 0-2 name nothing.
void set_axis(float (&values)[kAxes], uint32_t axis, const uint32_t* value) {
  if (axis < kAxes) values[axis] = EftFloat(value);
}

uint32_t* change(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  const RowShape shape = kChanging[sub - 1];
  const Instr in = fetch(context, thread, pc, caller, shape.operands);
  EftRipple* r = ripple_at(in.cells[0]);
  if (r == nullptr) return in.next + shape.words;
  const uint32_t b = in.cells[1] != nullptr ? *in.cells[1] : 0;
  switch (sub) {
    case 1: r->pass_mask = in.next[0]; break;
    case 2: r->flags |= kEftObjAskFade; break;
    case 3: r->flags |= kEftObjAskEnd; break;
    case 4: r->flags = (r->flags | b) & ~*in.cells[2]; break;
    case 5: r->radius = EftFloat(in.cells[1]); break;
    case 6:
      // A fixed ripple keeps its own copy; one that follows a node has the node's matrix
      // overwritten (nothing when it follows none).
      if (const SdkMat4* m = eft_cmd::matrix_at(in.cells[1])) {
        if ((r->flags & kEftRippleFixed) != 0) {
          r->fixed = *m;
        } else if (r->node_matrix != nullptr) {
          *const_cast<SdkMat4*>(r->node_matrix) = *m;
        }
      }
      break;
    case 7: set_axis(r->angles, b, in.cells[2]); break;
    case 8: set_axis(r->angular_speeds, b, in.cells[2]); break;
    case 9: set_axis(r->angular_damping, b, in.cells[2]); break;
    default: r->rotation_order = static_cast<int32_t>(b); break;  // 10
  }
  return in.next + shape.words;
}

}  // namespace

extern "C" uint32_t* EftCmdRipple(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  if (sub == 0) return create(context, thread, pc, caller);
  if (sub <= 10) return change(context, thread, pc, sub, caller);
  return EftCmdMalformed(context, pc, caller, "unknown sub-code of effect command 14");
}
