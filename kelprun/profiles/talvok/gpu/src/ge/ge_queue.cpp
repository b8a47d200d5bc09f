/*
 * Runs the queue of display lists in order, walking the front list until it completes, stalls,
 * fails or raises a callback. A raised callback pauses the whole queue: raise_handler marks the
 * list and queues an interrupt, whose continuation clears the mark and starts the queue again.
 */
#include "kelprun/runtime.h"
#include "talvok/gpu/ge.h"
#include "talvok/kernel/interrupts.h"
#include "talvok/kernel/threads.h"

namespace talvok {

using kelprun::AllegrexContext;
using kelprun::Runtime;

namespace {

constexpr u32 kAfterEndArgumentVersion = 0x2000011;

// Run by the kernel once the callback has returned and the interrupted registers are back.
void callback_returned(Runtime& runtime, AllegrexContext& ctx, u32 id, bool finish) {
  GeState& ge = ge_state();
  ge.lists[id].handler_running = 0;
  // The walker reported callback_raised rather than completed for this list, so run_ge_lists left
  // it at the front and it has to be popped here. A signal callback leaves it queued to walk on.
  if (finish && !ge.queue.empty() && ge.queue.front() == id) ge.queue.pop_front();
  run_ge_lists(runtime, ctx, false);
}

}  // namespace

void run_ge_lists(Runtime& runtime, AllegrexContext& ctx, bool from_handler,
                  const GeWalkOptions& options) {
  GeState& ge = ge_state();
  while (!ge.queue.empty()) {
    if (runtime.stopped()) return;
    const u32 id = ge.queue.front();
    GeList& list = ge.lists[id];
    if (list.handler_running != 0) return;
    if (list.status == kGeListCompleted) {
      ge.queue.pop_front();
      continue;
    }
    if (list.status == kGeListQueued) {
      list.status = kGeListRunning;
      if (list.started == 0) {
        // Keeps the offset reset to the first start, so a list that resumes later does not lose
        // its offset.
        list.started = 1;
        ge.offset = 0;
      }
    }
    if (walk_ge_list(runtime, ctx, from_handler, id, options) != GeWalkResult::completed) return;
    ge.queue.pop_front();
  }
}

void raise_handler(Runtime& runtime, AllegrexContext& ctx, bool from_handler, u32 id, u32 function,
                   u32 argument, u32 end_address, bool finish) {
  GeState& ge = ge_state();
  GeList& list = ge.lists[id];
  list.handler_running = 1;
  InterruptRequest request;
  request.handler = function;
  request.arguments[0] = list.signal_data;
  request.arguments[1] = argument;
  // The third argument is the address just after the END word, or 0 for programs with an older SDK
  // version.
  request.arguments[2] = sdk_version() >= kAfterEndArgumentVersion ? end_address + 4 : 0;
  // Plain values only: the kernel copies continuations into its snapshots.
  request.continuation = [id, finish](Runtime& rt, AllegrexContext& c) {
    callback_returned(rt, c, id, finish);
  };
  if (finish) {
    ge.finish_callbacks_raised += 1;
  } else {
    ge.signal_callbacks_raised += 1;
  }
  queue_interrupt(runtime, ctx, from_handler, std::move(request));
}

}  // namespace talvok
