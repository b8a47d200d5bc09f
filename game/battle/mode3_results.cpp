// The results of mode-3 battles: wins and spent entries, the judge of a contest and whether
// it is over, the computer-only coin toss, and the player saved between battles.
#include "battle/battle_state.h"
#include "battle/mode3_tournament.h"
#include "battle/player_entries.h"
#include "gamedata/gd_battle_entries.h"
#include "core/base/game_rand.h"
#include "core/base/pin.h"
#include "fighters/chr_slots.h"
#include "shared/fighter_object.h"
#include "sdk/string.h"

GAME_PIN(OUTCOME_OVERRIDE) int32_t Mode3OutcomeOverride;

namespace {

constexpr int32_t kGameModeContest = 3;
constexpr int32_t kGroupB = 32;
constexpr uint32_t kLastBattle = 0x20;
constexpr uint32_t kPairFlag = 0x20000000u;
constexpr uint32_t kEitherPartner = 0x60000000u;
constexpr int32_t kJudgeFailed = 0, kJudgePlaced = 1, kJudgeWon = 2;

bool in_contest() { return GameBattle.game_mode == kGameModeContest; }

const Mode3Rule* rule() { return ProgCurrentRule(); }
uint32_t format() { return rule() != nullptr ? rule()->flags & kRuleFormatMask : 0; }
// Entries per participant: in pairs the lead is followed by its partner.
int32_t step() { return rule() != nullptr && (rule()->flags & kRuleSingles) != 0 ? 1 : 2; }

void add_win(Mode3Entry* e) {
  if (e != nullptr) ++e->wins;
}

void mark_spent(Mode3Entry* e) {
  if (e != nullptr) e->spent = 1;
}

bool has_pair_flag(const FighterObject* f) { return f != nullptr && (f->attach_flags & kPairFlag) != 0; }

int32_t human_entry() {
  for (int32_t n = 0; n < kMode3Entries; ++n) {
    if (ProgGetEntry(n)->computer == 0) return n;
  }
  return -1;
}

// Members of a two-group side with a character and not spent.
int32_t group_left(int32_t first) {
  const int32_t count = ProgEntryCount() * (step() == 2 ? 2 : 1);
  int32_t left = 0;
  // In pairs only the leads are visited, so this counts pairs: five of them from 32 look at 32,
  // 34, 36, 38 and 40. The second bound keeps the walk inside its group.
  for (int32_t n = first; n < first + count && n < first + kGroupB; n += step()) {
    const Mode3Entry* const e = ProgGetEntry(n);
    left += e->row.character != 0 && e->spent == 0 ? 1 : 0;
  }
  return left;
}

int32_t judge_round_robin(const Mode3Entry& human) {
  for (int32_t n = 0; n < kMode3Entries; ++n) {
    const Mode3Entry* const e = ProgGetEntry(n);
    // Only more wins than the human's count against it, so a tie at the top is won. One entry
    // ahead is enough to end the search: placed when the rule's placing is 2 or more, failed
    // otherwise.
    if (e != &human && e->row.character != 0 && e->wins > human.wins) {
      return rule()->placing >= 2 ? kJudgePlaced : kJudgeFailed;
    }
  }
  return kJudgeWon;
}

// A match between two computer participants decided by a coin: the winning side.
int32_t toss() {
  // An even draw gives side 1, an odd one side 0. The result is recorded here already, so a caller
  // must not record it again.
  const int32_t side = game_rand_range(0, 100) % 2 == 0 ? 1 : 0;
  ProgRecordResult(side);
  return side;
}

}  // namespace

extern "C" {

// The winner w is a player from 0 to 3. Wins of players 2 and 3 are counted and stored, but only a
// win by player 0 or 1 spends or removes a loser.
void ProgRecordResult(int32_t w) {
  if (w < 0 || w > 3) return;
  // A knockout battle is the pair just before the cursor; the other formats use the battle's
  // index.
  const int32_t n = format() == kRuleKnockout ? GameMode3.cursor - 1 : GameBattle.table_index;
  if (n < 0 || n >= kMode3Pairs) return;
  add_win(ProgEntryOfPlayer(w));
  ProgSetResult(n, w);
  // The winner's partner shares the win if the pair flag is set and the pair has an active
  // fighter.
  if (has_pair_flag(ChrGetByPlayer(w)) && ChrGetActiveInPair(w) != nullptr && w + 2 < kPlayerEntries) {
    add_win(ProgEntryOfPlayer(w + 2));
  }
  if (w > 1) return;
  const int32_t loser = 1 - w;
  // A series spends nobody, so its entries stay usable.
  if (format() != kRuleSeries) {
    mark_spent(ProgEntryOfPlayer(loser));
    // 3 - w is the loser's partner: when player 0 wins, players 1 and 3 are spent.
    if (has_pair_flag(ChrGetSideLeader(loser))) mark_spent(ProgEntryOfPlayer(3 - w));
  }
  if (format() == kRuleKnockout) ProgRemoveLoser(loser);
}

int32_t ProgJudgeRule(void) {
  // The override is reset on each judgement, also when the checks below end it early.
  ProgOverride();
  if (!in_contest() || rule() == nullptr) return kJudgeFailed;
  const int32_t e = human_entry();
  if (e < 0) return kJudgeFailed;
  const Mode3Entry& human = *ProgGetEntry(e);
  switch (format()) {
    case kRuleSeries: return human.wins >= 1 ? kJudgeWon : kJudgeFailed;
    // The group at 0 must have strictly more left than the one at 32: 2 against 1 is won, 1
    // against 1 is failed.
    case kRuleGroupsA: case kRuleGroupsB: return group_left(kGroupB) < group_left(0) ? kJudgeWon : kJudgeFailed;
    case kRuleRoundRobin: return judge_round_robin(human);
    case kRuleKnockout:
      // Reaching the target exactly wins the contest; below it, the rule's placing is the number
      // of wins needed to be placed.
      if (human.wins == ProgKnockoutTarget(ProgEntryCount())) return kJudgeWon;
      return human.wins >= rule()->placing ? kJudgePlaced : kJudgeFailed;
    default: return kJudgeFailed;
  }
}

int32_t ProgRuleFinished(void) {
  switch (format()) {
    case kRuleSeries: return 1;
    // With five entries the contest is over once the index reaches 4.
    case kRuleGroupsB: return ProgEntryCount() - 1 <= GameBattle.table_index ? 1 : 0;
    case kRuleGroupsA:
      if (group_left(0) == 0) return 1;
      return group_left(kGroupB) != 0 ? 0 : 1;
    case kRuleRoundRobin:
      if ((GameBattle.side_flags & kLastBattle) != 0) {
        // Entries are ranked when the last battle ends the contest, not when a time limit of 0
        // does.
        ProgRankEntries();
        return 1;
      }
      return GameBattle.time_limit == 0 ? 1 : 0;
    case kRuleKnockout: return (GameBattle.side_flags & kLastBattle) != 0 ? 1 : 0;
    default: return 0;
  }
}

int32_t ProgAutoResult(int32_t, int32_t) { return toss(); }
int32_t ProgAutoResultSides(void) { return toss(); }
int32_t ProgAutoResultBlank(void) { return toss(); }

int32_t ProgEntryWins(PlayerEntry* player, int32_t value, int32_t how) {
  if (!in_contest() || player == nullptr) return 0;
  Mode3Entry* e = nullptr;
  // The player is found by address, so a copy of an entry matches nothing and the answer is 0.
  for (int32_t p = 0; p < kPlayerEntries && e == nullptr; ++p) e = GdEntry(p) == player ? ProgEntryOfPlayer(p) : nullptr;
  if (e == nullptr) return 0;
  // 1 adds the value, 0 sets it, and any other number just reads. Wins are narrowed to 8 bits, so
  // results must stay within -128 to 127.
  if (how == 1) e->wins = static_cast<int8_t>(e->wins + value);
  if (how == 0) e->wins = static_cast<int8_t>(value);
  return e->wins;
}

void ProgSetSpent(PlayerEntry* player, int32_t v) {
  if (!in_contest()) return;
  for (int32_t p = 0; p < kPlayerEntries; ++p) {
    Mode3Entry* const e = GdEntry(p) == player ? ProgEntryOfPlayer(p) : nullptr;
    if (e != nullptr) e->spent = static_cast<uint8_t>(v);
  }
}

void ProgInitWinCounts(void) {
  if (!in_contest()) return;
  for (int32_t p = 0; p < kPlayerEntries; ++p) {
    Mode3Entry* const e = ProgEntryOfPlayer(p);
    // Only the -1 mark is turned into 0; counts already running are kept.
    if (e != nullptr && e->wins == -1) e->wins = 0;
  }
}

void ProgCountHumanBattles(void) {
  if (GdEntry(0)->control == 0) ++GameBattle.human_battles;
}

void ProgSavePlayer(void) {
  const PlayerEntry& p0 = *GdEntry(0);
  // When the computer controls player 0, the earlier save stays as it was.
  if (p0.control != 0) return;
  GameMode3.saved_character = static_cast<int16_t>(p0.character);
  // Either of the two partner bits is enough to save player 2's character; without them 0 is
  // stored, so no old partner lingers.
  GameMode3.saved_partner = static_cast<int16_t>((p0.player_flags & kEitherPartner) != 0 ? GdEntry(2)->character : 0);
  GameMode3.saved_flags = p0.player_flags;
}

int32_t ProgSavedPlayer(int32_t flag, int32_t kind) {
  // Kind 1 returns the saved flags and ignores flag.
  if (kind == 1) return static_cast<int32_t>(GameMode3.saved_flags);
  return flag != 0 ? GameMode3.saved_partner : GameMode3.saved_character;
}

int32_t ProgQuerySaved(int32_t flag, int32_t kind) { return in_contest() ? ProgSavedPlayer(flag, kind) : 0; }

int32_t ProgOverride(void) {
  Mode3OutcomeOverride = -1;
  return -1;
}

int32_t ProgResetOverride(void) { return ProgOverride(); }

}  // extern "C"
