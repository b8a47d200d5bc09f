// Fuzzed temporary password records through the recompiled client: the first 8 bytes are the
// clock's tick for the token, the rest the record, deciphered and kept, then the token built
// from it; the password comes back.
#include <cstddef>
#include <cstring>
#include <span>

#include "rank_fuzz_calls.h"

extern "C" int LLVMFuzzerTestOneInput(const kelprun::u8* data, std::size_t size) {
  if (size < 8 || size - 8 > GuestCall::kInputBytes) return 0;
  GuestCall& guest = rank_fuzz::guest();
  kelprun::u32 now[2];
  std::memcpy(now, data, sizeof now);
  const kelprun::u32 record = guest.put(0, std::span<const kelprun::u8>(data + 8, size - 8));
  rank_fuzz::expect_no_blocks(rank_fuzz::call(guest, rank_fuzz::symbols::sym_rank_password_input,
                                              {record, static_cast<kelprun::u32>(size - 8), now[0], now[1]}));
  return 0;
}
