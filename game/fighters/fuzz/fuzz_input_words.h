// A fuzz input read as little-endian words: a fixed head of fighter words, then up to a limit
// of words for the fighter's package.
#pragma once
#include <cstddef>
#include <cstring>
#include <vector>

#include "kelprun/types.h"

namespace fighters_fuzz {

inline kelprun::u32 word_at(const kelprun::u8* data, std::size_t i) {
  kelprun::u32 w;
  std::memcpy(&w, data + 4 * i, 4);
  return w;
}

// False when the input is shorter than the head and one more word.
inline bool split_words(const kelprun::u8* data, std::size_t size, kelprun::u32* head, std::size_t head_words,
                        std::size_t max_words, std::vector<kelprun::u32>& words) {
  if (size < 4 * (head_words + 1)) return false;
  for (std::size_t i = 0; i < head_words; ++i) head[i] = word_at(data, i);
  for (std::size_t i = head_words; i < size / 4 && words.size() < max_words; ++i) words.push_back(word_at(data, i));
  return true;
}

}  // namespace fighters_fuzz
