// ResParChunk on fuzzed .par images: a chunk it returns lies inside the image.
#include <cstdlib>

#include "game_files_calls_program.h"
#include "support/guest_call.h"

namespace symbols = recompiled_game_files_calls::symbols;
using kelprun::u32;
using kelprun::u8;

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size) {
  static GuestCall guest(game_files_calls_program());
  if (size > 0x10000) return 0;
  const u32 par = guest.put(0, {data, size});
  // Four bytes, so the terminating null goes along: ResParChunk measures the name with strlen.
  const u32 wanted = guest.put(0x100000, {reinterpret_cast<const u8*>("ptl"), 4});
  u32 result = 0;
  if (!guest.call(symbols::sym_fuzz_par_chunk, {par, static_cast<u32>(size), wanted}, result)) {
    std::abort();
  }
  const auto offset = static_cast<kelprun::i32>(result);
  // A hit lies at 32 or later, behind the 16-byte file header and a 16-byte chunk head. An offset
  // equal to size is allowed: a last chunk of 0 bytes has its data there.
  if (offset != -1 && (offset < 32 || static_cast<std::size_t>(offset) > size)) std::abort();
  return 0;
}
