/*
 * Computes cache keys for guest textures and decodes their bytes to 32-bit texels. decode_texels
 * picks a decode_all made for the format and the swizzling, so the inner loops need not test
 * either at run time. A row whose bytes all lie in the span is decoded in runs, and one that
 * reaches past the end goes texel by texel. Palette formats go through clut_entry, where 4- and
 * 8-bit indices are looked up once into a table. A ContentKeyStream, when given, takes the same
 * texels row by row while they are made.
 */
#include "talvok/gpu/texture_decode.h"

#include <algorithm>
#include <cstring>

#include "shared/ge_commands.h"
#include "talvok/gpu/expand_color16.h"
#include "talvok/gpu/gpu_state.h"

namespace talvok {

namespace {

constexpr u64 kKeyPrime = 0x100000001B3ull;
constexpr u64 kKeySeedMix = 0x9E3779B97F4A7C15ull;

u64 mix(u64 k, u64 value) {
  k ^= value;
  k *= kKeyPrime;
  // Multiplying carries changes only towards the higher bits, so the shift folds them back down
  // for the next step.
  return k ^ (k >> 29);
}

// Little-endian values (the host is little-endian, as the guest).
u64 read_le64(const u8* p) {
  u64 v;
  // memcpy allows any alignment, as texture bytes need not start on a multiple of eight.
  std::memcpy(&v, p, 8);
  return v;
}

u32 read_le16(const u8* p) {
  kelprun::u16 v;
  std::memcpy(&v, p, 2);
  return v;
}

u32 read_le32(const u8* p) {
  u32 v;
  std::memcpy(&v, p, 4);
  return v;
}

// The layout goes into the key with the bytes, so the same bytes read as another format or size
// get an entry of their own.
u64 key_of_bytes(u64 size, i32 format, i32 width, i32 height, u32 buffer_width, bool swizzled, const u8* bytes) {
  u64 k = static_cast<u64>(static_cast<u32>(format)) << 16;
  k = (k ^ static_cast<u64>(static_cast<kelprun::i64>(width))) << 16;
  k = (k ^ static_cast<u64>(static_cast<kelprun::i64>(height))) << 20;
  k = (k ^ static_cast<u64>(buffer_width)) << 4;
  k ^= swizzled ? 1 : 0;
  k ^= kKeySeedMix;
  u64 i = 0;
  // Whole groups of eight first, then the rest singly: 20 bytes take two steps here and four in
  // the next loop.
  for (; i + 8 <= size; i += 8) k = mix(k, read_le64(bytes + i));
  for (; i < size; ++i) k = mix(k, bytes[i]);
  return k;
}

u64 mix_clut(u64 k, const ClutView& clut) {
  // The mode counts too, since its shift, mask and offset pick other colours from the same table.
  // The whole table is hashed, so a change to an entry the texture does not use also gives a new
  // key.
  k = mix(k, clut.mode & 0xFFFFFF);
  for (u32 i = 0; i < 1024; i += 8) k = mix(k, read_le64(clut.table->data() + i));
  return k;
}

ClutView state_clut() {
  const GpuState& g = gpu_state();
  return {&g.addresses.clut, g.registers.ge_registers[GE_CMD_CLUT_FORMAT] & 0xFFFFFF};
}

// Byte offset of texel (x, y): rows of row_bytes, or 16-byte by 8-row blocks when swizzled
// (only when a row has 16 bytes or more).
u64 texel_offset(u32 row_bytes, u32 bits, u32 x, u32 y, bool swizzled) {
  if (!swizzled) return static_cast<u64>(y) * row_bytes + static_cast<u64>(x) * bits / 8;
  u32 column = 0, in_block = 0;
  switch (bits) {
    // Two 4-bit texels share a byte; texel_value picks the half from the low bit of x.
    case 4: column = x >> 5, in_block = (x >> 1) & 15; break;
    case 8: column = x >> 4, in_block = x & 15; break;
    case 16: column = x >> 3, in_block = (2 * x) & 15; break;
    default: column = x >> 2, in_block = (4 * x) & 15; break;
  }
  // Blocks take 128 bytes each. For 8-bit texel (18, 9) with 64-byte rows, column is 1 and
  // in_block is 2, so the offset is (1 + (4 + 1) * 8) * 16 + 2 = 658.
  return ((static_cast<u64>(y & 7) + (static_cast<u64>(y >> 3) * (row_bytes / 16) + column) * 8) * 16) + in_block;
}

// Compares two 16 by 16 blocks given by their first rows. The blocks start at column 1, which
// copy_block and read_block must match.
bool blocks_equal(std::span<const u32> t, i32 width, i32 a, i32 b) {
  for (i32 r = 0; r < 16; ++r) {
    const u32* pa = t.data() + static_cast<std::size_t>((a + r) * width + 1);
    const u32* pb = t.data() + static_cast<std::size_t>((b + r) * width + 1);
    if (!std::equal(pa, pa + 16, pb)) return false;
  }
  return true;
}

void copy_block(std::span<u32> t, i32 width, const std::vector<u32>& block, i32 row) {
  for (i32 r = 0; r < 16; ++r) {
    std::copy_n(block.begin() + r * 16, 16, t.begin() + (row + r) * width + 1);
  }
}

std::vector<u32> read_block(std::span<const u32> t, i32 width, i32 row) {
  std::vector<u32> block(256);
  for (i32 r = 0; r < 16; ++r) std::copy_n(t.begin() + (row + r) * width + 1, 16, block.begin() + r * 16);
  return block;
}

// The texels of every 4- or 8-bit index (the CLUT look-up done once a decode).
struct IndexTable {
  std::array<u32, 256> texels{};
};

// One texel's value from its bytes, for a format fixed at compile time.
template <int Format>
u32 texel_value(const u8* p, u32 x, const ClutView& clut, const IndexTable& table);

// The texels of one unswizzled row of a direct-colour format, written so that the compiler
// can widen many 16-bit texels at a time (the pointers do not overlap).
template <int Format>
void direct_row(const u8* __restrict p, std::size_t count, u32* __restrict out) {
  if constexpr (Format == 3) {
    std::memcpy(out, p, count * 4);
  } else {
    for (std::size_t x = 0; x < count; ++x) out[x] = expand_color16(Format, read_le16(p + 2 * x));
  }
}

// The compile-time twin of TextureLayout::bits_per_texel: a change to one has to be made in the
// other.
template <int Format>
constexpr u32 kBitsPerTexel = Format == 4 ? 4 : Format == 5 ? 8 : (Format == 3 || Format == 7) ? 32 : 16;

// `count` texels from column x0 on, stored one after another from p: a whole row, or one
// 16-byte block of a swizzled row.
template <int Format>
void decode_run(const u8* p, u32 x0, u32 count, u32* row, const ClutView& clut, const IndexTable& table) {
  if constexpr (Format <= 3) {
    direct_row<Format>(p, count, row + x0);
  } else if constexpr (Format == 4) {
    u32* out = row + x0;  // x0 is even: each byte holds an even texel low, an odd one high
    for (u32 i = 0; i < count / 2; ++i) {
      out[2 * i] = table.texels[p[i] & 15];
      out[2 * i + 1] = table.texels[p[i] >> 4];
    }
    // An odd count ends in the low half of a byte: with count 5, out[4] comes from p[2].
    if ((count & 1) != 0) out[count - 1] = table.texels[p[count / 2] & 15];
  } else {
    for (u32 i = 0; i < count; ++i) {
      row[x0 + i] = texel_value<Format>(p + static_cast<u64>(i) * kBitsPerTexel<Format> / 8, x0 + i, clut, table);
    }
  }
}

// Hands the decoded texels of one row to the content key in runs of this many, so that the
// key's chain of multiplies runs beside the next run's decode.
constexpr u32 kKeyRun = 64;

// Expects texels to hold width * height zeros already, as decode_texels leaves them; what the
// bytes or the buffer width do not cover stays zero.
template <int Format, bool Swizzled>
void decode_all(const TextureLayout& t, std::span<const u8> bytes, const ClutView& clut, std::vector<u32>& texels,
                ContentKeyStream* key) {
  constexpr u32 bits = kBitsPerTexel<Format>;
  constexpr u32 texel_bytes = bits < 8 ? 1 : bits / 8;
  constexpr u32 per_block = 128 / bits;  // texels in 16 bytes
  const u32 row_bytes = t.row_bytes();
  const u32 width = static_cast<u32>(t.width);
  // With a buffer narrower than the texture, the columns beyond it have no texels of their own and
  // are not read from the next row.
  const u32 columns = std::min(width, t.buffer_width);
  IndexTable table;
  if constexpr (Format == 4 || Format == 5) {
    for (u32 i = 0; i < (1u << bits); ++i) table.texels[i] = clut_entry(clut, i);
  }
  for (u32 y = 0; y < static_cast<u32>(t.height); ++y) {
    u32* row = texels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width);
    u32 keyed = 0;  // texels of the row the key has taken
    const auto key_up_to = [&](u32 end) {
      // The second test lets a closing call with nothing left to add pass without effect.
      if (key == nullptr || end <= keyed) return;
      key->add(row + keyed, end - keyed);
      keyed = end;
    };
    // Rows wholly inside the bytes go run by run, without the per-texel bound.
    if constexpr (Swizzled) {
      const u32 blocks = (columns + per_block - 1) / per_block;
      // The offset of this row within the first block; the same row of the next block lies 128
      // bytes on. With 64-byte rows, row 9 begins at 1 * 4 * 128 + 16 = 528.
      const u64 first = static_cast<u64>(y >> 3) * (row_bytes / 16) * 128 + (y & 7) * 16;
      // blocks is tested first because blocks - 1 would wrap round at zero.
      if (blocks > 0 && first + static_cast<u64>(blocks - 1) * 128 + 16 <= bytes.size()) {
        for (u32 c = 0; c < blocks; ++c) {
          const u32 x0 = c * per_block;
          // The last block may be cut short: 40 columns of 8-bit texels take runs of 16, 16 and 8.
          const u32 count = std::min(per_block, columns - x0);
          decode_run<Format>(bytes.data() + first + static_cast<u64>(c) * 128, x0, count, row, clut, table);
          if (key != nullptr && x0 + count - keyed >= kKeyRun) key_up_to(x0 + count);
        }
        // Adds the run still waiting and the zero columns past the buffer width, so the key takes
        // width texels from the row.
        key_up_to(width);
        continue;
      }
    } else {
      const u64 row_start = static_cast<u64>(y) * row_bytes;
      // Bits are rounded up to whole bytes: five 4-bit columns need three.
      if (row_start + (static_cast<u64>(columns) * bits + 7) / 8 <= bytes.size()) {
        if (key == nullptr) {
          decode_run<Format>(bytes.data() + row_start, 0, columns, row, clut, table);
          continue;
        }
        // A run of 64 texels fills whole bytes in each format, 32 of them at 4 bits, so x0 stays
        // even as decode_run needs.
        for (u32 x0 = 0; x0 < columns; x0 += kKeyRun) {
          const u32 count = std::min(kKeyRun, columns - x0);
          decode_run<Format>(bytes.data() + row_start + static_cast<u64>(x0) * bits / 8, x0, count, row, clut, table);
          key_up_to(x0 + count);
        }
        key_up_to(width);
        continue;
      }
    }
    for (u32 x = 0; x < columns; ++x) {
      const u64 offset = texel_offset(row_bytes, bits, x, y, Swizzled);
      // A texel past the end is skipped, not the rest of the row, since in a swizzled row the
      // bound is checked at each texel's own offset.
      if (offset + texel_bytes > bytes.size()) continue;
      row[x] = texel_value<Format>(bytes.data() + offset, x, clut, table);
    }
    key_up_to(width);
  }
}

template <int Format>
u32 texel_value(const u8* p, u32 x, const ClutView& clut, const IndexTable& table) {
  if constexpr (Format == 4) return table.texels[(x & 1) != 0 ? *p >> 4 : *p & 15];
  if constexpr (Format == 5) return table.texels[*p];
  if constexpr (Format == 6) return clut_entry(clut, read_le16(p));
  if constexpr (Format == 7) return clut_entry(clut, read_le32(p));
  if constexpr (Format == 3) return read_le32(p);
  if constexpr (Format < 3) return expand_color16(Format, read_le16(p));
  return 0;
}

}  // namespace

u32 TextureLayout::bits_per_texel() const {
  if (format == 4) return 4;
  if (format == 5) return 8;
  if (format == 3 || format == 7) return 32;
  return 16;
}

u32 clut_entry(const ClutView& clut, u32 index) {
  // Mode 0x01FF03 gives shift 0, mask 0xFF, offset 16 and format 3, so index 5 becomes entry 21,
  // read at byte 84.
  const u32 shift = (clut.mode >> 2) & 0x1F;
  const u32 mask = (clut.mode >> 8) & 0xFF;
  const u32 offset = ((clut.mode >> 16) & 0x1F) * 16;
  const u32 entry = ((index >> shift) & mask) | offset;
  const u8* table = clut.table->data();
  const int format = static_cast<int>(clut.mode & 3);
  // The masks keep both reads inside 1024 bytes: 256 entries of four bytes, or 512 of two.
  if (format == 3) return read_le32(table + 4 * (entry & 0xFF));
  return expand_color16(format, read_le16(table + 2 * (entry & 0x1FF)));
}

u32 clut_lookup(u32 index) { return clut_entry(state_clut(), index); }

u64 texture_cache_key(u64 size, i32 format, i32 width, i32 height, u32 buffer_width, bool swizzled,
                      const u8* bytes) {
  const TextureLayout layout{format, width, height, buffer_width, swizzled};
  return texture_key(layout, std::span(bytes, size), state_clut());
}

u64 texture_key(const TextureLayout& t, std::span<const u8> bytes, const ClutView& clut) {
  gpu_state().textures.hashed_bytes += bytes.size();
  const u64 k = key_of_bytes(bytes.size(), t.format, t.width, t.height, t.buffer_width, t.swizzled, bytes.data());
  // Direct-colour formats leave the palette out, so loading another one does not cost them their
  // cache entry.
  return t.format >= 4 && t.format <= 7 ? mix_clut(k, clut) : k;
}

void decode_texels(const TextureLayout& t, std::span<const u8> bytes, const ClutView& clut, std::vector<u32>& texels,
                   ContentKeyStream* key) {
  texels.assign(static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height), 0);
  // A row under 16 bytes holds no whole block, and row_bytes / 16 would be zero, so it is read as
  // unswizzled.
  const bool swizzled = t.swizzled && t.row_bytes() >= 16;
  switch (t.format) {
    case 0: return swizzled ? decode_all<0, true>(t, bytes, clut, texels, key) : decode_all<0, false>(t, bytes, clut, texels, key);
    case 1: return swizzled ? decode_all<1, true>(t, bytes, clut, texels, key) : decode_all<1, false>(t, bytes, clut, texels, key);
    case 2: return swizzled ? decode_all<2, true>(t, bytes, clut, texels, key) : decode_all<2, false>(t, bytes, clut, texels, key);
    case 3: return swizzled ? decode_all<3, true>(t, bytes, clut, texels, key) : decode_all<3, false>(t, bytes, clut, texels, key);
    case 4: return swizzled ? decode_all<4, true>(t, bytes, clut, texels, key) : decode_all<4, false>(t, bytes, clut, texels, key);
    case 5: return swizzled ? decode_all<5, true>(t, bytes, clut, texels, key) : decode_all<5, false>(t, bytes, clut, texels, key);
    case 6: return swizzled ? decode_all<6, true>(t, bytes, clut, texels, key) : decode_all<6, false>(t, bytes, clut, texels, key);
    case 7: return swizzled ? decode_all<7, true>(t, bytes, clut, texels, key) : decode_all<7, false>(t, bytes, clut, texels, key);
    default: return;
  }
}

// Knows the atlas by its repeated blocks: one picture at rows 37, 145, 199 and 451, another at 55
// and 469. If they all match it swaps the two in place and returns true; otherwise the texels are
// untouched.
bool prompt_atlas_check(std::span<u32> texels, i32 width, i32 height) {
  if (width != 128 || height != 512 || texels.size() < 128u * 512u) return false;
  if (blocks_equal(texels, width, 37, 55)) return false;
  const std::vector<u32> a = read_block(texels, width, 37);
  const std::vector<u32> b = read_block(texels, width, 55);
  // At least 16 of the 256 texels must have alpha 128 or more, so a nearly clear block is not
  // taken for a prompt.
  if (std::count_if(a.begin(), a.end(), [](u32 c) { return (c >> 24) >= 128; }) <= 15) return false;
  for (const i32 row : {145, 199, 451}) {
    if (!blocks_equal(texels, width, 37, row)) return false;
  }
  if (!blocks_equal(texels, width, 55, 469)) return false;
  // a and b are copies, so these writes do not spoil the source of the next loop.
  for (const i32 row : {37, 145, 199, 451}) copy_block(texels, width, b, row);
  for (const i32 row : {55, 469}) copy_block(texels, width, a, row);
  return true;
}

}  // namespace talvok
