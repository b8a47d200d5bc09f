// Command 21: the shock ring (1) or the screen shatter (2) placed by a matrix, from a block of
// the script's data.
#include "effects/commands/eft_cmd_objects.h"
#include "effects/objects/eft_shatter.h"
#include "effects/objects/eft_shock_ring.h"

extern "C" uint32_t* EftCmdScreenBreak(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  if (sub != 1 && sub != 2) return EftCmdMalformed(context, pc, caller, "unknown sub-code of effect command 21");
  const Instr in = fetch(context, thread, pc, caller, 1);
  const uint32_t* block = EftCmdDataPtr(context, in.next, caller);
  // The shatter stands at the origin without a matrix; the shock ring is not made without one.
  SdkMat4 placement;
  sdk_mat4_identity(&placement);
  const SdkMat4* m = eft_cmd::matrix_at(in.cells[0]);
  if (m != nullptr) placement = *m;
  void* made = nullptr;
  if (sub == 2) {
    made = EftShatterCreate(&placement, block);
  } else if (m != nullptr) {
    made = EftShockRingCreate(&placement, block);
  }
  EftCmdSetResults(thread, EftWordOf(made), caller);
  return in.next + 1;
}
