// The command table and the dispatch of one command instruction.
#include "effects/commands/eft_commands.h"

extern "C" {

// Bits 8-15 of an instruction's head word pick the handler here and bits 16-23 reach it as the
// sub-code, so 0x00012100 runs command 33 with sub-code 1. The position in the table is the
// command number, so unused numbers keep a null entry.
const EftCmdFn EftCmdTable[kEftCommands] = {
    EftCmdTint, EftCmdRingBand, EftCmdRing, EftCmdStreak, EftCmdSwingSheet, nullptr, EftCmdTether, EftCmdLightning,
    EftCmdStrands, EftCmdEmitTrail,  // 0-9
    EftCmdSplineBand, EftCmdChainBand, EftCmdNodeTween, EftCmdLensFlare, EftCmdRipple, EftCmdTrailRibbon, EftCmdScreenWave, nullptr,
    nullptr, nullptr,  // 10-19
    EftCmdBeam, EftCmdScreenBreak, nullptr, EftCmdShot, nullptr, EftCmdEmitter, EftCmdParticle, EftCmdFrame, nullptr,
    nullptr,  // 20-29
    EftCmdAsk, EftCmdMessage, EftCmdFighter, EftCmdDebugShape,  // 30-33
};

uint32_t* EftCmdDispatch(void* context, void* thread, uint32_t* pc, int caller) {
  const uint32_t command = (*pc >> 8) & 0xFF;
  // The byte can reach 255, so it is bounded before indexing; past-the-end numbers and null
  // entries then share one failure path.
  const EftCmdFn fn = command < kEftCommands ? EftCmdTable[command] : nullptr;
  if (fn == nullptr) return EftCmdMalformed(context, pc, caller, "no such effect command");
  return fn(context, thread, pc, (*pc >> 16) & 0xFF, caller);
}

}  // extern "C"
