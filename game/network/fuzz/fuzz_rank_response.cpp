// Fuzzed responses through the recompiled client: the first byte picks the operation and
// whether the body is enciphered, the rest is the body, checked and read; the result record
// and any password it brought all come back.
#include <cstddef>
#include <span>

#include "rank_fuzz_calls.h"

extern "C" int LLVMFuzzerTestOneInput(const kelprun::u8* data, std::size_t size) {
  if (size < 1 || size - 1 > GuestCall::kInputBytes) return 0;
  GuestCall& guest = rank_fuzz::guest();
  const kelprun::u32 operation = data[0] & 7, ciphered = data[0] >> 7;
  const kelprun::u32 body = guest.put(0, std::span<const kelprun::u8>(data + 1, size - 1));
  rank_fuzz::expect_no_blocks(rank_fuzz::call(guest, rank_fuzz::symbols::sym_rank_response_input,
                                              {operation, body, static_cast<kelprun::u32>(size - 1), ciphered}));
  return 0;
}
