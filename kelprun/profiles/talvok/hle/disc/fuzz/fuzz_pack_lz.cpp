// unpack_lz on fuzzed streams with a fuzzed size (it must stop inside its input and never
// yield more than asked), and pack_lz round trips of the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "talvok/disc/pack_lz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const kelprun::u64 wanted = static_cast<kelprun::u64>(data[0]) << 8 | data[1];
  const std::vector<kelprun::u8> input(data + 2, data + size);
  std::vector<kelprun::u8> out;
  if (talvok::unpack_lz(input, wanted, out) && out.size() != wanted) std::abort();
  const std::vector<kelprun::u8> packed = talvok::pack_lz(input);
  if (!talvok::unpack_lz(packed, input.size(), out) || out != input) std::abort();
  return 0;
}
