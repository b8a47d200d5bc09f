#pragma once
#include <optional>
#include <string>

#include "mips_instruction.h"
#include "register_effects.h"

namespace kelprun::generator {

// Guest registers a body keeps in host locals (u32 for the integer registers, float for the
// FPU registers, whose raw bits stay intact), collected while its code is written.
struct RegisterUse {
  u32 gprs = 0;  // bit n: rN
  u32 fprs = 0;  // bit n: fN
  bool hi = false;
  bool lo = false;

  std::string gpr(u32 n);   // "0u" for r0
  std::string fpr(u32 n);
  std::string hi_name();
  std::string lo_name();
  RegisterSet set() const;
};

// The statements that copy locals into the context, and back.
std::string write_back_statements(const RegisterSet& registers);
std::string reload_statements(const RegisterSet& registers);
// The locals of `used`, those of `loaded` with their context value, the others zero.
std::string declarations(const RegisterSet& used, const RegisterSet& loaded);

// C++ statements for one instruction that does not transfer control; nothing when it
// is not translated. `pc` is the instruction's guest address (for error reports).
std::optional<std::string> translate_operation(const Instruction& in, u32 pc, RegisterUse& regs);

}  // namespace kelprun::generator
