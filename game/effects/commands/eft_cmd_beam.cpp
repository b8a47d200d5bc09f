// Command 20: the curve beam of an owner from a block and its control points in the script's
// data.
#include "effects/commands/eft_cmd_objects.h"
#include "effects/objects/eft_beam.h"

// 0: owner A, value B, C (not read); mode w0, the block at w1, the control points at w2.
extern "C" uint32_t* EftCmdBeam(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  if (sub != 0) return EftCmdMalformed(context, pc, caller, "unknown sub-code of effect command 20");
  const Instr in = fetch(context, thread, pc, caller, 3);
  const uint32_t* w = in.next;
  EftBeam* b = EftBeamCreate(fighter_at(in.cells[0]), EftInt(in.cells[1]), static_cast<int32_t>(w[0]),
                             EftCmdDataPtr(context, w + 1, caller), EftCmdDataPtr(context, w + 2, caller));
  EftCmdSetResults(thread, EftWordOf(b), caller);
  return in.next + 3;
}
