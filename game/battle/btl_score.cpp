/*
 * Changes to a team's score record go through one lookup that yields null for a bad index, so the
 * writers quietly do nothing there. Battle code adds points behind a gate on game mode and battle
 * flags, while the direct setters skip that gate and store the value as given. The formulas stand
 * apart: they compute from their arguments, the options or the player entries, and store nothing.
 */
#include "battle/btl_score.h"

#include "battle/battle_state.h"
#include "battle/player_entries.h"
#include "core/spine/game_records.h"

namespace {

constexpr int32_t kScoreMode = 4;
constexpr uint32_t kScoresHeld = 0x400000;
constexpr int64_t kScoreTop = 9999999;
constexpr int32_t kWinsTop = 9999;

ScoreRecord* record(int32_t t) { return t >= 0 && t < kScoreRecords ? &GameBattle.scores[t] : nullptr; }

// The time-limit option's limit in frames, divisor and base.
struct TimeRule {
  int32_t limit, divisor, base;
};
constexpr TimeRule kTimeRules[] = {{28800, 60, 15}, {57600, 120, 10}, {86400, 240, 5}};

}  // namespace

extern "C" {

void BtlAddScore(const FighterObject* fighter, int32_t points, int32_t force, int32_t) {
  if (fighter == nullptr || GameBattle.game_mode != kScoreMode || (GameBattle.battle_flags & kScoresHeld) != 0) return;
  if (force == 0 && (fighter->status[kFighterStatus556] & 0x10) != 0) return;
  ScoreRecord* r = record(fighter->team);
  if (r == nullptr) return;
  const int64_t sum = int64_t{r->score} + points;
  // The sum is taken in 64 bits so that a large addition cannot wrap before the clamp: 9,999,900 +
  // 500 stores 9,999,999, and a deduction past zero stores 0.
  r->score = static_cast<int32_t>(sum < 0 ? 0 : sum > kScoreTop ? kScoreTop : sum);
}

void BtlComboBonus(const FighterObject* fighter) {
  // Forced, so the fighter's +556 bit does not stop the bonus, though the mode and hold tests
  // still do; 5 hits add 500.
  if (fighter != nullptr && fighter->combo_hits >= 2) BtlAddScore(fighter, fighter->combo_hits * 100, 1, 1);
}

void ScoreSetPoints(int32_t t, int32_t v) {
  if (ScoreRecord* r = record(t)) r->score = v;
}

void ScoreClearPoints(int32_t t) { ScoreSetPoints(t, 0); }

void ScoreAddWin(int32_t t) {
  // A negative count is only brought back to 0; the win itself is not added then.
  if (ScoreRecord* r = record(t)) r->wins = r->wins < 0 ? 0 : r->wins >= kWinsTop ? kWinsTop : r->wins + 1;
}

void ScoreClearWins(int32_t t) {
  if (ScoreRecord* r = record(t)) r->wins = 0;
}

int32_t ScoreSetValue(int32_t t, int32_t v) {
  if (ScoreRecord* r = record(t)) r->time = v;
  return 0;
}

void ScoreSetCounter(int32_t t, int32_t v) {
  if (ScoreRecord* r = record(t)) r->words[0] = v;
}

void ScoreClearCounter(int32_t t) { ScoreSetCounter(t, 0); }

void ScoreBumpCounter(int32_t t) {
  if (ScoreRecord* r = record(t)) r->words[0] += 1;
}

int32_t ScoreTimeBonus(int32_t t) {
  const uint32_t option = GameOptions.time_limit_option;
  if (option >= sizeof kTimeRules / sizeof kTimeRules[0]) return 0;
  const TimeRule& rule = kTimeRules[option];
  if (t >= rule.limit) return 0;
  const int32_t r = rule.limit - t;
  // With option 0 and t = 14400, r is 14400 and the bonus is (15 + 240) * 14400 / 10 + 30000 =
  // 397,200.
  return (rule.base + r / rule.divisor) * r / 10 + 30000;
}

int32_t ScoreFormulaA(int32_t a, int32_t b) { return a * 10000 + b * 1000; }
int32_t ScoreFormulaB(int32_t a, int32_t b) { return b == 0 ? 50000 : (a - b) * 1000; }
int32_t ScoreFormulaC(int32_t a, int32_t b) { return ScoreFormulaA(a, b); }
int32_t ScoreFormulaD(int32_t a) { return a * 300; }

int32_t ScoreFormulaE(int32_t a) {
  // The rounds-to-win word after the player entries (0x08A40A6C).
  const int32_t v = 49500 * GamePlayerEntries.words_12[1] - 500 * a;
  return v > 0 ? v : 0;
}

}  // extern "C"
