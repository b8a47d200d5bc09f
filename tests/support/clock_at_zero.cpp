/*
 * Registers two sceRtc handlers that answer a fixed time, so every read gives the guest the same
 * clock. Both take the output address from a0 and return 0 in v0.
 */
#include "support/clock_at_zero.h"

#include "kelprun/hle.h"

namespace test_support {

void register_clock_at_zero(kelprun::Runtime& runtime) {
  constexpr kelprun::u32 kGetCurrentTick = 0x3F7AD767;
  kelprun::register_hle(runtime, "sceRtc", kGetCurrentTick, [](kelprun::Runtime& r, kelprun::AllegrexContext& ctx) {
    const kelprun::u32 tick = ctx.gpr(kelprun::AllegrexContext::kA0);
    // The tick is 64 bits wide, stored as two zero words.
    r.memory.store32(tick, 0);
    r.memory.store32(tick + 4, 0);
    ctx.gpr(kelprun::AllegrexContext::kV0) = 0;
  });
  constexpr kelprun::u32 kGetLocalTime = 0xE7C27D1B;
  kelprun::register_hle(runtime, "sceRtc", kGetLocalTime, [](kelprun::Runtime& r, kelprun::AllegrexContext& ctx) {
    // Year, month, day, hour, minute and second as half-words, then the microseconds.
    const kelprun::u32 date = ctx.gpr(kelprun::AllegrexContext::kA0);
    constexpr kelprun::u16 kFields[] = {1, 1, 1, 0, 0, 0};
    // The six half-words fill bytes 0 to 11, so the microseconds start at byte 12.
    for (kelprun::u32 i = 0; i < 6; ++i) r.memory.store16(date + 2 * i, kFields[i]);
    r.memory.store32(date + 12, 0);
    ctx.gpr(kelprun::AllegrexContext::kV0) = 0;
  });
}

}  // namespace test_support
