#include "support/clock_at_zero.h"

#include "kelprun/hle.h"

namespace test_support {

void register_clock_at_zero(kelprun::Runtime& runtime) {
  constexpr kelprun::u32 kGetCurrentTick = 0x3F7AD767;
  kelprun::register_hle(runtime, "sceRtc", kGetCurrentTick, [](kelprun::Runtime& r, kelprun::AllegrexContext& ctx) {
    const kelprun::u32 tick = ctx.gpr(kelprun::AllegrexContext::kA0);
    r.memory.store32(tick, 0);
    r.memory.store32(tick + 4, 0);
    ctx.gpr(kelprun::AllegrexContext::kV0) = 0;
  });
}

}  // namespace test_support
