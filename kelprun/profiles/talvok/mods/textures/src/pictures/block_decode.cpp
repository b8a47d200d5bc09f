#include "pictures/block_decode.h"

namespace talvok {

namespace {

using kelprun::u32;
using kelprun::u8;

u32 read16(const u8* p) { return static_cast<u32>(p[0] | p[1] << 8); }

// A 5-6-5 end point to 8 bits a channel by repeating its top bits.
std::array<int, 3> unpack565(u32 v) {
  const int r = static_cast<int>(v >> 11 & 0x1F), g = static_cast<int>(v >> 5 & 0x3F), b = static_cast<int>(v & 0x1F);
  return {r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2};
}

u32 rgba(int r, int g, int b, int a) {
  return static_cast<u32>(r) | static_cast<u32>(g) << 8 | static_cast<u32>(b) << 16 | static_cast<u32>(a) << 24;
}

// The colour half: four codes from the two end points; the three-colour mode with transparent
// black only in BC1 blocks whose first end point is not above the second.
void decode_colours(const u8* block, bool three_colour_allowed, std::array<u32, 16>& out) {
  const u32 a = read16(block), b = read16(block + 2);
  const auto c = unpack565(a), d = unpack565(b);
  const bool three = three_colour_allowed && a <= b;
  std::array<u32, 4> codes{};
  codes[0] = rgba(c[0], c[1], c[2], 255);
  codes[1] = rgba(d[0], d[1], d[2], 255);
  if (three) {
    codes[2] = rgba((c[0] + d[0]) / 2, (c[1] + d[1]) / 2, (c[2] + d[2]) / 2, 255);
    codes[3] = 0;
  } else {
    codes[2] = rgba((2 * c[0] + d[0]) / 3, (2 * c[1] + d[1]) / 3, (2 * c[2] + d[2]) / 3, 255);
    codes[3] = rgba((c[0] + 2 * d[0]) / 3, (c[1] + 2 * d[1]) / 3, (c[2] + 2 * d[2]) / 3, 255);
  }
  for (int i = 0; i < 16; ++i) out[i] = codes[block[4 + i / 4] >> (2 * (i % 4)) & 3];
}

void set_alpha(u32& pixel, u32 alpha) { pixel = (pixel & 0x00FFFFFFu) | alpha << 24; }

void explicit_alpha(const u8* block, std::array<u32, 16>& out) {
  for (int i = 0; i < 16; ++i) {
    const u32 nibble = block[i / 2] >> (4 * (i % 2)) & 0xF;
    set_alpha(out[i], nibble | nibble << 4);
  }
}

// Eight alpha codes from two end points: six between them, or four between them with 0 and 255.
void interpolated_alpha(const u8* block, std::array<u32, 16>& out) {
  const int a0 = block[0], a1 = block[1];
  std::array<u32, 8> codes{static_cast<u32>(a0), static_cast<u32>(a1)};
  if (a0 <= a1) {
    for (int i = 1; i < 5; ++i) codes[1 + i] = static_cast<u32>(((5 - i) * a0 + i * a1) / 5);
    codes[6] = 0;
    codes[7] = 255;
  } else {
    for (int i = 1; i < 7; ++i) codes[1 + i] = static_cast<u32>(((7 - i) * a0 + i * a1) / 7);
  }
  kelprun::u64 indices = 0;
  for (int i = 0; i < 6; ++i) indices |= static_cast<kelprun::u64>(block[2 + i]) << (8 * i);
  for (int i = 0; i < 16; ++i) set_alpha(out[i], codes[indices >> (3 * i) & 7]);
}

}  // namespace

std::array<kelprun::u32, 16> decode_block(BlockKind kind, const kelprun::u8* block) {
  std::array<u32, 16> out{};
  if (kind == BlockKind::bc1) {
    decode_colours(block, true, out);
    return out;
  }
  decode_colours(block + 8, false, out);
  if (kind == BlockKind::bc2) {
    explicit_alpha(block, out);
  } else {
    interpolated_alpha(block, out);
  }
  return out;
}

}  // namespace talvok
