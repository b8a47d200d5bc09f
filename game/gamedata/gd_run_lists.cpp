/*
 * Prepares the opponents of a run in the shared GdRunLists. GdResetModeData clears the rows,
 * stages, kinds and last picks, then sets a time limit, copies a ladder, draws random rows or
 * builds the long opponent list, depending on the mode. A row's kind must be set before
 * GdDrawTrio, which reads it to know how many opponents to draw. Each draw avoids the last picks
 * and then replaces them, so neighbouring rows do not share a drawn id.
 */
#include "gamedata/gd_run_lists.h"

#include "battle/battle_state.h"
#include "battle/mode3_rules.h"
#include "battle/player_entries.h"
#include "core/base/game_rand.h"
#include "fighters/chr_buddy.h"
#include "gamedata/gd_battle_entries.h"
#include "gamedata/gd_chars.h"
#include "gamedata/gd_data.h"
#include "gamedata/gd_mode_tables.h"
#include "network/save_record.h"
#include "sdk/fatal.h"
#include "sdk/string.h"

namespace {

constexpr int32_t kDrawEnd = 90;  // random opponents are drawn from 1-89
// Ids 85-89 can come out of the draw but are refused by allowed(), which costs another try.
constexpr int32_t kFirstUnpicked = 85;
constexpr int32_t kDrawTries = 1000;
constexpr int32_t kMemberTries = 100;
constexpr int32_t kArenaCharacter = 77, kBossCharacter = 79;

int32_t player_character() { return GamePlayerEntries.entries[0].character; }

// Asks in both directions, so the answer does not depend on the order of the arguments.
bool same_person(int32_t a, int32_t b) { return GdCharSame(a, b, 1) != 0 || GdCharSame(b, a, 1) != 0; }

bool is_last_pick(int32_t id) {
  for (int32_t pick : GdRunLists.last_picks) {
    if (pick == id) return true;
  }
  return false;
}

// Whether a random opponent may be `id` beside the row's earlier picks.
bool allowed(int32_t id, const int32_t* picks, int32_t count, bool second_slot) {
  if (id < 1 || id >= kFirstUnpicked || is_last_pick(id) || same_person(id, player_character())) return false;
  if (second_slot && (id == kArenaCharacter || id == kBossCharacter)) return false;
  for (int32_t k = 0; k < count; ++k) {
    if (same_person(id, picks[k])) return false;
  }
  return true;
}

// A random allowed opponent; when the draws keep failing, the first allowed id.
int32_t draw_opponent(const int32_t* picks, int32_t count, bool second_slot) {
  // Random tries are bounded; the scan after them still finds an opponent if one exists, and the
  // program stops only when every id is refused.
  for (int32_t t = 0; t < kDrawTries; ++t) {
    const int32_t id = game_rand_range(1, kDrawEnd);
    if (allowed(id, picks, count, second_slot)) return id;
  }
  for (int32_t id = 1; id < kDrawEnd; ++id) {
    if (allowed(id, picks, count, second_slot)) return id;
  }
  sdk_fatal_message("no character may be drawn as an opponent of character %d", player_character());
}

// 0 means no group, and also covers ids outside the table.
int32_t group_head(int32_t id) { return id > 0 && id < kGdCharacters ? kGdCharGroups[id][0] : 0; }

bool in_players_group(int32_t id) {
  const int32_t head = group_head(player_character());
  // A player without a group has head 0; without the first test, every other id without a group
  // would count as the player's.
  return head != 0 && group_head(id) == head;
}

// Whether `id` is one person with a member of opponent row `row` (none before row 0).
bool meets_row(int32_t id, int32_t row) {
  if (row < 0) return false;
  for (int32_t k = 0; k < kRunRowIds; ++k) {
    if (same_person(id, GdRunLists.opponents[kRunRowIds * row + k])) return true;
  }
  return false;
}

int32_t build_heads() {
  int32_t n = 0;
  for (int32_t id = 1; id < kGdCharacters; ++id) {
    // An id is a head when it comes first in its own group, so each group enters the list once.
    if (group_head(id) == id && !in_players_group(id)) GdRunLists.opponents[n++] = id;
  }
  // Each position swapped with a random one from it on.
  for (int32_t i = 0; i + 1 < n; ++i) {
    // The low 8 bits of the random number are dropped. The divisor is at least 2 here: with n = 5
    // and i = 3, j becomes 3 or 4.
    const int32_t j = i + static_cast<int32_t>((game_rand() >> 8) % static_cast<uint32_t>(n - i));
    const int32_t kept = GdRunLists.opponents[i];
    GdRunLists.opponents[i] = GdRunLists.opponents[j];
    GdRunLists.opponents[j] = kept;
  }
  const int32_t own = group_head(player_character());
  // Added after the shuffle, so the player's own group comes last.
  if (own != 0) GdRunLists.opponents[n++] = own;
  return n;
}

// Rows of three from every id outside the player's group; the ids left over a full row
// stay out of the list.
int32_t build_rows() {
  int32_t pool[kGdCharacters];
  int32_t left = 0;
  for (int32_t id = 1; id < kGdCharacters; ++id) {
    if (group_head(id) != 0 && !in_players_group(id)) pool[left++] = id;
  }
  // Rounds down: 80 ids make 26 rows and leave 2 over.
  const int32_t rows = left / kRunRowIds;
  for (int32_t row = 0; row < rows; ++row) {
    for (int32_t k = 0; k < kRunRowIds; ++k) {
      int32_t index = 0;
      // Tries to avoid anyone met in the two rows before. After 100 failed tries the last id drawn
      // is taken anyway, so the loop ends even when no id fits.
      for (int32_t t = 0; t < kMemberTries; ++t) {
        index = game_rand_range(0, left);
        if (!meets_row(pool[index], row - 1) && (row < 2 || !meets_row(pool[index], row - 2))) break;
      }
      GdRunLists.opponents[kRunRowIds * row + k] = pool[index];
      // The last id of the pool fills the gap, so no id is drawn twice and the pool stays dense.
      pool[index] = pool[--left];
    }
  }
  return rows * kRunRowIds;
}

void fill_ladder(int32_t sub_mode) {
  // For another sub-mode the rows keep the zeros that GdResetModeData wrote.
  if (sub_mode < 1 || sub_mode > kGdLadderSubModes) return;
  for (int32_t row = 0; row < kGdLadderRows; ++row) {
    const GdLadderRow& ladder = kGdLadders[sub_mode - 1][row];
    const int32_t choice = ladder.choices > 1 ? game_rand_range(0, ladder.choices) : 0;
    GdRunLists.rows[row][0] = ladder.ids[choice][0];
    GdRunLists.rows[row][1] = ladder.ids[choice][1];
    GdRunLists.kinds[row] = ladder.kind;
  }
}

// One on one or second slot, at even chance.
uint32_t random_pair_kind() { return game_rand_range(0, 2) != 0 ? static_cast<uint32_t>(kGdSecondSlot) : 0u; }

// The time limit of a rule battle: rules 50-53 and 54 have their own, 55 none; the rest
// time by the player's progress (1 or 2) and the rule's format and participants.
int32_t rule_time_limit() {
  const int32_t rule = GameBattle.rule_id;
  if (rule >= 50 && rule <= 53) return 10800;
  if (rule == 54) return 9000;
  const int32_t progress = GameSave.progress[kSaveRuleRow];
  // -1 stands for no time limit.
  if (rule == 55 || (progress != 1 && progress != 2)) return -1;
  struct Limit {
    int32_t format, participants, frames[2];  // frames for progress 1, 2
  };
  // The first matching line wins, so format bit 16 goes before the others and ignores the
  // participants. Format 2 with 4 participants at progress 2 gives 21600 frames.
  static constexpr Limit kLimits[] = {{16, -1, {12600, 10800}}, {2, 6, {41400, 32400}}, {2, 4, {32400, 21600}},
                                      {1, 32, {41400, 32400}},  {1, 8, {32400, 21600}}, {1, 4, {23400, 16200}},
                                      {1, 2, {12600, 10800}}};
  const int32_t flags = ProgGetRuleField(rule, 0, 0, 0), participants = ProgGetRuleField(rule, 9, 0, 0);
  for (const Limit& l : kLimits) {
    if ((flags & l.format) != 0 && (l.participants == -1 || l.participants == participants)) {
      return l.frames[progress - 1];
    }
  }
  return -1;
}

}  // namespace

extern "C" {

void GdDrawTrio(int32_t row) {
  if (row < 0 || row >= kGdRandomRows) return;
  const uint32_t kind = GdRunLists.kinds[row];
  const int32_t count = kind == kGdTeamBattle ? 3 : (kind == kGdSecondSlot ? 2 : 1);
  int32_t picks[kRunLastPicks] = {0, 0, 0};
  // Passing k lets a draw see just the picks already made in this row.
  for (int32_t k = 0; k < count; ++k) picks[k] = draw_opponent(picks, k, kind == kGdSecondSlot);
  int32_t* const ids = GdRunLists.rows[row];
  if (count == 1) {
    // A single opponent is stored as its base id, and its buddy, if there is one, turns the row
    // into a partner battle. The last picks below keep the id as drawn.
    ids[0] = GdBaseCharId(picks[0]);
    ids[1] = ChrGetBuddyCharId(ids[0]);
    ids[2] = 0;
    if (ids[1] != 0) GdRunLists.kinds[row] = kGdWithPartner;
  } else {
    memcpy(ids, picks, sizeof picks);
  }
  memcpy(GdRunLists.last_picks, picks, sizeof picks);
}

void GdBuildOpponentList(int32_t sub_mode) {
  // Ids past the end of the new list must be 0, because the battle set-up takes a 0 at the start
  // of a row as the end of the sub-mode 4 list.
  memset(GdRunLists.opponents, 0, sizeof GdRunLists.opponents);
  GdRunLists.remaining = sub_mode == 3 ? build_heads() : (sub_mode == 4 ? build_rows() : 0);
}

void GdResetModeData(int32_t mode) {
  memset(GdRunLists.rows, 0, sizeof GdRunLists.rows);
  memset(GdRunLists.stages, 0, sizeof GdRunLists.stages);
  memset(GdRunLists.kinds, 0, sizeof GdRunLists.kinds);
  // Also forgets the picks of the previous batch, so the first row drawn after a reset avoids none
  // of them.
  memset(GdRunLists.last_picks, 0, sizeof GdRunLists.last_picks);
  const int32_t sub_mode = GameBattle.game_sub_mode;
  switch (mode) {
    case 3: GameBattle.time_limit = rule_time_limit(); break;
    case 4:
      fill_ladder(sub_mode);
      // The ladder's set-up compares this time with a limit before its last battle, so a new run
      // must start from 0.
      GameBattle.scores[0].time = 0;
      break;
    case 5:
      if (sub_mode == 3 || sub_mode == 4) {
        GdBuildOpponentList(sub_mode);
      } else if (sub_mode == 1 || sub_mode == 2) {
        for (int32_t row = 0; row < kGdRandomRows; ++row) {
          GdRunLists.kinds[row] = sub_mode == 2 ? static_cast<uint32_t>(kGdTeamBattle) : random_pair_kind();
          GdDrawTrio(row);
        }
      }
      break;
    default: break;
  }
}

}
