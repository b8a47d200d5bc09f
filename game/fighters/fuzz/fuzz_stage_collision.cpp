// Bytes as a ".col" resource, built in place and copied, asked for the ground under 64
// points, freed and the system ended: the guest never stops, nothing beside the resource is
// written (the heap's copy stays inside the heap, whose ring stays whole) and every block
// comes back.
#include <cstdlib>
#include <vector>

#include "fighters_guest.h"

namespace {

using fighters_test::FightersGuest;
using fighters_test::u32;
namespace symbols = fighters_test::symbols;

constexpr u32 kPoints = GuestCall::kInput + 0x100, kGuard = 256, kFile = GuestCall::kInput + 0x2000;
constexpr u32 kMaxBytes = 0x20000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const kelprun::u8* data, std::size_t size) {
  static FightersGuest g;
  if (size > kMaxBytes) return 0;
  kelprun::GuestMemory& memory = g.guest().runtime().memory;
  std::vector<kelprun::u8> framed(kGuard, 0x5A);
  framed.insert(framed.end(), data, data + size);
  framed.resize(framed.size() + kGuard, 0x5A);
  memory.copy_in(kFile - kGuard, framed);
  for (u32 i = 0; i < 64; ++i) {
    const float p[3] = {static_cast<float>(i % 8) - 2.0f, 10.0f, static_cast<float>(i / 8) - 2.0f};
    for (u32 k = 0; k < 3; ++k) g.store(kPoints + 12 * i + 4 * k, fighters_test::bits(p[k]));
  }
  try {
    if (g.call(symbols::sym_col_fuzz, {kFile, static_cast<u32>(size), kPoints, 64}) != 1) std::abort();
  } catch (const std::exception&) {
    std::abort();
  }
  for (u32 i = 0; i < kGuard; ++i) {
    if (memory.load8(kFile - kGuard + i) != 0x5A || memory.load8(kFile + static_cast<u32>(size) + i) != 0x5A) {
      std::abort();
    }
  }
  return 0;
}
