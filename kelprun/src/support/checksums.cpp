#include "kelprun/checksums.h"

#include <array>
#include <cstring>

#include <xxhash.h>

namespace kelprun {
namespace {

// Eight tables for slicing by eight: table k maps a byte that is k positions ahead of the end
// of an eight-byte step to its contribution.
constexpr std::array<std::array<u32, 256>, 8> make_crc_tables() {
  std::array<std::array<u32, 256>, 8> tables{};
  for (u32 i = 0; i < 256; ++i) {
    u32 c = i;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    tables[0][i] = c;
  }
  for (u32 i = 0; i < 256; ++i) {
    for (int k = 1; k < 8; ++k) tables[k][i] = (tables[k - 1][i] >> 8) ^ tables[0][tables[k - 1][i] & 0xFF];
  }
  return tables;
}

constexpr auto kCrcTables = make_crc_tables();

u32 load_le32(const u8* p) {
  return u32{p[0]} | (u32{p[1]} << 8) | (u32{p[2]} << 16) | (u32{p[3]} << 24);
}

// The largest run of bytes whose Adler sums cannot pass 2^32 before they are reduced.
constexpr std::size_t kAdlerRun = 5552;
constexpr u32 kAdlerModulus = 65521;

}  // namespace

u32 crc32(std::span<const u8> bytes, u32 previous) {
  u32 c = ~previous;
  const u8* p = bytes.data();
  std::size_t n = bytes.size();
  for (; n >= 8; n -= 8, p += 8) {
    const u32 low = load_le32(p) ^ c;
    const u32 high = load_le32(p + 4);
    c = kCrcTables[7][low & 0xFF] ^ kCrcTables[6][(low >> 8) & 0xFF] ^ kCrcTables[5][(low >> 16) & 0xFF] ^
        kCrcTables[4][low >> 24] ^ kCrcTables[3][high & 0xFF] ^ kCrcTables[2][(high >> 8) & 0xFF] ^
        kCrcTables[1][(high >> 16) & 0xFF] ^ kCrcTables[0][high >> 24];
  }
  for (; n > 0; --n, ++p) c = kCrcTables[0][(c ^ *p) & 0xFF] ^ (c >> 8);
  return ~c;
}

u32 adler32(std::span<const u8> bytes, u32 previous) {
  u32 a = previous & 0xFFFF;
  u32 b = previous >> 16;
  const u8* p = bytes.data();
  std::size_t n = bytes.size();
  while (n > 0) {
    const std::size_t run = n < kAdlerRun ? n : kAdlerRun;
    for (std::size_t i = 0; i < run; ++i) {
      a += p[i];
      b += a;
    }
    a %= kAdlerModulus;
    b %= kAdlerModulus;
    p += run;
    n -= run;
  }
  return (b << 16) | a;
}

u64 state_hash(const void* bytes, std::size_t length) { return XXH64(bytes, length, 0); }

}  // namespace kelprun
