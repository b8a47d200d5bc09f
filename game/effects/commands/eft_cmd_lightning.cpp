// Command 7: the lightning emitter made from a block of the script's data with its placement
// words, and its fields while it lives.
#include "effects/commands/eft_cmd_objects.h"

namespace {

constexpr int32_t kFrameTime = 256;
// The placement words before the block's data-offset word of variants 0, 1 and 2.
constexpr uint32_t kPlacementWords[] = {4, 5, 8};

EftLightning* lightning_at(const uint32_t* cell) { return reinterpret_cast<EftLightning*>(EftAddress(*cell)); }

// 0-2: owner A, model B; the placement words, then the block.
uint32_t* create(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  const Instr in = fetch(context, thread, pc, caller, 2);
  const uint32_t placement = kPlacementWords[sub];
  EftLightning* l = EftSpawnLightning(fighter_at(in.cells[0]), model_at(in.cells[1]), static_cast<int32_t>(sub),
                                      EftCmdDataPtr(context, in.next + placement, caller), in.next);
  EftCmdSetResults(thread, EftWordOf(l), caller);
  return in.next + placement + 1;
}

// The changing rows 5-13.
constexpr RowShape kChanging[] = {{1, 3}, {1, 0}, {1, 0}, {2, 0}, {1, 1}, {2, 0}, {2, 0}, {2, 0}, {2, 0}};

uint32_t* change(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  const RowShape shape = kChanging[sub - 5];
  const Instr in = fetch(context, thread, pc, caller, shape.operands);
  EftLightning* l = lightning_at(in.cells[0]);
  const uint32_t* w = in.next;
  if (l == nullptr) return in.next + shape.words;
  switch (sub) {
    case 5: l->start_offset = {EftFloat(w), EftFloat(w + 1), EftFloat(w + 2)}; break;
    case 6: l->flags |= kEftObjAskFade; break;
    case 7: l->flags |= kEftObjAskEnd; break;
    case 8:
      if (const FighterObject* f = fighter_at(in.cells[1])) l->recorded_action = f->action;
      break;
    case 9: l->life = static_cast<int32_t>(w[0]) * kFrameTime; break;
    case 10:
      l->start = eft_cmd::vector_at(in.cells[1]);
      l->kind_flags |= kEftBoltStartSet;
      break;
    case 11: l->start_offset = eft_cmd::vector_at(in.cells[1]); break;
    case 12: l->spread_min = EftInt(in.cells[1]); break;
    default: l->spread_max = EftInt(in.cells[1]); break;  // 13
  }
  return in.next + shape.words;
}

}  // namespace

extern "C" uint32_t* EftCmdLightning(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  if (sub <= 2) return create(context, thread, pc, sub, caller);
  if (sub >= 5 && sub <= 13) return change(context, thread, pc, sub, caller);
  return EftCmdMalformed(context, pc, caller, "unknown sub-code of effect command 7");
}
