// The guest expander on fuzzed streams and sizes, beside the host's unpack_lz: a guest
// success is a host success with the same bytes, a host failure a guest failure; and every
// pack_lz stream of the input expands back to it.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game_files_calls_program.h"
#include "support/guest_call.h"
#include "talvok/disc/pack_lz.h"

namespace symbols = recompiled_game_files_calls::symbols;
using kelprun::u32;
using kelprun::u8;

namespace {

constexpr u32 kOutOffset = 0x200000;

u32 expand(GuestCall& guest, std::span<const u8> stored, u32 size, std::vector<u8>& out) {
  const u32 in = guest.put(0, stored);
  u32 result = 0;
  if (!guest.call(symbols::sym_fuzz_expand, {GuestCall::kInput + kOutOffset, in,
                                             static_cast<u32>(stored.size()), size},
                  result)) {
    std::abort();  // the expander never stops the module
  }
  out.resize(size);
  guest.runtime().memory.copy_out(GuestCall::kInput + kOutOffset, out);
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size) {
  static GuestCall guest(game_files_calls_program());
  if (size < 2 || size > 0x8000) return 0;
  const u32 wanted = (data[0] | data[1] << 8) & 0xFFFF;
  const std::span<const u8> stored(data + 2, size - 2);
  std::vector<u8> guest_out;
  std::vector<u8> host_out;
  if (stored.size() != wanted) {
    const u32 result = expand(guest, stored, wanted, guest_out);
    const bool host_ok = talvok::unpack_lz(stored, wanted, host_out);
    if (result != 0 && (result != wanted || !host_ok || guest_out != host_out)) std::abort();
    if (!host_ok && result != 0) std::abort();
  }
  const std::vector<u8> packed = talvok::pack_lz(stored);
  if (packed.size() != stored.size() && !stored.empty()) {
    const u32 result = expand(guest, packed, static_cast<u32>(stored.size()), guest_out);
    if (result != stored.size() || !std::equal(guest_out.begin(), guest_out.end(), stored.begin())) {
      std::abort();
    }
  }
  return 0;
}
