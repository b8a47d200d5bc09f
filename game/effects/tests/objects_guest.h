#pragma once
#include <string>

#include "kelprun/hle.h"
#include "support/guest_call.h"

// The two system calls the effect objects' guest program makes: the game's printed lines
// (kept in `printed`) and the clock the maths tables seed from (a fixed tick).
namespace effect_test {

inline void install_objects_calls(GuestCall& guest, std::string* printed) {
  constexpr kelprun::u32 kPrintf = 0x13A5ABEF, kCurrentTick = 0x3F7AD767;
  using kelprun::AllegrexContext;
  kelprun::register_hle(guest.runtime(), "SysMemUserForUser", kPrintf,
                        [printed](kelprun::Runtime& runtime, AllegrexContext& ctx) {
                          if (printed != nullptr) *printed += runtime.memory.read_string(ctx.gpr(AllegrexContext::kA0), 256);
                          ctx.gpr(AllegrexContext::kV0) = 0;
                        });
  kelprun::register_hle(guest.runtime(), "sceRtc", kCurrentTick, [](kelprun::Runtime& runtime, AllegrexContext& ctx) {
    const kelprun::u32 at = ctx.gpr(AllegrexContext::kA0);
    runtime.memory.store32(at, 1234);
    runtime.memory.store32(at + 4, 0);
    ctx.gpr(AllegrexContext::kV0) = 0;
  });
}

}  // namespace effect_test
