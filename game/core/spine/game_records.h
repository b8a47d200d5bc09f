// The game state record and the options and statistics record: their defaults, the options
// applied to the sound layer and the system flags, the damage rate and the counters.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Only scripts read most of its words; the defaults are set by offset.
struct GameStateRecord {
  uint32_t words[177];
  int32_t fighter_heap_kib[4];  // +708: the main heap KiB each player's fighter took
  uint32_t words_724[8];
};
static_assert(sizeof(GameStateRecord) == 756);
static_assert(__builtin_offsetof(GameStateRecord, fighter_heap_kib) == 708);

enum {
  kControlSlots = 4,
  kControlLayoutWords = 10,
  kCountedCharacters = 84,
  kCountedSubModes = 11,
  kRankBlockRecords = 10,
  kRankEarlyRecords = 7,
  kRankLateRecords = 5,
  kRecordNameBytes = 256,
  kUsageLoadouts = 253
};

struct OptionsRecord {
  uint32_t sound_config;                                         // +0x0000
  uint32_t volumes[3];                                           // +0x0004: music, effects, voice
  uint32_t words_10[4];                                          // +0x0010
  uint32_t control_layouts[kControlSlots][kControlLayoutWords];  // +0x0020
  uint32_t word_c0;                                              // +0x00C0
  uint32_t frame_counter;                                        // +0x00C4
  uint32_t word_c8;                                              // +0x00C8
  uint32_t play_total;                                           // +0x00CC: battles counted by BtlCountPlays
  uint32_t character_plays[kCountedCharacters];                  // +0x00D0
  uint32_t sub_mode_plays[kCountedSubModes];                     // +0x0220
  // The local ranking records 0-6 (their blocks have room for ten): two values, a name, a
  // mark, the characters of player entries 0 and 2 and their loadouts.
  uint32_t rank_values_0[kRankBlockRecords];                     // +0x024C: the unlock rules read all ten
  uint32_t rank_values_1[kRankBlockRecords];                     // +0x0274
  char rank_names[kRankBlockRecords][kRecordNameBytes];            // +0x029C
  uint32_t rank_pairs[kRankBlockRecords][2];                     // +0x0C9C
  uint32_t rank_loadouts[kRankBlockRecords][2];                  // +0x0CEC
  uint8_t rank_marks[kRankBlockRecords];                         // +0x0D3C
  uint8_t reserved_d46[2];                                       // +0x0D46
  uint32_t battle_count_a;                                       // +0x0D48
  // Ranking records 7-11 the same way; attachments scale by the largest of their first values.
  uint32_t record_words[kRankLateRecords];                       // +0x0D4C
  uint32_t late_values_1[kRankLateRecords];                      // +0x0D60
  char late_names[kRankLateRecords][kRecordNameBytes];             // +0x0D74
  uint32_t late_pairs[kRankLateRecords][2];                      // +0x1274
  uint32_t late_loadouts[kRankLateRecords][2];                   // +0x129C
  uint8_t late_marks[kRankLateRecords - 1];                      // +0x12C4: record 11's is usage_counts' first byte
  // The usage counts: character id c at [c] (0-84), loadout id l at [84 + l] (1-252).
  uint32_t usage_counts[kCountedCharacters + kUsageLoadouts];    // +0x12C8
  char board_names[2][kRecordNameBytes];                           // +0x180C
  uint8_t board_marks[2];                                        // +0x1A0C
  uint8_t reserved_1a0e[6];                                      // +0x1A0E
  uint32_t battle_count_c;                                       // +0x1A14
  uint32_t battle_count_b;                                       // +0x1A18
  uint32_t time_limit_option;                                    // +0x1A1C: 0, 1 or 2
  uint32_t settings_word;                                        // +0x1A20: sent first in the wireless settings check
  uint32_t damage_rate_setting;                                  // +0x1A24
  uint8_t reserved_1a28[0xC];                                    // +0x1A28
  uint32_t time_option;                                          // +0x1A34: 0-4 a round without limit
  uint32_t difficulty;                                           // +0x1A38: the computer strength option
  uint8_t reserved_1a3c[4];                                      // +0x1A3C
  int32_t sysvoice_set;                                          // +0x1A40: 582-635
  uint8_t reserved_1a44[4];                                      // +0x1A44
  uint32_t grade_floor;                                          // +0x1A48: 1 takes a stage's grade 0 as 1
  uint32_t partner_switch;                                       // +0x1A4C: non-zero, the jump button switches partners
  uint8_t reserved_1a50[0x30];                                   // +0x1A50
  uint32_t battle_count;                                         // +0x1A80
  uint32_t net_count;                                            // +0x1A84
  uint32_t net_two_side_count;                                   // +0x1A88
  uint32_t net_four_side_count;                                  // +0x1A8C
  uint32_t wireless_battles;                                     // +0x1A90: 0-99999
  uint32_t word_1a94;                                            // +0x1A94
  uint32_t installed;                                            // +0x1A98
  float damage_rate;                                             // +0x1A9C
  float gauge_basis_rate;                                        // +0x1AA0: gauge basis per attack point
  float combo_gauge_rate;                                        // +0x1AA4: the basis's factor per combo hit
  float guard_gauge_rate;                                        // +0x1AA8
  float defender_gauge_rate;                                     // +0x1AAC
  uint8_t reserved_1ab0[0x14];                                   // +0x1AB0
  uint8_t saved_flags_16[48];                                    // +0x1AC4: flag bytes 16..63
  uint8_t saved_flags_64[112];                                   // +0x1AF4: flag bytes 64..175
};
static_assert(sizeof(OptionsRecord) == 7012);
static_assert(__builtin_offsetof(OptionsRecord, control_layouts) == 0x20);
static_assert(__builtin_offsetof(OptionsRecord, frame_counter) == 0xC4);
static_assert(__builtin_offsetof(OptionsRecord, damage_rate_setting) == 0x1A24);
static_assert(__builtin_offsetof(OptionsRecord, play_total) == 0xCC);
static_assert(__builtin_offsetof(OptionsRecord, sub_mode_plays) == 0x220);
static_assert(__builtin_offsetof(OptionsRecord, rank_values_0) == 0x24C);
static_assert(__builtin_offsetof(OptionsRecord, rank_values_1) == 0x274);
static_assert(__builtin_offsetof(OptionsRecord, rank_names) == 0x29C);
static_assert(__builtin_offsetof(OptionsRecord, rank_pairs) == 0xC9C);
static_assert(__builtin_offsetof(OptionsRecord, rank_loadouts) == 0xCEC);
static_assert(__builtin_offsetof(OptionsRecord, rank_marks) == 0xD3C);
static_assert(__builtin_offsetof(OptionsRecord, battle_count_a) == 0xD48);
static_assert(__builtin_offsetof(OptionsRecord, record_words) == 0xD4C);
static_assert(__builtin_offsetof(OptionsRecord, late_values_1) == 0xD60);
static_assert(__builtin_offsetof(OptionsRecord, late_names) == 0xD74);
static_assert(__builtin_offsetof(OptionsRecord, late_pairs) == 0x1274);
static_assert(__builtin_offsetof(OptionsRecord, late_loadouts) == 0x129C);
static_assert(__builtin_offsetof(OptionsRecord, late_marks) == 0x12C4);
static_assert(__builtin_offsetof(OptionsRecord, usage_counts) == 0x12C8);
static_assert(__builtin_offsetof(OptionsRecord, board_names) == 0x180C);
static_assert(__builtin_offsetof(OptionsRecord, board_marks) == 0x1A0C);
static_assert(__builtin_offsetof(OptionsRecord, battle_count_c) == 0x1A14);
static_assert(__builtin_offsetof(OptionsRecord, battle_count_b) == 0x1A18);
static_assert(__builtin_offsetof(OptionsRecord, time_option) == 0x1A34);
static_assert(__builtin_offsetof(OptionsRecord, time_limit_option) == 0x1A1C);
static_assert(__builtin_offsetof(OptionsRecord, sysvoice_set) == 0x1A40);
static_assert(__builtin_offsetof(OptionsRecord, difficulty) == 0x1A38);
static_assert(__builtin_offsetof(OptionsRecord, grade_floor) == 0x1A48);
static_assert(__builtin_offsetof(OptionsRecord, partner_switch) == 0x1A4C);
static_assert(__builtin_offsetof(OptionsRecord, battle_count) == 0x1A80);
static_assert(__builtin_offsetof(OptionsRecord, installed) == 0x1A98);
static_assert(__builtin_offsetof(OptionsRecord, wireless_battles) == 0x1A90);
static_assert(__builtin_offsetof(OptionsRecord, damage_rate) == 0x1A9C);
static_assert(__builtin_offsetof(OptionsRecord, defender_gauge_rate) == 0x1AAC);
static_assert(__builtin_offsetof(OptionsRecord, saved_flags_16) == 0x1AC4);
static_assert(__builtin_offsetof(OptionsRecord, saved_flags_64) == 0x1AF4);

constexpr uint32_t kCounterLimit = 99999;
constexpr uint32_t kOptionsKeepMark = 999;

extern GameStateRecord GameState;
extern OptionsRecord GameOptions;
// 999 here keeps the options record when a main-loop run starts.
extern uint32_t OptionsKeepWord;
// The title menu's screen record, as a guest address (0: none); the host reads its popups.
extern uint32_t GameCurrentScreen;

void GameStateInit(GameStateRecord* record);
// The six option words of the game state record and the sixteen halfwords after them.
void GameStateOptionsInit(void);
void OptionsInit(OptionsRecord* record);
void GameApplyOptions(OptionsRecord* record, int keep);
void OptionsSaveParts(OptionsRecord* record);
void GameApplyDamageRate(void);
void GameResetDamageRate(void);
void GameAddBattleCount(void);
void GameAddNetCount(void);
uint32_t GameGetNetCount(void);
uint32_t OptionsGetWord(void);
void OptionsSetWord(uint32_t value);

SDK_EXTERN_C_END
