/*
 * Answers the guest's sceGe_user calls: arguments come from a0 to a3, and a result or error code
 * goes back in v0. Enqueueing a list or moving its stall address changes a record in the shared
 * GeState and then runs the queue at once, so lists are walked inside the guest call that made
 * them runnable. The sync calls cannot block, so a wait for unfinished work is recorded as a
 * runtime error instead. install_ge binds the handlers by nid and starts them on an empty GeState.
 */
#include <cstdio>
#include <string>

#include "kelprun/format.h"
#include "kelprun/hle.h"
#include "kelprun/runtime.h"
#include "talvok/gpu/ge.h"
#include "talvok/kernel/error_codes.h"

namespace talvok {

using kelprun::AllegrexContext;
using kelprun::format_hex32;
using kelprun::Runtime;

namespace {

constexpr const char* kGe = "sceGe_user";
constexpr u32 kVideoMemoryBase = 0x04000000;
// Drops the top four address bits, so aliases of one place compare equal: 0x48800000 and
// 0x08800000 both become 0x08800000.
constexpr u32 kAddressMask = 0x0FFFFFFF;
constexpr u32 kEnqueueLogLimit = 8;

constexpr u32 kErrorNotCompleted = 0x80000020;
constexpr u32 kErrorAlreadyQueued = 0x80000021;
constexpr u32 kErrorNoneFree = 0x80000022;

void edram_address(Runtime&, AllegrexContext& ctx) { ctx.v0() = kVideoMemoryBase; }

// Takes the lowest free slot and returns its index as the callback id. The block at a0 is four
// words: signal function and argument, then finish function and argument.
void set_callback(Runtime& runtime, AllegrexContext& ctx) {
  GeState& ge = ge_state();
  const u32 block = ctx.a0();
  for (u32 i = 0; i < kGeCallbackSlots; ++i) {
    GeCallbackSlot& slot = ge.callbacks[i];
    if (slot.in_use != 0) continue;
    // Read before the slot is taken: a block outside guest memory ends the run here.
    GeCallbackSlot filled;
    filled.in_use = 1;
    filled.signal_function = runtime.memory.load32(block);
    filled.signal_argument = runtime.memory.load32(block + 4);
    filled.finish_function = runtime.memory.load32(block + 8);
    filled.finish_argument = runtime.memory.load32(block + 12);
    slot = filled;
    std::fprintf(stderr, "[ge] callback %u signal=%s arg=%s finish=%s arg=%s\n", i,
                 format_hex32(slot.signal_function).c_str(), format_hex32(slot.signal_argument).c_str(),
                 format_hex32(slot.finish_function).c_str(), format_hex32(slot.finish_argument).c_str());
    ctx.v0() = i;
    return;
  }
  ctx.v0() = kErrorNoneFree;
}

// Frees a slot taken by set_callback; lists queued with it raise nothing afterwards.
void unset_callback(Runtime&, AllegrexContext& ctx) {
  const u32 id = ctx.a0();
  GeState& ge = ge_state();
  if (id >= kGeCallbackSlots || ge.callbacks[id].in_use == 0) {
    ctx.v0() = kErrorInvalidId;
    return;
  }
  // With in_use back at 0, slot_has in the walker fails for lists that still carry this id.
  ge.callbacks[id] = GeCallbackSlot{};
  ctx.v0() = 0;
}

// The first free list from next_list on, else the completed one met last; -1 when none.
i32 choose_list(const GeState& ge) {
  i32 completed = -1;
  for (u32 i = 0; i < kGeLists; ++i) {
    const u32 id = (ge.next_list + i) % kGeLists;
    const GeList& list = ge.lists[id];
    // A list whose callback is still running must keep its record, because the callback's
    // continuation finds it again by id and clears handler_running there.
    if (list.handler_running != 0) continue;
    if (list.status == kGeListFree) return static_cast<i32>(id);
    if (list.status == kGeListCompleted) completed = static_cast<i32>(id);
  }
  return completed;
}

// Checks run before anything is changed, so a refused call leaves the queue and the list records
// as they were. The stall address is tested for alignment only, not for being inside guest memory.
void enqueue(Runtime& runtime, AllegrexContext& ctx) {
  GeState& ge = ge_state();
  const u32 address = ctx.a0(), stall = ctx.a1();
  const u32 start = address & kAddressMask;
  if (address % 4 != 0 || stall % 4 != 0 || !runtime.memory.in_range(start, 4)) {
    ctx.v0() = kErrorInvalidPointer;
    return;
  }
  // Only lists still in the queue count as duplicates. A completed list whose finish callback has
  // not returned is among them, since it is popped after the callback.
  for (const u32 queued : ge.queue) {
    if (ge.lists[queued].start == start) {
      ctx.v0() = kErrorAlreadyQueued;
      return;
    }
  }
  const i32 chosen = choose_list(ge);
  if (chosen < 0) {
    ctx.v0() = kErrorNoneFree;
    return;
  }
  const u32 id = static_cast<u32>(chosen);
  // May become kGeLists, one past the last id; the modulo in choose_list brings it back to 0.
  // Moving on each time makes ids rotate instead of reusing the list just freed.
  ge.next_list = id + 1;
  GeList& list = ge.lists[id];
  // Wipes what the previous user of this id left behind, such as its call stack, signal behaviour
  // and started flag.
  list = GeList{};
  list.start = start;
  list.pc = start;
  list.stall = stall & kAddressMask;
  list.callback_slot = static_cast<i32>(ctx.a2());
  // An empty queue means nothing is ahead of this list, so it is running from the start; otherwise
  // run_ge_lists promotes it when it reaches the front.
  list.status = ge.queue.empty() ? kGeListRunning : kGeListQueued;
  ge.queue.push_back(id);
  ge.lists_enqueued += 1;
  if (ge.lists_enqueued <= kEnqueueLogLimit) {
    std::fprintf(stderr, "[ge] enqueue list %u pc=%s stall=%s callback=%d args=%s\n", id,
                 format_hex32(list.start).c_str(), format_hex32(list.stall).c_str(), list.callback_slot,
                 format_hex32(ctx.a3()).c_str());
  }
  // Set first: a callback raised by the run resumes this thread with the id in v0.
  ctx.v0() = id;
  run_ge_lists(runtime, ctx, true);
}

void update_stall(Runtime& runtime, AllegrexContext& ctx) {
  const u32 id = ctx.a0();
  if (id >= kGeLists || ge_state().lists[id].status == kGeListFree) {
    ctx.v0() = kErrorInvalidId;
    return;
  }
  GeList& list = ge_state().lists[id];
  if (list.status == kGeListCompleted) {
    ctx.v0() = kErrorNotCompleted;
    return;
  }
  list.stall = ctx.a1() & kAddressMask;
  // Written before the run for the same reason as in enqueue: a callback raised there resumes the
  // thread with this v0.
  ctx.v0() = 0;
  run_ge_lists(runtime, ctx, true);
}

void list_sync(Runtime& runtime, AllegrexContext& ctx) {
  const u32 id = ctx.a0(), mode = ctx.a1();
  if (id >= kGeLists) {
    ctx.v0() = kErrorInvalidId;
    return;
  }
  if (mode > 1) {
    ctx.v0() = kErrorInvalidMode;
    return;
  }
  const GeList& list = ge_state().lists[id];
  const bool unfinished = list.status == kGeListQueued || list.status == kGeListRunning;
  // Mode 0 is the waiting form. On the error path v0 is left untouched; a completed or free list
  // returns 0.
  if (mode == 0) {
    if (unfinished) {
      runtime.record_error("sceGeListSync would have to wait for unfinished list " + std::to_string(id));
      return;
    }
    ctx.v0() = 0;
    return;
  }
  switch (list.status) {
    case kGeListQueued: ctx.v0() = 1; break;
    // A running list reports 3 when it has halted at its stall address and 2 otherwise.
    case kGeListRunning: ctx.v0() = list.pc == list.stall ? 3 : 2; break;
    case kGeListCompleted: ctx.v0() = 0; break;
    default: ctx.v0() = kErrorInvalidId; break;
  }
}

void draw_sync(Runtime& runtime, AllegrexContext& ctx) {
  const u32 mode = ctx.a0();
  if (mode > 1) {
    ctx.v0() = kErrorInvalidMode;
    return;
  }
  GeState& ge = ge_state();
  const GeList* unfinished = nullptr;
  // Completed lists can still sit in the queue while their finish callback runs, so the search
  // passes over them to the first one with work left.
  for (const u32 id : ge.queue) {
    if (ge.lists[id].status != kGeListCompleted) {
      unfinished = &ge.lists[id];
      break;
    }
  }
  if (mode == 1) {
    if (unfinished == nullptr) {
      ctx.v0() = 0;
    } else {
      // Only that first unfinished list is judged: 3 if it is running but halted at its stall
      // address, 2 if it is still moving or merely queued.
      ctx.v0() = unfinished->status == kGeListRunning && unfinished->pc == unfinished->stall ? 3 : 2;
    }
    return;
  }
  if (unfinished != nullptr) {
    runtime.record_error("sceGeDrawSync would have to wait for an unfinished display list");
    return;
  }
  // A successful mode 0 sync is what turns completed lists back into free ones. Those with a
  // callback in progress stay completed, so their record is not handed out yet.
  for (GeList& list : ge.lists) {
    if (list.status == kGeListCompleted && list.handler_running == 0) list.status = kGeListFree;
  }
  ctx.v0() = 0;
}

struct Registration {
  u32 nid;
  void (*handler)(Runtime&, AllegrexContext&);
};

constexpr Registration kCalls[] = {
    {0xE47E40E4, edram_address}, {0xA4FC06A4, set_callback}, {0xAB49E76A, enqueue},
    {0xE0D68148, update_stall},  {0x03444EB4, list_sync},    {0xB287BD61, draw_sync},
    {0x05DB22CE, unset_callback},
};

}  // namespace

void install_ge(Runtime& runtime) {
  ge_state() = GeState{};
  for (const Registration& call : kCalls) kelprun::register_hle(runtime, kGe, call.nid, call.handler);
}

}  // namespace talvok
