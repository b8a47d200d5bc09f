#include "gamedata/gd_voices.h"

#include "battle/battle_state.h"
#include "fighters/chr_tables.h"
#include "gamedata/gd_data.h"
#include "sdk/fatal.h"

namespace {

constexpr int32_t kLadderMode = 4;
constexpr int32_t kPairedSideState = 2;
constexpr int32_t kTeams = 4;
constexpr uint32_t kSideRecords = 132;  // BattleState offset of the four 64-byte side records
constexpr uint32_t kSideRecordBytes = 64;
constexpr int32_t kListHeadMark = 1;

// The fighter object's words read here.
struct FighterWords {
  static constexpr uint32_t kPlayer = 4;
  static constexpr uint32_t kCharacter = 16;
  static constexpr uint32_t kVoiceTable = 0x1FC;
};

int32_t word_at(uint32_t address) { return *reinterpret_cast<const int32_t*>(address); }

bool is_character(int32_t id) { return id >= 0 && id < kGdCharacters; }

int32_t side_state(int32_t player) {
  if (player < 0 || player >= kTeams) return -1;
  return word_at(reinterpret_cast<uint32_t>(&GameBattle) + kSideRecords + kSideRecordBytes * player);
}

// The first fighter of a team list, 0 when the list is empty. A team list is circular
// through its head, whose first word is the mark 1; a node's first word is its fighter and
// its next link is at +12.
uint32_t next_fighter_node(uint32_t head, uint32_t node) {
  const uint32_t next = static_cast<uint32_t>(word_at(node + 12));
  return next == 0 || next == head || word_at(next) == kListHeadMark ? 0 : next;
}

uint32_t first_node(int32_t team) {
  const uint32_t head = reinterpret_cast<uint32_t>(GameTeamHeads.heads[team]);
  return head == 0 ? 0 : next_fighter_node(head, head);
}

// A voice table's rows up to the end row, at most kGdVoiceRowsMax.
int32_t table_rows(const GdVoiceRow* rows) {
  int32_t n = 0;
  while (rows[n].key != 0) {
    if (++n >= kGdVoiceRowsMax) sdk_fatal_message("voice table 0x%08x has no end in %d rows",
                                                  reinterpret_cast<uint32_t>(rows), kGdVoiceRowsMax);
  }
  return n;
}

// Whether the row's non-zero ids are matched each by a different leader: the named ids
// first, then the negative ones, which match any leader.
bool row_matches(const GdVoiceRow& row, const int32_t* leaders, int32_t active) {
  const int32_t ids[4] = {row.key, row.partner, row.ids[0], row.ids[1]};
  int32_t named = 0;
  for (const int32_t id : ids) named += id != 0;
  if (named != active) return false;
  bool used[kTeams] = {};
  for (int pass = 0; pass < 2; ++pass) {
    for (const int32_t id : ids) {
      if (id == 0 || (pass == 0) != (id > 0)) continue;
      int32_t team = 0;
      while (team < kTeams && (used[team] || leaders[team] < 0 || (id > 0 && leaders[team] != id))) ++team;
      if (team == kTeams) return false;
      used[team] = true;
    }
  }
  return true;
}

// Each team's leader (its first fighter): character (-1 for none) and voice table.
struct Leaders {
  int32_t characters[kTeams];
  uint32_t tables[kTeams];
  int32_t active;
};

Leaders leaders_of_teams() {
  Leaders out{};
  for (int32_t team = 0; team < kTeams; ++team) {
    const uint32_t node = first_node(team);
    const uint32_t fighter = node == 0 ? 0 : static_cast<uint32_t>(word_at(node));
    out.characters[team] = fighter == 0 ? -1 : word_at(fighter + FighterWords::kCharacter);
    out.tables[team] = fighter == 0 ? 0 : static_cast<uint32_t>(word_at(fighter + FighterWords::kVoiceTable));
    out.active += fighter != 0;
  }
  return out;
}

int32_t pair_number(int32_t a, int32_t b) {
  for (const GdVoicePair* row = kGdVoicePairs; row->a != 0; ++row) {
    if (row->a == a && row->b == b) return row->number + 100;
  }
  return 0;
}

// The last row of the table whose partner is b, as its index + 10; `result` when none.
int32_t table_number(uint32_t table, int32_t b, int32_t result) {
  if (table == 0) return result;
  const GdVoiceRow* rows = reinterpret_cast<const GdVoiceRow*>(table);
  const int32_t count = table_rows(rows);
  for (int32_t i = 0; i < count; ++i) {
    if (rows[i].partner == b) result = i + 10;
  }
  return result;
}

}  // namespace

extern "C" {

int32_t GdVoiceNumber(int32_t a, int32_t b) {
  if (!is_character(a) || !is_character(b)) return 0;
  int32_t result = 0;
  for (int32_t team = 0; team < kTeams; ++team) {
    const uint32_t head = reinterpret_cast<uint32_t>(GameTeamHeads.heads[team]);
    for (uint32_t node = first_node(team); node != 0; node = next_fighter_node(head, node)) {
      const uint32_t fighter = static_cast<uint32_t>(word_at(node));
      if (word_at(fighter + FighterWords::kCharacter) != a) continue;
      if (GameBattle.game_mode == kLadderMode && side_state(word_at(fighter + FighterWords::kPlayer)) == kPairedSideState) {
        const int32_t number = pair_number(a, b);
        if (number != 0) return number;
        continue;
      }
      result = table_number(static_cast<uint32_t>(word_at(fighter + FighterWords::kVoiceTable)), b, result);
    }
  }
  return result;
}

int32_t GdApplyEntries(const GdVoiceRow* rows) {
  if (rows == nullptr) return -1;
  const Leaders leaders = leaders_of_teams();
  const int32_t count = table_rows(rows);
  for (int32_t i = 0; i < count; ++i) {
    if (row_matches(rows[i], leaders.characters, leaders.active)) return rows[i].group;
  }
  return -1;
}

uint32_t GdEntrySlot(int32_t group) {
  const Leaders leaders = leaders_of_teams();
  uint32_t mask = 0;
  int32_t spare = -1;
  for (int32_t team = 0; team < kTeams; ++team) {
    if (leaders.tables[team] == 0) continue;
    const int32_t team_group = GdApplyEntries(reinterpret_cast<const GdVoiceRow*>(leaders.tables[team]));
    if (team_group == group) mask |= 1u << team;
    if (team_group == -1 && spare < 0) spare = team;
  }
  return mask != 0 || spare < 0 ? mask : 1u << spare;
}

}
