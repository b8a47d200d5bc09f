/*
 * Splits a unit greedily at its sorted function starts, closing a part when the next function
 * would take it over the word budget.
 */
#include "unit_parts.h"

#include <algorithm>

#include "mips_instruction.h"

namespace kelprun::generator {

std::vector<AddressRange> split_unit(const ProgramImage& image, const UnitLayout& unit,
                                 u32 word_budget) {
  // Function starts inside the range where a part may begin.
  std::vector<u32> cuts;
  for (const ElfSymbol& symbol : image.symbols) {
    const u32 a = symbol.value;
    if (symbol.type != kSttFunc || a <= unit.start || a >= unit.body_end || a % 4 != 0) continue;
    if (image.is_code(a - 4) && has_delay_slot(decode(image.word(a - 4)).op)) continue;
    cuts.push_back(a);
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  // The end counts as a cut, so the last function is tested against the budget too.
  cuts.push_back(unit.body_end);

  std::vector<AddressRange> parts;
  u32 begin = unit.start;
  u32 previous = unit.start;
  for (const u32 cut : cuts) {
    // With a budget of 100 and functions at words 0, 60, 90 and 130 of 300, the parts are 0 to 90,
    // 90 to 130 and 130 to 300, the last being one long function.
    if (previous > begin && (cut - begin) / 4 > word_budget) {
      parts.push_back({begin, previous});
      begin = previous;
    }
    previous = cut;
  }
  parts.push_back({begin, unit.body_end});
  return parts;
}

}  // namespace kelprun::generator
