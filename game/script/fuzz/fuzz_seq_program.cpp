// Fuzzed script programs through the recompiled machine: a program, SeqInit and 16 frames end
// in a normal run or a stop of the module (a fatal script error, a guest fault), never a host
// fault. A program may write anywhere in the guest's image, so the image is put back before
// each input.
#include <cstdint>
#include <span>
#include <vector>

#include "game_script_calls_program.h"
#include "kelprun/psp_executable.h"
#include "support/guest_call.h"

namespace symbols = recompiled_game_script_calls::symbols;
using kelprun::u32;
using kelprun::u8;

namespace {

constexpr u32 kLoadBase = 0x08804000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size) {
  static GuestCall guest(game_script_calls_program());
  static const std::vector<u8> image = [] {
    const auto executable = kelprun::read_psp_executable(game_script_calls_program().psp_elf);
    std::vector<u8> bytes(kelprun::checked_psp_image_end(executable, kLoadBase) - kLoadBase);
    guest.runtime().memory.copy_out(kLoadBase, bytes);
    return bytes;
  }();
  if (size < 16 || size > GuestCall::kInputBytes) return 0;
  guest.runtime().memory.copy_in(kLoadBase, image);
  const u32 input = guest.put(0, std::span<const u8>(data, size));
  u32 live = 0;
  guest.call(symbols::sym_fuzz_seq_run, {input, static_cast<u32>(size)}, live);
  return 0;
}
