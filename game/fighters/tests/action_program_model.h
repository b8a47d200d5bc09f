#pragma once
#include <cstdint>
#include <vector>

#include "shared/fighter_object.h"

// The action programs as the host reads their rules: the interpreter, binding and the
// decision test over a host copy of a fighter, its package's data block given as words from
// guest address `base` to `end`.
namespace action_model {

struct Package {
  uint32_t base = 0, end = 0;
  std::vector<uint32_t> words;  // from base
  bool holds(uint32_t address, uint32_t bytes) const {
    return address >= base && address <= end && end - address >= bytes && (address & 3) == 0;
  }
  uint32_t at(uint32_t address) const { return words[(address - base) / 4]; }
};

struct World {
  Package package;
  uint32_t table = 0;  // guest address of the action table, inside the package
  ActionConditionBlock block{};
};

void reset_block(ActionConditionBlock& b);
void bind(World& w, FighterObject& f, int index);
void run(World& w, FighterObject& f);
bool ready(const FighterObject& f, int event_kind);

}  // namespace action_model
