/*
 * Adds up the masked bits of one status word over a team list's objects, or over every list when
 * the team is negative.
 */
#include "fighters/chr_team_flags.h"

#include "fighters/chr_slots.h"

namespace {

// The status word a selector reads, or -1 for none.
int32_t status_word(int32_t selector) {
  if (selector == 0) return 1;
  // Selector 4 reads word 5; selectors without a word, such as 1 or 9, make the count 0.
  if (selector >= 2 && selector <= 8) return selector + 1;
  if (selector == 13) return 0;
  return -1;
}

uint32_t count_team(int32_t team, int32_t word, uint32_t mask) {
  uint32_t sum = 0;
  for (const TeamListNode* node = ChrTeamFirstNode(team); node != nullptr; node = node->next) {
    // Adds the masked value, not 1: three objects with bit 0x4 give 12.
    if (node->object != nullptr) sum += node->object->status[word] & mask;
  }
  return sum;
}

}  // namespace

extern "C" {

uint32_t ChrCountTeamFlags(int32_t team, int32_t selector, uint32_t mask) {
  const int32_t word = status_word(selector);
  if (word < 0) return 0;
  if (team >= 0) return count_team(team, word, mask);
  uint32_t sum = 0;
  for (int32_t t = 0; t < kTeamLists; ++t) sum += count_team(t, word, mask);
  return sum;
}

}  // extern "C"
