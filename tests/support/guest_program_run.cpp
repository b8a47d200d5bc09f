/*
 * Runs a recompiled guest program from its entry point and collects its result bytes, and runs an
 * ELF under qemu to collect its output for comparison. run_recompiled loads the segments,
 * registers code and services, sets up stack and return address, and only then enters the run
 * loop. The run's end is told by the runtime's error text, which also carries the normal return.
 * The chain-setting runs repeat this under different environment variables, which belong to the
 * whole process and so are cleared around each run.
 */
#include "support/guest_program_run.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "kelprun/dispatch.h"
#include "kelprun/hle.h"
#include "kelprun/psp_executable.h"
#include "support/clock_at_zero.h"

namespace test_support {
namespace {

// Used both to load the segments and to compute the entry address; the two must agree or the run
// starts outside the loaded code.
constexpr kelprun::u32 kLoadBase = 0x08804000;
constexpr kelprun::u32 kStackTop = 0x09F00000;

kelprun::u32 word_at(const std::vector<kelprun::u8>& bytes, std::size_t offset) {
  // The top byte is widened first because a u8 promotes to int, where a byte of 0x80 or more
  // shifted by 24 would reach the sign bit.
  return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
         static_cast<kelprun::u32>(bytes[offset + 3]) << 24;
}

}  // namespace

void install_thread_return(kelprun::Runtime& runtime) {
  runtime.register_function(
      kThreadReturnAddress,
      [](kelprun::Runtime& r, kelprun::AllegrexContext&) {
        // A normal return is recorded as an error text too, so callers compare the text with
        // kThreadReturned to tell it from a fault.
        r.record_error(kThreadReturned);
        return true;
      },
      "guest_thread_return");
}

void install_no_data_cache(kelprun::Runtime& runtime) {
  constexpr kelprun::u32 kWritebackAll = 0x79D1C3FA, kWritebackInvalidateAll = 0xB435DEC5;
  for (const kelprun::u32 nid : {kWritebackAll, kWritebackInvalidateAll}) {
    // The empty handlers leave all registers as they were, v0 included.
    kelprun::register_hle(runtime, "UtilsForUser", nid, [](kelprun::Runtime&, kelprun::AllegrexContext&) {});
  }
}

void install_game_program_services(kelprun::Runtime& runtime) {
  install_no_data_cache(runtime);
  register_clock_at_zero(runtime);
}

std::vector<kelprun::u32> result_words(const std::vector<kelprun::u8>& bytes) {
  // Bytes after the last whole word are dropped: 10 bytes give 2 words.
  std::vector<kelprun::u32> out(bytes.size() / 4);
  if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * 4);
  return out;
}

std::vector<kelprun::u8> qemu_output(const std::string& qemu, const std::string& elf,
                                     std::span<const kelprun::u8> input) {
  std::unique_ptr<FILE, int (*)(FILE*)> stdin_file(std::tmpfile(), std::fclose);
  if (!stdin_file) return {};
  // An empty input writes nothing: fwrite may not be given the null data of an empty span.
  if (!input.empty() && std::fwrite(input.data(), 1, input.size(), stdin_file.get()) != input.size()) return {};
  // The child reads the file itself, so bytes still in the stdio buffer would be missing from its
  // input.
  std::fflush(stdin_file.get());
  // The temporary file is reached through its descriptor, which the shell started by popen
  // inherits; it must stay open until the child has opened it.
  const std::string command =
      qemu + " " + elf + " < /proc/self/fd/" + std::to_string(fileno(stdin_file.get()));
  std::rewind(stdin_file.get());
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::vector<kelprun::u8> bytes;
  if (!pipe) return bytes;
  kelprun::u8 chunk[4096];
  std::size_t count;
  // Reads by count rather than by line, so zero bytes in the output are kept.
  while ((count = std::fread(chunk, 1, sizeof chunk, pipe.get())) != 0) {
    bytes.insert(bytes.end(), chunk, chunk + count);
  }
  return bytes;
}

bool put_guest_input(kelprun::Runtime& runtime, std::span<const kelprun::u8> input) {
  // Four bytes of the area go to the length word, and the guest finds the data right after it.
  if (input.size() > kGuestInputBytes - 4) return false;
  runtime.memory.store32(kGuestInputAddress, static_cast<kelprun::u32>(input.size()));
  runtime.memory.copy_in(kGuestInputAddress + 4, input);
  return true;
}

// Each run builds its own Runtime, so no guest memory or registers carry over from one to the
// next. An exception from the run loop passes on to the caller, unlike in GuestCall::call.
RecompiledRun run_recompiled(const RecompiledProgram& program,
                             const std::function<void(kelprun::Runtime&)>& install,
                             kelprun::u64 max_dispatches, std::span<const kelprun::u8> input,
                             const std::function<void(kelprun::Runtime&)>& inspect) {
  kelprun::Runtime runtime(0x2000000);
  const kelprun::PspExecutable executable = kelprun::read_psp_executable(program.psp_elf);
  kelprun::load_psp_segments(executable, runtime.memory, kLoadBase);
  program.register_code(runtime);
  install_thread_return(runtime);
  // With an empty input not even the length word is written, and the area stays as loading left
  // it.
  if (!input.empty() && !put_guest_input(runtime, input)) return {"the input does not fit its area", {}};
  if (install) install(runtime);
  kelprun::AllegrexContext& ctx = runtime.context;
  ctx.sp() = kStackTop;
  // The entry function returns to this address, where the handler from install_thread_return ends
  // the run.
  ctx.ra() = kThreadReturnAddress;
  kelprun::run_loop(runtime, executable.entry_address(kLoadBase), max_dispatches);
  // Runs before the result is copied out, so a change it makes to the result area shows up in the
  // result.
  if (inspect) inspect(runtime);
  RecompiledRun run;
  run.stop_reason = runtime.error_text();
  run.result.resize(program.result_bytes);
  runtime.memory.copy_out(program.result_address, run.result);
  return run;
}

void clear_chain_settings() {
  kelprun::reset_dispatch_state();
  unsetenv("KELPRUN_CHAIN_DEPTH");
  unsetenv("KELPRUN_NO_CHAIN");
}

std::vector<ChainSettingRun> run_with_every_chain_setting(
    const RecompiledProgram& program, const std::function<void(kelprun::Runtime&)>& install,
    kelprun::u64 max_dispatches, std::span<const kelprun::u8> input) {
  struct Setting {
    const char* variable;
    const char* value;
  };
  std::vector<ChainSettingRun> runs;
  // A null variable stands for the defaults, with nothing set in the environment.
  for (const Setting s : {Setting{nullptr, nullptr}, Setting{"KELPRUN_CHAIN_DEPTH", "1"},
                          Setting{"KELPRUN_NO_CHAIN", "1"}}) {
    // Without this the third run would still have the chain depth of the second.
    clear_chain_settings();
    if (s.variable != nullptr) setenv(s.variable, s.value, 1);
    runs.push_back({s.variable ? std::string(s.variable) + "=" + s.value : "default chain depth",
                    run_recompiled(program, install, max_dispatches, input)});
  }
  clear_chain_settings();
  return runs;
}

void install_test_imports(kelprun::Runtime& runtime,
                          std::vector<std::vector<kelprun::u32>>* calls) {
  kelprun::register_hle(runtime, "GuestTestHost", 0x00000001,
                        [calls](kelprun::Runtime&, kelprun::AllegrexContext& ctx) {
                          std::vector<kelprun::u32> arguments;
                          kelprun::u32 sum = 0;
                          for (kelprun::u32 i = 0; i < 8; ++i) {
                            arguments.push_back(ctx.arg(i));
                            // Weighting by position makes swapped arguments show: 1 to 8 in order
                            // give 204, with the first two swapped 203. The sum wraps at 32 bits.
                            sum += (i + 1) * ctx.arg(i);
                          }
                          // The handler keeps this pointer, so the vector must outlive the calls
                          // made through the runtime; null means no recording.
                          if (calls != nullptr) calls->push_back(arguments);
                          ctx.v0() = sum;
                        });
}

std::string first_word_difference(const std::vector<kelprun::u8>& recompiled,
                                  const std::vector<kelprun::u8>& reference) {
  if (recompiled.size() != reference.size()) {
    return "sizes differ: recompiled " + std::to_string(recompiled.size()) + ", reference " +
           std::to_string(reference.size());
  }
  // The sizes are equal here, so one bound serves both. The report gives the word's index: a
  // difference at byte 20 is word 5.
  for (std::size_t i = 0; i + 4 <= recompiled.size(); i += 4) {
    const kelprun::u32 a = word_at(recompiled, i), b = word_at(reference, i);
    if (a != b) {
      char text[96];
      std::snprintf(text, sizeof text, "word %zu: recompiled 0x%08X, reference 0x%08X", i / 4, a, b);
      return text;
    }
  }
  // Equality is reported as this text, not as an empty string as in golden_difference.
  return "none";
}

}  // namespace test_support
