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

/* A side's state and results (64 bytes, side s at +132 + 64 s). The records of sides 2 and 3
   share their bytes with the words that follow side 1's record. */
typedef struct SideResult {
  int32_t state;                /* +0: side state 0-6 */
  int32_t character;            /* +4 */
  int32_t variant;              /* +8 */
  int32_t timer;                /* +12 */
  uint32_t flags;               /* +16: 0x1 timer held, 0x4, 0x10, 0x40; 0x20 a score battle's outcome */
  int32_t score_copies[3];      /* +20: the counted side's score words +0, +8, +12 */
  int32_t result_word;          /* +32 */
  int32_t life_percent_sum;     /* +36: the winner's life left in percent, summed over won rounds */
  int32_t round_ticks_total;    /* +40: ticks of all finished rounds */
  int32_t untouched_wins[2];    /* +44: in side 0's record only, of sides 0 and 1 */
  int32_t rounds_won;           /* +52 */
  int32_t special_wins;         /* +56: rounds won with the special finish */
  int32_t wins_in_time;         /* +60: rounds won before the clock ran out */
} SideResult;

/* A goal condition (136 bytes); free while its handler word is 0. */
typedef struct GoalCondition {
  uint32_t flags;               /* +0: 0x1 met, 0x2 suspended, ... */
  int32_t handler_index;        /* +4: 1-34 */
  uint32_t handler;             /* +8 */
  int32_t times_met;            /* +12 */
  int32_t times_required;       /* +16: negative never latches */
  uint32_t last_fighter;        /* +20 */
  int32_t int_params[24];       /* +24 */
  float float_params[4];        /* +120 */
} GoalCondition;

enum { kGoalLists = 5, kGoalConditions = 4 };

/* The goal-condition state (2,784 bytes): a head, then five lists of four conditions. */
typedef struct GoalState {
  uint32_t flags;               /* +0: 0x2 marking disabled, 0x4 a chain in progress, 0x20 quiet finish */
  int32_t mode_word;            /* +4: copied by the reset */
  uint32_t word_8;              /* +8 */
  int32_t chain_matches;        /* +12 */
  int32_t frames;               /* +16: frames evaluated */
  int32_t word_20;              /* +20: -1 after the reset */
  int32_t successes;            /* +24 */
  int32_t success_limit;        /* +28: 0 none */
  uint32_t word_32;             /* +32 */
  int32_t word_36;              /* +36: -1 after the clear */
  uint8_t reserved_40[24];      /* +40 */
  GoalCondition lists[kGoalLists][kGoalConditions]; /* +64 */
} GoalState;

/* One taker of the battle's roster (12 bytes): a player, its tag partner or an extra member. */
typedef struct RosterEntry {
  int16_t character;            /* +0 */
  uint8_t costume;              /* +2 */
  uint8_t player;               /* +3: the player entry 0-3 */
  uint8_t partner;              /* +4: 1 the player's tag partner */
  uint8_t reserved_5[3];        /* +5: cleared */
  int32_t extra;                /* +8: the extra member 0-3; -1 the player or the partner */
} RosterEntry;

enum { kBattleRosterEntries = 12 };

/* Everyone who takes part in the battle, as the battle scripts walk them (160 bytes). */
typedef struct BattleRoster {
  int32_t count;                /* +0 */
  int32_t cursor;               /* +4: the current entry */
  int32_t words[2];             /* +8, +12: script words; +8 the reference entry of "differs" */
  RosterEntry entries[kBattleRosterEntries]; /* +16: cleared before each build */
} BattleRoster;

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
  uint32_t options;             /* +36: bit 0 the hair and cloth swing; bits 0x1, 0x2 cleared at mode start */
  uint32_t setup_flags;         /* +40: 0x200 the match set-up ran */
  uint32_t outcome_marks;       /* +44: 0x2 a final result was reported */
  /* The stage record (+48 .. +131): stage, rounds and clock. */
  int32_t stage;                /* +48: the stage id of the battle */
  uint32_t stage_object;        /* +52 */
  int32_t cpu_level;            /* +56: the computer players' level 0-255 */
  int32_t rounds_to_win;        /* +60: 1 or 2 */
  int32_t word_64;              /* +64: rounds finished without a match winner */
  int32_t time_limit;           /* +68: time left in ticks (seconds x 30), -1 none; the HUD's record time */
  uint8_t counters_mark;        /* +72: 1 after the stage counters' reset */
  uint8_t reserved_73[3];       /* +73 */
  int32_t stage_counters[2];    /* +76, +80: cleared by the stage counters' reset */
  int16_t human_battles;        /* +84: the human player's battles in the current rule of mode 3 */
  uint8_t reserved_86[2];       /* +86 */
  int32_t word_88;              /* +88: cleared at mode start */
  int32_t battle_counter;       /* +92: the battle of the run; the HUD's count in game mode 5 */
  int32_t table_index;          /* +96: the record of the mode table; the run's stage index */
  int32_t rule_id;              /* +100: the current rule of game mode 3 */
  int32_t word_104;             /* +104 */
  int32_t mode3_scene;          /* +108: the scene number of the mode-3 stage start */
  uint8_t reserved_112[4];      /* +112 */
  uint32_t mode3_stage_flags;   /* +116 */
  int32_t round_ticks;          /* +120: ticks of the current round */
  int32_t main_fighters;        /* +124: the battle's players */
  int32_t fighter_objects;      /* +128 */
  union {
    SideResult side_results[4]; /* +132 .. +387 */
    struct {
      uint8_t side_bytes[128];  /* +132: the records of sides 0 and 1 */
      int32_t no_draw;          /* +260: non-zero, the frame draws nothing */
      uint32_t word_264;        /* +264 */
      uint32_t fog_owner;       /* +268: the fighter whose action owns the fog; also stops the clash flash */
      int32_t fog_action;       /* +272 */
      ScoreRecord scores[kScoreRecords]; /* +276 */
      GoalState goals;          /* +372 .. +3155 */
    };
  };
  int32_t start_mark;           /* +3156: 1 after the clear */
  uint8_t reserved_3160[8];     /* +3160 .. +3167 */
  PlayerSlot player_slots[kBattlePlayers]; /* +0xC60: the players' battle records */
  uint32_t camera;              /* +4656: the battle camera object, 0 when none */
  int32_t network_word;         /* +4660 */
  BattleRoster roster;          /* +4664 .. +4823 */
  uint8_t reserved_4824[8];     /* +4824 .. +4831 */
  int32_t infinite_gauge;       /* +4832: in game mode 8, keeps the gauges full */
  int32_t tag_meters_full;      /* +4836: in game mode 8, keeps both side meters full */
  uint8_t reserved_4840[4];     /* +4840 .. +4843 */
  int32_t setup_word_4844;      /* +4844: 9 makes a table battle of three a team battle */
  uint8_t reserved_4848[4];     /* +4848 */
  int32_t setup_word_4852;      /* +4852 */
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
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, side_results) == 132, "+132 side results");
SHARED_STATIC_ASSERT(sizeof(SideResult) == 64, "SideResult is 64 bytes");
SHARED_STATIC_ASSERT(__builtin_offsetof(SideResult, flags) == 16, "SideResult +16");
SHARED_STATIC_ASSERT(__builtin_offsetof(SideResult, result_word) == 32, "SideResult +32");
SHARED_STATIC_ASSERT(__builtin_offsetof(SideResult, untouched_wins) == 44, "SideResult +44");
SHARED_STATIC_ASSERT(__builtin_offsetof(SideResult, wins_in_time) == 60, "SideResult +60");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, options) == 36, "+36");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, setup_flags) == 40, "+40");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, outcome_marks) == 44, "+44");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, counters_mark) == 72, "+72");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, stage_counters) == 76, "+76");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, human_battles) == 84, "+84");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, word_88) == 88, "+88");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, word_104) == 104, "+104");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, mode3_scene) == 108, "+108");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, mode3_stage_flags) == 116, "+116");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, round_ticks) == 120, "+120 round ticks");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, fighter_objects) == 128, "+128");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, fog_owner) == 268, "+268 fog owner");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, fog_action) == 272, "+272 fog action");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, goals) == 372, "+372 goal state");
SHARED_STATIC_ASSERT(sizeof(GoalState) == 2784, "GoalState is 2784 bytes");
SHARED_STATIC_ASSERT(sizeof(GoalCondition) == 136, "GoalCondition is 136 bytes");
SHARED_STATIC_ASSERT(__builtin_offsetof(GoalState, frames) == 16, "GoalState +16");
SHARED_STATIC_ASSERT(__builtin_offsetof(GoalState, success_limit) == 28, "GoalState +28");
SHARED_STATIC_ASSERT(__builtin_offsetof(GoalState, lists) == 64, "GoalState lists");
SHARED_STATIC_ASSERT(__builtin_offsetof(GoalCondition, float_params) == 120, "GoalCondition +120");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, roster) == 4664, "+4664 roster");
SHARED_STATIC_ASSERT(sizeof(BattleRoster) == 160, "BattleRoster is 160 bytes");
SHARED_STATIC_ASSERT(sizeof(RosterEntry) == 12, "RosterEntry is 12 bytes");
SHARED_STATIC_ASSERT(__builtin_offsetof(RosterEntry, partner) == 4, "RosterEntry +4");
SHARED_STATIC_ASSERT(__builtin_offsetof(RosterEntry, extra) == 8, "RosterEntry +8");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleRoster, entries) == 16, "BattleRoster +16");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, infinite_gauge) == 4832, "+4832");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, tag_meters_full) == 4836, "+4836");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, setup_word_4852) == 4852, "+4852");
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
