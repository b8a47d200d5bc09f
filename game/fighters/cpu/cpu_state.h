// A computer fighter's state: its own generator and virtual pad, the timed holds and waits,
// the plan records, the strength level, the behaviour's modifier block and the situation
// record the decisions read. Taken from the main heap, one per computer fighter (+11116).
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"
#include "shared/pad_records.h"

SDK_EXTERN_C_BEGIN

enum { kCpuPlanQueue = 16, kCpuScriptCounters = 4, kCpuCandidateLimit = 256 };
enum : uint8_t { kCpuNoPlan = 255 };

// Plan record flags.
enum : uint16_t {
  kCpuPlanValid = 0x1,
  kCpuPlanHoldsCommit = 0x2,
  kCpuPlanBlocksReplace = 0x4,
  kCpuPlanUrgent = 0x8,
  kCpuPlanUrgentLow = 0x10,
  kCpuPlanOnlyUrgent = 0x100,
};

// Plan flags of the state (+148).
enum : uint32_t {
  kCpuPlanEventPending = 0x1,
  kCpuPlanEventEnd = 0x2,
  kCpuPlanCurrent = 0x4,
  kCpuPlanJustEnded = 0x8,
  kCpuPlanDelayRunning = 0x10,
  kCpuPlanCommitHeld = 0x20,
  kCpuPlanReplaceBlocked = 0x40,
};

struct CpuPlanRecord {
  uint16_t flags;
  uint8_t priority;
  uint8_t id;  // 255 none
};
static_assert(sizeof(CpuPlanRecord) == 4);

struct CpuModifierEntry {
  int16_t condition;
  int16_t percent;
};

// Copied from the behaviour's script data when it starts.
struct CpuModifierBlock {
  uint32_t word;
  CpuModifierEntry seven[7];  // +4
  CpuModifierEntry six[6];    // +32
};
static_assert(sizeof(CpuModifierBlock) == 56);
static_assert(__builtin_offsetof(CpuModifierBlock, six) == 32);

// One entry of a behaviour's candidate list; kind 64 ends the list.
struct CpuCandidate {
  uint32_t mask;        // the value the test kinds 14, 16 and 19 compare
  uint8_t kind;         // +4
  uint8_t pad_5[3];
  uint16_t conditions;  // +8: the modifier lookup's bits; bit 0 also the situation terms
  uint8_t pad_10[3];
  uint8_t priority;     // +13: of the attached plan's delay
  int16_t delay;        // +14: frames, 0 queues at once
  CpuPlanRecord plan;   // +16
};
static_assert(sizeof(CpuCandidate) == 20);
static_assert(__builtin_offsetof(CpuCandidate, kind) == 4);
static_assert(__builtin_offsetof(CpuCandidate, conditions) == 8);
static_assert(__builtin_offsetof(CpuCandidate, priority) == 13);
static_assert(__builtin_offsetof(CpuCandidate, delay) == 14);
static_assert(__builtin_offsetof(CpuCandidate, plan) == 16);
enum : uint8_t { kCpuCandidateEnd = 64 };

// A move table entry, the entry of action a at 24 x (a - 128).
struct CpuMoveEntry {
  int32_t word0;
  int32_t word1;
  int32_t word2;
  int32_t word3;
  int32_t word4;  // 0 counts the move as in reach
  float reach;
};
static_assert(sizeof(CpuMoveEntry) == 24);
static_assert(__builtin_offsetof(CpuMoveEntry, word3) == 12);
static_assert(__builtin_offsetof(CpuMoveEntry, reach) == 20);

// What the computer player knows of the fight, refreshed by the situation pass.
struct CpuKnowledge {
  uint32_t flags;
  uint32_t word_4;
  uint16_t word_8;
  uint8_t guard_count;     // +10: own guards since the opponent was last hit or stopped attacking
  uint8_t attack_count;    // +11: the opponent's guarded and action-55 attacks since it was last hit
  uint8_t byte_12;
  uint8_t hits_taken;      // +13: hits taken since the opponent was last hit
  int16_t counters[kCpuScriptCounters];  // +14
  uint8_t pad_22[2];
  int32_t word_24;
  float shot_distance;     // +28: from the own body node to the nearest shot, 0 none
  float shot_flat;         // +32: horizontal, from the own position
  float volume_distance;   // +36: to the nearest active attack volume, 0 none
  float opponent_flat;     // +40
  float opponent_distance; // +44
  float companion_flat;    // +48: to the opponent's next companion
  const CpuCandidate* candidates;  // +52
  int32_t guards_standing; // +56
  int32_t guards_crouching;  // +60
  int32_t guards_and_attacks;  // +64
  int32_t opponent_frames_0x20;  // +68
  int32_t word_72;
  int32_t moves_a;         // +76: decisions for 144 and 147 in the 31-frame window
  int32_t moves_b;         // +80: for 145 and 148 in the 91-frame window
  int32_t cycle_a;         // +84
  int32_t cycle_b;         // +88
  int32_t cycle_c;         // +92
  int32_t allowance_base;  // +96
  int32_t allowance;       // +100
  int32_t impatience;      // +104
  float shot_cosine;       // +108
  float shot_cross[3];     // +112
  float shot_size;         // +124
  uint8_t shot_test;       // +128
  uint8_t pad_129[3];
  int32_t shot_tag;        // +132
  int32_t shot_word;       // +136
  int32_t shot_set_word;   // +140
  uint8_t extra_volume[28];  // +144: copy of the opponent's nearest active extra volume
  float extra_distance;    // +172
  uint8_t reserved_176[32];
  uint8_t extra_near;      // +208
  uint8_t pad_209[3];
  int32_t exposure;        // +212
  int32_t word_216;        // +216
  int32_t recovery;        // +220
  uint8_t tail[32];        // +224
};
static_assert(sizeof(CpuKnowledge) == 256);
static_assert(__builtin_offsetof(CpuKnowledge, counters) == 14);
static_assert(__builtin_offsetof(CpuKnowledge, shot_distance) == 28);
static_assert(__builtin_offsetof(CpuKnowledge, candidates) == 52);
static_assert(__builtin_offsetof(CpuKnowledge, guards_standing) == 56);
static_assert(__builtin_offsetof(CpuKnowledge, moves_a) == 76);
static_assert(__builtin_offsetof(CpuKnowledge, allowance_base) == 96);
static_assert(__builtin_offsetof(CpuKnowledge, shot_cosine) == 108);
static_assert(__builtin_offsetof(CpuKnowledge, shot_size) == 124);
static_assert(__builtin_offsetof(CpuKnowledge, shot_tag) == 132);
static_assert(__builtin_offsetof(CpuKnowledge, extra_volume) == 144);
static_assert(__builtin_offsetof(CpuKnowledge, extra_distance) == 172);
static_assert(__builtin_offsetof(CpuKnowledge, extra_near) == 208);
static_assert(__builtin_offsetof(CpuKnowledge, exposure) == 212);
static_assert(__builtin_offsetof(CpuKnowledge, recovery) == 220);
static_assert(__builtin_offsetof(CpuKnowledge, tail) == 224);

struct CpuAiState {
  uint32_t flags;             // bit 0 set at creation
  int32_t slot;               // +4
  int32_t word_8;
  FighterObject* fighter;     // +12
  FighterObject* target;      // +16
  PadRecord pad;              // +20: the virtual pad
  int32_t seq_frames;         // +124: frames of the input sequence's step
  const int32_t* seq;         // +128: pairs {buttons, frames}, -1 ends; null none
  uint8_t reserved_132[16];
  uint32_t plan_flags;        // +148
  int16_t style;              // +152: the fighter's controller kind
  int16_t word_154;
  int32_t seed;               // +156
  int32_t word_160;
  uint32_t held_buttons;      // +164
  int32_t held_frames;        // +168
  int32_t plan_idle;          // +172: frames since the plans last ran, 0..9999
  int16_t word_176;
  int16_t wait;               // +178: shared by the waits and holds
  int16_t step;               // +180: the gates' step counter
  int16_t word_182;
  uint8_t queued;             // +184
  uint8_t delay_priority;     // +185
  int16_t delay;              // +186
  CpuPlanRecord current;      // +188
  CpuPlanRecord previous;     // +192
  CpuPlanRecord queue[kCpuPlanQueue];  // +196
  int32_t level;              // +260: 0-255
  int32_t base_level;         // +264
  int32_t level_bonus;        // +268
  int16_t sub_state;          // +272: the running reaction's decision, 0 not rolled
  int16_t word_274;
  int32_t word_276;
  CpuModifierBlock modifiers; // +280
  CpuKnowledge knowledge;     // +336
  uint8_t state_byte;         // +592
  uint8_t pad_593[3];
};
static_assert(sizeof(CpuAiState) == 596);
static_assert(__builtin_offsetof(CpuAiState, pad) == 20);
static_assert(__builtin_offsetof(CpuAiState, seq_frames) == 124);
static_assert(__builtin_offsetof(CpuAiState, seq) == 128);
static_assert(__builtin_offsetof(CpuAiState, plan_flags) == 148);
static_assert(__builtin_offsetof(CpuAiState, style) == 152);
static_assert(__builtin_offsetof(CpuAiState, seed) == 156);
static_assert(__builtin_offsetof(CpuAiState, held_buttons) == 164);
static_assert(__builtin_offsetof(CpuAiState, plan_idle) == 172);
static_assert(__builtin_offsetof(CpuAiState, wait) == 178);
static_assert(__builtin_offsetof(CpuAiState, step) == 180);
static_assert(__builtin_offsetof(CpuAiState, queued) == 184);
static_assert(__builtin_offsetof(CpuAiState, delay) == 186);
static_assert(__builtin_offsetof(CpuAiState, current) == 188);
static_assert(__builtin_offsetof(CpuAiState, previous) == 192);
static_assert(__builtin_offsetof(CpuAiState, queue) == 196);
static_assert(__builtin_offsetof(CpuAiState, level) == 260);
static_assert(__builtin_offsetof(CpuAiState, sub_state) == 272);
static_assert(__builtin_offsetof(CpuAiState, modifiers) == 280);
static_assert(__builtin_offsetof(CpuAiState, knowledge) == 336);
static_assert(__builtin_offsetof(CpuAiState, knowledge.counters) == 350);
static_assert(__builtin_offsetof(CpuAiState, state_byte) == 592);

// The fighter's state, null without one.
static inline CpuAiState* CpuStateOf(const FighterObject* fighter) {
  return fighter != 0 ? reinterpret_cast<CpuAiState*>(fighter->cpu_state) : 0;
}

// Creates the fighter's state (seeded from the game's generator); null when the fighter is
// missing, already has one, or the heap is full.
CpuAiState* CpuCreateState(FighterObject* fighter);
// The object table rebuilt from the four team lists, a state for every computer fighter.
void CpuAssignStates(void);

// The state's own generator: 0..32767.
int32_t CpuRand(CpuAiState* state);
// lo + ((draw x (hi - lo)) >> 15), unsigned.
int32_t CpuRandRange(CpuAiState* state, int32_t lo, int32_t hi);
// The level within 0..255.
int32_t CpuGetLevel(const CpuAiState* state);
// The level's table row, level / 16.
int32_t CpuLevelRow(const CpuAiState* state);

SDK_EXTERN_C_END
