// Command 16: the screen wave made from a block of the script's data, and its pass mask.
#include "effects/commands/eft_cmd_objects.h"

namespace {

constexpr uint32_t kDefaultTag = 18;

// 0: owner A, the block at w0, tag 18; 1: the tag w1.
uint32_t* create(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  const Instr in = fetch(context, thread, pc, caller, 1);
  const uint32_t* w = in.next;
  EftScreenWave* wave =
      EftSpawnScreenWave(fighter_at(in.cells[0]), EftCmdDataPtr(context, w, caller), sub == 1 ? w[1] : kDefaultTag);
  EftCmdSetResults(thread, EftWordOf(wave), caller);
  return in.next + (sub == 1 ? 2 : 1);
}

}  // namespace

extern "C" uint32_t* EftCmdScreenWave(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  if (sub <= 1) return create(context, thread, pc, sub, caller);
  if (sub == 2) {
    const Instr in = fetch(context, thread, pc, caller, 1);
    if (auto* wave = reinterpret_cast<EftScreenWave*>(EftAddress(*in.cells[0]))) wave->pass_mask = in.next[0];
    return in.next + 1;
  }
  return EftCmdMalformed(context, pc, caller, "unknown sub-code of effect command 16");
}
