#include "kelprun/dispatch.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "kelprun/crash_report.h"
#include "kelprun/env.h"
#include "kelprun/format.h"
#include "kelprun/run_diagnostics.h"
#include "kelprun/runtime.h"
#include "memory/guest_faults.h"

namespace kelprun {

DispatchState g_dispatch;

void reset_dispatch_state() { g_dispatch = DispatchState{}; }

namespace {

bool finish_slice(Runtime& runtime, AllegrexContext& ctx) {
  const ThreadStamp stamp = thread_stamp();
  runtime.slice_counter -= std::min(g_dispatch.slice_length, runtime.slice_counter);
  g_dispatch.slice_callback(runtime, ctx);
  if (same_thread(stamp)) return true;
  runtime.switched = 1;
  return false;
}

// The slice accounting of one dispatch, without the dispatch count.
inline bool advance_slice(Runtime& runtime, AllegrexContext& ctx) {
  if (g_dispatch.slice_length == 0) return true;
  ++runtime.slice_counter;
  if (runtime.slice_counter < g_dispatch.slice_length || g_dispatch.slice_callback == nullptr) [[likely]] {
    return true;
  }
  return finish_slice(runtime, ctx);
}

inline bool count_slice(Runtime& runtime, AllegrexContext& ctx) {
  if (runtime.dispatch_counting_on) [[unlikely]] ++runtime.accounted_dispatches;
  return advance_slice(runtime, ctx);
}

// A hooked call's after hook runs when the call returns: at once when its body came back at the
// return address on the same thread and stack, otherwise once the loop gets there.
PendingReturn call_site(AllegrexContext& ctx, u32 pc, u32 depth) {
  return {pc, depth, ctx.ra(), ctx.sp(), g_dispatch.current_thread_uid};
}

bool at_return(AllegrexContext& ctx, const PendingReturn& site) {
  return site.thread_uid == g_dispatch.current_thread_uid && ctx.pc() == site.ra && ctx.sp() == site.sp;
}

void after_or_wait(Runtime& runtime, AllegrexContext& ctx, const PendingReturn& site) {
  if (g_dispatch.after_dispatch == nullptr) return;
  if (at_return(ctx, site)) {
    g_dispatch.after_dispatch(runtime, ctx, site.pc, site.depth);
    return;
  }
  PendingReturn* waiting = g_dispatch.pending_returns;
  u32& count = g_dispatch.pending_return_count;
  if (count == DispatchState::kPendingReturns) {
    std::copy(waiting + 1, waiting + count, waiting);
    --count;
  }
  waiting[count++] = site;
}

// Before a top-level step: the waiting calls of this thread that have now returned, innermost
// first. One whose caller's frame is gone too (the stack above it) returned out of the loop's
// sight and is settled late rather than never.
[[gnu::noinline]] void settle_returns(Runtime& runtime, AllegrexContext& ctx) {
  PendingReturn* waiting = g_dispatch.pending_returns;
  u32& count = g_dispatch.pending_return_count;
  for (u32 i = count; i-- > 0;) {
    const PendingReturn site = waiting[i];
    const bool gone = site.thread_uid == g_dispatch.current_thread_uid && ctx.sp() > site.sp;
    if (!at_return(ctx, site) && !gone) continue;
    std::copy(waiting + i + 1, waiting + count, waiting + i);
    --count;
    if (g_dispatch.after_dispatch != nullptr) g_dispatch.after_dispatch(runtime, ctx, site.pc, site.depth);
  }
}

[[gnu::noinline]] bool watched_target(u32 pc) {
  const u32* targets = g_dispatch.watched_targets;
  const u32* end = targets + g_dispatch.watched_count;
  return std::find(targets, end, pc & GuestMemory::kAddressMask) != end;
}

inline bool watched_call(u32 pc) { return g_dispatch.watched_count == 0 || watched_target(pc); }

// The nested call itself. Without hooks it holds only the runtime, the context, the depth and
// the switch count across the call, so that its fast path saves few registers.
template <bool kHooked>
inline bool nested_call_with(Runtime& runtime, AllegrexContext& ctx, RecompiledFunction target,
                             UnitBody body, MemoryView* view) {
  const u64 switches_before = g_dispatch.thread_switch_count;
  PendingReturn site{};
  if constexpr (kHooked) {
    site = call_site(ctx, ctx.pc(), static_cast<u32>(runtime.call_depth));
    if (g_dispatch.before_dispatch != nullptr) g_dispatch.before_dispatch(runtime, ctx, site.pc, site.depth);
  }
  NestedCallDepth depth_level(runtime);
  if (body != nullptr) {
    body(runtime, ctx, 0, view);
  } else {
    target(runtime, ctx);
  }
  if constexpr (kHooked) after_or_wait(runtime, ctx, site);
  if (runtime.dispatch_counting_on) [[unlikely]] ++runtime.chained_dispatches;
  if (g_dispatch.thread_switch_count == switches_before) [[likely]] return count_slice(runtime, ctx);
  if (runtime.dispatch_counting_on) ++runtime.accounted_dispatches;
  if (g_dispatch.slice_length != 0) ++runtime.slice_counter;
  return false;
}

[[gnu::noinline]] bool nested_call_hooked(Runtime& runtime, AllegrexContext& ctx,
                                          RecompiledFunction target, UnitBody body,
                                          MemoryView* view) {
  if (!watched_call(ctx.pc())) return nested_call_with<false>(runtime, ctx, target, body, view);
  return nested_call_with<true>(runtime, ctx, target, body, view);
}

// One predictable branch while no hook was ever set or the target is not watched.
[[gnu::always_inline]] inline bool nested_call(Runtime& runtime, AllegrexContext& ctx,
                                               RecompiledFunction target, UnitBody body,
                                               MemoryView* view) {
  if (dispatch_may_hook(ctx.pc())) [[unlikely]] return nested_call_hooked(runtime, ctx, target, body, view);
  return nested_call_with<false>(runtime, ctx, target, body, view);
}

}  // namespace

void record_missing_function(Runtime& runtime, u32 pc) {
  runtime.record_error("No recompiled function registered at " + format_hex32(pc));
}

void record_unchanged_pc(Runtime& runtime, u32 pc) {
  runtime.record_error("Recompiled function returned without changing PC: " +
                       function_name_or_unknown(runtime, pc) + " at " + format_hex32(pc));
}

void record_dispatch_limit(Runtime& runtime) {
  runtime.record_error("Dispatch limit reached at " + format_hex32(runtime.context.pc()));
}

namespace {

[[noreturn]] void throw_fault(Runtime& runtime, u32 guest_address) {
  // The frames the landing left held the nesting depth.
  runtime.call_depth = 0;
  throw_outside_guest_memory(guest_address);
}

template <typename Body>
void with_fault_landing(Runtime& runtime, Body& body, u32& fault_address, bool& faulted) {
  const std::optional<u32> fault = run_with_fault_landing(
      runtime.memory, [](void* data) { (*static_cast<Body*>(data))(); }, &body);
  faulted = fault.has_value();
  if (faulted) fault_address = *fault;
}

// The hooks see a top-level call of a unit's code as they see a nested one: the calls into a
// unit holding an import stub, and those the chain depth sent back to the loop. A step at
// the return address (a callee's return, a host call's way back) is no call; it may be where
// a waiting call returns.
[[gnu::noinline]] void call_hooked(Runtime& runtime, AllegrexContext& ctx, u32 pc, RecompiledFunction fn) {
  if (g_dispatch.pending_return_count != 0) settle_returns(runtime, ctx);
  const u32 offset = (pc & GuestMemory::kAddressMask) - runtime.flat_base;
  const bool function_entry = pc != ctx.ra() && offset % 4 == 0 &&
                              offset / 4 < runtime.flat_unit_functions.size() &&
                              runtime.flat_unit_functions[offset / 4] != nullptr && watched_call(pc);
  const PendingReturn site = call_site(ctx, pc, static_cast<u32>(runtime.call_depth));
  if (function_entry && g_dispatch.before_dispatch != nullptr) g_dispatch.before_dispatch(runtime, ctx, pc, site.depth);
  fn(runtime, ctx);
  if (function_entry) after_or_wait(runtime, ctx, site);
}

// Inlined into the plain loop's step, which then pays only the indirect call while no hook
// was ever set.
inline void call_enriched(Runtime& runtime, u32 pc, RecompiledFunction fn) {
  g_dispatch.last_dispatch_pc = pc;
  try {
    if (g_dispatch.hooks_active) [[unlikely]] {
      call_hooked(runtime, runtime.context, pc, fn);
    } else {
      fn(runtime, runtime.context);
    }
  } catch (const Error& error) {
    throw enrich_guest_error(runtime, error, pc);
  }
}

inline bool top_level_step(Runtime& runtime) {
  const u32 pc = runtime.context.pc();
  runtime.switched = 0;
  const RecompiledFunction fn = runtime.top_level_function(pc);
  if (fn == nullptr) [[unlikely]] {
    record_missing_function(runtime, pc);
    return false;
  }
  call_enriched(runtime, pc, fn);
  return true;
}

// The plain loop; returns the number of dispatches made. kWatched: the progress line, the
// strict pc check or the dispatch count is on, which the usual loop does not test at every
// step.
template <bool kWatched>
u64 run_plain_loop(Runtime& runtime, const RunSettings& settings, u64 max_dispatches) {
  AllegrexContext& ctx = runtime.context;
  u64 dispatches = 0;
  while (dispatches < max_dispatches && !runtime.stopped()) {
    const u32 pc = ctx.pc();
    if (!top_level_step(runtime)) break;
    ++dispatches;
    if (kWatched && settings.progress_every != 0 && dispatches % settings.progress_every == 0) {
      std::fprintf(stderr, "[progress] dispatch=%llu pc=%s\n",
                   static_cast<unsigned long long>(dispatches), format_hex32(ctx.pc()).c_str());
    }
    if (kWatched && runtime.dispatch_counting_on) ++runtime.accounted_dispatches;
    advance_slice(runtime, ctx);
    if (kWatched && settings.strict_pc && !runtime.stopped() && ctx.pc() == pc) {
      record_unchanged_pc(runtime, pc);
    }
  }
  return dispatches;
}

u64 run_plain_loop(Runtime& runtime, const RunSettings& settings, u64 max_dispatches) {
  if (settings.progress_every != 0 || settings.strict_pc || runtime.dispatch_counting_on) {
    return run_plain_loop<true>(runtime, settings, max_dispatches);
  }
  return run_plain_loop<false>(runtime, settings, max_dispatches);
}

}  // namespace

void call_top_level(Runtime& runtime, u32 pc, RecompiledFunction fn) {
  auto call = [&] { call_enriched(runtime, pc, fn); };
  u32 fault_address = 0;
  bool faulted = false;
  try {
    with_fault_landing(runtime, call, fault_address, faulted);
    if (faulted) throw_fault(runtime, fault_address);
  } catch (const Error& error) {
    if (!faulted) throw;
    throw enrich_guest_error(runtime, error, pc);
  }
}

bool dispatch_top_level(Runtime& runtime) { return top_level_step(runtime); }

void run_loop(Runtime& runtime, u32 start_pc, u64 max_dispatches) {
  runtime.clear_stop();
  runtime.context.pc() = start_pc;
  const RunSettings settings = runtime.run_settings;
  switch (run_mode(settings)) {
    case RunMode::profile_window:
      return run_profile_window(runtime, settings, max_dispatches);
    case RunMode::diagnostic:
      return run_diagnostic_loop(runtime, settings, max_dispatches);
    case RunMode::plain:
      break;
  }
  u64 dispatches = 0;
  auto loop = [&] { dispatches = run_plain_loop(runtime, settings, max_dispatches); };
  u32 fault_address = 0;
  bool faulted = false;
  with_fault_landing(runtime, loop, fault_address, faulted);
  if (faulted) {
    try {
      throw_fault(runtime, fault_address);
    } catch (const Error& error) {
      throw enrich_guest_error(runtime, error, g_dispatch.last_dispatch_pc);
    }
  }
  if (settings.report_dispatch_count) {
    std::fprintf(stderr, "[dispatch-count] executed=%llu chained=%llu total=%llu pc=%s\n",
                 static_cast<unsigned long long>(dispatches),
                 static_cast<unsigned long long>(runtime.chained_dispatches),
                 static_cast<unsigned long long>(dispatches + runtime.chained_dispatches),
                 format_hex32(runtime.context.pc()).c_str());
  }
  if (!runtime.stopped() && max_dispatches != 0) record_dispatch_limit(runtime);
}

namespace {

// The slot of the unit holding m, or kSlots or more when none does. With the usual 16 KiB
// units an address below the base wraps to a slot far past the table, so one compare
// covers both ends.
inline u32 nested_unit_slot(const Runtime& runtime, u32 m) {
  const UnitTable& units = runtime.units;
  if (units.unit_size == 0x4000) [[likely]] return (m - units.unit_base) >> 14;
  if (units.unit_size == 0 || m < units.unit_base) return UnitTable::kSlots;
  return runtime.unit_slot(m);
}

}  // namespace

namespace {

// The lookup for what the one-compare path does not find: a mirror of the code's addresses,
// units of another size, and the functions of an overridden unit.
[[gnu::noinline]] bool dispatch_masked(Runtime& runtime, AllegrexContext& ctx, MemoryView* view, u32 pc) {
  const u32 m = pc & GuestMemory::kAddressMask;
  const UnitTable& units = runtime.units;
  const u32 slot = nested_unit_slot(runtime, m);
  if (slot < UnitTable::kSlots && units.unit_entries[slot] != nullptr) {
    UnitBody body = view != nullptr ? units.unit_bodies[slot] : nullptr;
    return nested_call(runtime, ctx, units.unit_entries[slot], body, view);
  }
  const u32 off = m - runtime.flat_base;
  if (off % 4 != 0 || off / 4 >= runtime.flat_unit_functions.size()) return false;
  RecompiledFunction target = runtime.flat_unit_functions[off / 4];
  if (target == nullptr) return false;
  return nested_call(runtime, ctx, target, nullptr, view);
}

}  // namespace

bool dispatch_by_pc(Runtime& runtime, AllegrexContext& ctx, MemoryView* view) {
  if (runtime.chain_limit_reached()) [[unlikely]] return false;
  const u32 pc = ctx.pc();
  const UnitTable& units = runtime.units;
  // A slot has an entry only while the unit table is enabled and the slot is not overridden,
  // so a slot with an entry runs its own body. An unmasked pc below the base or in a mirror
  // lands past fast_slots.
  const u32 slot = (pc - units.unit_base) >> 14;
  if (slot < units.fast_slots && units.unit_entries[slot] != nullptr) [[likely]] {
    UnitBody body = view != nullptr ? units.unit_bodies[slot] : nullptr;
    return nested_call(runtime, ctx, units.unit_entries[slot], body, view);
  }
  return dispatch_masked(runtime, ctx, view, pc);
}

bool dispatch_unit(Runtime& runtime, AllegrexContext& ctx, u32 slot, MemoryView* view) {
  if (runtime.chain_limit_reached() || slot >= UnitTable::kSlots || !runtime.units.units_enabled) {
    return false;
  }
  RecompiledFunction target = runtime.units.unit_entries[slot];
  if (target == nullptr) return false;
  UnitBody body = view != nullptr ? runtime.units.unit_bodies[slot] : nullptr;
  return nested_call(runtime, ctx, target, body, view);
}


bool account_slice(Runtime& runtime, AllegrexContext& ctx) { return count_slice(runtime, ctx); }

bool end_slice(Runtime& runtime, AllegrexContext& ctx) {
  if (g_dispatch.slice_callback == nullptr || g_dispatch.slice_length == 0) return true;
  return finish_slice(runtime, ctx);
}

void set_before_dispatch_hook(DispatchHook hook) {
  g_dispatch.before_dispatch = hook;
  if (hook != nullptr) g_dispatch.hooks_active = true;
}

void set_after_dispatch_hook(DispatchHook hook) {
  g_dispatch.after_dispatch = hook;
  if (hook != nullptr) g_dispatch.hooks_active = true;
}

void set_probe_hook(ProbeHook hook) { g_dispatch.probe = hook; }

void set_dispatch_watch(std::span<const u32> targets) {
  DispatchState& d = g_dispatch;
  const bool every_call = targets.empty() || targets.size() > DispatchState::kWatchedTargets;
  std::fill(std::begin(d.unwatched_filter), std::end(d.unwatched_filter), every_call ? 0 : ~u64{0});
  d.watched_count = every_call ? 0 : static_cast<u32>(targets.size());
  for (u32 i = 0; i < d.watched_count; ++i) {
    d.watched_targets[i] = targets[i] & GuestMemory::kAddressMask;
    const u32 bit = watch_filter_bit(targets[i]);
    d.unwatched_filter[bit / 64] &= ~(u64{1} << (bit % 64));
  }
}

void set_slice_callback(SliceCallback callback, u64 length) {
  g_dispatch.requested_slice_length = length;
  g_dispatch.slice_callback = length != 0 ? callback : nullptr;
  g_dispatch.slice_length = (length != 0 && callback != nullptr) ? length : 0;
}

void set_current_thread(i32 uid, const std::string& name) {
  if (uid != g_dispatch.current_thread_uid) ++g_dispatch.thread_switch_count;
  g_dispatch.current_thread_uid = uid;
  std::memset(g_dispatch.current_thread_name, 0, sizeof g_dispatch.current_thread_name);
  std::memcpy(g_dispatch.current_thread_name, name.data(), std::min<std::size_t>(name.size(), 63));
}

ThreadStamp thread_stamp() {
  return ThreadStamp{g_dispatch.current_thread_uid, g_dispatch.thread_switch_count};
}

bool same_thread(ThreadStamp stamp) {
  return stamp.current_thread_uid == g_dispatch.current_thread_uid &&
         stamp.thread_switch_count == g_dispatch.thread_switch_count;
}

i32 current_thread_uid() { return g_dispatch.current_thread_uid; }
const char* current_thread_name() { return g_dispatch.current_thread_name; }
u32 last_dispatch_pc() { return g_dispatch.last_dispatch_pc; }

void report_arithmetic_overflow(Runtime& runtime, u32 pc, u32 instruction_word) {
  runtime.record_error("Allegrex arithmetic overflow for " + format_hex32(instruction_word) +
                       " at " + format_hex32(pc));
}

void report_unsupported_instruction(Runtime& runtime, u32 pc, u32 instruction_word,
                                    const std::string& text) {
  runtime.record_error("Unsupported Allegrex instruction " + format_hex32(instruction_word) +
                       " at " + format_hex32(pc) + ": " + text);
}

}  // namespace kelprun
