#include "battle/hits/reaction_count.h"

#include "fighters/chr_status.h"

namespace {

// The reaction word's bits in the order they are asked, with their counts.
struct WordCount {
  uint32_t bit;
  int32_t count;
};
constexpr WordCount kWordCounts[] = {{0x8000000, 5}, {0x4000000, 3}, {0x4, 3}, {0x2, 2}};

int32_t count_from_word(uint32_t word) {
  for (const WordCount& w : kWordCounts)
    if ((word & w.bit) != 0) return w.count;
  return 1;
}

}  // namespace

extern "C" {

void ChrAddReactionCount(FighterObject* d, const HitVolumeSet* s) {
  if (d == nullptr || s == nullptr) return;
  int32_t n = s->reaction_count;
  if (n < 0) n = count_from_word(d->status[kFighterStatus548]);
  d->reaction_count += n;
  ChrStatusAddStack(d, n);
}

}  // extern "C"
