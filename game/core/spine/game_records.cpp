/*
 * Holds the game state and options records, gives them their defaults and carries option values
 * into the sound, damage and flag systems. Defaults are written by byte offset over a zeroed
 * record, so the tables list just the words that differ from zero. Two ranges of GameSysFlags are
 * mirrored in the options record: OptionsSaveParts copies them out and GameApplyOptions copies
 * them back. At start-up the records are initialised first and the options applied afterwards.
 */
#include "core/spine/game_records.h"

#include "battle/battle_state.h"
#include "core/base/pin.h"
#include "fighters/fighter_input.h"
#include "gamedata/gd_flags.h"
#include "gamedata/gd_records.h"
#include "sdk/string.h"
#include "sound/sound_manager.h"

GAME_PIN(GAME_STATE) GameStateRecord GameState;
GAME_PIN(OPTIONS) OptionsRecord GameOptions;
// While this holds the keep mark, GameMainLoop leaves the options as they are; with another value
// it resets and applies them at the start of the loop.
GAME_PIN(OPTIONS_KEEP_WORD) uint32_t OptionsKeepWord;
GAME_PIN(CURRENT_SCREEN) uint32_t GameCurrentScreen;

namespace {

// The offsets are tied to the record's layout: moving a field means changing its entry here too.
struct WordDefault {
  uint32_t offset;
  uint32_t value;
};

// Byte offsets and values of the game state record's non-zero defaults.
constexpr WordDefault kGameStateWords[] = {{4, 4}, {12, 53116}, {20, 8}, {24, 24}, {0x120, 1}};
constexpr uint32_t kGameStateArrayOnes = 0x50;   // twelve words of 1
constexpr uint32_t kGameStateArrayMinus = 0xEC;  // twelve words of -1
constexpr uint32_t kArrayWords = 12;
// The option words at +0x12C (guest 0x08BB74BC) and the sixteen halfwords cleared after them.
constexpr uint32_t kStateOptions = 0x12C;
constexpr uint32_t kStateOptionValues[] = {1, 1, 0, 0, 0, 1};
constexpr uint32_t kStateOptionHalves = 0x144;
constexpr uint32_t kStateOptionHalfCount = 16;

constexpr WordDefault kOptionsWords[] = {{0xC0, 1},   {0x1A1C, 1},   {0x1A24, 1},
                                         {0x1A2C, 1}, {0x1A34, 3},   {0x1A38, 1},
                                         {0x1A3C, 3}, {0x1A40, 582}, {0x1A50, 1}};
struct FloatDefault {
  uint32_t offset;
  float value;
};
constexpr FloatDefault kOptionsFloats[] = {{0x1A9C, 1.0f}, {0x1AA0, 1.5f},   {0x1AA4, 1.01f},
                                           {0x1AA8, 1.0f}, {0x1AAC, 0.825f}, {0x1AB0, 1.0f}};
// Ten words from 0x24C, so the range ends before 0x274.
constexpr uint32_t kOptionsTimeLimits = 0x24C;  // ten words
constexpr uint32_t kTimeLimitDefault = 2160000;
constexpr uint32_t kTimeLimitWords = 10;

struct MixDefault {
  int kind;
  float level;
};
constexpr MixDefault kMixLevels[] = {{5, 1.0f}, {0, 0.25f}, {1, 1.0f}, {2, 0.4f}};

// Damage factor by setting 0-4.
constexpr float kDamageRates[] = {0.8f, 1.0f, 1.25f, 1.5f, 1.75f};

constexpr uint32_t kFlagsFirstSaved = 16;
constexpr uint32_t kFlagsSecondSaved = 64;

// Copies bytes, so the record needs no matching field type at that offset. Nothing checks the
// range: offset + 4 must not pass the end of the record.
void put_word(void* record, uint32_t offset, uint32_t value) {
  memcpy(static_cast<uint8_t*>(record) + offset, &value, sizeof value);
}

void count(uint32_t& counter) {
  // Stops at the limit: a counter one below it reaches it and then stays there.
  counter = counter + 1 >= kCounterLimit ? kCounterLimit : counter + 1;
}

}  // namespace

extern "C" {

void GameStateInit(GameStateRecord* record) {
  // Has to precede the defaults, which it would otherwise wipe out.
  memset(record, 0, sizeof *record);
  for (const WordDefault& word : kGameStateWords) put_word(record, word.offset, word.value);
  for (uint32_t i = 0; i < kArrayWords; ++i) {
    put_word(record, kGameStateArrayOnes + 4 * i, 1);
    put_word(record, kGameStateArrayMinus + 4 * i, 0xFFFFFFFFu);
  }
  BattleSideFlagsSetBit7();
}

// Rewrites one stretch of GameState and leaves the rest alone: six words from 0x12C end at 0x144,
// where the 32 cleared bytes begin. GameStateInit zeroes the whole record, so it must run before
// this.
void GameStateOptionsInit(void) {
  for (uint32_t i = 0; i < sizeof kStateOptionValues / sizeof kStateOptionValues[0]; ++i) {
    put_word(&GameState, kStateOptions + 4 * i, kStateOptionValues[i]);
  }
  memset(reinterpret_cast<uint8_t*>(&GameState) + kStateOptionHalves, 0, 2 * kStateOptionHalfCount);
}

// Reaches beyond the record: it also resets the button presets, the sound mix and volumes and the
// rankings, so it is no plain way to clear a spare copy.
void OptionsInit(OptionsRecord* record) {
  memset(record, 0, sizeof *record);
  record->sound_config = SndGetConfig();
  for (uint32_t& volume : record->volumes) volume = 100;
  for (int slot = 0; slot < kControlSlots; ++slot) ChrLoadButtonPreset(slot, 0);
  for (const WordDefault& word : kOptionsWords) put_word(record, word.offset, word.value);
  for (uint32_t i = 0; i < kTimeLimitWords; ++i) {
    put_word(record, kOptionsTimeLimits + 4 * i, kTimeLimitDefault);
  }
  for (const FloatDefault& word : kOptionsFloats) {
    memcpy(reinterpret_cast<uint8_t*>(record) + word.offset, &word.value, sizeof word.value);
  }
  for (const MixDefault& mix : kMixLevels) SndSetMixLevel(mix.level, mix.kind);
  SndSetVolumeSetting(2, 1);
  SndSetVolumeSetting(3, 1);
  for (int kind = 0; kind < 3; ++kind) SndSetVolumeSetting(kind, 100);
  GdRankInit();
}

void GameApplyOptions(OptionsRecord* record, int keep) {
  for (int kind = 0; kind < 3; ++kind)
    SndSetVolumeSetting(kind, static_cast<int>(record->volumes[kind]));
  GameApplyDamageRate();
  // With keep 0 the flags are reset and then saved into the record, so the copies below change
  // nothing and the record's former saved flags are lost. With another value the record's saved
  // flags replace those in GameSysFlags.
  if (keep == 0) {
    BtlSetSysFlag(0);
    GdNewGameFlags(0);
    OptionsSaveParts(record);
  }
  memcpy(GameSysFlags.bytes + kFlagsFirstSaved, record->saved_flags_16,
         sizeof record->saved_flags_16);
  memcpy(GameSysFlags.bytes + kFlagsSecondSaved, record->saved_flags_64,
         sizeof record->saved_flags_64);
}

void OptionsSaveParts(OptionsRecord* record) {
  memcpy(record->saved_flags_16, GameSysFlags.bytes + kFlagsFirstSaved,
         sizeof record->saved_flags_16);
  memcpy(record->saved_flags_64, GameSysFlags.bytes + kFlagsSecondSaved,
         sizeof record->saved_flags_64);
}

void GameApplyDamageRate(void) {
  const uint32_t setting = GameOptions.damage_rate_setting;
  // Setting 2 gives 1.25; a setting above 4 leaves the current factor in place.
  if (setting < sizeof kDamageRates / sizeof kDamageRates[0]) {
    GameOptions.damage_rate = kDamageRates[setting];
  }
}

// The setting itself stays, so the next GameApplyDamageRate brings its factor back.
void GameResetDamageRate(void) { GameOptions.damage_rate = 1.0f; }

void GameAddBattleCount(void) { count(GameOptions.battle_count); }

void GameAddNetCount(void) {
  count(GameOptions.net_count);
  // The total goes up in both cases, along with one of the two counters, chosen by the battle's
  // four-player flag at the time of the call.
  if ((GameBattle.battle_flags & kBattleFlagFourPlayers) != 0) {
    count(GameOptions.net_four_side_count);
  } else {
    count(GameOptions.net_two_side_count);
  }
}

uint32_t GameGetNetCount(void) { return GameOptions.net_count; }

uint32_t OptionsGetWord(void) { return GameOptions.installed; }

void OptionsSetWord(uint32_t value) { GameOptions.installed = value; }

}  // extern "C"
