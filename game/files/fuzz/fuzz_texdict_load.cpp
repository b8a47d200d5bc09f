// TexDictLoadFile on fuzzed .ttd files in a banked pack: the load never stops the guest, and
// its free gives back every slot and heap block.
#include <cstdio>
#include <cstdlib>

#include "kelprun/ram_snapshot.h"
#include "texdict_guest.h"

extern "C" int LLVMFuzzerTestOneInput(const kelprun::u8* data, std::size_t size) {
  static texdict_test::TexDictGuest guest;
  // A heap of 1 MiB, set up once: every input starts from that RAM.
  static kelprun::RamSnapshot start = (guest.start(1u << 20), kelprun::RamSnapshot(guest.guest().runtime().memory));
  // An empty member counts as missing from the pack, and the load then asks the disc, which a
  // single guest call has none of.
  if (size == 0 || size > 0x10000) return 0;
  try {
    start.restore();
    guest.open({{"2d/f.ttd", std::vector<kelprun::u8>(data, data + size)}});
    const kelprun::u32 before = guest.heap_used();
    const kelprun::u32 dict = guest.load_file("2d/f.ttd");
    if (dict != 0) guest.free(dict, 0);
    if (guest.heap_used() != before || guest.slots_used() != 0) std::abort();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    std::abort();
  }
  return 0;
}
