// The pack expander over a table of cases the test writes into `expander_cases`: a count,
// then per case its stored size, unpacked size and stored bytes (padded to 4). Each case's
// result and unpacked bytes (padded to 4) go to `expander_out` in the same order.
#include "files/fpack_expand.h"
#include "guest_test.h"

extern "C" {
uint32_t expander_cases[(2u << 20) / 4];
uint32_t expander_out[(6u << 20) / 4];
}

namespace {

uint32_t padded(uint32_t bytes) { return (bytes + 3) / 4; }

}  // namespace

extern "C" void test_main(void) {
  const uint32_t count = expander_cases[0];
  const uint32_t* in = expander_cases + 1;
  uint32_t* out = expander_out;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t stored_size = in[0];
    const uint32_t unpacked_size = in[1];
    out[0] = FpackDecompress(reinterpret_cast<uint8_t*>(out + 1),
                             reinterpret_cast<const uint8_t*>(in + 2), stored_size, unpacked_size);
    in += 2 + padded(stored_size);
    out += 1 + padded(unpacked_size);
  }
  result_put(count);
}
