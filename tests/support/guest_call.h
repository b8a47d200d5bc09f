#pragma once
#include <initializer_list>
#include <span>
#include <string>

#include "kelprun/dispatch.h"
#include "kelprun/hle.h"
#include "kelprun/psp_executable.h"
#include "kelprun/runtime.h"
#include "support/guest_program_run.h"

// A recompiled guest program loaded once into a Runtime; its functions called one at a time
// with their arguments in a0..a3 (then t0..t3) and inputs copied to a fixed guest area. The
// single-call harness of the recompiled fuzzers and benchmarks.
class GuestCall {
 public:
  static constexpr kelprun::u32 kInput = test_support::kGuestInputAddress;
  static constexpr kelprun::u32 kInputBytes = test_support::kGuestInputBytes;
  static constexpr kelprun::u32 kStackTop = 0x09F00000;

  explicit GuestCall(const test_support::RecompiledProgram& program) {
    const kelprun::PspExecutable executable = kelprun::read_psp_executable(program.psp_elf);
    kelprun::load_psp_segments(executable, runtime_.memory, 0x08804000);
    program.register_code(runtime_);
    test_support::install_thread_return(runtime_);
    test_support::install_no_data_cache(runtime_);
  }

  // Copies the bytes to the input area at `offset`; their guest address.
  kelprun::u32 put(kelprun::u32 offset, std::span<const kelprun::u8> bytes) {
    runtime_.memory.copy_in(kInput + offset, bytes);
    return kInput + offset;
  }
  kelprun::Runtime& runtime() { return runtime_; }

  // The real-time clock reads tick 0, so that start-ups seeded from it repeat.
  void hold_clock_at_zero() {
    constexpr kelprun::u32 kGetCurrentTick = 0x3F7AD767;
    kelprun::register_hle(runtime_, "sceRtc", kGetCurrentTick,
                          [](kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx) {
                            const kelprun::u32 tick = ctx.gpr(kelprun::AllegrexContext::kA0);
                            runtime.memory.store32(tick, 0);
                            runtime.memory.store32(tick + 4, 0);
                            ctx.gpr(kelprun::AllegrexContext::kV0) = 0;
                          });
  }

  // Runs the function; false when it stopped the module instead of returning.
  bool call(kelprun::u32 function, std::initializer_list<kelprun::u32> args, kelprun::u32& v0) {
    kelprun::AllegrexContext& ctx = runtime_.context;
    int reg = kelprun::AllegrexContext::kA0;  // a0-a3, then t0-t3 (EABI)
    for (const kelprun::u32 arg : args) ctx.gpr(reg++) = arg;
    ctx.sp() = kStackTop;
    ctx.ra() = test_support::kThreadReturnAddress;
    runtime_.clear_stop();
    try {
      kelprun::run_loop(runtime_, function, 200000000);
    } catch (const std::exception&) {
      return false;  // a fatal stop: the store outside guest memory
    }
    v0 = ctx.gpr(kelprun::AllegrexContext::kV0);
    return runtime_.error_text() == test_support::kThreadReturned;
  }

 private:
  kelprun::Runtime runtime_{0x2000000};
};
