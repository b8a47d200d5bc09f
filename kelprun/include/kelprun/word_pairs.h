#pragma once
#include "kelprun/types.h"

namespace kelprun {

// LWL, LWR, SWL and SWR on a little-endian guest: `word` is the aligned word that holds the
// addressed byte, `rt` the register. The loads give the register's new value, the stores
// the aligned word's. One definition for guest memory's accessors and the memory view.
inline u32 word_pair_shift(u32 address) { return 8 * (address & 3); }

inline u32 load_left_merge(u32 word, u32 address, u32 rt) {
  const u32 s = word_pair_shift(address);
  return (word << (24 - s)) | (rt & (0x00FFFFFFu >> s));
}

inline u32 load_right_merge(u32 word, u32 address, u32 rt) {
  const u32 s = word_pair_shift(address);
  return (word >> s) | (rt & (0xFFFFFF00u << (24 - s)));
}

inline u32 store_left_merge(u32 word, u32 address, u32 rt) {
  const u32 s = word_pair_shift(address);
  return (rt >> (24 - s)) | (word & (0xFFFFFF00u << s));
}

inline u32 store_right_merge(u32 word, u32 address, u32 rt) {
  const u32 s = word_pair_shift(address);
  return (rt << s) | (word & (0x00FFFFFFu >> (24 - s)));
}

}  // namespace kelprun
