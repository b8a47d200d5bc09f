/*
 * Resets the battle state, the player entries and the scores as far as the start of a mode, a
 * match, a round or a restart needs. BtlPhaseInit() saves some round flags, runs the chosen start
 * and ORs the saved flags back. The starts build on each other: start_match() may set the round
 * seconds in GamePlayerEntries to no limit, and start_round() turns those seconds into the round's
 * tick limit. A match start therefore has to come before its rounds.
 */
#include "battle/battle_phase_init.h"

#include "battle/battle_state.h"
#include "battle/btl_score.h"
#include "battle/pair_event.h"
#include "battle/player_entries.h"
#include "battle/side_state.h"
#include "core/base/game_rand.h"
#include "core/spine/game_records.h"
#include "effects/common/eft_rand.h"
#include "fighters/input_log.h"
#include "gamedata/gd_setup.h"

namespace {

constexpr uint32_t kKeptRoundFlags = 0x1D000000;
constexpr uint32_t kModeStartOptionBits = 0x3;
constexpr uint32_t kMatchSetUp = 0x200;
constexpr uint32_t kMatchKeptRoundFlags = 0x10;
// Drops 0x4 and kRoundEndless, among others, but keeps kRoundEndlessNext, which start_round()
// reads after masking.
constexpr uint32_t kRoundKeptRoundFlags = 0x3D6007FB;
constexpr uint32_t kRestartKeptRoundFlags = 0x50;
constexpr uint32_t kRoundEndless = 0x100000;
constexpr uint32_t kRoundEndlessNext = 0x200000;
// A bit of battle_flags; kKeptRoundFlags holds the same value but applies to round_flags.
constexpr uint32_t kBattleRoundMark = 0x10000000;
constexpr int32_t kTicksPerSecond = 30;
constexpr int32_t kNoLimit = -1;
constexpr int32_t kLastUnlimitedTimeOption = 4;
constexpr float kScoreFactorStart = 1.0f;

// The game modes the starts tell apart.
enum : int32_t {
  kModeFree = 0,
  kModeOne = 1,
  kModeTournament = 3,
  kModeScoreAttack = 4,
  kModeSurvival = 5,
  kModeRoyale = 6,
  kModeWireless = 7,
  kModeTraining = 8,
  kModeNoSetUp = 9,
  kModeTen = 10
};
constexpr int32_t kScoreAttackNoRounds = 7;

bool four_players() { return (GameBattle.battle_flags & kBattleFlagFourPlayers) != 0; }

// Returned by reference so that start_match() can write through it. Zero and negative values both
// end up as no limit.
int32_t& round_seconds() { return GamePlayerEntries.words_12[0]; }
int32_t& rounds_to_win_copy() { return GamePlayerEntries.words_12[1]; }

// Free battle's two extra entries: character 1 in costumes 0 and 1 on teams 2 and 3.
void seat_free_battle_extras() {
  for (int32_t p = 2; p < kPlayerEntries; ++p) {
    PlayerEntry& entry = GamePlayerEntries.entries[p];
    entry.character = 1;
    entry.form = p - 2;
    entry.side = p;
    entry.word_316 = 100;
    entry.word_356 = 0x80;
  }
}

void start_mode() {
  BattleState& b = GameBattle;
  b.word_88 = 0;
  b.options &= ~kModeStartOptionBits;
  // Clears even the flags that outlive every start; BtlPhaseInit() puts those back afterwards.
  b.round_flags = 0;
  b.battle_counter = 0;
  b.word_64 = 0;
  GamePlayerEntries.game_mode = b.game_mode;
  if (b.game_mode == kModeFree) seat_free_battle_extras();
  for (int32_t p = 0; p < kScoreRecords; ++p) {
    ScoreRecord& score = b.scores[p];
    score.words[1] = 0;
    // The word is an integer that holds a float's bits: 1.0f is stored as 0x3F800000, where a
    // plain conversion would store 1.
    score.words[2] = static_cast<int32_t>(__builtin_bit_cast(uint32_t, kScoreFactorStart));
    ScoreClearPoints(p);
    ScoreClearWins(p);
    ScoreSetValue(p, 0);
    ScoreClearCounter(p);
  }
}

// The rounds choice of the mode: 1 two rounds to win, 0 one, other values keep the match's.
int32_t rounds_choice(int32_t mode) {
  switch (mode) {
    case kModeTournament:
      return four_players() ? 0 : 1;
    case kModeScoreAttack:
      return GameBattle.game_sub_mode == kScoreAttackNoRounds ? 0 : 1;
    case kModeRoyale:
    case kModeWireless:
    case kModeTen:
      // Despite its name, time_limit_option serves here as the rounds choice; four players get one
      // round whatever it holds.
      return four_players() ? 0 : static_cast<int32_t>(GameOptions.time_limit_option);
    default:
      return 0;
  }
}

void start_match() {
  BattleState& b = GameBattle;
  const int32_t mode = b.game_mode;
  b.side_results[0].untouched_wins[0] = b.side_results[0].untouched_wins[1] = 0;
  // Free battle is marked as set up without calling GdSetupBattle(); mode 9 gets neither the call
  // nor the mark.
  if (mode == kModeFree) {
    b.setup_flags |= kMatchSetUp;
  } else if (mode != kModeNoSetUp) {
    GdSetupBattle(mode, 0);
    b.setup_flags |= kMatchSetUp;
  }
  const int32_t rounds = rounds_choice(mode);
  // A choice of 1 gives two rounds to win and 0 gives one; a 2 would pass neither test and leave
  // the earlier count. Both copies are written together to stay equal.
  if (rounds == 1 || rounds == 0) b.rounds_to_win = rounds_to_win_copy() = rounds + 1;
  // Time options 0 to 4 mean no limit; modes 0 and 3 skip this and keep the seconds they have.
  if (mode != kModeFree && mode != kModeTournament &&
      GameOptions.time_option <= static_cast<uint32_t>(kLastUnlimitedTimeOption)) {
    round_seconds() = kNoLimit;
  }
  b.round_flags &= kMatchKeptRoundFlags;
  b.round_ticks = 0;
  SideClearMode4(mode);
  ChrInputLogClear(0);
}

// The limit in ticks, or -1 for none: 60 seconds become 60 * 30 = 1800. Mode 3 keeps the limit
// already in the battle state, and mode 5 also sets kRoundEndless.
int32_t round_time_left(int32_t mode) {
  switch (mode) {
    case kModeTournament:
      return GameBattle.time_limit;
    case kModeSurvival:
      GameBattle.round_flags |= kRoundEndless;
      return kNoLimit;
    case kModeOne:
    case kModeTraining:
      return kNoLimit;
    default:
      return round_seconds() > 0 ? round_seconds() * kTicksPerSecond : kNoLimit;
  }
}

void start_round() {
  BattleState& b = GameBattle;
  b.round_flags &= kRoundKeptRoundFlags;
  b.round_ticks = 0;
  b.battle_flags &= ~kBattleRoundMark;
  ChrInputLogClear(0);
  // The mask has just removed the last round's kRoundEndless, so it returns here just when asked
  // for. Clearing the request afterwards makes it count for one round.
  if ((b.round_flags & kRoundEndlessNext) != 0) b.round_flags |= kRoundEndless;
  b.round_flags &= ~kRoundEndlessNext;
  if (b.game_mode == kModeWireless) {
    // Both consoles draw the same numbers from here.
    MathSeedRandom(0);
    EftRandReset();
  }
  // Has to follow the masking above, which would otherwise remove the kRoundEndless set for mode
  // 5.
  b.time_limit = round_time_left(b.game_mode);
}

// Leaves the time limit, the scores and the rounds to win as they are.
void restart() {
  GameBattle.round_flags &= kRestartKeptRoundFlags;
  GameBattle.word_64 = 0;
  GameBattle.round_ticks = 0;
  BtlResetStageCounters();
  ChrInputLogClear(0);
}

}  // namespace

extern "C" {

void BtlPhaseInit(int32_t stage) {
  GameBattle.fog_owner = 0;
  // Taken before the switch, because start_mode() zeroes the round flags and the match and restart
  // masks drop these bits.
  const uint32_t kept = GameBattle.round_flags & kKeptRoundFlags;
  switch (stage) {
    case kPhaseModeStart:
      start_mode();
      break;
    case kPhaseMatch:
      start_match();
      break;
    case kPhaseRound:
      start_round();
      break;
    case kPhaseRestart:
      restart();
      break;
    default:
      break;
  }
  GameBattle.round_flags |= kept;
  GameEventBlock.fixed_stun_rule = 0;
  GameEventBlock.counter_hit_rule = 1;
  BtlEventsClear();
}

void BtlResetStageCounters(void) {
  GameBattle.counters_mark = 1;
  GameBattle.stage_counters[0] = GameBattle.stage_counters[1] = 0;
}

}  // extern "C"
