/*
 * Works out the two parts of a texture's pack key: one from its address, size and palette, the
 * other from its pixel bytes. pack_texture_hash settles the row width and asks the hash memory,
 * which calls hash_of_bytes only for a texture it does not hold. That function gets the bytes
 * through texture_bytes and hashes them in one run or row by row. The results are compared with
 * keys stored in packs, so a changed seed, constant or order of steps would stop existing packs
 * from matching.
 */
#include "packs/pack_hash.h"

#include <xxhash.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "packs/hash_memory.h"
#include "pictures/little_endian.h"

namespace talvok {

namespace {

using kelprun::u16;
using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

constexpr u32 kHashSeed = 0xBACD7814u;
constexpr u32 kPaletteSeed = 0xC0108888u;
constexpr std::array<u32, 8> kBitsPerPixel = {16, 16, 16, 32, 4, 8, 16, 32};


using Lanes16 = std::array<u16, 8>;

// Copied with memcpy because the bytes need not be aligned for 16-bit reads.
Lanes16 lanes_of(const u8* p) {
  Lanes16 l;
  std::memcpy(l.data(), p, 16);
  return l;
}

// Kind 1 is XXH32, kind 2 the low 32 bits of XXH64, and other kinds the quick hash, the only one
// that looks at `aligned`.
u32 row_hash(const u8* p, u32 count, kelprun::i32 kind, bool aligned) {
  if (kind == 1) return XXH32(p, count, kHashSeed);
  if (kind == 2) return static_cast<u32>(XXH64(p, count, kHashSeed));
  return quick_hash(p, count, aligned);
}

}  // namespace

u32 quick_hash(const u8* bytes, u32 count, bool aligned) {
  // The two forms give different values for the same bytes, so `aligned` must describe the guest
  // address, as the callers here do, and not the host pointer.
  if (aligned && count % 64 == 0) {
    Lanes16 cursor{};
    Lanes16 mixer = {0xC00B, 0x9BD9, 0x4B73, 0xB651, 0x4D9B, 0x4309, 0x0083, 0x0001};
    for (u32 at = 0; at < count; at += 64) {
      const Lanes16 q0 = lanes_of(bytes + at), q1 = lanes_of(bytes + at + 16), q3 = lanes_of(bytes + at + 48);
      for (int i = 0; i < 8; ++i) cursor[i] = static_cast<u16>(cursor[i] + q0[i] * mixer[i]);
      for (int i = 0; i < 8; ++i) cursor[i] ^= q1[i];
      std::array<u32, 4> wide;
      std::memcpy(wide.data(), cursor.data(), 16);
      // This quarter of the block is added as four 32-bit lanes, so a carry can pass from one
      // 16-bit lane into its neighbour.
      for (int i = 0; i < 4; ++i) wide[i] += read_le32(bytes + at + 32 + 4 * i);
      std::memcpy(cursor.data(), wide.data(), 16);
      for (int i = 0; i < 8; ++i) cursor[i] ^= static_cast<u16>(q3[i] * mixer[i]);
      // The mixer changes with each block, so equal blocks at different places count differently.
      for (u16& m : mixer) m = static_cast<u16>(m + 0x2455);
    }
    u32 sum = 0;
    for (const Lanes16* lanes : {&cursor, &mixer}) {
      std::array<u32, 4> wide;
      std::memcpy(wide.data(), lanes->data(), 16);
      for (const u32 w : wide) sum += w;
    }
    return sum;
  }
  u32 h = 0;
  // Bytes past the last whole group of 8 are not hashed: of 20 bytes, the last 4 are ignored.
  for (u32 at = 0; at + 8 <= count; at += 8) {
    h += read_le32(bytes + at);
    h ^= read_le32(bytes + at + 4);
  }
  return h;
}

const u8* texture_bytes(const TextureDescriptor& t, u32 address, u32 count) {
  if (t.bytes != nullptr && address >= t.address) {
    const u64 offset = static_cast<u64>(address) - t.address;
    // Subtracting keeps the test from overflowing. With 100 bytes held, 20 wanted at offset 90 do
    // not fit in the 10 left, so they are fetched.
    if (offset <= t.byte_count && t.byte_count - offset >= count) return t.bytes + offset;
  }
  return t.fetch != nullptr ? t.fetch(t.fetch_context, address, count) : nullptr;
}

// The address fills the upper 32 bits: address 0x08123450 with size word 0x0908 and no palette
// gives 0x0812345000000908.
u64 pack_address_part(const TextureDescriptor& t) {
  u32 low = t.size_word & 0xF0F;
  if ((t.format & 4) != 0 && t.clut_bytes != nullptr) {
    const u32 entry_bytes = (t.clut_format & 3) == 3 ? 4 : 2;
    const u32 start_bytes = ((t.clut_format >> 16) & 0x1F) * 16 * entry_bytes;
    // Hashes no more palette than was ever loaded, and at most 1024 bytes. With 512 loaded, a
    // start of 64 and a most of 544, the length is the least of 576, 544 and 1024: 544.
    const u32 length = std::min({t.clut_loaded + start_bytes, std::max(t.clut_most_loaded, t.clut_loaded), 1024u});
    low ^= ((t.clut_format & 0xFFFFFF) | 0xC5000000u) ^ XXH32(t.clut_bytes, length, kPaletteSeed);
  }
  return static_cast<u64>(t.address & 0x3FFFFFFF) << 32 | low;
}

namespace {

std::optional<u32> hash_of_bytes(const TextureDescriptor& t, kelprun::i32 kind, u32 b, u32 bw) {
  const u32 width = static_cast<u32>(t.width), height = static_cast<u32>(t.height);
  // Rows with padding between them are hashed one at a time, so the padding does not affect the
  // result. At 32 bits, width 100 and buffer width 128 give rows of 400 bytes, 512 apart.
  if (bw > width) {
    const u32 row = width * b / 8, stride = bw * b / 8;
    // The last row counts without its padding: four such rows need 400 + 3 * 512 = 1936 bytes.
    const u64 total = row + static_cast<u64>(height - 1) * stride;
    if (total > 0xFFFFFFFFu) return std::nullopt;
    const u8* p = texture_bytes(t, t.address, static_cast<u32>(total));
    if (p == nullptr) return std::nullopt;
    u32 h = 0;
    for (u32 y = 0; y < height; ++y) {
      // Multiplying before each row makes the order of the rows matter.
      h = h * 11 ^ row_hash(p + static_cast<u64>(y) * stride, row, kind, (t.address + y * stride) % 16 == 0);
    }
    return h;
  }
  const u32 size = ((height - 1) * bw + width) * b / 8;
  const u8* p = texture_bytes(t, t.address, size);
  if (p == nullptr) return std::nullopt;
  return row_hash(p, size, kind, t.address % 16 == 0);
}

}  // namespace

std::optional<u32> pack_texture_hash(const TextureDescriptor& t, kelprun::i32 kind) {
  if (t.format > 7 || t.width <= 0 || t.height <= 0) return std::nullopt;
  const u32 b = kBitsPerPixel[t.format];
  // Rounds down to whole 16-byte steps: at 16 bits a step is 128 / 16 = 8 pixels, so 515 becomes
  // 512. A width that comes to zero is taken as one step.
  u32 bw = t.buffer_width & (0u - 128 / b) & 0x7FF;
  if (bw == 0) bw = 128 / b;
  // Rows no wider apart than the texture's own lie in its bytes, which its cache key names.
  const u64 cache_key = bw <= t.buffer_width ? t.cache_key : 0;
  return pack_hash_memory().get({cache_key, static_cast<u32>(kind), t.address & 15},
                                [&] { return hash_of_bytes(t, kind, b, bw); });
}

}  // namespace talvok
