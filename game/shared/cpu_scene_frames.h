/* The computer player's record of a frame in the two-fighter scene, written by the guest's
   driver and read by the host test: what the computer fighter's step read of both fighters,
   the game's seed around the step, and its state after the step. */
#ifndef SHARED_CPU_SCENE_FRAMES_H
#define SHARED_CPU_SCENE_FRAMES_H

#include <stdint.h>

#include "shared/shared_assert.h"

enum { kCpuSceneMaxFrames = 400 };

/* A fighter's words as the step read them. */
typedef struct CpuSceneFighter {
  uint32_t s532, s540, s548, s552, s560;
  int32_t action;
  float position[3];
  int32_t character;
  float gauge;               /* +656 */
  int32_t guard_stun;        /* +11208 */
  uint32_t set_state;        /* the attack set's +0 */
  uint32_t set_option;       /* its +36 */
  float set_start_delay;     /* its +4 */
  float set_ended_time;      /* its +296 */
  float life_ratio;
  uint32_t targets_other;    /* 1 when its opponent (+11372) is the other fighter */
} CpuSceneFighter;

typedef struct CpuSceneFrame {
  CpuSceneFighter cpu, opponent;
  uint32_t game_seed_before, game_seed_after;
  uint32_t buttons;          /* the virtual pad's +16 */
  uint32_t flags;            /* the situation flags */
  uint32_t plan_flags;
  uint32_t current, previous;  /* the plan records as words */
  int32_t seed, level, plan_idle, wait, queued, delay, delay_priority, sub_state;
  int32_t guard_count, attack_count, hits_taken;
  float shot_distance, volume_distance, opponent_flat, opponent_distance;
  int32_t guards_standing, guards_crouching, guards_and_attacks, frames_0x20, moves_a, moves_b;
  int32_t recovery, allowance, impatience;
  int32_t react, step, register2, register21;
} CpuSceneFrame;

SHARED_STATIC_ASSERT(sizeof(CpuSceneFighter) == 72, "CpuSceneFighter");
SHARED_STATIC_ASSERT(sizeof(CpuSceneFrame) == 2 * 72 + 35 * 4, "CpuSceneFrame");

#endif
