#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "kelprun/runtime.h"
#include "kelprun/types.h"

// Runs of a guest test program: its Linux build under qemu-mipsel (the reference) and its
// PSP build loaded with the loader and run recompiled on a Runtime.
namespace test_support {

// Standard output of `qemu elf`, which is the program's result buffer; empty on failure.
std::vector<kelprun::u8> qemu_output(const std::string& qemu, const std::string& elf);

struct RecompiledProgram {
  std::string psp_elf;
  void (*register_code)(kelprun::Runtime&);
  kelprun::u32 result_address;
  kelprun::u32 result_bytes;
};

struct RecompiledRun {
  std::string stop_reason;  // the Runtime's error text when the run ended
  std::vector<kelprun::u8> result;
};

// The first thread's return address: a host function there ends the run with this text.
inline constexpr kelprun::u32 kThreadReturnAddress = 0x08800000;
inline constexpr const char* kThreadReturned = "guest thread returned";

// Loads the executable at 0x08804000, registers the generated code and the handlers
// `install` adds, and runs the entry point (a0 = a1 = 0, sp below the top of RAM, ra at
// kThreadReturnAddress) until the run stops or `max_dispatches` is reached. The Runtime
// reads the chain settings of the environment when it is made, here.
RecompiledRun run_recompiled(const RecompiledProgram& program,
                             const std::function<void(kelprun::Runtime&)>& install,
                             kelprun::u64 max_dispatches = 10000000);

// "word N: recompiled 0x..., reference 0x..." for the first differing word, or "none".
std::string first_word_difference(const std::vector<kelprun::u8>& recompiled,
                                  const std::vector<kelprun::u8>& reference);

}  // namespace test_support
