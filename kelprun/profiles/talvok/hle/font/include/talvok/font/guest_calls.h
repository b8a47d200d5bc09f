#pragma once
#include <deque>
#include <functional>

#include "kelprun/allegrex_context.h"
#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

struct GuestCall;
using GuestCallQueue = std::deque<GuestCall>;

// What runs when a queued guest function returns: its v0, and the queue's remaining calls,
// onto which it may push more (they run after those already queued).
using GuestCallDone =
    std::function<void(kelprun::Runtime&, kelprun::AllegrexContext&, kelprun::u32 result,
                       GuestCallQueue& rest)>;

// One call into the game (a2 = a3 = 0).
struct GuestCall {
  kelprun::u32 function = 0;
  kelprun::u32 a0 = 0;
  kelprun::u32 a1 = 0;
  kelprun::u32 spare = 0;
  GuestCallDone done;
};

// Runs the calls one after another on the calling guest thread, then, unless `delay` is 0
// or an interrupt handler runs, delays the thread by `delay` µs of virtual time. The thread
// ends the handler's call with the v0 the handler (and the continuations) left. The pending
// continuation owns the rest of the queue by value, so a kernel snapshot taken inside a call
// restores a queue of its own. Each call started counts in the font statistics.
void run_guest_calls(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx,
                     GuestCallQueue queue, kelprun::u64 delay);

}  // namespace talvok
