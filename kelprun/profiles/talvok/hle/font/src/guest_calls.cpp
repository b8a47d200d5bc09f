/*
 * Runs a queue of guest callbacks one after another: the completion of one call starts the next
 * with the rest of the queue, and an empty queue ends the chain, after the delay if there is one.
 */
#include "talvok/font/guest_calls.h"

#include "font_state.h"
#include "kelprun/runtime.h"
#include "talvok/kernel/interrupts.h"
#include "talvok/kernel/scheduler.h"

namespace talvok {

void run_guest_calls(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx,
                     GuestCallQueue queue, kelprun::u64 delay) {
  if (queue.empty()) {
    if (delay != 0) finish_after_delay(runtime, ctx, ctx.v0(), delay);
    return;
  }
  GuestCall call = std::move(queue.front());
  queue.pop_front();
  ++font_state().stats.guest_calls;
  const kelprun::u32 args[4] = {call.a0, call.a1, 0, 0};
  call_guest(runtime, ctx, call.function, args,
             [done = std::move(call.done), rest = std::move(queue), delay](
                 kelprun::Runtime& rt, kelprun::AllegrexContext& c, kelprun::u32 result) mutable {
               if (done) done(rt, c, result, rest);
               // A stopped runtime ends the chain, so neither the remaining calls nor the delay
               // run.
               if (rt.stopped()) return;
               run_guest_calls(rt, c, std::move(rest), delay);
             });
}

}  // namespace talvok
