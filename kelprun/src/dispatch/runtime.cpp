/*
 * Maps guest addresses to recompiled functions and to whole-unit entries, and sets up the run
 * options. Registration fills the functions map and three parallel flat tables: all functions,
 * unit code, and the top-level view, in which a unit's entry takes precedence over its single
 * functions. The flat tables are indexed by (masked address - flat_base) / 4 and must keep equal
 * sizes and one base. Whenever a unit entry is set or cleared, refresh_top_level has to rebuild
 * that unit's part of the top-level view.
 */
#include "kelprun/runtime.h"

#include <cstdlib>
#include <cstring>

#include "kelprun/env.h"

namespace kelprun {
namespace {

constexpr std::string_view kUnitPrefix = "recomp_unit_";

// Accepts 0 to 4096: a setting of 4097 is ignored and leaves 48. KELPRUN_NO_CHAIN is read last, so
// it wins over a given depth.
u32 read_chain_depth_limit() {
  u32 limit = 48;
  if (const auto value = env_unsigned("KELPRUN_CHAIN_DEPTH"); value && *value <= 4096) {
    limit = static_cast<u32>(*value);
  }
  if (env_flag("KELPRUN_NO_CHAIN")) limit = 0;
  return limit;
}

}  // namespace

Runtime::Runtime(u32 ram_bytes) : memory(ram_bytes) {
  hle_slot_cache.assign(256, nullptr);
  hle_histogram_on = env_flag("KELPRUN_HLE_HISTOGRAM");
  run_settings = read_run_settings();
  dispatch_counting_on = run_settings.report_dispatch_count || run_settings.profile;
  chain_depth_limit = read_chain_depth_limit();
}

// Makes room for address m in all three tables. The base is rounded down to 1 MiB, so a first
// address of 0x08804000 gives base 0x08800000 and index 0x1000.
void Runtime::grow_flat_tables(u32 m) {
  if (flat_functions.empty()) {
    flat_base = m & 0xFFF00000u;
    flat_functions.assign(kFlatGrowth, nullptr);
    flat_unit_functions.assign(kFlatGrowth, nullptr);
    top_level_functions.assign(kFlatGrowth, nullptr);
  } else if (m < flat_base) {
    const u32 new_base = m & 0xFFF00000u;
    const std::size_t added = (flat_base - new_base) / 4;
    // Inserting at the front shifts old entries so they still match their addresses: lowering the
    // base from 0x08900000 to 0x08800000 adds 0x40000 entries.
    flat_functions.insert(flat_functions.begin(), added, nullptr);
    flat_unit_functions.insert(flat_unit_functions.begin(), added, nullptr);
    top_level_functions.insert(top_level_functions.begin(), added, nullptr);
    flat_base = new_base;
  }
  const std::size_t index = (m - flat_base) / 4;
  if (index >= flat_functions.size()) {
    // Rounds up to a whole number of growth steps; the mask works because kFlatGrowth is a power
    // of two.
    const std::size_t size = (index & ~std::size_t{kFlatGrowth - 1}) + kFlatGrowth;
    flat_functions.resize(size, nullptr);
    flat_unit_functions.resize(size, nullptr);
    top_level_functions.resize(size, nullptr);
  }
  flat_words_ = static_cast<u32>(flat_functions.size());
}

void Runtime::register_function(u32 pc, RecompiledFunction fn, std::string name) {
  if (fn == nullptr) throw Error("Attempted to register a null recompiled function");
  // Must be worked out before the name is moved into the map.
  const bool unit_code = name.size() >= kUnitPrefix.size() && name.starts_with(kUnitPrefix);
  functions[pc] = RegisteredFunction{fn, std::move(name)};

  const u32 m = pc & GuestMemory::kAddressMask;
  // Misaligned or low addresses have no flat index and stay reachable through the map.
  if (m % 4 != 0 || m < GuestMemory::kRamStart) return;
  grow_flat_tables(m);
  const std::size_t index = (m - flat_base) / 4;
  flat_functions[index] = fn;
  if (unit_code) {
    flat_unit_functions[index] = fn;
    // Where the unit has an entry, the top-level slot already holds it and must not be narrowed to
    // a single function.
    if (unit_entry(pc) == nullptr) top_level_functions[index] = fn;
    return;
  }
  flat_unit_functions[index] = nullptr;
  top_level_functions[index] = fn;
  // Anything else inside a unit's range (an import stub, a replacement) must never be
  // bypassed by the unit's own entry: the slot is then dispatched function by function.
  if (units.unit_size != 0 && m >= units.unit_base) {
    const u32 slot = unit_slot(m);
    if (slot < UnitTable::kSlots) {
      units.unit_overridden[slot] = 1;
      units.unit_entries[slot] = nullptr;
      refresh_top_level(slot);
    }
  }
}

void Runtime::refresh_top_level(u32 slot) {
  const u32 start = units.unit_base + slot * units.unit_size;
  if (start < GuestMemory::kRamStart) return;
  grow_flat_tables(start);
  grow_flat_tables(start + units.unit_size - 4);
  // Computed after both growth calls, because the first may lower flat_base.
  const std::size_t first = (start - flat_base) / 4;
  const UnitEntry entry = units.unit_entries[slot];
  for (std::size_t i = first; i < first + units.unit_size / 4; ++i) {
    top_level_functions[i] = entry != nullptr ? entry : flat_functions[i];
  }
}

RecompiledFunction Runtime::top_level_fallback(u32 pc) const {
  if (RecompiledFunction fn = unit_entry(pc)) return fn;
  return lookup_function(pc);
}

void Runtime::register_unit(u32 slot, u32 start_pc, u32 unit_size, UnitEntry entry,
                            UnitBody body) {
  const u32 start = start_pc & GuestMemory::kAddressMask;
  // The last test keeps the base below from wrapping under zero. For slot 2 at 0x08808000 with
  // size 0x4000 the base is 0x08800000.
  if (entry == nullptr || unit_size == 0 || !units.units_enabled || slot >= UnitTable::kSlots ||
      static_cast<u64>(start) < static_cast<u64>(slot) * unit_size) {
    return;
  }
  const u32 base = start - slot * unit_size;
  if (units.unit_size == 0) {
    units.unit_base = base;
    units.unit_size = unit_size;
    // The unmasked lookup holds while every slot lies below the first mirror.
    const bool fast = unit_size == 0x4000 &&
                      u64{base} + u64{UnitTable::kSlots} * 0x4000 <= u64{GuestMemory::kAddressMask} + 1;
    units.fast_slots = fast ? UnitTable::kSlots : 0;
  } else if (base != units.unit_base || unit_size != units.unit_size) {
    // Inconsistent geometry: give the unit table up; the flat tables serve alone.
    std::memset(units.unit_entries, 0, sizeof units.unit_entries);
    std::memset(units.unit_overridden, 0, sizeof units.unit_overridden);
    units.unit_base = 0;
    units.unit_size = 0;
    units.fast_slots = 0;
    units.units_enabled = 0;
    // With no unit entries left, the top-level view equals the plain function table. Clearing
    // units_enabled makes later registrations return early.
    top_level_functions = flat_functions;
    return;
  }
  // An override set before the unit arrives, for example by disable_unit, still holds: the entry
  // stays null and the refresh falls back to single functions.
  if (!units.unit_overridden[slot]) units.unit_entries[slot] = entry;
  units.unit_bodies[slot] = body;
  refresh_top_level(slot);
}

void Runtime::disable_unit(u32 slot) {
  if (slot >= UnitTable::kSlots) return;
  units.unit_overridden[slot] = 1;
  units.unit_entries[slot] = nullptr;
  if (units.unit_size != 0) refresh_top_level(slot);
}

RecompiledFunction Runtime::lookup_function(u32 pc) const {
  // An address below flat_base wraps to a huge offset, so the one size check rejects it and the
  // map is tried. An in-range empty entry returns null without consulting the map.
  const u32 off = (pc & GuestMemory::kAddressMask) - flat_base;
  if (off % 4 == 0 && off / 4 < flat_functions.size()) return flat_functions[off / 4];
  const auto it = functions.find(pc);
  return it == functions.end() ? nullptr : it->second.function;
}

UnitEntry Runtime::unit_entry(u32 pc) const {
  if (!units.units_enabled || units.unit_size == 0) return nullptr;
  const u32 m = pc & GuestMemory::kAddressMask;
  if (m < units.unit_base) return nullptr;
  const u32 slot = unit_slot(m);
  return slot < UnitTable::kSlots ? units.unit_entries[slot] : nullptr;
}

const std::string* Runtime::function_name(u32 pc) const {
  const auto it = functions.find(pc);
  return it == functions.end() ? nullptr : &it->second.name;
}

void Runtime::set_disc_image_path(const std::filesystem::path& path) {
  // weakly_canonical also accepts a path whose last parts do not exist.
  disc_image_path_ = std::filesystem::weakly_canonical(path);
}

void Runtime::record_error(std::string text) noexcept {
  stop_flag = 1;
  // A later error replaces the text of an earlier one.
  error_text_ = std::move(text);
}

}  // namespace kelprun
