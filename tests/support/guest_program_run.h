#pragma once
#include <cstddef>
#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "kelprun/runtime.h"
#include "kelprun/types.h"

// Runs of a guest test program: its Linux build under qemu-mipsel (the reference) and its
// PSP build loaded with the loader and run recompiled on a Runtime.
namespace test_support {

// A guest test program (talvok_add_guest_test_program): its two builds and the code generated
// from the PSP build.
struct GuestTestProgram {
  const char* name;
  const char* psp_elf;
  const char* linux_elf;
  void (*register_code)(kelprun::Runtime&);
  kelprun::u32 result_address;
  const char* expected_digest;
};

inline void PrintTo(const GuestTestProgram& program, std::ostream* out) { *out << program.name; }

// Where a program's input lies in guest memory (tests/guest/support/guest_input.h): a byte
// count, then the bytes. GuestCall copies its inputs into the same area.
inline constexpr kelprun::u32 kGuestInputAddress = 0x09800000;
inline constexpr kelprun::u32 kGuestInputBytes = 0x400000;

// Standard output of `qemu elf`, which is the program's result buffer, with `input` as its
// standard input; empty on failure.
std::vector<kelprun::u8> qemu_output(const std::string& qemu, const std::string& elf,
                                     std::span<const kelprun::u8> input = {});

// The input's count and bytes at kGuestInputAddress; false when it does not fit.
bool put_guest_input(kelprun::Runtime& runtime, std::span<const kelprun::u8> input);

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

// The first thread's return address: a host function there ends the run with this text, short
// enough for a string's own buffer: the return of every guest call (thousands per fuzz input)
// then takes no heap block.
inline constexpr kelprun::u32 kThreadReturnAddress = 0x08800000;
inline constexpr const char* kThreadReturned = "thread returned";

// Registers that host function.
void install_thread_return(kelprun::Runtime& runtime);

// The data-cache write-backs game code calls around its copies, as calls that do nothing:
// there is no separate data cache here.
void install_no_data_cache(kelprun::Runtime& runtime);

// What game code built for Linux has too: no data cache, and the clock at tick 0 for the maths
// tables' seed.
void install_game_program_services(kelprun::Runtime& runtime);

// The bytes as little-endian words (a trailing part of a word dropped).
std::vector<kelprun::u32> result_words(const std::vector<kelprun::u8>& bytes);

// Loads the executable at 0x08804000, registers the generated code and the handlers
// `install` adds, and runs the entry point (a0 = a1 = 0, sp below the top of RAM, ra at
// kThreadReturnAddress) until the run stops or `max_dispatches` is reached, with `input` as
// the program's input; `inspect`, when given, sees the Runtime after the run stops. The
// Runtime reads the chain settings of the environment when it is made, here.
RecompiledRun run_recompiled(const RecompiledProgram& program,
                             const std::function<void(kelprun::Runtime&)>& install,
                             kelprun::u64 max_dispatches = 10000000,
                             std::span<const kelprun::u8> input = {},
                             const std::function<void(kelprun::Runtime&)>& inspect = {});

// Unsets the chain settings of the environment and resets the dispatch state.
void clear_chain_settings();

// One run per chain setting that recompiled code must not depend on: the default,
// KELPRUN_CHAIN_DEPTH=1 and KELPRUN_NO_CHAIN=1. The settings are cleared afterwards.
struct ChainSettingRun {
  std::string setting;
  RecompiledRun run;
};
std::vector<ChainSettingRun> run_with_every_chain_setting(
    const RecompiledProgram& program, const std::function<void(kelprun::Runtime&)>& install,
    kelprun::u64 max_dispatches = 10000000, std::span<const kelprun::u8> input = {});

// The host side of tests/guest/test_imports.csv: guest_host_sum8 returns a + 2b + ... + 8h;
// the arguments of each call are appended to `calls` when it is given.
void install_test_imports(kelprun::Runtime& runtime,
                          std::vector<std::vector<kelprun::u32>>* calls = nullptr);

// "word N: recompiled 0x..., reference 0x..." for the first differing word, or "none".
std::string first_word_difference(const std::vector<kelprun::u8>& recompiled,
                                  const std::vector<kelprun::u8>& reference);

}  // namespace test_support
