#include "gamedata/gd_voices.h"

#include "battle/battle_state.h"
#include "gamedata/gd_data.h"
#include "sdk/fatal.h"
#include "talvok_guest_addresses.h"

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
  for (int32_t i = 0; rows[i].key != 0; ++i) {
    if (i >= kGdVoiceRowsMax) sdk_fatal_message("voice table 0x%08x has no end in %d rows", table, kGdVoiceRowsMax);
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
    // A team list is circular through its head, whose first word is the mark 1; a node's
    // first word is its fighter and its next link is at +12.
    const uint32_t head = static_cast<uint32_t>(word_at(TALVOK_GUEST_TEAM_LIST_HEADS + 4 * team));
    if (head == 0) continue;
    for (uint32_t node = static_cast<uint32_t>(word_at(head + 12)); node != head && word_at(node) != kListHeadMark;
         node = static_cast<uint32_t>(word_at(node + 12))) {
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

}
