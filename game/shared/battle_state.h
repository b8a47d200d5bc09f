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
  kGameModeWireless = 7
};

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
  uint8_t reserved_36[224];     /* +36 .. +259 */
  int32_t no_draw;              /* +260: non-zero, the frame draws nothing */
  uint8_t reserved_264[2892];   /* +264 .. +3155 */
  int32_t start_mark;           /* +3156: 1 after the clear */
  uint8_t reserved_3160[1496];  /* +3160 .. +4655 */
  uint32_t camera;              /* +4656: the battle camera object, 0 when none */
  int32_t network_word;         /* +4660 */
  uint8_t reserved_4664[180];   /* +4664 .. +4843 */
  int32_t setup_word_4844;      /* +4844: written by the battle set-up of game data */
  uint8_t reserved_4848[60];    /* +4848 .. +4907 */
} BattleState;

SHARED_STATIC_ASSERT(sizeof(BattleState) == 4908, "BattleState is 4908 bytes");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, side_flags) == 4, "SideFlags");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, flow_phase) == 8, "FlowPhase");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, game_mode) == 12, "GameMode");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, game_sub_mode) == 16, "GameSubMode");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, scene_code) == 20, "SceneCode");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, mode3_result_state) == 24, "mode 3 state");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, round_flags) == 32, "RoundFlags");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, no_draw) == 260, "+260");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, start_mark) == 3156, "start mark");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, camera) == 4656, "camera");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, network_word) == 4660, "network word");
SHARED_STATIC_ASSERT(__builtin_offsetof(BattleState, setup_word_4844) == 4844, "+4844");

#endif
