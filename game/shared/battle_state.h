/* The battle state block at its fixed guest address: the battle being set up or fought.
   Scripts address its words by offset (base register 56) and the host reads the game mode
   and the round flags, so every offset here is fixed. Fields that nothing reads yet are
   reserved bytes. */
#ifndef SHARED_BATTLE_STATE_H
#define SHARED_BATTLE_STATE_H

#include <stdint.h>

#include "shared/shared_assert.h"

enum {
  kBattleFlagFourPlayers = (int32_t)0x80000000, /* BattleFlags: a four-player battle */
  kBattleFlagLoading = 0x20,                    /* BattleFlags: set while boot data loads */
  kSideFlagBit7 = 0x80,                         /* SideFlags */
  kRoundFlagFreshBattle = 0x10000000,           /* RoundFlags: set by the clear */
  kFlowPhaseLeavingNetPlay = 4,
  kGameModeBattleRoyale = 6,
  kGameModeWireless = 7
};

enum { kIdListEntries = 12, kBattlePlayers = 4, kScoreRecords = 4 };

/* A name as glyph codes of the game's font: 0xFFFE ends it. */
typedef struct IdList {
  uint16_t codes[kIdListEntries];
} IdList;

/* A player's set-up record (372 bytes): filled by the set-up code, read by fighter creation. */
typedef struct PlayerSlot {
  uint16_t flags;               /* +0x00: bit 0x100 read by the name selector */
  int16_t character;            /* +0x02: character index */
  uint32_t word_4;              /* +0x04 */
  uint32_t entry_flags;         /* +0x08: 0x20000000 second slot, 0x40000000 with partner */
  int32_t loadout_index;        /* +0x0C: 0-9 */
  IdList name;                  /* +0x10 */
  uint16_t item_b;              /* +0x28 */
  uint16_t reserved_2a;         /* +0x2A */
  uint16_t item_a;              /* +0x2C */
  uint8_t reserved_2e[326];     /* +0x2E .. +0x173 */
} PlayerSlot;

/* A player's score record (24 bytes): +0 score, +4 wins, +8 time in frames. */
typedef struct ScoreRecord {
  int32_t score;
  int32_t wins;
  int32_t time;
  int32_t words[3];
} ScoreRecord;

typedef struct BattleState {
  uint32_t battle_flags;        /* +0 */
  uint32_t side_flags;          /* +4 */
  int32_t flow_phase;           /* +8 */
  int32_t game_mode;            /* +12 */
  int32_t game_sub_mode;        /* +16 */
  int32_t scene_code;           /* +20: the flow that called the battle (GameScene) */
  int32_t mode3_result_state;   /* +24 */
  uint32_t word_28;             /* +28 */
  uint32_t round_flags;         /* +32 */
  uint32_t options;             /* +36: bit 0 the hair and cloth swing */
  uint8_t reserved_40[8];       /* +40 .. +47 */
  int32_t stage;                /* +48: the stage id of the battle */
  uint32_t stage_object;        /* +52 */
  int32_t cpu_level;            /* +56: the computer players' level 0-255 */
  int32_t rounds_to_win;        /* +60: 1 or 2 */
  int32_t word_64;              /* +64: cleared by the set-up */
  int32_t time_limit;           /* +68: time left in frames, -1 none; the HUD's record time */
  uint8_t reserved_72[20];      /* +72 .. +91 */
  int32_t battle_counter;       /* +92: the battle of the run; the HUD's count in game mode 5 */
  int32_t table_index;          /* +96: the record of the mode table */
  int32_t rule_id;              /* +100: the current rule of game mode 3 */
  uint8_t reserved_104[20];     /* +104 .. +123 */
  int32_t main_fighters;        /* +124: the battle's players */
  int32_t fighter_objects;      /* +128 */
  uint8_t side_records[2][64];  /* +132, +196: the sides' records, word 0 the side's state */
  int32_t no_draw;              /* +260: non-zero, the frame draws nothing */
  uint8_t reserved_264[12];     /* +264 .. +275 */
  ScoreRecord scores[kScoreRecords]; /* +276 */
  uint8_t reserved_372[2784];   /* +372 .. +3155 */
  int32_t start_mark;           /* +3156: 1 after the clear */
  uint8_t reserved_3160[8];     /* +3160 .. +3167 */
  PlayerSlot player_slots[kBattlePlayers]; /* +0xC60 */
  uint32_t camera;              /* +4656: the battle camera object, 0 when none */
  int32_t network_word;         /* +4660 */
  uint8_t reserved_4664[172];   /* +4664 .. +4835 */
  int32_t tag_meters_full;      /* +4836: in game mode 8, keeps both side meters full */
  uint8_t reserved_4840[4];     /* +4840 .. +4843 */
  int32_t setup_word_4844;      /* +4844: 9 makes a table battle of three a team battle */
  uint8_t reserved_4848[8];     /* +4848 .. +4855 */
  int32_t setup_word_4856;      /* +4856: 1 when a table battle's partners join side 0 */
  IdList pair_names[2];         /* +0x12FC: the pair names of sides 0 and 1 */
} BattleState;

SHARED_STATIC_ASSERT(sizeof(BattleState) == 4908, "BattleState is 4908 bytes");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, side_flags) == 4, "SideFlags");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, flow_phase) == 8, "FlowPhase");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, game_mode) == 12, "GameMode");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, game_sub_mode) == 16, "GameSubMode");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, scene_code) == 20, "SceneCode");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, mode3_result_state) == 24, "mode 3 state");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, round_flags) == 32, "RoundFlags");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, stage) == 48, "+48 stage");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, cpu_level) == 56, "+56 CPU level");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, word_64) == 64, "+64");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, rounds_to_win) == 60, "+60 rounds to win");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, main_fighters) == 124, "+124 main fighters");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, time_limit) == 68, "+68 time limit");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, battle_counter) == 92, "+92 battle counter");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, table_index) == 96, "+96 table index");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, rule_id) == 100, "+100 rule id");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, side_records) == 132, "+132 side records");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, no_draw) == 260, "+260");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, scores) == 276, "+276 score records");
SHARED_STATIC_ASSERT(sizeof(ScoreRecord) == 24, "ScoreRecord is 24 bytes");
SHARED_STATIC_ASSERT(sizeof(IdList) == 24, "IdList is 24 bytes");
SHARED_STATIC_ASSERT(sizeof(PlayerSlot) == 372, "PlayerSlot is 372 bytes");
SHARED_STATIC_ASSERT(__builtin_offsetof(PlayerSlot, character) == 0x02, "slot +0x02");
SHARED_STATIC_ASSERT(__builtin_offsetof(PlayerSlot, entry_flags) == 0x08, "slot +0x08");
SHARED_STATIC_ASSERT(__builtin_offsetof(PlayerSlot, loadout_index) == 0x0C, "slot +0x0C");
SHARED_STATIC_ASSERT(__builtin_offsetof(PlayerSlot, name) == 0x10, "slot +0x10");
SHARED_STATIC_ASSERT(__builtin_offsetof(PlayerSlot, item_b) == 0x28, "slot +0x28");
SHARED_STATIC_ASSERT(__builtin_offsetof(PlayerSlot, item_a) == 0x2C, "slot +0x2C");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, player_slots) == 0xC60, "+0xC60 player slots");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, pair_names) == 0x12FC, "+0x12FC pair names");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, start_mark) == 3156, "start mark");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, camera) == 4656, "camera");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, network_word) == 4660, "network word");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, setup_word_4844) == 4844, "+4844");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, setup_word_4856) == 4856, "+4856");

#endif
