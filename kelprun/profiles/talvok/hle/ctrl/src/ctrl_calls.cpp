#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "input_internal.h"
#include "kelprun/allegrex_context.h"
#include "kelprun/env.h"
#include "kelprun/hle.h"
#include "kelprun/runtime.h"
#include "talvok/display/vblank_clock.h"
#include "talvok/input/input_scripts.h"
#include "talvok/kernel/error_codes.h"
#include "talvok/kernel/scheduler.h"
#include "talvok/kernel/virtual_time.h"

namespace talvok {

using kelprun::AllegrexContext;
using kelprun::Runtime;
using kelprun::u32;
using kelprun::u64;

namespace {

constexpr const char* kCtrl = "sceCtrl";
constexpr u32 kMaxSamples = 64;
constexpr u64 kMaxUnread = 63;

void set_sampling_mode(Runtime&, AllegrexContext& ctx) {
  const u32 mode = ctx.a0();
  if (mode > 1) {
    ctx.v0() = kErrorInvalidMode;
    return;
  }
  ControllerState& s = controller_state();
  ctx.v0() = s.analog_mode ? 1 : 0;
  s.analog_mode = mode == 1;
}

void set_sampling_cycle(Runtime&, AllegrexContext& ctx) {
  const u32 cycle = ctx.a0();
  if (cycle != 0 && (cycle < 5555 || cycle > 20000)) {
    ctx.v0() = kErrorInvalidValue;
    return;
  }
  ControllerState& s = controller_state();
  ctx.v0() = s.cycle_us;
  // The new clock starts where the old one stands, so sample numbers never jump.
  s.base_index = current_sample_index();
  s.base_time_us = virtual_time();
  s.cycle_us = cycle;
}

void peek_buffer_positive(Runtime& runtime, AllegrexContext& ctx) {
  const u32 count = ctx.a1();
  if (count > kMaxSamples) {
    ctx.v0() = kErrorInvalidSize;
    return;
  }
  controller_state().peeks += 1;
  ctx.v0() = write_pad_samples(runtime.memory, ctx.a0(), count);
}

// No unread sample: the next one is reserved for this caller, written now with its own
// time stamp (when there is room for it) and handed out when its time comes.
void wait_for_next_sample(Runtime& runtime, AllegrexContext& ctx, u32 buffer, u32 count) {
  ControllerState& s = controller_state();
  const u64 now = virtual_time();
  const u64 e = s.cycle_us != 0 ? (now - s.base_time_us) / s.cycle_us
                                : vcount_at(now) - vcount_at(s.base_time_us);
  const u64 next = s.base_index + e + 1;
  u32 result = 0;
  // A count of 0 declares the buffer empty: nothing is written into it.
  if (count > 0 && runtime.memory.in_range(buffer, 16)) {
    write_pad_sample(runtime.memory, buffer, next);
    result = 1;
  }
  s.waits += 1;
  s.last_read_index = next;
  const u64 wake = s.cycle_us != 0 ? s.base_time_us + (e + 1) * s.cycle_us
                                   : vblank_start_time(e + 1 + vcount_at(s.base_time_us));
  delay_thread_until(runtime, ctx, wake, result);
}

void read_buffer_positive(Runtime& runtime, AllegrexContext& ctx) {
  const u32 buffer = ctx.a0(), count = ctx.a1();
  if (count > kMaxSamples) {
    ctx.v0() = kErrorInvalidSize;
    return;
  }
  ControllerState& s = controller_state();
  s.reads += 1;
  const u64 c = current_sample_index();
  // A reader that waits has already reserved a sample past the current one: nothing is
  // unread until the clock passes it.
  const u64 unread = s.last_read_index >= c ? 0 : std::min(c - s.last_read_index, kMaxUnread);
  const u32 n = static_cast<u32>(std::min<u64>(unread, count));
  if (n == 0) {
    wait_for_next_sample(runtime, ctx, buffer, count);
    return;
  }
  s.last_read_index = c;
  ctx.v0() = write_pad_samples(runtime.memory, buffer, n);
}

struct Registration {
  u32 nid;
  void (*handler)(Runtime&, AllegrexContext&);
};

constexpr Registration kCalls[] = {
    {0x1F4011E6, set_sampling_mode},
    {0x6A2774F3, set_sampling_cycle},
    {0x3A622550, peek_buffer_positive},
    {0x1F803938, read_buffer_positive},
};

}  // namespace

bool macro_trace_on() { return input_detail::latches().macro_trace; }

void install_input(Runtime& runtime) {
  controller_state() = ControllerState{};
  input_detail::latches() = input_detail::InputLatches{};
  input_detail::InputLatches& latches = input_detail::latches();
  latches.memory = &runtime.memory;
  latches.macro_trace = kelprun::env_text("TALVOK_DEV_MACRO_TRACE").starts_with('1');
  latches.swap_trace = kelprun::env_text("TALVOK_DEV_SWAP_TRACE").starts_with('1');
  const std::optional<std::string> script = kelprun::env_string("TALVOK_INPUT_SCRIPT");
  parse_input_script(script ? script->c_str() : nullptr, std::cout);
  for (const Registration& call : kCalls) kelprun::register_hle(runtime, kCtrl, call.nid, call.handler);
}

}  // namespace talvok
