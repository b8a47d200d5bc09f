#pragma once
#include <span>
#include <string>
#include <string_view>

#include "kelprun/dispatch.h"
#include "kelprun/format.h"
#include "kelprun/hle.h"
#include "kelprun/memory_view.h"
#include "kelprun/runtime.h"
#include "kelprun/types.h"

namespace kelprun {

// The pieces generated code instantiates, so that each wrapper, callback and registration
// in a generated file is one line.

// A body hands control back to its caller after this many jumps through registers.
inline constexpr u32 kLocalRedispatchLimit = 2048;

// Local entry index (1 ...) of pc in a unit's entry table; 0 where code may not be entered.
inline u32 unit_entry_index(std::span<const u16> table, u32 unit_start, u32 pc) {
  const u32 offset = (pc & GuestMemory::kAddressMask) - unit_start;
  if (offset % 4 != 0 || offset / 4 >= table.size()) return 0;
  return table[offset / 4];
}

// After a jump through a register: the local entry to continue at, or 0 when the body must
// store the pc and return (no entry there, or the count of such jumps reached the limit).
inline u32 local_redispatch(std::span<const u16> table, u32 unit_start, u32 pc, u32& count) {
  if (++count >= kLocalRedispatchLimit) return 0;
  return unit_entry_index(table, unit_start, pc);
}

// A unit body is cut into parts, one C++ function each, so that no function grows too
// large for the compilers. A part is entered at a continuation number (a local entry index,
// or a number after them for a place that only another part jumps to) and returns the
// next continuation, or one of these two when the body returns.
using UnitPartFunction = u32 (*)(Runtime&, AllegrexContext&, u32 next, MemoryView*,
                                 u32& redispatches);
inline constexpr u32 kPartReturn = 0;            // the pc is stored in the context
inline constexpr u32 kPartFailed = 0xFFFFFFFFu;  // a reported error: the run stops

inline u32 part_result(bool result) { return result ? kPartReturn : kPartFailed; }

// The body's run from part to part; part_of[n] is the part holding continuation n.
inline bool run_unit_parts(std::span<const UnitPartFunction> parts, std::span<const u16> part_of,
                           Runtime& runtime, AllegrexContext& ctx, u32 next, MemoryView* view) {
  u32 redispatches = 0;
  for (;;) {
    next = parts[part_of[next]](runtime, ctx, next, view, redispatches);
    if (next == kPartReturn) return true;
    if (next == kPartFailed) return false;
  }
}

inline void report_invalid_entry(Runtime& runtime, u32 pc) {
  report_unsupported_instruction(runtime, pc, 0, "invalid internal function entry");
}

inline void report_untranslated(Runtime& runtime, u32 pc, u32 instruction_word) {
  report_unsupported_instruction(runtime, pc, instruction_word, "special? not lowered yet");
}

// A unit's entry callback: a memory view on the stack, then the body at the context's pc.
template <UnitBody Body>
bool unit_entry(Runtime& runtime, AllegrexContext& ctx) {
  MemoryView view = make_memory_view(runtime);
  Body(runtime, ctx, 0, &view);
  return true;
}

namespace detail {

// The slice accounting after a chained call; true while the caller may go on.
inline bool finish_chained_call(Runtime& runtime, AllegrexContext& ctx) {
  if (runtime.dispatch_counting_on) {
    ++runtime.chained_dispatches;
    ++runtime.accounted_dispatches;
  }
  const u64 slice_length = g_dispatch.slice_length;
  if (runtime.switched) {
    if (slice_length != 0) ++runtime.slice_counter;
    return false;
  }
  if (slice_length == 0) return true;
  ++runtime.slice_counter;
  if (runtime.slice_counter < slice_length) return true;
  return end_slice(runtime, ctx);
}

}  // namespace detail

// An entry wrapper: the call of function `target_pc` (local entry `entry_index` of the
// unit in `slot`, whose body is `body`) from another unit. False: unwind to the run loop.
inline bool call_entry(Runtime& runtime, AllegrexContext& ctx, MemoryView* view, u32 target_pc,
                       u32 slot, u32 entry_index, UnitBody body) {
  // An overridden unit (one holding an import stub, or replaced by a variant) has no unit
  // entry, so even with hooks on its functions are reached through the flat table.
  if (runtime.units.unit_overridden[slot]) {
    ctx.pc() = target_pc;
    return dispatch_by_pc(runtime, ctx, view);
  }
  if (dispatch_may_hook(target_pc) || !runtime.units.units_enabled) {
    ctx.pc() = target_pc;
    return dispatch_unit(runtime, ctx, slot, view);
  }
  if (runtime.chain_limit_reached()) {
    ctx.pc() = target_pc;
    return false;
  }
  NestedCallDepth depth(runtime);
  MemoryView own_view;
  if (view == nullptr) {
    own_view = make_memory_view(runtime);
    view = &own_view;
  }
  body(runtime, ctx, entry_index, view);
  return detail::finish_chained_call(runtime, ctx);
}

// An import-stub callback: the host handler for one import, then back to the caller's ra
// when the same guest thread goes on and the handler left the pc alone.
inline bool call_import_stub(Runtime& runtime, AllegrexContext& ctx, u32 slot,
                             std::string_view module, u32 nid) {
  const ThreadStamp stamp = thread_stamp();
  const u32 stub_pc = ctx.pc();
  const u32 return_pc = ctx.ra();
  call_hle(runtime, slot, module, nid, ctx);
  if (runtime.stopped()) return true;
  const bool same = same_thread(stamp);
  if (same && ctx.pc() == stub_pc) ctx.pc() = return_pc;
  return same;
}

// One generated unit as register_generated_code hands it over.
struct GeneratedUnit {
  u32 slot;
  u32 start;
  UnitEntry entry;
  UnitBody body;
  const char* name;
  std::span<const u32> function_entries;  // in address order
};

struct GeneratedImportStub {
  u32 address;
  RecompiledFunction callback;
  const char* module;
  u32 nid;
};

inline constexpr u32 kGeneratedUnitSize = 0x4000;

// "module::0xNNNNNNNN", the name under which an import stub is registered.
inline std::string import_stub_name(std::string_view module, u32 nid) {
  return std::string(module) + "::" + format_hex32(nid);
}

// Each unit's slot, then each of its function entries under the unit's name.
inline void register_generated_units(Runtime& runtime, std::span<const GeneratedUnit> units) {
  for (const GeneratedUnit& unit : units) {
    runtime.register_unit(unit.slot, unit.start, kGeneratedUnitSize, unit.entry, unit.body);
    for (const u32 pc : unit.function_entries) runtime.register_function(pc, unit.entry, unit.name);
  }
}

inline void register_generated_stubs(Runtime& runtime,
                                     std::span<const GeneratedImportStub> stubs) {
  for (const GeneratedImportStub& stub : stubs) {
    runtime.register_function(stub.address, stub.callback, import_stub_name(stub.module, stub.nid));
  }
}

// A translation variant replaces a unit that is already registered.
inline void install_variant_unit(Runtime& runtime, const GeneratedUnit& unit) {
  runtime.disable_unit(unit.slot);
  register_generated_units(runtime, std::span<const GeneratedUnit>(&unit, 1));
}

}  // namespace kelprun
