// Fuzzed server information documents through the recompiled client: Base64 decoding, the
// element reader and every slot's values; the texts it keeps all come back.
#include <cstddef>
#include <span>

#include "rank_fuzz_calls.h"

extern "C" int LLVMFuzzerTestOneInput(const kelprun::u8* data, std::size_t size) {
  if (size > GuestCall::kInputBytes) return 0;
  GuestCall& guest = rank_fuzz::guest();
  const kelprun::u32 text = guest.put(0, std::span<const kelprun::u8>(data, size));
  rank_fuzz::expect_no_blocks(
      rank_fuzz::call(guest, rank_fuzz::symbols::sym_rank_ssinfo_input, {text, static_cast<kelprun::u32>(size)}));
  return 0;
}
