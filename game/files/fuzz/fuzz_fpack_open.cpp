// FpackChecksum, FpackOpen and the member reads on fuzzed pack images: a pack the guest opens
// passes the host's checks of the game too.
#include <cstdlib>

#include "guest_call.h"
#include "talvok/disc/fpk.h"

namespace symbols = recompiled_game_files_calls::symbols;
using kelprun::u32;
using kelprun::u8;

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size) {
  static GuestCall guest;
  if (size > 0x40000) return 0;
  const u32 image = guest.put(0, {data, size});
  u32 result = 0;
  // A member that does not expand stops the module with its line: not a fault here.
  if (!guest.call(symbols::sym_fuzz_open_pack, {image, static_cast<u32>(size)}, result)) return 0;
  const auto index = static_cast<kelprun::i32>(result);
  if (index > 0 && !talvok::fpk_game_check({data, size}).empty()) std::abort();
  if (index != -2 && index != -3 && index != 1) std::abort();
  return 0;
}
