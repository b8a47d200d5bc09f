// Sub-interrupt handlers of the vertical blank: a timed event at the start of each blank
// queues the enabled handlers while any is enabled.
#include "talvok/display/vblank_sub_interrupts.h"

#include "kelprun/hle.h"
#include "kelprun/runtime.h"
#include "talvok/display/vblank_clock.h"
#include "talvok/kernel/error_codes.h"
#include "talvok/kernel/interrupts.h"
#include "talvok/kernel/virtual_time.h"

namespace talvok {

using kelprun::AllegrexContext;
using kelprun::Runtime;
using kelprun::u32;
using kelprun::u64;

namespace {

constexpr u32 kErrorIllegalInterrupt = 0x80020065;
constexpr u32 kErrorNotRegistered = 0x80020068;
constexpr u32 kErrorAlreadyRegistered = 0x80020067;

bool any_enabled() {
  for (const VblankSubInterrupt& slot : vblank_sub_interrupts().slots) {
    // An enabled slot counts only while it has a handler, the same test that blank_began applies.
    if (slot.enabled && slot.handler != 0) return true;
  }
  return false;
}

// Declared ahead because blank_began and schedule_next_blank refer to each other.
void schedule_next_blank();

void blank_began(Runtime&, u64) {
  VblankSubInterruptState& state = vblank_sub_interrupts();
  // The event has fired, so its id must go first; otherwise schedule_next_blank would take it as
  // still due and the chain of blanks would end here.
  state.event = 0;
  for (u32 n = 0; n < kVblankSubInterrupts; ++n) {
    const VblankSubInterrupt& slot = state.slots[n];
    if (!slot.enabled || slot.handler == 0) continue;
    InterruptRequest request;
    request.handler = slot.handler;
    // The handler gets its slot number first and the argument given at registration second.
    request.arguments[0] = n;
    request.arguments[1] = slot.argument;
    kernel().pending_interrupts.push_back(std::move(request));
    ++state.raised;
  }
  // The chain goes on only while a handler is enabled; after it stops, enable_handler starts it
  // again.
  schedule_next_blank();
}

void schedule_next_blank() {
  VblankSubInterruptState& state = vblank_sub_interrupts();
  // At most one event is due at a time, however many handlers are enabled. A second one would
  // queue every handler twice per blank.
  if (state.event != 0 || !any_enabled()) return;
  // At 20000 µs the count is 1, so the event is set for blank 2 at 33367 µs. Exactly at a blank's
  // start that blank is already counted, so it is not scheduled again.
  const u64 next = vblank_start_time(vcount_at(virtual_time()) + 1);
  state.event = schedule_timed_event(next, blank_began);
}

// The slot of a0/a1, or null with v0 set.
VblankSubInterrupt* slot_of(AllegrexContext& ctx) {
  if (ctx.a0() != kVblankInterrupt || ctx.a1() >= kVblankSubInterrupts) {
    ctx.v0() = kErrorIllegalInterrupt;
    return nullptr;
  }
  return &vblank_sub_interrupts().slots[ctx.a1()];
}

void register_handler(Runtime&, AllegrexContext& ctx) {
  VblankSubInterrupt* slot = slot_of(ctx);
  if (slot == nullptr) return;
  // A taken slot must be released before it can get another handler. A new registration starts
  // disabled and runs only after enable_handler.
  if (slot->handler != 0) {
    ctx.v0() = kErrorAlreadyRegistered;
    return;
  }
  *slot = VblankSubInterrupt{ctx.a2(), ctx.a3(), false};
  ctx.v0() = 0;
}

void release_handler(Runtime&, AllegrexContext& ctx) {
  VblankSubInterrupt* slot = slot_of(ctx);
  if (slot == nullptr) return;
  // Releasing also clears the enabled flag. An event already due is left in place; if it then
  // finds nothing enabled, it queues nothing and schedules no successor.
  if (slot->handler == 0) {
    ctx.v0() = kErrorNotRegistered;
    return;
  }
  *slot = VblankSubInterrupt{};
  ctx.v0() = 0;
}

void enable_handler(Runtime&, AllegrexContext& ctx) {
  VblankSubInterrupt* slot = slot_of(ctx);
  if (slot == nullptr) return;
  if (slot->handler == 0) {
    ctx.v0() = kErrorNotRegistered;
    return;
  }
  slot->enabled = true;
  schedule_next_blank();
  ctx.v0() = 0;
}

void disable_handler(Runtime&, AllegrexContext& ctx) {
  VblankSubInterrupt* slot = slot_of(ctx);
  if (slot == nullptr) return;
  // The handler and its argument stay registered, so the slot can be enabled again. An empty slot
  // is accepted too and gives 0.
  slot->enabled = false;
  ctx.v0() = 0;
}

}  // namespace

VblankSubInterruptState& vblank_sub_interrupts() {
  static VblankSubInterruptState state;
  return state;
}

void install_vblank_sub_interrupts(Runtime& runtime) {
  VblankSubInterruptState& state = vblank_sub_interrupts();
  // The due event must be cancelled while its id is still known; once the state is cleared, it
  // could fire into the new state.
  if (state.event != 0) cancel_timed_event(state.event);
  state = VblankSubInterruptState{};
  const struct {
    u32 nid;
    void (*handler)(Runtime&, AllegrexContext&);
  } calls[] = {{0xCA04A2B9, register_handler},
               {0xD61E6961, release_handler},
               {0xFB8E22EC, enable_handler},
               {0x8A389411, disable_handler}};
  for (const auto& call : calls) kelprun::register_hle(runtime, "InterruptManager", call.nid, call.handler);
}

}  // namespace talvok
