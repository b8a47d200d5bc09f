/*
 * Reduces a 32-bit result code to a decimal number by digit arithmetic and to a category by a
 * range table, keeping no state.
 */
#include "network/rank_result_code.h"

namespace {

struct CodeRange {
  uint32_t first, last;
  int32_t category;
};

// Both ends are inclusive and no ranges overlap, so the order of rows does not affect the result.
// A code in a gap, such as 0x90000302, gets 0.
const CodeRange kCategories[] = {
    {0x90000501, 0x90000501, 5}, {0x90000500, 0x90000500, 4},
    {0x90000158, 0x90000158, 2}, {0x90000100, 0x90000100, 2}, {0x90000012, 0x90000013, 2},
    {0x90000009, 0x90000009, 2},
    {0x90000999, 0x90000999, 1}, {0x90000400, 0x90000403, 1}, {0x90000303, 0x90000309, 1},
    {0x90000300, 0x90000301, 1}, {0x90000200, 0x90000208, 1}, {0x90000103, 0x90000156, 1},
    {0x90000010, 0x90000011, 1}, {0x90000014, 0x90000015, 1}, {0x90000003, 0x90000008, 1},
    {0x90000001, 0x90000001, 1},
};

}  // namespace

extern "C" {

int32_t RankResultNumber(int32_t kind, uint32_t code) {
  // Kind 5 with code 0x90000158 gives 50000 + 9000 + 100 + 50 + 8 = 59158. Bits 12 to 27 are
  // dropped.
  return kind * 10000 + static_cast<int32_t>(code >> 28) * 1000 + static_cast<int32_t>((code >> 8) & 0xF) * 100 +
         static_cast<int32_t>((code >> 4) & 0xF) * 10 + static_cast<int32_t>(code & 0xF);
}

int32_t RankResultCategory(uint32_t code) {
  for (const CodeRange& range : kCategories) {
    if (code >= range.first && code <= range.last) return range.category;
  }
  return 0;
}

}  // extern "C"
