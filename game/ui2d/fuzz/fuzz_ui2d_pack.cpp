// The 2D layer's image packs on fuzzed .ttd files in a banked pack: loaded, registered, every
// picture found and bound, released: the guest never stops and the slot is free again.
#include <cstdio>
#include <cstdlib>

#include "texdict_guest.h"

extern "C" int LLVMFuzzerTestOneInput(const kelprun::u8* data, std::size_t size) {
  static texdict_test::TexDictGuest guest;
  // An empty member counts as missing from the pack, and the load then asks the disc, which a
  // single guest call has none of.
  if (size == 0 || size > 0x10000) return 0;
  try {
    // Room for the pack four times over; the heap clears its area per input, so no more.
    guest.reset({{"2d/f.ttd", std::vector<kelprun::u8>(data, data + size)}}, 0x40000);
    if (guest.ui2d_pack("2d/f", 9) == -2) std::abort();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    std::abort();
  }
  return 0;
}
