/*
 * Holds the neutral pad shared by fighters without a usable CPU state, chooses which pad a fighter
 * reads, and frees that state.
 */
#include "fighters/cpu/cpu_tables.h"

#include "core/base/heap.h"
#include "core/base/pin.h"
#include "sdk/string.h"

GAME_PIN(CPU_OBJECT_TABLE) FighterObject* CpuObjectTable[12];
GAME_PIN(CPU_NEUTRAL_PAD) PadRecord CpuNeutralPad;

extern "C" {

void CpuTablesReset(void) {
  memset(&CpuNeutralPad, 0, sizeof CpuNeutralPad);
  // Must follow the memset, which would wipe the released bit.
  CpuNeutralPad.buttons = kCpuPadReleased;
  memset(CpuObjectTable, 0, sizeof CpuObjectTable);
}

PadRecord* CpuGetPad(const FighterObject* fighter) {
  if (fighter == nullptr || fighter->cpu_state == 0 || fighter->controller == 0) return &CpuNeutralPad;
  return reinterpret_cast<PadRecord*>(fighter->cpu_state + kCpuPadOffset);
}

void CpuDestroyState(FighterObject* fighter) {
  if (fighter == nullptr || fighter->cpu_state == 0) return;
  HeapFree(&MainHeap, reinterpret_cast<void*>(fighter->cpu_state));
  // Zeroed so that a second call returns early instead of freeing twice.
  fighter->cpu_state = 0;
}

}  // extern "C"
