#pragma once
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "kelprun/dispatch.h"
#include "kelprun/hle.h"
#include "kelprun/psp_executable.h"
#include "kelprun/ram_snapshot.h"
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
  static constexpr kelprun::u32 kLoadBase = 0x08804000;

  explicit GuestCall(const test_support::RecompiledProgram& program) : psp_elf_(program.psp_elf) {
    const kelprun::PspExecutable executable = kelprun::read_psp_executable(program.psp_elf);
    kelprun::load_psp_segments(executable, runtime_.memory, kLoadBase);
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
  // What the last call's fatal stop said (empty when it had none).
  const std::string& fault() const { return fault_; }

  // The loaded image's bytes as they stand (a fuzzer's start state), and putting them back.
  std::vector<kelprun::u8> image() {
    const kelprun::PspExecutable executable = kelprun::read_psp_executable(psp_elf_);
    std::vector<kelprun::u8> bytes(kelprun::checked_psp_image_end(executable, kLoadBase) - kLoadBase);
    runtime_.memory.copy_out(kLoadBase, bytes);
    return bytes;
  }
  void restore_image(std::span<const kelprun::u8> bytes) { runtime_.memory.copy_in(kLoadBase, bytes); }

  // Keeps the RAM and the registers as they stand as the start of the runs to come, and puts
  // them back; in the checked layout only the RAM pages written since are copied.
  void keep_start() {
    start_ = std::make_unique<kelprun::RamSnapshot>(runtime_.memory);
    start_context_ = runtime_.context;
  }
  void back_to_start() {
    start_->restore();
    runtime_.context = start_context_;
  }

  // Runs the function; false when it stopped the module instead of returning.
  bool call(kelprun::u32 function, std::initializer_list<kelprun::u32> args, kelprun::u32& v0) {
    kelprun::AllegrexContext& ctx = runtime_.context;
    int reg = kelprun::AllegrexContext::kA0;  // a0-a3, then t0-t3 (EABI)
    for (const kelprun::u32 arg : args) ctx.gpr(reg++) = arg;
    ctx.sp() = kStackTop;
    ctx.ra() = test_support::kThreadReturnAddress;
    runtime_.clear_stop();
    fault_.clear();
    try {
      kelprun::run_loop(runtime_, function, 200000000);
    } catch (const std::exception& e) {
      fault_ = e.what();
      return false;  // a fatal stop: the store outside guest memory
    }
    v0 = ctx.gpr(kelprun::AllegrexContext::kV0);
    return runtime_.error_text() == test_support::kThreadReturned;
  }

 private:
  std::string psp_elf_;
  std::string fault_;
  kelprun::Runtime runtime_{0x2000000};
  std::unique_ptr<kelprun::RamSnapshot> start_;
  kelprun::AllegrexContext start_context_{};
};
