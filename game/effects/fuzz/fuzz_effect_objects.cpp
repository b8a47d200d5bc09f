// Effect objects on fuzzed bytes: the kinds, their blocks, two bone matrices and the kill
// signals come from the input; the guest spawns them, runs 90 frames with their draw passes
// into a small list and ends everything. A guest stop (an access outside memory, the dispatch
// cap, a failed heap check), a pool not full again or a heap block kept is a finding.
#include <cstdlib>
#include <span>

#include "game_effect_objects_calls_program.h"
#include "kelprun/ram_snapshot.h"
#include "objects_guest.h"

namespace symbols = recompiled_game_effect_objects_calls::symbols;

namespace {

// The program loaded with its maths tables made, as every input starts.
GuestCall& set_up() {
  static GuestCall guest(game_effect_objects_calls_program());
  effect_test::install_objects_calls(guest, nullptr);
  kelprun::u32 ignored = 0;
  if (!guest.call(symbols::sym_eft_objects_setup, {}, ignored)) std::abort();
  return guest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const kelprun::u8* data, std::size_t size) {
  static GuestCall& guest = set_up();
  static kelprun::RamSnapshot start(guest.runtime().memory);
  if (size > 4096) return 0;
  start.restore();
  const kelprun::u32 at = guest.put(0, std::span<const kelprun::u8>(data, size));
  kelprun::u32 findings = 0;
  if (!guest.call(symbols::sym_eft_objects_fuzz, {at, static_cast<kelprun::u32>(size)}, findings)) std::abort();
  if (findings != 0) std::abort();
  return 0;
}
