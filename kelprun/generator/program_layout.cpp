/*
 * Divides the program's code into 16 KiB units and collects the addresses at which each unit can
 * be entered. lay_out_program first fixes the body extents, then gathers entries from all sources
 * in one ordered set, and last hands each entry to the unit that owns its region. The extents must
 * come first because collect_body_entries uses them to tell whether a jump leaves its body. owner
 * and entry_index then search the finished, sorted lists.
 */
#include "program_layout.h"

#include <algorithm>
#include <cstdio>

#include "mips_instruction.h"

namespace kelprun::generator {
namespace {

// Needs address >= kUnitBase, or the subtraction wraps. For example, 0x0880C010 lies 0x8010 past
// the base and falls in slot 2.
u32 slot_of(u32 address) { return (address - kUnitBase) / kUnitBytes; }

const AddressRange* code_range_of(const ProgramImage& image, u32 address) {
  for (const AddressRange& range : image.code) {
    if (range.contains(address)) return &range;
  }
  return nullptr;
}

// Regions that hold code, with their table and body extents.
std::vector<UnitLayout> unit_regions(const ProgramImage& image) {
  std::vector<UnitLayout> units;
  for (const AddressRange& range : image.code) {
    for (u32 a = range.begin; a < range.end; a += 4) {
      const u32 slot = slot_of(a);
      // Comparing with the last unit is enough because the code ranges ascend; several ranges in
      // one region share a unit.
      if (units.empty() || units.back().slot != slot) {
        UnitLayout unit;
        unit.slot = slot;
        unit.start = kUnitBase + slot * kUnitBytes;
        unit.body_end = unit.start + kUnitBytes;
        units.push_back(unit);
      }
      units.back().table_end = a + 4;
    }
  }
  // A function that begins in a region is translated whole by that region's body.
  for (const ElfSymbol& symbol : image.symbols) {
    if (symbol.type != kSttFunc || !image.is_code(symbol.value) || symbol.size == 0) continue;
    const AddressRange* range = code_range_of(image, symbol.value);
    // The sum is taken in 64 bits so that a huge symbol size cannot wrap, then cut at the end of
    // the code range. A function at 0x08807F00 of 0x300 bytes moves the body_end of slot 0 to
    // 0x08808200; slot 1 still covers those words as well.
    const u64 end = std::min<u64>(u64{symbol.value} + symbol.size, range->end);
    auto unit = std::find_if(units.begin(), units.end(),
                             [&](const UnitLayout& u) { return u.slot == slot_of(symbol.value); });
    unit->body_end = std::max(unit->body_end, static_cast<u32>((end + 3) & ~u64{3}));
  }
  return units;
}

void add_if_code(const ProgramImage& image, std::set<u32>& entries, u32 address) {
  if (image.is_code(address)) entries.insert(address);
}

// Entries that one body's code needs from the rest of the program.
void collect_body_entries(const ProgramImage& image, const UnitLayout& unit,
                          std::set<u32>& entries) {
  for (u32 a = unit.start; a < unit.body_end; a += 4) {
    if (!image.is_code(a)) continue;
    const Instruction in = decode(image.word(a));
    switch (flow_of(in.op)) {
      case Flow::call:
        // A call target becomes an entry even inside the same body, and so does the return
        // address, which lies past the delay slot at a + 8.
        add_if_code(image, entries, jump_target(in, a));
        add_if_code(image, entries, a + 8);
        break;
      case Flow::branch_call:
      case Flow::branch_call_likely:
        add_if_code(image, entries, branch_target(in, a));
        add_if_code(image, entries, a + 8);
        break;
      case Flow::call_register:
        add_if_code(image, entries, a + 8);
        break;
      case Flow::jump:
        // A jump that stays inside the body adds no entry; only one that leaves it needs an entry
        // in another unit.
        if (!unit.in_body(image, jump_target(in, a))) add_if_code(image, entries, jump_target(in, a));
        break;
      case Flow::branch:
      case Flow::branch_likely:
        if (!unit.in_body(image, branch_target(in, a))) {
          add_if_code(image, entries, branch_target(in, a));
        }
        break;
      case Flow::jump_register:
      case Flow::none:
        break;
    }
    // Falling out of the translated code continues wherever the next code is.
    const u32 next = has_delay_slot(in.op) ? a + 8 : a + 4;
    // With a body ending at 0x08808000, a branch at 0x08807FF8 continues at 0x08808000, which must
    // then be an entry if it is code.
    if (!unit.in_body(image, next)) add_if_code(image, entries, next);
  }
}

}  // namespace

std::string UnitLayout::name() const {
  char text[32];
  std::snprintf(text, sizeof text, "recomp_unit_%04u", slot);
  return text;
}

const UnitLayout* ProgramLayout::owner(u32 address) const {
  // Without this check the subtraction in slot_of would wrap for lower addresses.
  if (address < kUnitBase) return nullptr;
  const u32 slot = slot_of(address);
  const auto it = std::lower_bound(units.begin(), units.end(), slot,
                                   [](const UnitLayout& u, u32 s) { return u.slot < s; });
  return it != units.end() && it->slot == slot ? &*it : nullptr;
}

// Indices start at 1 so that 0 can mean no entry: with entries 0x08804000 and 0x08804010, the
// second gives 2 and 0x08804008 gives 0.
u32 ProgramLayout::entry_index(u32 address) const {
  const UnitLayout* unit = owner(address);
  if (unit == nullptr) return 0;
  const auto it = std::lower_bound(unit->entries.begin(), unit->entries.end(), address);
  return it != unit->entries.end() && *it == address
             ? static_cast<u32>(it - unit->entries.begin()) + 1
             : 0;
}

ProgramLayout lay_out_program(const ProgramImage& image, GenerationOptions options) {
  ProgramLayout layout;
  layout.units = unit_regions(image);
  std::set<u32> entries;
  add_if_code(image, entries, image.entry_point);
  for (const ElfSymbol& symbol : image.symbols) {
    if (symbol.type == kSttFunc) add_if_code(image, entries, symbol.value);
  }
  for (const u32 value : image.relocated_addresses) add_if_code(image, entries, value);
  for (const u32 address : options.dispatched) add_if_code(image, entries, address);
  for (const UnitLayout& unit : layout.units) collect_body_entries(image, unit, entries);
  // The set yields ascending addresses without duplicates, so each unit's list comes out sorted
  // for the binary search in entry_index. Each entry passed is_code, so a unit for its slot
  // exists.
  for (const u32 address : entries) {
    auto unit = std::find_if(layout.units.begin(), layout.units.end(),
                             [&](const UnitLayout& u) { return u.slot == slot_of(address); });
    unit->entries.push_back(address);
  }
  // Moved only now, since the dispatched set is read above.
  layout.options = std::move(options);
  return layout;
}

}  // namespace kelprun::generator
