/*
 * Slows a script context's waits by one memory write; a repeated call finds 0x80 and so changes
 * and counts nothing.
 */
#include "sixty_hz/wait_rate.h"

#include "kelprun/guest_memory.h"

namespace talvok {

void halve_wait_rate(DeterminismState& s, kelprun::GuestMemory& memory, u32 context) {
  if (!memory.in_range(context + 12, 4)) return;
  const u32 rate = memory.load32(context + 12) + 44;
  if (!memory.in_range(rate, 4) || memory.load32(rate) != 0x100) return;
  memory.store32(rate, 0x80);
  ++s.wait_rates_set;
}

}  // namespace talvok
