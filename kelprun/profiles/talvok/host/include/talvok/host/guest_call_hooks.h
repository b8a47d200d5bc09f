#pragma once
#include "kelprun/types.h"

namespace kelprun {
class Runtime;
struct AllegrexContext;
}  // namespace kelprun

namespace talvok {

// The one pair of hooks around nested guest calls: each calls the host features that watch
// the game, all of them, in a fixed order.
void before_guest_call(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, kelprun::u32 pc,
                       kelprun::u32 depth);
void after_guest_call(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, kelprun::u32 pc,
                      kelprun::u32 depth);
void install_guest_call_hooks();

}  // namespace talvok
