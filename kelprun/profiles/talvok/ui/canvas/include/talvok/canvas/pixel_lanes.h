#pragma once
#include <cstring>

#include "kelprun/types.h"

// Eight-pixel vector helpers of the canvas's picture blends and the overlay's. Everything here
// has internal linkage: the overlay's kernels include it once for each instruction set they are
// compiled for, and those copies must never meet at link time.
namespace talvok::pixel_lanes {
namespace {

using kelprun::u8;
using kelprun::u16;
using kelprun::u32;
using kelprun::u64;

// Eight words as one vector: code that works on every lane alike gets the machine's vector
// instructions from the compiler (and plain instructions where it has none). Vectors are passed
// by reference, so no call depends on the vector registers the machine has.
constexpr u64 kLanes = 8;
typedef u32 Lanes __attribute__((vector_size(4 * kLanes)));
// The same bytes as sixteen 16-bit halves: two channels of a word multiply at once, and the
// multiply is one the oldest vector units have (a 32-bit one is not).
typedef u16 Halves __attribute__((vector_size(4 * kLanes)));
typedef u8 Bytes __attribute__((vector_size(2 * kLanes)));
typedef u16 HalfHalves __attribute__((vector_size(2 * kLanes)));
typedef u32 HalfLanes __attribute__((vector_size(2 * kLanes)));

// Whether every lane is zero, in one test of the vector's words rather than one a lane.
inline bool all_clear(const Lanes& x) {
  u64 words[kLanes / 2];
  std::memcpy(words, &x, sizeof words);
  return (words[0] | words[1] | words[2] | words[3]) == 0;
}

// Eight bytes from `source`, each into both 16-bit halves of its lane (a factor for both
// channels of a word); false, with the lanes untouched, when all eight are zero. The widening
// is done by interleaving, which every vector unit has.
inline bool load_byte_pairs(Lanes& x, const u8* source) {
  u64 word;
  std::memcpy(&word, source, sizeof word);
  if (word == 0) return false;
  Bytes bytes{};
  std::memcpy(&bytes, &word, sizeof word);
  const HalfHalves h =
      reinterpret_cast<HalfHalves>(__builtin_shufflevector(bytes, bytes, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7)) >>
      8;
  const HalfLanes parts[2] = {reinterpret_cast<HalfLanes>(__builtin_shufflevector(h, h, 0, 0, 1, 1, 2, 2, 3, 3)),
                              reinterpret_cast<HalfLanes>(__builtin_shufflevector(h, h, 4, 4, 5, 5, 6, 6, 7, 7))};
  std::memcpy(&x, parts, sizeof x);
  return true;
}

// floor(x / 255) in each 16-bit half of every lane, exact for halves up to 65,407.
inline void halves_div255(Lanes& x) { x = (x + (x >> 8 & 0x00FF00FF) + 0x00010001) >> 8 & 0x00FF00FF; }

// x *= k in each 16-bit half of every lane; exact while every half's product stays below
// 65,536 (channels of at most 255 times factors of at most 255).
inline void mul_halves(Lanes& x, const Lanes& k) {
  x = reinterpret_cast<Lanes>(reinterpret_cast<Halves>(x) * reinterpret_cast<Halves>(k));  // value casts: no aliasing
}

}  // namespace
}  // namespace talvok::pixel_lanes
