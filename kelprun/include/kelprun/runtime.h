#pragma once
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "kelprun/allegrex_context.h"
#include "kelprun/error.h"
#include "kelprun/guest_memory.h"
#include "kelprun/hle.h"
#include "kelprun/nid_names.h"
#include "kelprun/run_settings.h"
#include "kelprun/types.h"

namespace kelprun {

class Runtime;
struct MemoryView;

using RecompiledFunction = bool (*)(Runtime&, AllegrexContext&);
using UnitEntry = RecompiledFunction;
using UnitBody = bool (*)(Runtime&, AllegrexContext&, u32 entry_index, MemoryView*);

struct RegisteredFunction {
  RecompiledFunction function;
  std::string name;
};

struct UnitTable {
  static constexpr u32 kSlots = 512;
  UnitEntry unit_entries[kSlots] = {};
  UnitBody unit_bodies[kSlots] = {};
  u8 unit_overridden[kSlots] = {};
  u32 unit_base = 0;
  u32 unit_size = 0;  // 0 = no unit registered yet
  // kSlots while the slots are 16 KiB, else 0: the bound of the nested dispatch's shift-only
  // slot lookup.
  u32 fast_slots = 0;
  u8 units_enabled = 1;
};

// Holds one level of the nested-call depth for as long as a nested call runs, given back on
// every way out, exceptions included. It stores back the depth it found rather than counting
// down, so that calls in a row do not wait on a read-modify-write each.
class NestedCallDepth {
 public:
  explicit NestedCallDepth(Runtime& runtime);
  ~NestedCallDepth();
  NestedCallDepth(const NestedCallDepth&) = delete;
  NestedCallDepth& operator=(const NestedCallDepth&) = delete;

 private:
  Runtime& runtime_;
  i32 depth_;
};

// The one object through which the recompiled game runs. Members are public because
// generated code, the dispatcher and the kernel reach them on their hot paths.
class Runtime {
 public:
  static constexpr u32 kFlatGrowth = 0x1000;  // entries: 16 KiB of guest code, one unit

  explicit Runtime(u32 ram_bytes);
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  void register_function(u32 pc, RecompiledFunction fn, std::string name);
  void register_unit(u32 slot, u32 start_pc, u32 unit_size, UnitEntry entry, UnitBody body);
  void disable_unit(u32 slot);

  // Unit slot covering a masked guest address at or above unit_base (a shift for the
  // usual 16 KiB slots); may be 512 or more.
  u32 unit_slot(u32 masked_pc) const {
    const u32 offset = masked_pc - units.unit_base;
    return units.unit_size == 0x4000 ? offset >> 14 : offset / units.unit_size;
  }

  // Whether a nested call at the current depth goes back to the loop instead; a negative
  // depth never does. Both compared as 64-bit signed numbers, that is one compare.
  bool chain_limit_reached() const {
    return static_cast<i64>(call_depth) >= static_cast<i64>(chain_depth_limit);
  }

  RecompiledFunction lookup_function(u32 pc) const;
  // The function a top-level step calls at pc: top_level_functions at a word of the flat
  // range, else unit_entry, then lookup_function.
  // A mirror of the flat range (pc with high address bits set) lands outside the table and
  // finds its function through the fallback, which masks.
  RecompiledFunction top_level_function(u32 pc) const {
    const u32 offset = pc - flat_base;
    const u32 index = (offset >> 2) | (offset << 30);  // a misaligned pc lands far outside
    if (index < flat_words_) {
      if (RecompiledFunction fn = top_level_functions[index]) return fn;
    }
    return top_level_fallback(pc);
  }
  UnitEntry unit_entry(u32 pc) const;
  const std::string* function_name(u32 pc) const;
  u64 function_count() const { return functions.size(); }

  const std::filesystem::path& disc_image_path() const { return disc_image_path_; }
  void set_disc_image_path(const std::filesystem::path& path);

  void record_error(std::string text) noexcept;
  bool stopped() const { return stop_flag != 0; }
  const std::string& error_text() const { return error_text_; }
  void clear_stop() { stop_flag = 0; error_text_.clear(); }

  GuestMemory memory;  // first member: the Runtime's address is the memory's address
  NidNameTable nid_names;
  AllegrexContext context{};
  std::unordered_map<u32, RegisteredFunction> functions;
  std::vector<RecompiledFunction> flat_functions;       // every registered RAM function
  std::vector<RecompiledFunction> flat_unit_functions;  // only the units' entries
  // What a top-level step calls at each word of the flat range: the unit entry at every word
  // of a unit that is not overridden, else the function registered there.
  std::vector<RecompiledFunction> top_level_functions;
  UnitTable units;
  u32 flat_base = 0;
  i32 call_depth = 0;
  u32 chain_depth_limit = 48;
  u8 switched = 0;
  u64 slice_counter = 0;
  u64 chained_dispatches = 0;
  u64 accounted_dispatches = 0;
  HleTable hle_table;
  std::vector<HleSlot*> hle_slot_cache;
  u8 stop_flag = 0;
  u8 hle_histogram_on = 0;
  u8 dispatch_counting_on = 0;
  // What run_loop runs and reports; from the environment when the Runtime is made.
  RunSettings run_settings;
  std::unordered_map<std::string, u64> hle_histogram;

 private:
  void grow_flat_tables(u32 masked_pc);
  // The top-level table over one unit slot's words after the slot's entry changed.
  void refresh_top_level(u32 slot);
  RecompiledFunction top_level_fallback(u32 pc) const;

  u32 flat_words_ = 0;  // the length of each flat table
  std::filesystem::path disc_image_path_;
  std::string error_text_;
};

inline NestedCallDepth::NestedCallDepth(Runtime& runtime) : runtime_(runtime), depth_(runtime.call_depth) {
  runtime_.call_depth = depth_ + 1;
}
inline NestedCallDepth::~NestedCallDepth() { runtime_.call_depth = depth_; }

}  // namespace kelprun
