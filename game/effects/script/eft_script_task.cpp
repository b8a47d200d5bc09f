// An instance's task: the frame step with its end rules, holds and waits, the draw passes by
// layer, signals and kills, and the end with the threads' end programs.
#include "battle/battle_state.h"
#include "battle/motion_rate.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "core/spine/pause.h"
#include "effects/script/eft_animators.h"
#include "effects/script/eft_bindings.h"
#include "effects/script/eft_ops.h"
#include "effects/system/eft_kills.h"
#include "fighters/chr_for_each.h"
#include "fighters/chr_visible.h"
#include "render3d/shadow/rend_cache.h"

namespace {

enum : uint32_t {
  kRuleHeld = 0x400,             // battle rule: effects held
  kRuleOwnersOnly = 0x800000,    // battle rule: only effects of owners that run on
  kRuleEffectsOff = 0x20000000,  // battle rule: nothing drawn
  kOwnerFlagged = 0x2000,        // status word 1
  kOwnerActionHold = 0x2000000,  // status word 1
  kOwnerStatus3End = 0x200,      // status word 3
  kOwnerStatus0End = 0x1000,     // status word 0
  kOwnerRunsOn = 0x1000000,      // status word 9
  kFighterEnding = 0x8000000,    // status word 8 of any fighter
  kOwnerEndRules = kEftEndOwnerUnflagged | kEftEndOwnerStatus3 | kEftEndOwnerStatus0 | kEftEndActionChange,
  kShowMask = 3,
  kDrawPasses = 0x1F0,
};

constexpr int32_t kBlendAdd = 2;

uint32_t rules() { return GameBattle.battle_flags; }

bool flagged(uint32_t flags, uint32_t bit) { return (flags & bit) != 0; }

// Each rule counts only if the instance's flag asks for it, and one match is enough. The first
// ends the effect when the owner's bit is clear, the next two when it is set.
bool owner_rule_ends(const EftScript* s) {
  const FighterObject* owner = s->owner;
  if (owner == nullptr) return false;
  return (flagged(s->flags, kEftEndOwnerUnflagged) && !flagged(owner->status[1], kOwnerFlagged)) ||
         (flagged(s->flags, kEftEndOwnerStatus3) && flagged(owner->status[3], kOwnerStatus3End)) ||
         (flagged(s->flags, kEftEndOwnerStatus0) && flagged(owner->status[0], kOwnerStatus0End)) ||
         (flagged(s->flags, kEftEndActionChange) && owner->action != s->action_at_start);
}

bool end_rule_matches(const EftScript* s) {
  if (owner_rule_ends(s)) return true;
  return flagged(s->flags, kEftEndRuleFlagged) && flagged(rules(), kRuleHeld) &&
         ChrCountTeamFlags(-1, kChrWord564, kFighterEnding) != 0;
}

// Rules 3 and 4 of the held test, which also hide.
bool held_by_rules(const FighterObject* owner, uint32_t flags) {
  // An effect without an owner counts as not running on, so the owners-only rule holds it unless
  // kEftOwnHitStop is set.
  const bool runs_on = owner != nullptr && flagged(owner->status[9], kOwnerRunsOn);
  if (!flagged(flags, kEftOwnHitStop)) {
    if (flagged(rules(), kRuleOwnersOnly) && !runs_on) return true;
  } else if (owner != nullptr && flagged(rules(), kRuleOwnersOnly) && owner->hit_stop != 0 && !runs_on) {
    return true;
  }
  if (!flagged(rules(), kRuleHeld)) return false;
  if (!flagged(flags, kEftNotRuleHeld)) return true;
  // An instance exempt from the general hold can still be held, but only if it also has
  // kEftRuleHeldByOwner and its owner's action-hold bit is set.
  return flagged(flags, kEftRuleHeldByOwner) && owner != nullptr && flagged(owner->status[1], kOwnerActionHold);
}

// Waits are counted in 256ths of a frame at normal rate. A rate of 0.5 gives a step of 128, so a
// wait of 512 lasts four frames instead of two.
int32_t time_step(const EftScript* s) {
  if (!flagged(s->flags, kEftOwnerRate) || s->owner == nullptr) return 256;
  return static_cast<int32_t>(static_cast<double>(BtlMotionRate(s->owner)) * 256.0);
}

uint32_t* program_at(int32_t word) { return EftAddress(static_cast<uint32_t>(word)); }

// Register 0 means no program. The programs run without `main`, so their position is not saved and
// each run starts again from the registered address.
void run_register(EftScript* s, int reg) {
  for (int32_t i = 0; i < s->thread_count; ++i) {
    EftScriptThread* thread = s->threads[i];
    if (thread->r[reg] != 0) EftRunProgram(s, thread, program_at(thread->r[reg]), 0);
  }
}

// Layer 1 for pass 0x10, none for 0x20 or 0x40, layer 2 for 0x80, any for 0x100 alone.
bool drawn_at_layer(uint32_t message, uint32_t layer) {
  // The lowest pass bit decides: a message with 0x180 is treated as pass 0x80 and draws layer 2
  // only.
  if (flagged(message, 0x10)) return layer == 1;
  if (flagged(message, 0x60)) return false;
  if (flagged(message, 0x80)) return layer == 2;
  return true;
}

void draw(EftScript* s, uint32_t message) {
  if (flagged(rules(), kRuleEffectsOff) || EftScriptHidden(s->owner, s->flags) != 0) return;
  if (!drawn_at_layer(message, (s->flags & kEftLayerMask) >> 2)) return;
  EftSetRenderState(kBlendAdd, 1, 0);
  run_register(s, kEftDrawProgram);
}

// A kill only changes the state; the instance is ended and freed at its next frame message. The
// return value is 1 for a kill and 0 otherwise, even when threads took the signal.
int signal(EftScript* s) {
  const auto code = static_cast<int32_t>(GameSysWork.kill_code);
  if (code == kKillAll && !flagged(s->flags, kEftSurviveKillAll)) {
    s->state = kEftScriptEnding;
    return 1;
  }
  const auto* sender = static_cast<const FighterObject*>(GameSysWork.msg_owner);
  if (code == kKillOwner && sender != nullptr && ChrOwnerId(sender) == s->owner_id) {
    s->state = kEftScriptEnding;
    return 1;
  }
  if (static_cast<int32_t>(GameSysWork.kill_target) != s->owner_id) return 0;
  for (int32_t i = 0; i < s->thread_count; ++i) {
    EftScriptThread* thread = s->threads[i];
    // A listen code of 0 means the thread is not listening, so code 0 reaches no thread.
    if (thread->r[kEftListenCode] == 0 || thread->r[kEftListenCode] != code) continue;
    if (thread->r[kEftSignalProgram] != 0) EftRunProgram(s, thread, program_at(thread->r[kEftSignalProgram]), 0);
    // Marked even when the listening thread has no signal program.
    TaskMarkHandled();
  }
  return 0;
}

void end(EftScript* s) {
  // Only kEftScriptEnding releases the models; kEftScriptEndingKeep, set by a stop message, leaves
  // them. The end programs run after this and before the free, since they need their threads.
  if (s->state == kEftScriptEnding && !flagged(s->flags, kEftKeepModels)) EftScriptReleaseModels(s);
  if (!flagged(s->flags, kEftFaulted)) run_register(s, kEftEndProgram);
  EftScriptFree(s);
}

int frame(EftScript* s) {
  switch (s->state) {
    case kEftScriptNew:
      // Recorded before the first step, which already compares the owner's action with it.
      if (flagged(s->flags, kEftEndActionChange) && s->owner != nullptr) s->action_at_start = s->owner->action;
      // Set before the step, so that an ending state set during the step is not overwritten.
      s->state = kEftScriptRunning;
      EftScriptStep(s, 1);
      break;
    case kEftScriptRunning: EftScriptStep(s, 0); break;
    case kEftScriptEnding:
    case kEftScriptEndingKeep: end(s); break;
    default: break;
  }
  return 0;
}

int message(EftScript* s, uint32_t msg) {
  // The frame step is an exact match, while the other messages are bits, so one message can both
  // draw and signal.
  if (msg == kTaskStep) return frame(s);
  if (flagged(msg, kTaskStop)) {
    s->state = kEftScriptEndingKeep;
    return 1;
  }
  if ((msg & kDrawPasses) != 0) draw(s, msg);
  return flagged(msg, kTaskMsgKill) ? signal(s) : 0;
}

}  // namespace

extern "C" {

int EftScriptTask(void* work, uint32_t msg) {
  const uint32_t outer = EftBudgetSwap(0);
  // This may free the instance, so `work` must not be used afterwards.
  const int handled = message(static_cast<EftScript*>(work), msg);
  EftBudgetSwap(outer);
  return handled;
}

// A hold stops the animators, the waits and the main programs, but not the end rules or the frame
// programs. The first step ignores holds and waits for the main programs.
void EftScriptStep(EftScript* s, int first) {
  const int32_t step = time_step(s);
  const bool held = EftScriptHeld(s->owner, s->flags) != 0;
  if (!held) EftAnimAdvance(&s->animators);
  for (int32_t i = 0; i < s->thread_count && !flagged(s->flags, kEftFaulted); ++i) {
    // Tested again for each thread, because a program run by an earlier one may have changed the
    // flags or the owner. A match also skips the remaining threads.
    if ((s->flags & (kOwnerEndRules | static_cast<uint32_t>(kEftEndRuleFlagged))) != 0 && end_rule_matches(s)) {
      s->state = kEftScriptEnding;
      return;
    }
    EftScriptThread* thread = s->threads[i];
    bool runs = true;
    if (first == 0) {
      int32_t& wait = thread->r[kEftWait];
      // A negative wait does not count down, so the main program stays parked until something else
      // changes the register.
      if (held || wait < 0) {
        runs = false;
      } else if (wait != 0) {
        // A wait of 300 at normal rate drops to 44 and the thread keeps waiting; the next frame
        // takes it below 0, it is set to 0 and the program runs. The excess is dropped.
        wait -= step;
        if (wait > 0) runs = false;
        else wait = 0;
      }
    }
    if (runs && thread->r[kEftPc] != 0) {
      // Counts main program runs, not frames: two running threads add 2 per step.
      ++s->run_counter;
      // With `main` set, r0 follows each instruction. A yield returns null and stores nothing, so
      // the next run resumes at the yielding instruction unless its handler moved r0.
      EftRunProgram(s, thread, program_at(thread->r[kEftPc]), 1);
    }
    if (thread->r[kEftFrameProgram] != 0) EftRunProgram(s, thread, program_at(thread->r[kEftFrameProgram]), 0);
  }
}

int EftScriptHeld(const FighterObject* owner, uint32_t flags) {
  if (GamePause.value != 0) return 1;
  // With this flag and an owner, only the owner's own stops count and hit stop elsewhere is
  // ignored. Without an owner the general hit stop test applies.
  if (flagged(flags, kEftOwnerStops) && owner != nullptr) {
    if (owner->stop_counter > 0 || owner->hit_stop > 0) return 1;
  } else if (!flagged(flags, kEftNotOthersHitStop) && BtlAnyHitStop() != 0) {
    return 1;
  }
  return held_by_rules(owner, flags) ? 1 : 0;
}

// Pause and hit stop are left out, so an effect frozen by them is still drawn.
int EftScriptHidden(const FighterObject* owner, uint32_t flags) {
  if (flagged(flags, kEftHideUnshown) && owner != nullptr && ChrIsShownFor(owner, kShowMask) == 0) return 1;
  return held_by_rules(owner, flags) ? 1 : 0;
}

void EftSetRenderState(int32_t blend, int32_t depth_test, int32_t depth_write) {
  // A blend outside 0-3 leaves the current mode in place.
  if (blend >= 0 && blend <= 3) RendSetBlendMode(blend);
  // Indexed by test, then write: testing without writing, as draw() asks for, gives mode 3.
  constexpr int32_t kDepthModes[2][2] = {{0, 2}, {3, 1}};
  RendSetDepthMode(kDepthModes[depth_test != 0][depth_write != 0]);
}

}  // extern "C"
