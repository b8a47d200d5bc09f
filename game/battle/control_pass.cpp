/*
 * Walks the team lists once per step, so every fighter has finished one step before the first
 * begins the next. Counters run down first, then waiting stops are started, then each fighter
 * learns whether another is in hit-stop, and only after that are pads read and actions run. The
 * steps share the hit-stop and stop counters of the fighter objects, which makes their order part
 * of the result. Removed fighters are left out of the counting and acting steps but still get the
 * play bits and the pad read.
 */
#include "battle/control_pass.h"

#include "battle/battle_state.h"
#include "battle/hit_stop.h"
#include "fighters/action_programs.h"
#include "fighters/chr_commands.h"
#include "fighters/chr_grabs.h"
#include "fighters/chr_meters.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_status.h"
#include "fighters/chr_tables.h"
#include "fighters/fighter_input.h"
#include "fighters/input_log.h"
#include "render3d/view/battle_camera.h"
#include "sound/chr_voice.h"

namespace {

constexpr uint32_t kRemoved = 0x80, kModelSynced = 0x100, kInputOff = 0x80000, kWaitingOnHold = 0x400000;  // +528
constexpr uint32_t kOthersInHitStop = 0x2;  // +564
constexpr uint32_t kRoundActing = 0x1;      // RoundFlags
constexpr int32_t kHoldCameraMode = 11;
constexpr int32_t kTrainingModes[] = {0, 8};

constexpr int32_t k532 = kFighterStatus532, k564 = kFighterStatus564;
constexpr int32_t k544 = 3;

bool live(const FighterObject* f) { return (f->state_flags & kRemoved) == 0; }
FighterObject* object_at(uint32_t address) { return reinterpret_cast<FighterObject*>(address); }

// The next link is read after the visit, so a visitor must not unlink or free the node it is
// called for.
template <typename Visit>
void each_object(Visit visit) {
  for (int32_t team = 0; team < kTeamLists; ++team) {
    for (TeamListNode* node = ChrTeamFirstNode(team); node != nullptr; node = node->next) {
      if (node->object != nullptr) visit(node->object);
    }
  }
}

template <typename Visit>
void each_live(Visit visit) {
  each_object([&](FighterObject* f) {
    if (live(f)) visit(f);
  });
}

void lower(int32_t& counter) {
  if (counter > 0) --counter;
}

// Step 1: the play bits, the usage counter after a combo, the model-synced mark.
void refresh(FighterObject* f) {
  ChrUpdatePlayBits(f);
  // The counter survives only while a combo is running on a fighter that is not removed.
  if (f->combo_hits <= 0 || !live(f)) ChrResetCounter(f);
  if (live(f) && ChrInPlay(f)) f->state_flags &= ~kModelSynced;
}

// The two hold words are not interchangeable: the first object blocks by +532 0x1000000 or +564
// 0xE000, the second by +532 0x2000000. A null object blocks nothing.
bool hold_blocks(const FighterObject* first, const FighterObject* second) {
  if (first != nullptr &&
      ((first->status[k532] & 0x1000000) != 0 || (first->status[k564] & 0xE000) != 0)) {
    return true;
  }
  return second != nullptr && (second->status[k532] & 0x2000000) != 0;
}

bool camera_holds_waits() {
  const BattleCamera* cam = CamGetBattle();
  return cam != nullptr && (CamIsEventActive(cam) != 0 || cam->mode == kHoldCameraMode);
}

// Step 2: hit-stop runs down (the companions' with it); otherwise the counters run down and a
// wait on holds ends once neither held object blocks it.
void count_down(FighterObject* f) {
  // During hit-stop nothing else runs down: the return below leaves the stops, event locks and
  // hold wait as they were.
  if (f->hit_stop != 0) {
    lower(f->hit_stop);
    FighterObject* const companions[] = {object_at(f->next_companion), object_at(f->last_companion)};
    for (FighterObject* c : companions) {
      if (c != nullptr) lower(c->hit_stop);
    }
    return;
  }
  lower(f->imposed_hit_stop);
  // Bit 0x1 of both flag words goes only when neither stop is left and either no hit-stop is
  // pending or the imposed one has run out.
  if (f->stop_counter == 0 && f->stop_counter_b == 0) {
    bool none_pending = true;
    for (int32_t pending : f->pending_hit_stop) none_pending = none_pending && pending == 0;
    if (none_pending || f->imposed_hit_stop <= 0) {
      f->hit_stop_flags &= ~1u;
      f->status[k564] &= ~1u;
    }
  }
  // stop_counter_b is absent because it is a length still to be started, not a running counter;
  // pull() moves it into stop_counter.
  int32_t* const counters[] = {&f->stop_counter, &f->second_stop, &f->event_locks[0], &f->event_locks[1], &f->counter_1276};
  for (int32_t* counter : counters) lower(*counter);
  if ((f->state_flags & kWaitingOnHold) == 0 || camera_holds_waits()) return;
  if (hold_blocks(object_at(static_cast<uint32_t>(f->hold_words[0])), object_at(static_cast<uint32_t>(f->hold_words[1])))) {
    return;
  }
  // The pending stop is cleared with the running one, otherwise pull() would start it again later
  // in this same pass.
  f->stop_counter = 0;
  f->stop_counter_b = 0;
  f->hold_words[0] = 0;
  f->hold_words[1] = 0;
  f->state_flags &= ~kWaitingOnHold;
}

// A pending stop starts once its delay has run out.
void start_pending(int32_t& pending, int32_t& delay, int32_t& counter) {
  // A pending stop of 20 with delay 2 spends two calls lowering the delay; the third puts 20 in
  // the counter and clears the pending value. The counter is overwritten, whatever was left in it.
  if (pending == 0) return;
  if (delay != 0) {
    --delay;
    return;
  }
  counter = pending;
  pending = 0;
}

// Step 3: hit-stop pulled, the pending stops started, the voice step.
void pull(FighterObject* f) {
  ChrHitStopPull(f);
  start_pending(f->stop_counter_b, f->stop_delay, f->stop_counter);
  start_pending(f->second_stop_pending, f->second_stop_delay, f->second_stop);
  SndChrVoiceUpdate(f);
}

// Step 4: the mark of someone else being in hit-stop.
void mark_others(FighterObject* f) {
  // Cleared first, so a fighter in hit-stop itself never carries the mark. The search below also
  // counts removed objects, as it uses the unfiltered walk.
  f->status[k564] &= ~kOthersInHitStop;
  if (f->hit_stop != 0) return;
  bool other = false;
  each_object([&](const FighterObject* o) { other = other || (o != f && o->hit_stop != 0); });
  if (other) f->status[k564] |= kOthersInHitStop;
}

// Step 7: a fighter out of hit-stop acts.
void act(FighterObject* f) {
  if (!ChrInPlay(f) || f->hit_stop != 0) return;
  // The pad is turned into input before commands are matched, and the matching comes before the
  // action programs run.
  fighter_input_from_pad(f);
  ChrUpdateGrabLink(f);
  ChrMatchCommands(f);
  ChrRunActionPrograms(f);
  ChrTickTimedStates(f);
}

bool training_mode() {
  for (int32_t mode : kTrainingModes) {
    if (GameBattle.game_mode == mode) return true;
  }
  return false;
}

}  // namespace

extern "C" {

int32_t ChrUpdatePlayBits(FighterObject* f) {
  if (f == nullptr) return 0;
  // Outside the acting part of a round, or with +532 0x4 set, bit 0x1 keeps its last value instead
  // of being recomputed.
  if ((GameBattle.round_flags & kRoundActing) != 0 && (f->status[k532] & 0x4) == 0) {
    f->status[k544] = (f->status[k544] & ~1u) | ((f->state_flags & kInputOff) == 0 ? 1u : 0u);
  }
  const FighterObject* holder = object_at(f->holder);
  if ((f->status[k532] & 0x2000000) != 0 && holder != nullptr && (holder->status[k532] & 0x8000) != 0) {
    // This bit is only ever set here; clearing it is left to others.
    f->status[k544] |= 2;
  }
  return 1;
}

void BtlControlPass(void) {
  each_object(refresh);
  each_live(count_down);
  each_live(pull);
  // Needs the two walks before it complete, since it compares each fighter with the hit-stop of
  // all the others.
  each_live(mark_others);
  each_object(ChrReadPadButtons);
  if (training_mode()) each_object(ChrInputLogPlay);
  each_live(act);
  ChrInputLogRecord();
}

}  // extern "C"
