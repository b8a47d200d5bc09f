// Command 13: the lens flare made, set up, drawn and removed (sub-codes 20-26; operands A and B
// are taken but not read).
#include "effects/commands/eft_cmd_objects.h"
#include "effects/objects/eft_flare.h"

namespace {

constexpr uint32_t kFirst = 20;
// The inline words after A and B of rows 20-26 (21 takes no operands).
constexpr uint8_t kWords[] = {8, 0, 0, 12, 12, 12, 3};

}  // namespace

extern "C" uint32_t* EftCmdLensFlare(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  if (sub < kFirst || sub > kFirst + 6) return EftCmdMalformed(context, pc, caller, "unknown sub-code of effect command 13");
  if (sub == 21) {
    EftFlareDestroy();
    return pc + 1;
  }
  const Instr in = fetch(context, thread, pc, caller, 2);
  const uint32_t* w = in.next;
  const float* real = reinterpret_cast<const float*>(w);
  switch (sub) {
    case 20:
      EftFlareCreate(static_cast<int32_t>(real[7]), real[0], real[1], real[2], real[3], real[4], real[5], real[6]);
      break;
    case 22:
      if (EftFlareCurrent() != nullptr) EftFlareDraw();
      break;
    case 23: EftFlareScale(real); break;
    case 24: EftFlareSetDistances(real); break;
    case 25: EftFlareSetCells(reinterpret_cast<const int32_t*>(w)); break;
    default: EftFlareSetTexture(static_cast<int32_t>(w[0]), w[1], static_cast<int32_t>(w[2])); break;  // 26
  }
  return in.next + kWords[sub - kFirst];
}
