// The start of a mode-3 rule, its tournament entries, the brackets and the pairings of its
// formats.
#include "battle/mode3_tournament.h"

#include "battle/battle_state.h"
#include "battle/mode3_checks.h"
#include "battle/mode3_roster.h"
#include "battle/player_entries.h"
#include "gamedata/gd_battle_entries.h"
#include "core/base/pin.h"
#include "gamedata/gd_data.h"
#include "network/save_flags.h"
#include "sdk/rand.h"

// Seats players and opponents in a shared table of entries, then runs the contest as pairs of
// entry indexes. ProgStartRule builds the roster, fills the entries, makes the pairs for a
// knockout or round robin and then shuffles if the rule asks for it. In a knockout, ProgNextPair
// hands out one pair at a time, ProgRemoveLoser strikes a side from that pair, and
// ProgNextKnockoutRound closes the gaps into new pairs. Ranking reads the wins stored in the
// entries and writes places back. An index of -1 stands for an empty side throughout.
static_assert(sizeof(Mode3Entry) == 32);
static_assert(sizeof(Mode3Tournament) == 3024);
static_assert(__builtin_offsetof(Mode3Tournament, count) == 0x800);
static_assert(__builtin_offsetof(Mode3Tournament, pairs) == 0x804);
static_assert(__builtin_offsetof(Mode3Tournament, results) == 0x884);
static_assert(__builtin_offsetof(Mode3Tournament, cursor) == 0x8A4);
static_assert(__builtin_offsetof(Mode3Tournament, round) == 0x8A8);
static_assert(__builtin_offsetof(Mode3Tournament, ranking) == 0x8AC);
static_assert(__builtin_offsetof(Mode3Tournament, set_ids) == 0x96C);
static_assert(__builtin_offsetof(Mode3Tournament, saved_character) == 0x9E4);
static_assert(__builtin_offsetof(Mode3Tournament, allowed_sets) == 0x9EC);
static_assert(__builtin_offsetof(Mode3Tournament, restricted) == 0xBCB);
static_assert(__builtin_offsetof(Mode3Tournament, spare) == 0xBCC);

GAME_PIN(MODE3_TOURNAMENT) Mode3Tournament GameMode3;

namespace {

constexpr int32_t kGameModeContest = 3;
constexpr int32_t kRoundRobinMost = 8;
constexpr uint8_t kNone = 0xFF;
constexpr int32_t kGroupB = 32;

Mode3Tournament& t() { return GameMode3; }

bool in_contest() { return GameBattle.game_mode == kGameModeContest; }

int32_t step_of(uint32_t flags) { return (flags & kRuleSingles) != 0 ? 1 : 2; }

// Must run before any seating, since take_row sets only the row and the computer mark and leaves
// the factor, wins and place as they were.
void reset_entries() {
  for (int32_t i = 0; i < kMode3Entries; ++i) {
    Mode3Entry& e = t().entries[i];
    e = Mode3Entry{};
    e.index = i;
    e.computer = 1;
    e.factor = 1.0f;
    e.wins = -1;
    e.place = -1;
  }
}

void take_row(int32_t entry, const Mode3Row& row, int32_t computer) {
  t().entries[entry].row = row;
  t().entries[entry].computer = computer;
}

// Copies the player's character, set, variant and player flags into the entry; row_flags keeps its
// reset value of 0.
void take_player(int32_t entry, int32_t player) {
  const PlayerEntry& p = *GdEntry(player);
  Mode3Row& row = t().entries[entry].row;
  row.character = static_cast<int16_t>(p.character);
  row.set_id = p.next_loadout;
  row.variant = static_cast<uint8_t>(p.form);
  row.player_flags = p.player_flags;
  t().entries[entry].computer = 0;
}

// Filled pairs of a group, counted every second entry.
int32_t group_pairs(int32_t first, int32_t entries) {
  int32_t n = 0;
  for (int32_t i = first; i < first + entries; i += 2) n += t().entries[i].row.character != 0 ? 1 : 0;
  return n;
}

// Entries 0 to 15 take the condition rows as non-computer entries and the entries from 32 on take
// the participant rows as computers; those between stay empty. The count is the larger group's
// number of pairs, so 5 against 8 gives 8.
int32_t start_groups(const Mode3Rule& rule) {
  for (int32_t i = 0; i < kMode3ConditionRows; ++i) take_row(i, rule.conditions[i], 0);
  for (int32_t i = 0; i < kMode3Entries - kGroupB; ++i) take_row(kGroupB + i, rule.rows[i], 1);
  const int32_t a = group_pairs(0, kMode3ConditionRows), b = group_pairs(kGroupB, kMode3Entries - kGroupB);
  return a > b ? a : b;
}

// Knockout and round robin: the players first, then the rule's rows, a knockout leaving its
// bracket's unused slots empty. -1 when the participants do not fit.
int32_t start_bracket(const Mode3Rule& rule, bool knockout) {
  // A slot is one side of a match, spanning one entry in singles and two in pairs, so slot 3 in
  // pairs means entries 6 and 7.
  const int32_t step = step_of(rule.flags), n = rule.participants;
  if (n < 1 || n * step > kMode3Entries || (!knockout && n > kRoundRobinMost)) return -1;
  if (knockout && ProgBracketSize(n) < 0) return -1;
  take_player(0, 0);
  // The second member of the player's side comes from player entry 2, not 1.
  if (step == 2) take_player(1, 2);
  int32_t placed = 1, slot = 1, row = 0;
  // Rows are used up without gaps while slots may skip ahead, which is why the two have separate
  // counters. `placed` counts sides, the player's included, and can end below n when slots or rows
  // run out.
  for (int32_t p = 1; p < n; ++p) {
    while (knockout && slot * step < kMode3Entries && ProgSlotKind(n, slot) == 0) ++slot;
    if (slot * step >= kMode3Entries || row >= kMode3ParticipantRows) break;
    for (int32_t k = 0; k < step; ++k) take_row(slot * step + k, rule.rows[row + k], 1);
    row += step;
    ++slot;
    ++placed;
  }
  return placed;
}

// Every participant takes a single entry here, so entry i comes from row i - 1.
int32_t start_series(const Mode3Rule& rule) {
  const int32_t n = rule.participants;
  if (n < 1 || n > kMode3Entries) return -1;
  take_player(0, 0);
  for (int32_t i = 1; i < n; ++i) take_row(i, rule.rows[i - 1], 1);
  return n;
}

// The whole entry moves, its index field included, so after a shuffle that field tells where the
// entry was first seated.
void swap_entries(int32_t a, int32_t b) {
  const Mode3Entry x = t().entries[a];
  t().entries[a] = t().entries[b];
  t().entries[b] = x;
}

// Swaps both entries of a pair together, so members stay next to each other on an even and an odd
// index.
void shuffle_pairs(int32_t s, int32_t c) {
  for (int32_t a = s; a < s + 2 * c - 2; a += 2) {
    const int32_t d = a + 2 * ((rand() >> 9) % (s + 2 * c - a));
    if (d + 1 >= kMode3Entries) continue;
    swap_entries(a, d);
    swap_entries(a + 1, d + 1);
  }
}

// With s 1 and c 4, a runs from 1 to 3 and d from a to 4, so entry 0 never moves.
void shuffle_singles(int32_t s, int32_t c) {
  for (int32_t a = s; a <= s + c - 2; ++a) {
    const int32_t d = a + (rand() >> 8) % (s + c - a);
    if (d < kMode3Entries) swap_entries(a, d);
  }
}

void clear_pairs() {
  for (auto& pair : t().pairs) pair[0] = pair[1] = -1;
  // 0xFF reads back as -1 through the signed cast in ProgGetResult.
  for (uint8_t& r : t().results) r = kNone;
}

// The range test also serves ProgKnockoutPairs, which may ask for indexes past the table.
bool has_character(int32_t entry) {
  return entry >= 0 && entry < kMode3Entries && t().entries[entry].row.character != 0;
}

// Turns the 32-bit address kept in a player entry back into a pointer. It must fall exactly on an
// entry: an offset of 64 gives entry 2, while 40 gives null.
Mode3Entry* entry_at(uint32_t address) {
  const uint32_t first = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&t().entries[0]));
  if (address < first || (address - first) % sizeof(Mode3Entry) != 0 || (address - first) / sizeof(Mode3Entry) >= kMode3Entries) {
    return nullptr;
  }
  return &t().entries[(address - first) / sizeof(Mode3Entry)];
}

enum { kSlotThirdMember = 2 };

// The kind of slot n in the bracket of the current rule's participant count (one copy: the
// slot queries walk it in loops).
__attribute__((noinline)) int32_t rule_slot_kind(int32_t n) {
  const Mode3Rule* const rule = ProgCurrentRule();
  return rule != nullptr ? ProgSlotKind(rule->participants, n) : 0;
}

}  // namespace

extern "C" {

Mode3Entry* ProgGetEntry(int32_t n) { return n >= 0 && n < kMode3Entries ? &t().entries[n] : nullptr; }
int32_t ProgEntryCount(void) { return t().count; }
void ProgSetEntryCount(int32_t n) { t().count = static_cast<int16_t>(n); }

int32_t ProgEntryRead(const Mode3Entry* entry, int32_t field, int32_t sub) {
  if (entry == nullptr) return 0;
  switch (field) {
    case 0: return entry->index;
    case 1: return ProgRowField(&entry->row, sub);
    case 2: return entry->computer;
    // The factor loses its fraction here: 1.5 reads as 1.
    case 3: return static_cast<int32_t>(entry->factor);
    case 4: return entry->word_28;
    case 5: return entry->wins;
    case 6: return entry->spent;
    case 7: return entry->place;
    default: return 0;
  }
}

int32_t ProgEntryField(int32_t field, int32_t sub, int32_t n) { return ProgEntryRead(ProgGetEntry(n), field, sub); }

int32_t ProgPlayerEntryField(int32_t field, int32_t sub, int32_t player) {
  return ProgEntryRead(ProgEntryOfPlayer(player), field, sub);
}

// Answers the row of the bracket table that holds this participant count, not a size; -1 means no
// bracket exists for it.
int32_t ProgBracketSize(int32_t n) {
  for (int32_t i = 0; i < kGdMode3Brackets; ++i) {
    if (kGdMode3BracketCounts[i] == n) return i;
  }
  return -1;
}

// An unknown count or a slot out of range answers 0, the same as an unused slot.
int32_t ProgSlotKind(int32_t count, int32_t n) {
  const int32_t row = ProgBracketSize(count);
  if (row < 0 || n < 0 || n >= kMode3Entries) return 0;
  return static_cast<int32_t>(kGdMode3BracketSlots[row][n]);
}

// Smallest power of two that holds the count, at least 2: 5 gives 8 and 8 stays 8. A negative
// count stands for the current entry count. The upper limit keeps the shift from reaching 0 and
// looping forever.
int32_t ProgBracketPow2(int32_t count) {
  const uint32_t want = static_cast<uint32_t>(count < 0 ? ProgEntryCount() : count);
  constexpr uint32_t kLargest = 0x80000000u;
  uint32_t size = 2;
  while (size < want && size < kLargest) size <<= 1;
  return static_cast<int32_t>(size);
}

int32_t ProgRuleTestBit(int32_t n) { return rule_slot_kind(n) != 0 ? 1 : 0; }

int32_t ProgRuleRowIs2(int32_t n) { return rule_slot_kind(n) == kSlotThirdMember ? 1 : 0; }

int32_t ProgRuleNthRow(int32_t n) {
  for (int32_t row = 0; row < kMode3Entries; ++row) {
    // n goes down only on used slots. With slots used, used, unused, used, n 2 answers row 3.
    if (ProgRuleTestBit(row) != 0 && n-- == 0) return row;
  }
  return -1;
}

// Counterpart of ProgRuleNthRow: counts the used slots up to and including n, less one. With slots
// used, used, unused, used, row 3 ranks 2, and the unused row 2 ranks 1 like the row before it.
int32_t ProgRuleRowRank(int32_t n) {
  if (n >= kMode3Entries) return -1;
  int32_t rank = -1;
  for (int32_t row = 0; row <= n; ++row) rank += ProgRuleTestBit(row);
  return rank;
}

// The entry index is stored without a check; -1 empties the side.
int32_t ProgSetPair(int32_t n, int32_t side, int32_t entry) {
  if (n < 0 || n >= kMode3Pairs || side < 0 || side > 1) return 0;
  t().pairs[n][side] = static_cast<int16_t>(entry);
  return 1;
}

int32_t ProgGetPair(int32_t n, int32_t side) {
  return n >= 0 && n < kMode3Pairs && side >= 0 && side <= 1 ? t().pairs[n][side] : -1;
}

int32_t ProgSetResult(int32_t n, int32_t side) {
  if (n < 0 || n >= kMode3Pairs) return 0;
  t().results[n] = static_cast<uint8_t>(side);
  return 1;
}

int32_t ProgGetResult(int32_t n) { return n >= 0 && n < kMode3Pairs ? static_cast<int8_t>(t().results[n]) : -1; }

int32_t ProgGetBracketStage(void) { return static_cast<int16_t>(t().round); }
int32_t ProgGetBracketPos(void) { return t().cursor; }

int32_t ProgKnockoutTarget(int32_t count) {
  for (const GdMode3KnockoutWins& k : kGdMode3KnockoutWins) {
    if (k.count == count) return k.wins;
  }
  return kGdMode3KnockoutWinsOther;
}

// Entry 0, and entry 1 in pairs, keep their place so the player stays at the front; in the group
// formats only the second group is mixed.
void ProgShuffleEntries(void) {
  const Mode3Rule* const rule = ProgCurrentRule();
  if (rule == nullptr || (rule->flags & kRuleShuffle) == 0) return;
  const uint32_t format = rule->flags & kRuleFormatMask;
  const int32_t count = t().count;
  if (format == kRuleGroupsA || format == kRuleGroupsB) {
    shuffle_pairs(kGroupB, count);
  } else if ((rule->flags & (kRuleSingles | kRuleSeries)) != 0) {
    shuffle_singles(1, count - 1);
  } else {
    shuffle_pairs(2, count - 1);
  }
}

// Needs the entries seated first, since it reads their characters. Side i goes to pair i / 2: in
// pairs, i 3 puts entry 6 in pairs[1][1], in singles entry 3. An empty slot becomes -1, so its
// opponent has no match this round.
void ProgKnockoutPairs(void) {
  const Mode3Rule* const rule = ProgCurrentRule();
  const uint32_t flags = rule != nullptr ? rule->flags : 0;
  t().cursor = 0;
  t().round = 0;
  clear_pairs();
  const int32_t sides = (flags & (kRuleSingles | kRuleSeries)) != 0 ? kMode3Entries : kMode3Pairs;
  for (int32_t i = 0; i < sides; ++i) {
    const int32_t a = (flags & kRuleSingles) != 0 ? i : 2 * i;
    t().pairs[i / 2][i & 1] = static_cast<int16_t>(has_character(a) ? a : -1);
  }
}

// Pairs with an empty side are passed over. The cursor is left one past the answered pair, which
// ProgRemoveLoser relies on. When no full pair remains, the cursor returns to 0, the round goes up
// and the answer is -1.
int32_t ProgNextPair(void) {
  for (int32_t n = t().cursor < 0 ? 0 : t().cursor; n < kMode3Pairs; ++n) {
    if (t().pairs[n][0] != -1 && t().pairs[n][1] != -1) {
      t().cursor = static_cast<int16_t>(n + 1);
      return n;
    }
  }
  t().cursor = 0;
  ++t().round;
  return -1;
}

// Works on the pair last answered by ProgNextPair, at cursor - 1. With the cursor at 0 there is no
// such pair and nothing happens.
void ProgRemoveLoser(int32_t side) {
  const int32_t n = t().cursor - 1;
  if (n >= 0 && n < kMode3Pairs && side >= 0 && side <= 1) t().pairs[n][side] = -1;
}

void ProgNextKnockoutRound(void) {
  for (uint8_t& r : t().results) r = kNone;
  int16_t survivors[kMode3Pairs];
  int32_t n = 0;
  for (const auto& pair : t().pairs) {
    // A pair with both sides still has a match to settle, so the pairs stay as they are.
    if (pair[0] != -1 && pair[1] != -1) return;
    if (pair[0] != -1 || pair[1] != -1) survivors[n++] = pair[0] != -1 ? pair[0] : pair[1];
  }
  // The survivors are gathered before this because it wipes the pairs. They keep their order: 0, 6
  // and 8 become 0 against 6, and 8 alone, which goes through unopposed.
  clear_pairs();
  for (int32_t i = 0; i < n; ++i) t().pairs[i / 2][i & 1] = survivors[i];
}

// Circle method: entry 0 stays put while the others rotate one place per round and list ends meet
// inward. For four singles the list 0, 3, 2, 1 gives 0-1 and 3-2, then 0-2 and 1-3, then 0-3 and
// 2-1.
void ProgRoundRobin(int32_t n) {
  clear_pairs();
  if (n < 2 || n > kRoundRobinMost) return;
  const Mode3Rule* const rule = ProgCurrentRule();
  const bool singles = rule != nullptr && (rule->flags & kRuleSingles) != 0;
  int32_t list[kRoundRobinMost + 1];
  list[0] = 0;
  for (int32_t i = 1; i < n; ++i) list[n - i] = singles ? i : 2 * i;
  // An odd count gets a -1 as an extra participant; whoever meets it sits out that round. Three
  // participants therefore make three pairs.
  if (n % 2 != 0) {
    for (int32_t i = n; i > 1; --i) list[i] = list[i - 1];
    list[1] = -1;
    ++n;
  }
  // Once this value is back in place 1, the rotation has gone full circle and each pairing has
  // been made once. Eight participants make 28 pairs.
  const int32_t first = list[1];
  int32_t made = 0;
  do {
    for (int32_t i = 0; i < n / 2; ++i) {
      const int32_t a = list[i], b = list[n - 1 - i];
      if (a == -1 || b == -1 || made >= kMode3Pairs) continue;
      t().pairs[made][0] = static_cast<int16_t>(a);
      t().pairs[made][1] = static_cast<int16_t>(b);
      ++made;
    }
    const int32_t last = list[n - 1];
    for (int32_t i = n - 1; i > 1; --i) list[i] = list[i - 1];
    list[1] = last;
  } while (list[1] != first);
}

int32_t ProgRankField(int32_t n, int32_t kind) {
  if (n < 0 || n >= kMode3Ranks) return 0;
  const Mode3Rank& r = t().ranking[n];
  switch (kind) {
    case 0: return r.entry;
    case 1: return r.wins;
    case 2: return r.place;
    default: return 0;
  }
}

// Fills the ranking with the best entries, sorts it by wins and writes the places back. In pairs
// only the first entry of each side is ranked and given a place.
void ProgRankEntries(void) {
  Mode3Rank* const ranks = t().ranking;
  for (int32_t i = 0; i < kMode3Ranks; ++i) ranks[i] = Mode3Rank{-1, 0, 0, 0};
  const Mode3Rule* const rule = ProgCurrentRule();
  const int32_t step = rule != nullptr ? step_of(rule->flags) : 2;
  for (int32_t e = 0; e < kMode3Entries; e += step) {
    if (!has_character(e)) continue;
    const int16_t wins = t().entries[e].wins;
    int32_t at = -1, fewest = 0;
    for (int32_t i = 0; i < kMode3Ranks && at < 0; ++i) at = ranks[i].entry == -1 ? i : -1;
    if (at < 0) {
      for (int32_t i = 1; i < kMode3Ranks; ++i) fewest = ranks[i].wins < ranks[fewest].wins ? i : fewest;
      // In a full ranking an entry must beat the fewest wins outright, so on a tie the earlier one
      // stays.
      if (ranks[fewest].wins >= wins) continue;
      at = fewest;
    }
    ranks[at] = Mode3Rank{static_cast<int16_t>(e), wins, 0, 0};
  }
  for (int32_t i = 0; i < kMode3Ranks; ++i) {
    for (int32_t j = i + 1; j < kMode3Ranks; ++j) {
      const bool later_empty = ranks[i].entry == -1 && ranks[j].entry != -1;
      // Empty ranks carry 0 wins while entries start at -1, so without the entry test an empty
      // rank would sort above an entry still at -1.
      if (later_empty || (ranks[j].entry != -1 && ranks[j].wins > ranks[i].wins)) {
        const Mode3Rank x = ranks[i];
        ranks[i] = ranks[j];
        ranks[j] = x;
      }
    }
  }
  for (int32_t i = 0; i < kMode3Ranks && ranks[i].entry != -1; ++i) {
    // Equal wins share a place and the next one skips ahead: wins 3, 2, 2, 1 give places 1, 2, 2,
    // 4.
    const bool shared = i > 0 && ranks[i].wins == ranks[i - 1].wins;
    ranks[i].place = shared ? ranks[i - 1].place : static_cast<uint8_t>(i + 1);
    t().entries[ranks[i].entry].place = static_cast<int8_t>(ranks[i].place);
  }
}

// A negative rule restarts the current one. The id must be set and the roster built before
// ProgCurrentRule is read, because that answers the working record the roster fills.
int32_t ProgStartRule(int32_t rule) {
  if (rule >= 0) ProgSetRuleId(rule);
  const int32_t id = ProgGetRuleId();
  SaveSetValue16(id);
  ProgBuildRuleRoster(id);
  GameBattle.human_battles = 0;
  const Mode3Rule* const r = ProgCurrentRule();
  if (r == nullptr) return 0;
  const uint32_t format = r->flags & kRuleFormatMask;
  // The format must be exactly one of these bits; a combination starts nothing.
  switch (format) {
    case kRuleKnockout: GameBattle.game_sub_mode = 1; break;
    case kRuleRoundRobin: GameBattle.game_sub_mode = 2; break;
    case kRuleGroupsA: GameBattle.game_sub_mode = 3; break;
    case kRuleGroupsB: GameBattle.game_sub_mode = 4; break;
    case kRuleSeries: GameBattle.game_sub_mode = 5; break;
    default: return 0;
  }
  reset_entries();
  int32_t count;
  if (format == kRuleGroupsA || format == kRuleGroupsB) {
    count = start_groups(*r);
  } else if (format == kRuleSeries) {
    count = start_series(*r);
  } else {
    count = start_bracket(*r, format == kRuleKnockout);
    if (count >= 0 && format == kRuleRoundRobin) ProgRoundRobin(count);
    if (count >= 0 && format == kRuleKnockout) ProgKnockoutPairs();
  }
  if (count < 0) {
    reset_entries();
    return 0;
  }
  // ProgShuffleEntries reads this count, so it is stored first. Pairs hold entry indexes, so
  // shuffling afterwards changes who meets without rebuilding them.
  t().count = static_cast<int16_t>(count);
  ProgForceRuleSet();
  ProgShuffleEntries();
  return 1;
}

// Ignores its argument. Answers 1 only in a contest where players 0 and 1 are both linked to
// computer entries.
int32_t ProgMode3Query(int32_t) {
  if (!in_contest()) return 0;
  for (int32_t p = 0; p < 2; ++p) {
    const Mode3Entry* const e = ProgEntryOfPlayer(p);
    if (e == nullptr || e->computer == 0) return 0;
  }
  return 1;
}

// Besides the mark, this links the battle entry to the tournament entry of the same number, the
// address ProgEntryOfPlayer later resolves.
void ProgSetEntryComputer(int32_t side, int32_t computer) {
  if (side < 0 || side > 1) return;
  t().entries[side].computer = computer;
  GdEntry(side)->tournament = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&t().entries[side]));
}

Mode3Entry* ProgEntryOfPlayer(int32_t player) {
  return player >= 0 && player < kPlayerEntries ? entry_at(GdEntry(player)->tournament) : nullptr;
}

}  // extern "C"
