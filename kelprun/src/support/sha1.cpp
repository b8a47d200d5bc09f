/*
 * Computes SHA-1 over a message held in memory. sha1() pads a copy to whole 64-byte blocks, passes
 * them in order through compress(), which carries the five state words from block to block, and
 * writes the final words out big-endian.
 */
#include "kelprun/sha1.h"

#include <vector>

namespace kelprun {

namespace {

// `count` must be 1 to 31, since a count of 0 would shift by 32, which is undefined.
u32 rotate_left(u32 value, u32 count) { return (value << count) | (value >> (32 - count)); }

void compress(std::array<u32, 5>& state, const u8* block) {
  u32 w[80];
  for (u32 i = 0; i < 16; ++i) {
    w[i] = static_cast<u32>(block[4 * i]) << 24 | static_cast<u32>(block[4 * i + 1]) << 16 |
           static_cast<u32>(block[4 * i + 2]) << 8 | static_cast<u32>(block[4 * i + 3]);
  }
  // Each word builds on earlier ones, so the expansion must run upward.
  for (u32 i = 16; i < 80; ++i) w[i] = rotate_left(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
  u32 a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
  for (u32 i = 0; i < 80; ++i) {
    u32 f, k;
    if (i < 20) {
      f = (b & c) | (~b & d);
      k = 0x5A827999;
    } else if (i < 40) {
      f = b ^ c ^ d;
      k = 0x6ED9EBA1;
    } else if (i < 60) {
      f = (b & c) | (b & d) | (c & d);
      k = 0x8F1BBCDC;
    } else {
      f = b ^ c ^ d;
      k = 0xCA62C1D6;
    }
    const u32 t = rotate_left(a, 5) + f + e + k + w[i];
    e = d;
    d = c;
    c = rotate_left(b, 30);
    b = a;
    a = t;
  }
  // Adding to the incoming state, rather than replacing it, chains this block to those before it.
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
}

}  // namespace

std::array<u8, 20> sha1(std::span<const u8> bytes) {
  // The message, the 0x80 marker, zeros to 56 mod 64, then the bit length big-endian.
  std::vector<u8> padded(bytes.begin(), bytes.end());
  // The marker is added even when the length already fits: 55 bytes fill one block exactly, while
  // 56 bytes need a second.
  padded.push_back(0x80);
  while (padded.size() % 64 != 56) padded.push_back(0);
  // Taken from the original length, as padding is not part of the message.
  const u64 bits = static_cast<u64>(bytes.size()) * 8;
  for (int shift = 56; shift >= 0; shift -= 8) padded.push_back(static_cast<u8>(bits >> shift));

  std::array<u32, 5> state = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
  for (std::size_t at = 0; at < padded.size(); at += 64) compress(state, padded.data() + at);

  std::array<u8, 20> digest{};
  // Takes each word's highest byte first: i = 5 reads state[1] >> 16.
  for (u32 i = 0; i < 20; ++i) digest[i] = static_cast<u8>(state[i / 4] >> (24 - 8 * (i % 4)));
  return digest;
}

std::array<u8, 20> sha1(std::string_view text) {
  return sha1(std::span<const u8>(reinterpret_cast<const u8*>(text.data()), text.size()));
}

}  // namespace kelprun
