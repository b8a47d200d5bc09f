// The five timed states of a main fighter: entries 0-3 by the applier's player, 4 self-given;
// states with bit 0x8 scale the velocity by 1.5 while they last.
#include "battle/battle_state.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_status.h"

namespace {

// A frame count of exactly -100 never runs down, as the tick skips it.
constexpr int32_t kForever = -100, kSelfEntry = 4;
constexpr uint32_t kNoticeMessage = 0x4000;
constexpr uint32_t kNoTimedStates = kFighterCompanion | kFighterSharesOwnerVitals | kFighterSetupAlternative;

bool has_states(const FighterObject* f) { return f != nullptr && (f->state_flags & kNoTimedStates) == 0; }

float speed_factor(uint32_t flags) { return (flags & 0x8) != 0 ? 1.5f : 1.0f; }

// The notices of the mask's states: (bit, message code) in the order they are sent.
constexpr uint32_t kNotices[][2] = {{0x1000, 21}, {0x2000, 20},   {0x20000, 35},  {0x4000, 23},
                                    {0x40000, 19}, {0x400000, 31}, {0x200000, 31}};

// Sends one message per matching bit, so mask 0x3000 broadcasts code 21, then 20. The shared task
// message is refilled before each broadcast.
void notify(const FighterObject* target, uint32_t mask) {
  for (const auto& [bit, code] : kNotices) {
    if ((mask & bit) == 0) continue;
    GameSysWork.task_message.code = code;
    GameSysWork.task_message.value = static_cast<uint32_t>(target->player);
    TaskBroadcast(kNoticeMessage);
  }
}

// Tag-team members off the field, companions and set-up partners take no state.
bool takes_states(const FighterObject* t) {
  if (t == nullptr || !has_states(t)) return false;
  // Both bits are needed to refuse: a fighter off the field without attach flag 0x40000000 still
  // takes states.
  return !((t->attach_flags & 0x40000000) != 0 && (t->state_flags & kFighterOffField) != 0);
}

// Type 0 replaces the entry, 1 adds frames and flags, 2 takes them away. `had` must be read before
// the flags change; a single shared bit is enough to set it. Type 0 sends its notices only when no
// bit of the mask was set, type 1 on each call.
void apply(FighterObject* t, int32_t entry, uint32_t mask, int32_t frames, int32_t type) {
  FighterTimedState& s = t->timed_states[entry];
  const bool had = (s.flags & mask) != 0;
  const float factor = speed_factor(mask);
  if (type == 0) {
    s.frames = frames;
    s.flags = mask;
    if (!had) {
      ChrScaleVelocity(t, 1, factor);
      notify(t, mask);
    }
  } else if (type == 1) {
    // Summed in 64 bits so that large counts cannot overflow. A sum below -99 becomes 1200, so
    // adding never stores the endless count: -100 added to an empty entry gives 1200.
    const int64_t sum = int64_t{s.frames} + frames;
    s.frames = sum < -99 ? 1200 : static_cast<int32_t>(sum > INT32_MAX ? INT32_MAX : sum);
    s.flags |= mask;
    notify(t, mask);
    if (!had) ChrScaleVelocity(t, 0, factor);
  } else if (type == 2) {
    // Taking 40 from 100 leaves 60. Taking 10 from an endless entry gives -110, which is stored as
    // 0.
    const int64_t left = int64_t{s.frames} - frames;
    s.frames = left < -99 ? 0 : static_cast<int32_t>(left > INT32_MAX ? INT32_MAX : left);
    s.flags &= ~mask;
    if (had) ChrScaleVelocity(t, 1, factor);
  }
}

}  // namespace

extern "C" {

void ChrScaleVelocity(FighterObject* f, int32_t multiply, float factor) {
  // Speeds change only while round flag 0x1 is set and 0x4 is clear.
  if (f == nullptr || (GameBattle.round_flags & 0x1) == 0 || (GameBattle.round_flags & 0x4) != 0) return;
  if (f->speed_x == 0.0f && f->speed_z == 0.0f && f->speed_side == 0.0f) return;
  if (multiply != 0) {
    f->speed_x *= factor;
    f->speed_z *= factor;
    f->speed_side *= factor;
    return;
  }
  // A factor this close to zero is ignored, as dividing by it would blow the speeds up.
  if (factor < 0.001f && factor > -0.001f) return;
  f->speed_x /= factor;
  f->speed_z /= factor;
  f->speed_side /= factor;
}

void ChrTickTimedStates(FighterObject* f) {
  if (!has_states(f)) return;
  for (FighterTimedState& s : f->timed_states) {
    // An entry with 0 frames but flags left, as type 2 can leave it, is not empty: it passes on
    // and is cleared in this tick. A count of 3 lasts two ticks and ends on the third.
    if (s.frames == kForever || (s.frames == 0 && s.flags == 0)) continue;
    if (--s.frames > 0) continue;
    // Taken before the flags are cleared, since they decide whether the speeds are divided by 1.5
    // or by 1.
    const float factor = speed_factor(s.flags);
    s.frames = 0;
    s.flags = 0;
    ChrScaleVelocity(f, 0, factor);
  }
}

// Targets: -4 the applier's self-given entry, -3 the other teams, -2 teammates, -1 the applier,
// otherwise a player number. The result is 1 once the arguments pass, even if no fighter took the
// state.
int32_t ChrApplyTimedState(FighterObject* applier, int32_t target, uint32_t mask, int32_t frames, int32_t type) {
  if (!has_states(applier) || type < 0 || type > 2) return 0;
  if (target == -4) {
    if (takes_states(applier)) apply(applier, kSelfEntry, mask, frames, type);
    return 1;
  }
  // The entry follows the applier, so states from different players run side by side on one
  // target. Target -1 therefore uses the applier's player entry, not entry 4.
  const int32_t entry = applier->player;
  if (entry < 0 || entry >= kSelfEntry) return 0;
  for (int32_t p = 0; p < 4; ++p) {
    FighterObject* t = ChrGetByPlayer(p);
    if (t == nullptr) continue;
    const bool chosen = target == -3   ? t != applier && t->team != applier->team
                        : target == -2 ? t != applier && t->team == applier->team
                        : target == -1 ? p == applier->player
                                       : p == target;
    if (chosen && takes_states(t)) apply(t, entry, mask, frames, type);
  }
  return 1;
}

uint32_t ChrGetTimedStateFlags(const FighterObject* f, int32_t n) {
  return has_states(f) && n >= 0 && n < kFighterTimedStates ? f->timed_states[n].flags : 0;
}

int32_t ChrGetTimedStateFrames(const FighterObject* f, int32_t n) {
  return has_states(f) && n >= 0 && n < kFighterTimedStates ? f->timed_states[n].frames : 0;
}

// An index clears one entry, kChrPlayerTimedStates clears 0-3 and keeps the self-given one, and
// the negative values above it clear all five.
void ChrClearTimedStates(FighterObject* f, int32_t which) {
  if (!has_states(f)) return;
  const int32_t first = which >= 0 ? which : 0;
  const int32_t last = which >= 0 ? which : which == kChrPlayerTimedStates ? 3 : kFighterTimedStates - 1;
  if (which < kChrPlayerTimedStates || which >= kFighterTimedStates) return;
  for (int32_t i = first; i <= last; ++i) f->timed_states[i] = FighterTimedState{0, 0};
}

}  // extern "C"
