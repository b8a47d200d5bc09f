// Command 3: the streak made from a block of the script's data (or one at an address) on a
// node's local point, and its fields while it lives.
#include "effects/commands/eft_cmd_objects.h"

namespace {

constexpr int kPlacementWords = 4;
constexpr float kHundredth = 0.01f;

EftStreak* streak_at(const uint32_t* cell) { return reinterpret_cast<EftStreak*>(EftAddress(*cell)); }

// 0, 1: owner A, model B, the block at w0 and the placement after it (1 then delay, life and
// fade-out); 10: the block at the address in C, the placement inline (a null C makes nothing).
uint32_t* create(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  const Instr in = fetch(context, thread, pc, caller, sub == 10 ? 3 : 2);
  const uint32_t* w = in.next;
  const uint32_t* block = sub == 10 ? EftAddress(*in.cells[2]) : EftCmdDataPtr(context, w, caller);
  const uint32_t* placement = sub == 10 ? w : w + 1;
  EftStreak* s = block != nullptr ? EftSpawnStreak(fighter_at(in.cells[0]), model_at(in.cells[1]), block, placement)
                                  : nullptr;
  const uint32_t* after = placement + kPlacementWords;
  if (s != nullptr && sub == 1) {
    s->delay = static_cast<int32_t>(after[0]);
    s->life = static_cast<int32_t>(after[1]);
    s->fade_out = static_cast<int32_t>(after[2]);
  }
  EftCmdSetResults(thread, EftWordOf(s), caller);
  return in.next + (sub == 10 ? kPlacementWords : 1 + kPlacementWords + (sub == 1 ? 3 : 0));
}

// Rows 2-7, then 20.
constexpr RowShape kChanging[] = {{1, 3}, {1, 1}, {3, 0}, {1, 0}, {1, 0}, {2, 0}};
constexpr RowShape kKillCodeOut = {2, 0};

uint32_t* change(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  const RowShape shape = sub == 20 ? kKillCodeOut : kChanging[sub - 2];
  const Instr in = fetch(context, thread, pc, caller, shape.operands);
  EftStreak* s = streak_at(in.cells[0]);
  const uint32_t* w = in.next;
  if (s == nullptr) return in.next + shape.words;
  switch (sub) {
    case 2:
      s->kind_flags |= kEftStreakFacingPoint;
      s->second_local = {EftFloat(w) * kHundredth, EftFloat(w + 1) * kHundredth, EftFloat(w + 2) * kHundredth};
      break;
    case 3: s->life = static_cast<int32_t>(w[0]); break;
    case 4:
      s->width = EftFloat(in.cells[1]) * kHundredth;
      s->taper = EftFloat(in.cells[2]) * kHundredth;
      break;
    case 5:
    case 6:
      s->flags |= sub == 5 ? kEftObjAskFade : kEftObjAskEnd;
      s->kind_flags |= kEftStreakStill;
      break;
    case 7: s->node_matrix = eft_cmd::matrix_at(in.cells[1]); break;
    default: *in.cells[1] = static_cast<uint32_t>(s->kill_code); break;  // 20
  }
  return in.next + shape.words;
}

}  // namespace

extern "C" uint32_t* EftCmdStreak(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  if (sub <= 1 || sub == 10) return create(context, thread, pc, sub, caller);
  if ((sub >= 2 && sub <= 7) || sub == 20) return change(context, thread, pc, sub, caller);
  return EftCmdMalformed(context, pc, caller, "unknown sub-code of effect command 3");
}
