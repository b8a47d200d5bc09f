#pragma once
#include <vector>

#include "program_layout.h"

namespace kelprun::generator {

// Cuts a unit's translated range into parts, each of which becomes a C++ function of its
// own: at function starts (never right after a branch, whose delay slot must stay with it),
// each about `word_budget` guest words, or one whole function when that is longer. The
// parts cover the range in address order.
std::vector<AddressRange> split_unit(const ProgramImage& image, const UnitLayout& unit,
                                     u32 word_budget);

}  // namespace kelprun::generator
