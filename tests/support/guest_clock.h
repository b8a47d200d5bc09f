#pragma once
#include "kelprun/hle.h"
#include "kelprun/runtime.h"

namespace test_support {

// sceRtcGetCurrentTick answering tick 0: the seed the game's maths tables take at start-up.
inline void register_zero_clock(kelprun::Runtime& runtime) {
  constexpr kelprun::u32 kGetCurrentTick = 0x3F7AD767;
  kelprun::register_hle(runtime, "sceRtc", kGetCurrentTick,
                        [](kelprun::Runtime& r, kelprun::AllegrexContext& ctx) {
                          const kelprun::u32 tick = ctx.gpr(kelprun::AllegrexContext::kA0);
                          r.memory.store32(tick, 0);
                          r.memory.store32(tick + 4, 0);
                          ctx.gpr(kelprun::AllegrexContext::kV0) = 0;
                        });
}

}  // namespace test_support
