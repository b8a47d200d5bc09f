// Effect data sets on fuzzed ".par" files: the bytes after the first 64 are the file (beside
// a fixed dictionary), the first 64 the batch specs; loaded through the resource cache,
// bound, batched, freed and released; then loaded again with the effect system started, an
// emitter for each definition run for 60 frames of the manager and its four passes into a
// small list, and the system stopped. A guest stop, a failed heap check (which stops the
// guest) or a heap block kept is a finding.
#include <cstdlib>
#include <cstring>

#include "kelprun/ram_snapshot.h"
#include "talvok/asset_writer/ttd_writer.h"
#include "texdict_guest.h"

namespace {

namespace aw = talvok::asset_writer;
using texdict_test::u8;

constexpr std::size_t kSpecBytes = 64;
constexpr texdict_test::u32 kHeapBytes = 1u << 20;

std::vector<u8> dictionary() { return aw::write_ttd({{"1000", texdict_test::plain_picture(8, 0x20)}}); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size) {
  static texdict_test::TexDictGuest guest;
  static const std::vector<u8> textures = dictionary();
  // The heap set up once: every input starts from that RAM, its pack opened there.
  static kelprun::RamSnapshot start =
      (guest.start(kHeapBytes), guest.effects_setup(), kelprun::RamSnapshot(guest.guest().runtime().memory));
  if (size > 0x20000) return 0;
  const std::size_t spec_bytes = size < kSpecBytes ? size : kSpecBytes;
  std::vector<u8> specs(data, data + spec_bytes);
  specs.resize(kSpecBytes + 8, 0xFF);  // the last pair ends the list
  const std::vector<u8> par(data + spec_bytes, data + size);
  if (par.empty()) return 0;  // a pack member of no bytes reads as a missing file
  try {
    start.restore();
    guest.open({{"eft/f_psp.ttd", textures}, {"eft/f.par", par}});
    const texdict_test::u32 before = guest.heap_used();
    guest.particles_run("eft/f", specs);
    if (guest.heap_used() != before) std::abort();
    guest.particles_sim("eft/f", specs);
    if (guest.heap_used() != before) std::abort();
  } catch (const std::exception&) {
    std::abort();
  }
  return 0;
}
