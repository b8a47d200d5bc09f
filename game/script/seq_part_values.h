// The 2D groups' operands: value words (a plain value, or 0x7FFFFF00 + k for entry k of the
// current text table) and part k of the current bindings' layout.
#pragma once

#include <stdint.h>

#include "script/seq_commands.h"
#include "script/seq_task.h"

struct LayoutPart;

static inline int32_t SeqValue(const uint32_t* word) {
  return static_cast<int32_t>(reinterpret_cast<uintptr_t>(SeqText(word)));
}

// Part k of the current layout; no layout, or k outside its parts, stops the game.
LayoutPart* SeqPart(const SeqCmd& cmd, int32_t k);
// Parts first ... last lie in the current layout (an empty range anywhere); else the game stops.
void SeqCheckPartRange(const SeqCmd& cmd, int32_t first, int32_t last);
