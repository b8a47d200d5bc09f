// FpackChecksum, FpackOpen and the member reads on fuzzed pack images: a pack with members
// that the guest opens passes the host's checks of the game too (the host also refuses an
// empty pack, which the game opens).
#include <cstdlib>

#include "game_files_calls_program.h"
#include "support/guest_call.h"
#include "talvok/disc/fpk.h"

namespace symbols = recompiled_game_files_calls::symbols;
using kelprun::u32;
using kelprun::u8;

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size) {
  static GuestCall guest(game_files_calls_program());
  if (size > 0x8000) return 0;  // the bank of the fuzz heap holds 64 KiB
  const u32 image = guest.put(0, {data, size});
  u32 result = 0;
  // A member that does not expand stops the module with its line: not a fault here.
  if (!guest.call(symbols::sym_fuzz_open_pack, {image, static_cast<u32>(size)}, result)) return 0;
  const auto index = static_cast<kelprun::i32>(result);
  const bool empty = size >= 8 && (data[4] | data[5] | data[6] | data[7]) == 0;
  if (index > 0 && !empty && !talvok::fpk_game_check({data, size}).empty()) std::abort();
  // Refused by its checksum (-2), by the bank (-3), by the open (0: a layout that does not fit
  // its size, or a directory word that holds another address), or opened into the first slot.
  if (index != -2 && index != -3 && index != 0 && index != 1) std::abort();
  return 0;
}
