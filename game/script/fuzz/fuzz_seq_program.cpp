// Fuzzed script programs through the recompiled machine: a program, SeqInit and 16 frames end
// in a normal run or a stop of the module (a fatal script error, a guest fault), never a host
// fault. A program may write anywhere in guest RAM, so the RAM the machine's set-up left is
// put back before each input.
#include <cstdint>
#include <span>
#include <vector>

#include "game_script_calls_program.h"
#include "kelprun/ram_snapshot.h"
#include "support/guest_call.h"

namespace symbols = recompiled_game_script_calls::symbols;
using kelprun::u32;
using kelprun::u8;

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size) {
  static GuestCall guest(game_script_calls_program());
  static kelprun::RamSnapshot start = [] {
    u32 none = 0;
    guest.call(symbols::sym_fuzz_seq_start, {}, none);
    return kelprun::RamSnapshot(guest.runtime().memory);
  }();
  if (size < 16 || size > GuestCall::kInputBytes) return 0;
  start.restore();
  const u32 input = guest.put(0, std::span<const u8>(data, size));
  u32 live = 0;
  guest.call(symbols::sym_fuzz_seq_run, {input, static_cast<u32>(size)}, live);
  return 0;
}
