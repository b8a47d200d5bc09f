// Two volume records of any kind, flags and floats (not numbers, huge values, flat boxes and
// zero-length capsules among them) on matrices from the same bytes: both tests answer 0 or 1
// and a contact reported is finite.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fighters_guest.h"

namespace {

using fighters_test::FightersGuest;
using fighters_test::u32;
namespace symbols = fighters_test::symbols;

constexpr u32 kRecordBytes = 44, kMatrixBytes = 64;
constexpr u32 kBytes = 2 * kRecordBytes + 4 * kMatrixBytes;

void place(FightersGuest& g, u32 at, const kelprun::u8* bytes, u32 matrices) {
  for (u32 i = 0; i < kRecordBytes; i += 4) {
    u32 w;
    std::memcpy(&w, bytes + i, 4);
    g.store(at + i, w);
  }
  // The kind among 0-4 and the matrix words on the scratch matrices (a capsule end may have none).
  g.store(at, bytes[0] % 5);
  g.store(at + 8, (bytes[1] & 1) != 0 || bytes[0] % 5 != 2 ? matrices : 0);
  if (bytes[0] % 5 == 2) g.store(at + 12, (bytes[1] & 2) != 0 ? matrices + kMatrixBytes : 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const kelprun::u8* data, std::size_t size) {
  static FightersGuest g;
  if (size < kBytes) return 0;
  const u32 matrices = FightersGuest::kMatrices;
  for (u32 i = 0; i < 4 * kMatrixBytes; i += 4) {
    u32 w;
    std::memcpy(&w, data + 2 * kRecordBytes + i, 4);
    g.store(matrices + i, w);
  }
  place(g, FightersGuest::kVolumeA, data, matrices);
  place(g, FightersGuest::kVolumeB, data + kRecordBytes, matrices + 2 * kMatrixBytes);
  try {
    if (g.call(symbols::sym_ColTest, {FightersGuest::kVolumeA, FightersGuest::kVolumeB}) > 1) std::abort();
    const u32 touch =
        g.call(symbols::sym_ColTestContact, {FightersGuest::kContact, FightersGuest::kVolumeA, FightersGuest::kVolumeB});
    if (touch > 1) std::abort();
    for (u32 i = 1; touch == 1 && i < 8; ++i)
      if (!std::isfinite(g.real(FightersGuest::kContact + 4 * i))) std::abort();
  } catch (const std::exception&) {
    std::abort();
  }
  return 0;
}
