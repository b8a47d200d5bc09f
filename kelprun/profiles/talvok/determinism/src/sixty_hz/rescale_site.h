#pragma once
#include "kelprun/types.h"

namespace talvok {

// One rescaling rule as the rules file gives it: the site's number (the address the rule is
// known by), its kind (0-25), register A, delta D (for kinds 12 and 13 a mask of FPU
// registers), register B, word W and the game's label of the site's instruction.
struct RescaleRow {
  kelprun::u32 number;
  kelprun::i32 kind;
  kelprun::u8 a;
  kelprun::i32 d;
  kelprun::u8 b;
  kelprun::u32 w;
  const char* label;
};

}  // namespace talvok
