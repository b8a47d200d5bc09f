/*
 * Steps the pen from one glyph of a line to the next and pulls the two together where their
 * measured shapes leave room. The metrics are looked up by code, and a pair without them keeps the
 * plain cell step.
 */
#include "text/text_kern.h"

TextKernEntry TextKernTable[kTextKernCodes];

namespace {

constexpr int32_t kTuck = 7;

// Null for index -1 too, so the first glyph has no previous one.
const TextKernEntry* metrics(const IdList* list, int32_t n) {
  if (list == nullptr || n < 0 || n >= kIdListEntries) return nullptr;
  const uint32_t code = list->codes[n];
  if (code < kTextKernFirst || code > kTextKernLast) return nullptr;
  return &TextKernTable[code - kTextKernFirst];
}

}  // namespace

extern "C" float TextKernAdvance(float pen_x, float cell, float scale, const IdList* list, int32_t index) {
  const float step = cell * scale;
  const TextKernEntry* previous = metrics(list, index - 1);
  const TextKernEntry* current = metrics(list, index);
  if (previous == nullptr || current == nullptr) return pen_x + step;
  if ((previous->flags & kTextKernOpensRight) == 0 && (current->flags & kTextKernOpensLeft) == 0) return pen_x + step;
  // A bearing of 2 and an extent of 8 overlap by 2 + 7 - 8 = 1 pixel; with 24-pixel cells at scale
  // 1 the step is 24 - 2 = 22.
  const int32_t overlap = int32_t{current->left_bearing} + kTuck - int32_t{previous->right_extent};
  if (overlap <= 0) return pen_x + step;
  return pen_x + step - static_cast<float>(overlap) * cell / static_cast<float>(kTextKernCellPixels) * scale;
}
