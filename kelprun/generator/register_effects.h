#pragma once
#include <bitset>

#include "mips_instruction.h"

namespace kelprun::generator {

// The guest registers a body keeps in locals, as bit numbers: r1-r31 as 1-31, hi 32, lo 33,
// f0-f31 as 34-65 (r0 is never kept).
inline constexpr u32 kHiBit = 32;
inline constexpr u32 kLoBit = 33;
inline constexpr u32 kFprBit = 34;
inline constexpr u32 kRegisterBits = 66;
using RegisterSet = std::bitset<kRegisterBits>;

inline RegisterSet gpr_bit(u32 n) {
  RegisterSet set;
  if (n != 0) set.set(n);
  return set;
}
inline RegisterSet fpr_bit(u32 n) { return RegisterSet().set(kFprBit + n); }

// What one instruction reads and writes of the kept registers (fcr31 and the pc are not
// kept). For a transfer of control this covers the instruction itself: the condition or
// target it reads and the link register it writes, not its delay slot.
struct RegisterEffects {
  RegisterSet uses;
  RegisterSet defs;
};

RegisterEffects register_effects(const Instruction& in);

}  // namespace kelprun::generator
