#pragma once
#include <set>
#include <string>
#include <vector>

#include "program_image.h"

namespace kelprun::generator {

// One 16 KiB region of guest code and what its body translates.
struct UnitLayout {
  u32 slot = 0;
  u32 start = 0;
  u32 table_end = 0;  // end of the entry table's range: the last code word of the region + 4
  u32 body_end = 0;   // end of the translated code; a function that starts in the region and
                      // runs past its end is translated whole, so body_end may lie beyond it
  std::vector<u32> entries;  // ascending; local entry index = position + 1

  std::string name() const;  // "recomp_unit_NNNN"
  bool in_body(const ProgramImage& image, u32 address) const {
    return address >= start && address < body_end && image.is_code(address);
  }
  u32 table_words() const { return (table_end - start) / 4; }
};

// Guest words a part of a unit body holds before the split looks for the next function
// start. A compiler's time on a function grows much faster than its length (every jump
// through a register may reach every entry), so a body is cut into parts of about this size.
inline constexpr u32 kPartWordBudget = 256;

// Entries the build wants handled specially: calls of `dispatched` entries (the functions
// the host hooks) always go through the dispatcher; after a `probe` instruction the body
// calls the probe hook. `part_words` is the size of the parts a body is cut into.
struct GenerationOptions {
  std::set<u32> dispatched;
  std::set<u32> probes;
  u32 part_words = kPartWordBudget;
};

struct ProgramLayout {
  std::vector<UnitLayout> units;  // ascending by slot, only regions that hold code
  GenerationOptions options;

  const UnitLayout* owner(u32 address) const;  // the unit whose region holds address
  u32 entry_index(u32 address) const;          // 0 when address is no entry of its owner
};

// Finds every function entry: symbols and the entry point, call targets, the return
// addresses after calls, targets of jumps and branches that leave a body, code addresses
// made by relocations, and the dispatched entries.
ProgramLayout lay_out_program(const ProgramImage& image, GenerationOptions options);

}  // namespace kelprun::generator
