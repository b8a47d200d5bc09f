// The six status slots: added, cleared, summed and multiplied, reset and expired.
#include "battle/battle_activity.h"
#include "battle/battle_state.h"
#include "battle/btl_vitals.h"
#include "battle/motion_rate.h"
#include "battle/player_entries.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_status.h"
#include "sdk/string.h"

namespace {

constexpr int32_t kFree = -1, kBaseKind = 0, kStackKind = 7, kDrainKind = 15, kStackTop = 12;
constexpr uint32_t kLeftOutWhileStopped = 0x800, kTimerHeldWhileStopped = 0x1000, kTimerHeldWhileGuarding = 0x100;
constexpr uint32_t kKeptByReset1 = 0x200, kKeptByReset3 = 0x400;

template <float FighterStatusSlot::*value>
float product(const FighterObject* f) {
  float p = 1.0f;
  if (f == nullptr) return p;
  for (const FighterStatusSlot& s : f->status_slots) {
    // Used slots of 1.5 and 0.5 give 0.75, and a fighter with no used slot keeps the neutral 1.0.
    if (s.kind != kFree) p *= s.*value;
  }
  return p;
}

FighterStatusSlot* find_kind(FighterObject* f, int32_t kind) { return ChrStatusFind(f, kind); }

// Whether an end condition of the slot's flags holds (in the order of the flags).
bool ends(const FighterObject* f, const FighterStatusSlot& s) {
  // Flags 0x10, 0x40 and 0x80 end the slot when status bits are missing, while 0x4 and 0x8 end it
  // when a bit is set. Flag 0x2 compares with the action that ChrStatusAdd recorded. A slot with
  // none of the low eight flags can end only by its timer.
  const uint32_t flags = s.flags, s532 = f->status[kFighterStatus532];
  if ((flags & 0x1) != 0 && (GameBattle.round_flags & 0x20004) != 0) return true;
  if ((flags & 0x2) != 0 && f->action != s.action) return true;
  if ((flags & 0x4) != 0 && (s532 & 0x100000) != 0) return true;
  if ((flags & 0x8) != 0 && (s532 & 0x20000) != 0) return true;
  if ((flags & 0x10) != 0 && (s532 & 0x2000) == 0) return true;
  if ((flags & 0x20) != 0 && BtlGetGauge(f) <= 0.0001f) return true;
  if ((flags & 0x40) != 0 && (f->status[kFighterStatus560] & 0x18000) == 0) return true;
  return (flags & 0x80) != 0 && (s532 & 0x18) == 0 && (f->status[kFighterStatus540] & 0x4) == 0;
}

// The slot's timer runs: true when it ran out and the slot ended.
bool timer_ran_out(const FighterObject* f, FighterStatusSlot& s, bool stopped) {
  // A timer of 0 or less means no time limit, so such a slot never runs out here. A timer of 2
  // survives one call and runs out on the second.
  if (s.timer <= 0 || ((s.flags & kTimerHeldWhileStopped) != 0 && stopped)) return false;
  if (--s.timer > 0) return false;
  if ((s.flags & kTimerHeldWhileGuarding) != 0 && (f->status[kFighterStatus532] & 0x2000) != 0) {
    // Back to 1 so that the next running call reaches 0 and tests the status bit again. Left at 0,
    // the slot would count as having no time limit.
    s.timer = 1;
    return false;
  }
  return true;
}

// Only ever raises the flag, so one result can gather over several objects.
void stopped_visit(FighterObject* o, bool& any) {
  if ((o->state_flags & kFighterRemoved) != 0) return;
  if (BtlIsStopped(o, 0) != 0 || (o->status[kFighterStatus532] & 0x3000000) != 0) any = true;
}

}  // namespace

extern "C" {

void ChrStatusClear(FighterStatusSlot* s) {
  if (s == nullptr) return;
  memset(s, 0, sizeof *s);
  // Kind 0 is the base kind, so the zero fill alone would leave the slot in use.
  s->kind = kFree;
  // Multipliers must start neutral, because a zero in a used slot would make the whole product
  // zero.
  s->scale_d = s->gauge_scale = s->dealt_scale = s->taken_scale = s->motion_scale = 1.0f;
}

FighterStatusSlot* ChrStatusAdd(FighterObject* f, int32_t kind, uint32_t a, uint32_t b) {
  // A null fighter also yields null here, so f->action below is read only from a real one. Nothing
  // looks for an existing slot of the same kind, so duplicates can stand side by side;
  // ChrStatusFind then sees the lowest, and ChrStatusRemoveKind clears them all.
  FighterStatusSlot* s = find_kind(f, kFree);
  if (s == nullptr) return nullptr;
  ChrStatusClear(s);
  s->kind = kind;
  s->flags_a = a;
  s->flags_b = b;
  s->action = f->action;
  return s;
}

void ChrStatusRemoveKind(FighterObject* f, int32_t kind) {
  if (f == nullptr) return;
  for (FighterStatusSlot& s : f->status_slots) {
    if (s.kind == kind) ChrStatusClear(&s);
  }
}

float ChrStatusDealtScale(const FighterObject* f) { return product<&FighterStatusSlot::dealt_scale>(f); }
float ChrStatusTakenScale(const FighterObject* f) { return product<&FighterStatusSlot::taken_scale>(f); }
float ChrStatusScaleC(const FighterObject* f) { return product<&FighterStatusSlot::gauge_scale>(f); }
float ChrStatusScaleD(const FighterObject* f) { return product<&FighterStatusSlot::scale_d>(f); }

float ChrStatusMotionScale(const FighterObject* f) {
  if (f != nullptr && (f->status[kFighterStatus532] & 0x8000) != 0) return 1.0f;
  return product<&FighterStatusSlot::motion_scale>(f);
}

float ChrStatusSumA(const FighterObject* f) {
  if (f == nullptr) return 0.0f;
  // Asked once before the loop, since the answer may take a walk through every team list.
  const bool stopped = BtlAnyoneStopped() != 0;
  float sum = 0.0f;
  for (const FighterStatusSlot& s : f->status_slots) {
    if (s.kind != kFree && !((s.flags & kLeftOutWhileStopped) != 0 && stopped)) sum += s.value_a;
  }
  return sum;
}

float ChrStatusSumB(const FighterObject* f, int32_t all) {
  if (f == nullptr) return 0.0f;
  const bool stopped = BtlAnyoneStopped() != 0;
  float sum = 0.0f;
  for (const FighterStatusSlot& s : f->status_slots) {
    if (s.kind == kFree || ((s.flags & kLeftOutWhileStopped) != 0 && stopped)) continue;
    // With values 2 and -3, all = 0 gives -3 and any other value gives -1.
    if (all != 0 || s.value_b <= 0.0f) sum += s.value_b;
  }
  return sum;
}

void ChrStatusDrain(FighterObject* f, int32_t n) {
  if (f == nullptr || n <= 0) return;
  FighterStatusSlot* s = find_kind(f, kDrainKind);
  if (s == nullptr || s->timer < 0) return;
  // The cast drops the fraction of each call's product: rate 1.5 over 3 frames takes 4, and rate
  // 0.4 over 2 frames takes nothing.
  s->timer -= static_cast<int32_t>(s->drain_rate * static_cast<float>(n));
  if (s->timer <= 0) ChrStatusClear(s);
}

void ChrStatusAddStack(FighterObject* f, int32_t n) {
  FighterStatusSlot* s = find_kind(f, kStackKind);
  if (s == nullptr) return;
  f->reaction_count = 0;
  s->stack += n;
  // A stack of 10 plus 3 clears the slot, and the surplus is not carried over.
  if (s->stack >= kStackTop) ChrStatusClear(s);
}

void ChrStatusReset(FighterObject* f, int32_t type) {
  if (f == nullptr) return;
  for (FighterStatusSlot& s : f->status_slots) {
    if ((type == 1 && (s.flags & kKeptByReset1) != 0) || (type == 3 && (s.flags & kKeptByReset3) != 0)) continue;
    ChrStatusClear(&s);
  }
  // The new base slot goes into the lowest slot the loop freed; if all six were kept there is no
  // room and the set-up below is skipped.
  FighterStatusSlot* base = ChrStatusAdd(f, kBaseKind, 0, 0);
  if (base == nullptr) return;
  if (f->team >= 0 && f->team < kPlayerEntries) base->flags_a |= static_cast<uint32_t>(GamePlayerEntries.entries[f->team].word_4);
  if (GameBattle.game_mode == 1) {
    base->flags_a |= 1;
    base->gauge_scale = 6.0f;
  }
}

void ChrStatusExpire(FighterObject* f) {
  if (f == nullptr) return;
  const bool stopped = BtlAnyoneStopped() != 0;
  bool ended = false;
  for (FighterStatusSlot& s : f->status_slots) {
    if (s.kind == kFree) continue;
    // The timer is tested first and so counts down on each visit, even when an end condition then
    // clears the slot.
    if (timer_ran_out(f, s, stopped) || ends(f, s)) {
      ChrStatusClear(&s);
      ended = true;
    }
  }
  // Done once after the loop, when all ended slots are already back to neutral multipliers.
  if (ended && (f->status[kFighterStatus532] & 0x2000) == 0) ChrRestartMotionSpeed(f);
}

int32_t BtlAnyoneStopped(void) {
  // Hit-stop settles the answer without walking the lists.
  if (BtlAnyHitStop() != 0) return 1;
  bool any = false;
  for (int32_t team = 0; team < kTeamLists; ++team) {
    for (const TeamListNode* node = ChrTeamFirstNode(team); node != nullptr; node = node->next) {
      if (node->object != nullptr) stopped_visit(node->object, any);
    }
  }
  return any ? 1 : 0;
}

}  // extern "C"
