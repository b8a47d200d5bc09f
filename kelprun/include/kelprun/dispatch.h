#pragma once
#include <span>
#include <string>

#include "kelprun/types.h"

namespace kelprun {

class Runtime;
struct AllegrexContext;
struct MemoryView;

using RecompiledFunction = bool (*)(Runtime&, AllegrexContext&);

using DispatchHook = void (*)(Runtime&, AllegrexContext&, u32 pc, u32 depth);
using ProbeHook = void (*)(Runtime&, AllegrexContext&, u32 pc);
using SliceCallback = void (*)(Runtime&, AllegrexContext&);

struct ThreadStamp {
  i32 current_thread_uid;
  u64 thread_switch_count;
};

// A hooked call whose body handed back to the loop before the call returned (a thread switch,
// a call past the chain depth, an import stub): its after hook waits for the loop to reach the
// return address on the caller's stack.
struct PendingReturn {
  u32 pc, depth, ra, sp;
  i32 thread_uid;
};

// The dispatch state shared by every Runtime of the process and by generated code.
// It lives here alone; reset_dispatch_state() returns it to its start values.
struct DispatchState {
  static constexpr u32 kPendingReturns = 32;  // past that the oldest waiting call is dropped
  static constexpr u32 kWatchFilterBits = 4096;
  static constexpr u32 kWatchedTargets = 64;

  DispatchHook before_dispatch = nullptr;
  DispatchHook after_dispatch = nullptr;
  ProbeHook probe = nullptr;
  SliceCallback slice_callback = nullptr;
  u64 requested_slice_length = 0;
  u64 slice_length = 0;
  bool hooks_active = false;
  i32 current_thread_uid = -1;
  char current_thread_name[64] = {};
  u64 thread_switch_count = 0;
  u32 last_dispatch_pc = 0;
  PendingReturn pending_returns[kPendingReturns] = {};
  u32 pending_return_count = 0;
  // The call targets the hooks watch; every call while watched_count is 0. A set bit of the
  // filter (indexed by a target's word address) means no watched target lies there.
  u64 unwatched_filter[kWatchFilterBits / 64] = {};
  u32 watched_targets[kWatchedTargets] = {};
  u32 watched_count = 0;
};

extern DispatchState g_dispatch;
void reset_dispatch_state();

// A call target's bit in the watch filter: its word address, so a mirror shares it.
inline u32 watch_filter_bit(u32 pc) { return (pc >> 2) % DispatchState::kWatchFilterBits; }

// Whether a call of pc may be hooked: one test while no hook is set or pc is none of the
// watched targets' filter bits. The hooked path itself tells a watched target from one that
// only shares its bit.
inline bool dispatch_may_hook(u32 pc) {
  const u32 bit = watch_filter_bit(pc);
  return g_dispatch.hooks_active && (g_dispatch.unwatched_filter[bit / 64] >> (bit % 64) & 1) == 0;
}

void run_loop(Runtime& runtime, u32 start_pc, u64 max_dispatches);
bool dispatch_by_pc(Runtime& runtime, AllegrexContext& ctx, MemoryView* view);
bool dispatch_unit(Runtime& runtime, AllegrexContext& ctx, u32 slot, MemoryView* view);
bool account_slice(Runtime& runtime, AllegrexContext& ctx);
bool end_slice(Runtime& runtime, AllegrexContext& ctx);

void set_before_dispatch_hook(DispatchHook hook);
void set_after_dispatch_hook(DispatchHook hook);
void set_probe_hook(ProbeHook hook);
// The hooks see only the calls of these targets (a mirror of one too); an empty list, or more
// than kWatchedTargets, makes them see every call again, as they do until this is called.
void set_dispatch_watch(std::span<const u32> targets);
void set_slice_callback(SliceCallback callback, u64 length);

void set_current_thread(i32 uid, const std::string& name);
ThreadStamp thread_stamp();
bool same_thread(ThreadStamp stamp);
i32 current_thread_uid();
const char* current_thread_name();
u32 last_dispatch_pc();

void report_arithmetic_overflow(Runtime& runtime, u32 pc, u32 instruction_word);
void report_unsupported_instruction(Runtime& runtime, u32 pc, u32 instruction_word,
                                    const std::string& text);

// The call of one top-level step: looks up and calls the function at the context's pc
// (an Error thrown out of it comes back enriched). False, with the run stopped, when no
// function is registered there. Counting and slice accounting are the loop's.
bool dispatch_top_level(Runtime& runtime);

// Pieces of the top-level step that the plain loop and the diagnostic loops share.
// Records pc as the last top-level dispatch and calls fn there; an Error thrown out of fn
// is thrown on enriched with the guest state.
void call_top_level(Runtime& runtime, u32 pc, RecompiledFunction fn);
// The stop when no function is registered at pc.
void record_missing_function(Runtime& runtime, u32 pc);
// The stop of KELPRUN_STRICT_PC_PROGRESS when the call at pc left the pc unchanged.
void record_unchanged_pc(Runtime& runtime, u32 pc);
// The stop when a loop made its maximum number of dispatches.
void record_dispatch_limit(Runtime& runtime);

}  // namespace kelprun
