/*
 * Writes the virtual pad of a computer fighter, whose state comes from CpuStateOf; without a state
 * nothing is written. The plain setters change the buttons word at once, while holds and waits are
 * called again and again, return 1 on the call that ends them, and keep their count in the state's
 * single `wait` field. Zero there means nothing is counting, so a hold called while a wait is
 * still counting carries on with the remaining count. Held buttons are a second layer, which holds
 * add in and CpuHeldTick presses and expires.
 */
#include "fighters/cpu/cpu_pad.h"

#include "fighters/cpu/cpu_state.h"
#include "fighters/cpu/cpu_tables.h"

namespace {

constexpr uint32_t kBeingHit = 0x100000;

// The random length of a hold or wait: (draw of 0-255 x frames >> 8) + 1.
int16_t drawn_length(CpuAiState* s, int32_t frames) {
  // For positive frames the result runs from 1 to frames: with 30, a draw of 128 gives (3840 >> 8)
  // + 1 = 16 and a draw of 255 gives 30.
  return static_cast<int16_t>((CpuRandRange(s, 0, 256) * frames >> 8) + 1);
}

int32_t hold(CpuAiState* s, int16_t start, uint32_t bits) {
  if (s->wait == 0) s->wait = start;
  // The count drops before the test, so a start of 4 presses on three calls and ends on the
  // fourth.
  --s->wait;
  if (s->wait > 0) {
    s->pad.buttons |= bits | s->held_buttons;
    return 0;
  }
  s->wait = 0;
  // Assigned, not masked: other bits set in the word are dropped as well, leaving just the held
  // buttons.
  s->pad.buttons = s->held_buttons;
  return 1;
}

int32_t wait(CpuAiState* s, int16_t start) {
  if (s->wait == 0) s->wait = start;
  --s->wait;
  if (s->wait > 0) return 0;
  s->wait = 0;
  return 1;
}

// The divisor's shift of a level-shortened wait; -1 for a kind that keeps the length.
int32_t divisor_shift(int32_t kind) {
  switch (kind) {
    case 32: return 3;
    case 16: return 4;
    case 8: return 5;
    case 4: return 6;
    default: return -1;
  }
}

}  // namespace

extern "C" {

void CpuPadSet(FighterObject* fighter, uint32_t bits) {
  if (CpuAiState* s = CpuStateOf(fighter)) s->pad.buttons = bits;
}
void CpuPadOr(FighterObject* fighter, uint32_t bits) {
  if (CpuAiState* s = CpuStateOf(fighter)) s->pad.buttons |= bits;
}
void CpuPadClear(FighterObject* fighter, uint32_t bits) {
  if (CpuAiState* s = CpuStateOf(fighter)) s->pad.buttons &= ~bits;
}
void CpuPadMask(FighterObject* fighter, uint32_t bits) {
  if (CpuAiState* s = CpuStateOf(fighter)) s->pad.buttons &= bits;
}
// The script's raw forms: a fighter without a state would otherwise write near address 0.
void CpuPadOrRaw(FighterObject* fighter, uint32_t bits) { CpuPadOr(fighter, bits); }
void CpuPadClearRaw(FighterObject* fighter, uint32_t bits) { CpuPadClear(fighter, bits); }

void CpuPadReset(FighterObject* fighter) {
  CpuAiState* s = CpuStateOf(fighter);
  if (s == nullptr) return;
  s->pad.buttons = kCpuPadReleased;
  s->held_buttons = 0;
  s->held_frames = 0;
  s->wait = 0;
  s->sub_state = 0;
}

// Without a state this returns 0, so a caller looping on it sees no end; the waits return 1 in
// that case.
int32_t CpuPadHold(FighterObject* fighter, int16_t frames, uint32_t bits) {
  CpuAiState* s = CpuStateOf(fighter);
  if (s == nullptr) return 0;
  return hold(s, s->wait == 0 ? static_cast<int16_t>(frames + 1) : s->wait, bits);
}

int32_t CpuPadHoldRandom(FighterObject* fighter, int16_t frames, uint32_t bits) {
  CpuAiState* s = CpuStateOf(fighter);
  if (s == nullptr) return 0;
  // The length is drawn only when nothing is counting; later calls pass the running count and use
  // up no random number.
  return hold(s, s->wait == 0 ? drawn_length(s, frames) : s->wait, bits);
}

void CpuHeldSet(FighterObject* fighter, int32_t frames, uint32_t bits) {
  CpuAiState* s = CpuStateOf(fighter);
  if (s == nullptr) return;
  s->held_buttons = bits;
  s->held_frames = static_cast<int16_t>(frames);
}

void CpuHeldClear(FighterObject* fighter) {
  CpuAiState* s = CpuStateOf(fighter);
  if (s == nullptr) return;
  s->held_buttons = 0;
  s->held_frames = 0;
}

void CpuHeldTick(FighterObject* fighter) {
  CpuAiState* s = CpuStateOf(fighter);
  if (s == nullptr) return;
  if ((fighter->status[kFighterStatus532] & kBeingHit) != 0) {
    // A hit empties the whole buttons word, not just the held bits, and ends the hold early.
    s->pad.buttons = 0;
    s->held_buttons = 0;
    s->held_frames = 0;
    return;
  }
  if (s->held_frames <= 0) return;
  s->pad.buttons |= s->held_buttons;
  // The tick that reaches 0 clears the word it has just pressed into, so held_frames of 3 leaves
  // the buttons down after two ticks.
  if (--s->held_frames == 0) {
    s->pad.buttons = 0;
    s->held_buttons = 0;
  }
}

int32_t CpuWait(FighterObject* fighter, int32_t frames) {
  CpuAiState* s = CpuStateOf(fighter);
  if (s == nullptr) return 1;
  return wait(s, s->wait == 0 ? static_cast<int16_t>(frames + 1) : s->wait);
}

int32_t CpuWaitRandom(FighterObject* fighter, int16_t frames) {
  CpuAiState* s = CpuStateOf(fighter);
  if (s == nullptr) return 1;
  return wait(s, s->wait == 0 ? drawn_length(s, frames) : s->wait);
}

int32_t CpuWaitByLevel(FighterObject* fighter, int32_t frames, int32_t divisor_kind) {
  CpuAiState* s = CpuStateOf(fighter);
  if (s == nullptr) return 1;
  int16_t start = s->wait;
  if (start == 0) {
    int32_t length = (frames * CpuRandRange(s, 0, 256) >> 8) + 1;
    const int32_t shift = divisor_shift(divisor_kind);
    // With 60 frames, a draw of 128, kind 32 and level 16, the length 31 is divided by (16 >> 3) +
    // 1 = 3, giving 10. A quotient of 0 ends the wait on this same call.
    if (shift >= 0) length /= (CpuGetLevel(s) >> shift) + 1;
    start = static_cast<int16_t>(length);
  }
  return wait(s, start);
}

// The gates in cpu_queries.cpp count in this same field, so a script that uses both shares one
// number.
void CpuStepSet(FighterObject* fighter, int32_t value) {
  if (CpuAiState* s = CpuStateOf(fighter)) s->step = static_cast<int16_t>(value);
}
void CpuStepAdvance(FighterObject* fighter) {
  if (CpuAiState* s = CpuStateOf(fighter)) ++s->step;
}

int32_t CpuCounterSet(FighterObject* fighter, int32_t counter, int32_t value, int32_t mode) {
  CpuAiState* s = CpuStateOf(fighter);
  // A counter outside 0-3 would write past the four (script operands).
  if (s == nullptr || counter < 0 || counter >= kCpuScriptCounters) return 0;
  int16_t& c = s->knowledge.counters[counter];
  switch (mode) {
    case 0: c = static_cast<int16_t>(value); break;
    case 1: c = static_cast<int16_t>(c + value); break;
    case 2: c = static_cast<int16_t>(c - value); break;
    default: return 0;
  }
  // The stored 16-bit value; a result of 0 can also mean a refused counter or mode.
  return c;
}

}  // extern "C"
