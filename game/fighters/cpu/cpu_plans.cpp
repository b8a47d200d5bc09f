/*
 * Moves a computer fighter's plans from a queue into the one current plan and tells the script
 * when that plan starts and ends. Pushes fill the queue and may start a reaction delay; the commit
 * counts the delay down, picks and adopts a plan, then empties the queue. The pending and end bits
 * in plan_flags carry the handshake: adopting or asking for an end raises the pending bit, and
 * CpuPlanStep uses the end bit to tell which report is due.
 */
#include "fighters/cpu/cpu_plans.h"

namespace {

constexpr CpuPlanRecord kEmptyPlan = {0, 0, kCpuNoPlan};
constexpr uint32_t kPushesSuspended = 0x1;
constexpr uint16_t kAnyUrgent = kCpuPlanUrgent | kCpuPlanUrgentLow;

enum : uint32_t { kPlanResultRegister = 2, kPlanStepRegister = 21 };

// The plan queued with the same id takes the new one's urgency or the higher priority; false
// when none was queued.
bool merge_queued(CpuAiState* s, const CpuPlanRecord& r) {
  // A merge changes one thing at most: an urgent flag is added without touching the priority, and
  // the priority rises only for a plan that isn't urgent.
  for (int32_t i = 0; i < s->queued; ++i) {
    CpuPlanRecord& q = s->queue[i];
    if (q.id != r.id) continue;
    if ((r.flags & kCpuPlanUrgent) != 0) {
      q.flags |= kCpuPlanUrgent;
    } else if ((r.flags & kCpuPlanUrgentLow) != 0) {
      q.flags |= kCpuPlanUrgentLow;
    } else if (r.priority > q.priority) {
      q.priority = r.priority;
    }
    return true;
  }
  return false;
}

}  // namespace

extern "C" {

int32_t CpuPlanDelay(CpuAiState* state, int32_t frames) {
  if (frames <= 1) return frames;
  // With 30 frames, a level row of 5 and a draw of 7 the delay is 30 - (10 + 7) = 13.
  const int32_t d = frames - (CpuLevelRow(state) * 2 + CpuRandRange(state, 0, 16));
  return d < 1 ? 1 : d;
}

int32_t CpuPlanPush(CpuAiState* state, const CpuCandidate* entry, int32_t urgent) {
  // The full-queue test comes before the merge, so a full queue also refuses updates to plans it
  // already holds.
  if ((state->knowledge.flags & kPushesSuspended) != 0 || state->queued >= kCpuPlanQueue) return urgent;
  const CpuPlanRecord r = entry->plan;
  if (merge_queued(state, r)) return urgent;
  state->queue[state->queued++] = r;
  if ((r.flags & kAnyUrgent) != 0) {
    // An urgent plan cancels a running delay, so the delay doesn't hold back the next commit.
    state->plan_flags &= ~kCpuPlanDelayRunning;
    state->delay_priority = 0;
    state->delay = 0;
    return 1;
  }
  if (urgent != 0) return urgent;
  const int32_t d = CpuPlanDelay(state, entry->delay);
  if (d != 0) {
    state->plan_flags |= kCpuPlanDelayRunning;
    // A running delay is replaced only by a candidate of higher priority; on a tie the first one
    // stays.
    if (state->delay == 0 || state->delay_priority < entry->priority) {
      state->delay_priority = entry->priority;
      state->delay = static_cast<int16_t>(d);
    }
  }
  return urgent;
}

int32_t CpuPlanChoose(const CpuAiState* state) {
  const CpuPlanRecord& current = state->current;
  const bool event = (state->plan_flags & kCpuPlanEventPending) != 0;
  const bool only_urgent = (current.flags & kCpuPlanValid) != 0 && (current.flags & kCpuPlanOnlyUrgent) != 0;
  // The current plan defends its priority only while no event is pending; otherwise any priority
  // from 0 up can pass.
  int32_t bar = (current.flags & kCpuPlanValid) != 0 && !event ? current.priority : -1;
  int32_t chosen = -1;
  for (int32_t i = 0; i < state->queued; ++i) {
    const CpuPlanRecord& q = state->queue[i];
    const bool eligible = only_urgent ? (q.flags & kCpuPlanUrgent) != 0 : (q.flags & kAnyUrgent) != 0 || q.priority > bar;
    if (!eligible || !(event || (q.id != current.id && q.id != kCpuNoPlan))) continue;
    chosen = i;
    // Raising the bar makes equal priorities keep the earlier plan: against a current 4, a plain
    // queue of 6, 6, 9 picks the first 6 and then the 9. Urgent plans skip the comparison.
    bar = q.priority;
  }
  return chosen;
}

void CpuPlanAdopt(CpuAiState* state, int32_t index, SeqThread* thread) {
  const CpuPlanRecord q = state->queue[index];
  if (q.id == state->current.id) return;
  state->previous = state->current;
  state->current = q;
  state->current.flags |= kCpuPlanValid;
  state->plan_flags &= ~(kCpuPlanEventEnd | kCpuPlanCurrent | kCpuPlanCommitHeld | kCpuPlanReplaceBlocked);
  // Raised with the end bit cleared, the pending bit makes the next CpuPlanStep report a start.
  state->plan_flags |= kCpuPlanEventPending | kCpuPlanCurrent;
  if ((q.flags & kCpuPlanBlocksReplace) != 0) {
    state->plan_flags |= kCpuPlanReplaceBlocked;
  } else if ((q.flags & kCpuPlanHoldsCommit) != 0) {
    state->plan_flags |= kCpuPlanCommitHeld;
  }
  if (thread != nullptr) thread->r[kPlanResultRegister] = q.id;
}

void CpuPlanCommit(FighterObject* fighter, SeqThread* thread) {
  CpuAiState* s = CpuStateOf(fighter);
  if (s == nullptr) return;
  s->plan_flags &= ~kCpuPlanJustEnded;
  // This return leaves the queue as it is, so plans pile up until CpuPlanEnd lifts the hold.
  if ((s->plan_flags & kCpuPlanCommitHeld) != 0) return;
  if ((s->plan_flags & kCpuPlanDelayRunning) != 0) {
    if (s->delay != 0) {
      // A delay of 3 returns on two commits and lets the third one through; queued plans survive
      // meanwhile. The running flag is cleared by a later commit that finds the delay at 0.
      if (--s->delay > 0) return;
    } else {
      s->plan_flags &= ~kCpuPlanDelayRunning;
      s->delay_priority = 0;
    }
  }
  if (s->queued != 0) {
    if ((s->plan_flags & kCpuPlanReplaceBlocked) == 0) {
      const int32_t i = CpuPlanChoose(s);
      if (i >= 0) CpuPlanAdopt(s, i, thread);
    }
    // The queue is emptied even when replacement is blocked or nothing was chosen, so a plan must
    // be pushed again to be considered later.
    s->queued = 0;
    for (CpuPlanRecord& q : s->queue) q = kEmptyPlan;
  }
  ++s->plan_idle;
}

void CpuPlanEnd(CpuAiState* state) {
  state->plan_flags &= ~(kCpuPlanCurrent | kCpuPlanCommitHeld | kCpuPlanReplaceBlocked);
  state->plan_flags |= kCpuPlanJustEnded;
  // Must come before the reset below, or the ended plan would be lost from `previous`.
  state->previous = state->current;
  state->current = kEmptyPlan;
}

int32_t CpuPlanStep(FighterObject* fighter, SeqThread* thread) {
  CpuAiState* s = CpuStateOf(fighter);
  int32_t answer = 0;
  if (s != nullptr && (s->plan_flags & kCpuPlanEventPending) != 0) {
    if ((s->plan_flags & kCpuPlanEventEnd) != 0) {
      s->plan_flags &= ~kCpuPlanEventEnd;
      CpuPlanEnd(s);
      answer = -1;
    } else {
      // The end bit stays set while the plan runs, so the next pending event is read as its end.
      s->plan_flags |= kCpuPlanEventEnd;
      answer = 1;
    }
    s->plan_flags &= ~kCpuPlanEventPending;
  }
  if (thread != nullptr) thread->r[kPlanStepRegister] = static_cast<uint32_t>(answer);
  return answer;
}

void CpuPlanRequestEnd(FighterObject* fighter) {
  // If the start has not been reported yet the bit is already set; the step then answers 1 and the
  // end has to be requested again.
  if (CpuAiState* s = CpuStateOf(fighter)) s->plan_flags |= kCpuPlanEventPending;
}

}  // extern "C"
