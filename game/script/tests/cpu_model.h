// Host models of a computer player's state for the tests: its own generator, the level
// adjustment of an entry's code, the condition factor of the modifier tables the tests write,
// an entry's weight for each weighted choice, and the entry a draw falls on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cpu_model {

using u32 = uint32_t;

struct Generator {
  u32 seed;
  int32_t next() {
    seed = seed * 1103515245u + 12345u;
    return (static_cast<int32_t>(seed) / 65536) & 0x7FFF;
  }
  int32_t range(int32_t lo, int32_t hi) {
    return lo + static_cast<int32_t>((static_cast<u32>(next()) * static_cast<u32>(hi - lo)) >> 15);
  }
};

inline int32_t adj(int32_t code, int32_t level, int32_t half) {
  if (code == half) return level >> 1;
  const int32_t negative[] = {-128, -64, -32, -16, -8, -4};
  const int32_t positive[] = {128, 64, 32, 16, 8, 4};
  for (int i = 0; i < 6; ++i) {
    if (code == negative[i]) return (127 >> i) - (level >> (i + 1));
    if (i > 0 && code == positive[i]) return level >> (i + 1);
  }
  return 0;
}

struct Modifier {
  int16_t id, percent;
};
// Seven entries (mode 0) and six (mode 1).
inline const Modifier kSeven[7] = {{0, 80}, {1, 120}, {2, 150}, {3, 60}, {4, 100}, {6, 40}, {1, 10}};
inline const Modifier kSix[6] = {{2, 200}, {0, 90}, {1, 50}, {5, 70}, {3, 30}, {4, 110}};

inline int32_t cond_factor(u32 mask, int mode) {
  const Modifier* entries = mode == 1 ? kSix : kSeven;
  const int count = mode == 1 ? 6 : 7;
  int32_t sum = 0, found = 0;
  for (int j = 0; j < count; ++j) {
    if ((mask & (1u << j)) == 0) continue;
    for (int e = 0; e < count; ++e) {
      if (entries[e].id != j) continue;
      sum += entries[e].percent;
      ++found;
      break;
    }
  }
  return found != 0 ? sum / found : 100;
}

inline int32_t weight(u32 sub, u32 word, int32_t level) {
  const int32_t base = static_cast<int32_t>((word >> 8) & 0xFF);
  const int32_t high = static_cast<int16_t>(word >> 16);
  const int32_t low = static_cast<int8_t>(word);
  switch (sub) {
    case 106: return base * 10;
    case 108: return (adj(high, level, 128) + base) * 10;
    default: break;
  }
  const int mode = sub == 112 || sub == 113 ? 1 : 0;
  const int32_t m = cond_factor(word >> 16, mode);
  const bool by_level = sub == 111 || sub == 113;
  return m * 10 * (by_level ? adj(low, level, 127) + base : base) / 100;
}

// The entry the draw falls on (the last when it passes all) and the seed after the draw.
inline int32_t model_choice(u32 sub, const std::vector<u32>& entries, int32_t level, Generator& g) {
  int32_t total = 0;
  for (u32 e : entries) total += weight(sub, e, level);
  int32_t r = g.range(0, total);
  if (total <= 0) return static_cast<int32_t>(entries.size()) - 1;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    r -= weight(sub, entries[i], level);
    if (r < 0) return static_cast<int32_t>(i);
  }
  return static_cast<int32_t>(entries.size()) - 1;
}

}  // namespace cpu_model
