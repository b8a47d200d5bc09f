// The shot task: a shot's frame from its start through running, ending and lingering to its
// free, turning the frame's event codes into notifications and spawns.
#include "battle/battle_activity.h"
#include "battle/battle_state.h"
#include "battle/pair_event.h"
#include "battle/shots/shot_checks.h"
#include "battle/shots/shot_kinds.h"
#include "battle/shots/shot_life.h"
#include "battle/shots/shot_motion.h"
#include "battle/shots/shot_prepare.h"
#include "battle/shots/shot_spawn.h"
#include "battle/shots/shot_task.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "effects/system/eft_kills.h"
#include "fighters/chr_for_each.h"
#include "fighters/hit_set.h"
#include "render3d/view/battle_camera.h"

namespace {

// A task goes from start to running, then through ending or lingering to finished, those three
// being the kShotTask values. The cancelled state is set when the battle's end frees a lingering
// shot.
enum TaskState { kStart = 0, kRunning = 1, kCancelled = -1 };
enum Notice { kQuiet = 1, kBounced = 2, kTouched = 3, kArrivedNotice = 4, kContactEnd = 5, kBeaten = 6,
              kLifeOut = 7, kEndedNotice = 8, kStopped = 9 };

// Class flags (+16).
constexpr uint32_t kReacts = 0x1, kSurvives = 0x80000000u;
constexpr uint32_t kReleasesChild = 0x800000, kLingerAddsLife = 0x1000000;  // mode flags
constexpr uint32_t kRunsUnlinked = 0x200, kNotCancelled = 0x2000;           // behaviour flags
// State word (+28).
constexpr uint32_t kEventMask = 0x1FF, kStageEvents = 0x30, kTouchEvents = 0x1 | 0x30 | 0x2 | 0x4 | 0x8,
                   kBounceEvent = 0x40, kArrivalEvent = 0x80, kBeatenEvent = 0x2, kHitEvent = 0x1;
constexpr uint32_t kKeptAlive = 0x200, kClashHeld = 0x400, kSeen = 0x800, kRepeated = 0x1000,
                   kTouchedOnce = 0x40000, kFailedSetup = 0x800000, kLifeHeld = 0x1000000, kHeldA = 0x2000000,
                   kHeldB = 0x4000000, kCancelRequest = 0x8000000, kEnded = 0x80000000u;
constexpr uint32_t kLifeRanOut = 0x400000;   // end state
constexpr uint32_t kDropsDefinition = 0x2000;  // definition flags
constexpr uint32_t kBattleEnds = 0x400;       // rule flags
constexpr uint32_t kFightersDone = 0x4000000;  // fighter +560
constexpr uint32_t kOwnerHeld = 0x2000000;    // fighter +532
constexpr int32_t kStopsCameraMode = 13, kLinkedEnd = 240;
constexpr int32_t kTriggerLife = 1, kTriggerTouch = 2, kTriggerStageTouch = 3, kTriggerEnd = 4, kTriggerStageEnd = 5;

uint32_t event_of(const ShotObject* s) { return s->state & kEventMask; }
void clear_event(ShotObject* s) { s->state &= ~kEventMask; }

// A running shot may be exempted by its class flag; once lingering it is asked without that
// exception, so only the behaviour flag protects it. The end also needs a fighter with the done
// flag, not just the rule bit.
bool battle_ending(const ShotObject* s, bool class_exception) {
  if ((s->behaviour_flags & kNotCancelled) != 0 || (class_exception && (s->class_flags & kSurvives) != 0)) return false;
  return (GameBattle.round_flags & kBattleEnds) != 0 && ChrCountTeamFlags(-1, kChrWord560, kFightersDone) != 0;
}

void update_twice(ShotObject* s, ShotTaskWork* w) {
  // Recorded once before both updates, so the swept stage test covers the movement of the whole
  // frame.
  s->frame_start = s->position;
  ShotRunUpdate(w);
  ShotRunUpdate(w);
}

void drop_definition(ShotObject* s) {
  // ShotSpawn does nothing without a definition, so clearing it stops later spawns from this shot.
  if (s->definition != nullptr && (s->definition->flags & kDropsDefinition) != 0) s->definition = nullptr;
}

void spawn(ShotObject* s, int32_t trigger) {
  ShotSpawn(s, 0, s->definition, &s->params, &s->kind_params, trigger);
}

// The battle's end or a cancel: the shot lingers one frame with its life at 1.
void cancel(ShotObject* s, ShotTaskWork* w) {
  w->life = 1;
  // Saved before the event bits are cleared, so the end state still shows which event was pending.
  s->end_state = s->state;
  clear_event(s);
  ShotNotify(w, kStopped);
  // The slot is cleared after the notice has gone out, an order the other notified endings keep as
  // well.
  w->notify_slot = nullptr;
  w->task_state = kShotTaskLingering;
  s->state &= ~kLifeHeld;
  HitSetReset(&s->set);
}

// A stop counter holds the shot, except in a four-player battle without a camera, with the
// camera in mode 13 or during a paired event of kind 1 or 2.
bool stopped_by_counter() {
  if (BtlAnyStopCounter() == 0) return false;
  if ((GameBattle.battle_flags & kBattleFlagFourPlayers) == 0) return true;
  const BattleCamera* cam = CamGetBattle();
  const int32_t kind = GameEventBlock.event.kind;
  // In a four-player battle the counter holds the shot only when there is a camera, its mode is
  // not 13 and the event kind is neither 1 nor 2.
  return !(cam == nullptr || cam->mode == kStopsCameraMode || kind == 1 || kind == 2);
}

// The end of a shot that ended this frame: its child released if asked, then lingering or
// ending.
void linger_or_end(ShotObject* s, ShotTaskWork* w) {
  // A child that has already ended is left alone, so its own ending is not restarted.
  if ((s->mode_flags & kReleasesChild) != 0 && s->first_child != nullptr && (s->first_child->state & kEnded) == 0) {
    ShotExpireSoon(s->first_child);
    HitSetReset(&s->first_child->set);
  }
  w->life_left = w->life;
  if (w->linger > 0) {
    w->task_state = kShotTaskLingering;
    // Reads the old life before replacing it: with a linger of 10 and 25 frames of life left, the
    // flag gives 35 and its absence 10.
    w->life = w->linger + ((s->mode_flags & kLingerAddsLife) != 0 ? w->life : 0);
  } else {
    // With no linger time, the next step turns this state into a life of -1 and frees the shot,
    // unless it is held.
    w->task_state = kShotTaskEnding;
  }
  s->state &= ~kLifeHeld;
  HitSetReset(&s->set);
}

void ended_by(ShotObject* s, ShotTaskWork* w, int32_t notice) {
  s->end_state = s->state;
  clear_event(s);
  ShotNotify(w, notice);
  w->notify_slot = nullptr;
  HitSetReset(&s->set);
  // Callers that spawn on an ending must do so before this call, because the definition may be
  // gone afterwards.
  drop_definition(s);
  linger_or_end(s, w);
}

// Each step answers true when the task is gone (the shot freed and the task deleted).
bool lingering(ShotTaskWork* w);

// The life count; a shot whose life ran out ends, lingering or not.
bool count_life(ShotTaskWork* w) {
  ShotObject* s = w->shot;
  if ((s->state & kLifeHeld) == 0) {
    if (w->life >= 0) --w->life;
    // A life of 1 drops to 0 and ends in this same step. A life that is already negative is not
    // lowered further but ends here too.
    if (w->life <= 0) {
      s->end_state = kLifeRanOut;
      s->state = (s->state | kEnded) & ~kLifeHeld;
      ShotNotify(w, kLifeOut);
      w->notify_slot = nullptr;
      HitSetReset(&s->set);
      if (w->linger > 0) {
        w->task_state = kShotTaskLingering;
        w->life = w->linger;
      } else {
        w->task_state = kShotTaskEnding;
      }
      // Spawns while the shot still exists, because the lingering step below may free it at once.
      spawn(s, kTriggerLife);
    }
  }
  if (w->task_state == kRunning) return false;
  // The first lingering step runs in the same frame, so a linger of 10 is already down to 9 when
  // it returns.
  return lingering(w);
}

bool end_now(ShotTaskWork* w) {
  // A negative life makes the lingering step free the shot straight away, or as soon as it is no
  // longer held.
  w->life = -1;
  w->task_state = kShotTaskLingering;
  return lingering(w);
}

// A contact-reacting shot's frame after its checks.
bool run_reacting(ShotObject* s, ShotTaskWork* w) {
  const uint32_t event = event_of(s);
  if (event != 0 || (s->state & kEnded) != 0) {
    // When several event bits are set, one notice goes out: touches come before a bounce, and a
    // bounce before an arrival.
    if ((event & kTouchEvents) != 0) ShotNotify(w, kTouched);
    else if ((event & kBounceEvent) != 0) ShotNotify(w, kBounced);
    else if ((event & kArrivalEvent) != 0) ShotNotify(w, kArrivedNotice);
    // The first event frame sets kSeen and the next one in a row adds kRepeated; a frame without
    // an event clears both.
    s->state = (s->state & ~kRepeated) | ((s->state & kSeen) != 0 ? kRepeated : 0) | kSeen;
  }
  const bool on_stage = (event & kStageEvents) != 0;
  if ((s->state & kEnded) != 0) {
    // Must come before ended_by, which can drop the definition that this spawn needs.
    spawn(s, on_stage ? kTriggerStageEnd : kTriggerEnd);
    ended_by(s, w, kContactEnd);
    return false;
  }
  if (event != 0) {
    spawn(s, on_stage ? kTriggerStageTouch : kTriggerTouch);
  } else {
    ShotNotify(w, kQuiet);
    s->state &= ~(kSeen | kRepeated);
  }
  const auto* held = s->owner != nullptr ? reinterpret_cast<const FighterObject*>(static_cast<uintptr_t>(s->owner->hit_link))
                                         : nullptr;
  // The touched mark is lifted only on a frame without an event, once the owner's linked fighter
  // has lost the held bit. Without a link it stays, and so does the hold below.
  if ((s->state & (kTouchedOnce | kSeen)) == kTouchedOnce && held != nullptr &&
      (held->status[kFighterStatus532] & kOwnerHeld) == 0)
    s->state &= ~kTouchedOnce;
  // A held shot does not advance, though its life still counts; a beam is refreshed so that it
  // keeps up.
  if ((s->state & (kHeldB | kHeldA | kTouchedOnce | kClashHeld)) != 0) {
    if (s->kind == 3) ShotBeamRefresh(w);
  } else {
    update_twice(s, w);
  }
  // These two holds last one frame and must be raised again to continue. kHeldB is left for other
  // code to clear.
  s->state &= ~(kHeldA | kClashHeld);
  return count_life(w);
}

bool run_plain(ShotObject* s, ShotTaskWork* w) {
  const uint32_t event = event_of(s);
  if ((event & kBounceEvent) != 0) {
    clear_event(s);
    ShotNotify(w, kBounced);
  } else if ((event & kBeatenEvent) != 0) {
    // Being beaten outranks a hit in the same frame. The shot skips its update and life count here
    // and is left to the ending state.
    ShotNotify(w, kBeaten);
    w->notify_slot = nullptr;
    w->task_state = kShotTaskEnding;
    return false;
  } else if ((event & kHitEvent) != 0) {
    ShotNotify(w, kTouched);
  }
  // Only kHeldB stops this sort of shot; the other hold bits matter just to contact-reacting ones.
  if ((s->state & kHeldB) == 0) update_twice(s, w);
  s->state &= ~(kHeldA | kClashHeld);
  if ((s->state & kEnded) != 0) {
    ended_by(s, w, kEndedNotice);
    return false;
  }
  return count_life(w);
}

bool running(ShotTaskWork* w) {
  ShotObject* s = w->shot;
  // Tested before the holds and stop counters below, so a frozen shot is still cancelled when the
  // battle ends.
  if (battle_ending(s, true)) {
    cancel(s, w);
    return false;
  }
  if ((s->state & kCancelRequest) != 0) {
    cancel(s, w);
    // Keeps the lingering step from treating the battle's end as a reason to free the shot at
    // once, so a requested cancel gets its last frame.
    s->behaviour_flags |= kNotCancelled;
    return false;
  }
  if (ShotIsHeld(w, s) != 0 || stopped_by_counter()) return false;
  const int32_t r = ShotCheckCancel(s);
  if (r == kShotEndNow) return end_now(w);
  if (r == kShotExpire) return count_life(w);
  // While paused, the life counts down only on ticks that answer 1, and no events are handled.
  if (s->pause_counter > 0) return ShotPauseTick(s) == 1 && count_life(w);
  // Must precede the frame functions, which would otherwise act on the ended bit.
  if ((s->state & kKeptAlive) != 0) s->state &= ~kEnded;
  if ((s->class_flags & kReacts) != 0) return run_reacting(s, w);
  return run_plain(s, w);
}

bool starting(ShotTaskWork* w) {
  ShotObject* s = w->shot;
  // A shot that cannot run is ended through the ordinary life count: a life of 1 reaches 0, and
  // with the definition cleared its life-out trigger spawns nothing.
  if ((s->state & kFailedSetup) != 0 || (s->effect_link == nullptr && (s->behaviour_flags & kRunsUnlinked) == 0)) {
    w->life = 1;
    s->definition = nullptr;
    return count_life(w);
  }
  // Gives the first movement a zero starting difference instead of a stale earlier position.
  s->previous_position = s->position;
  const int32_t r = ShotCheckCancel(s);
  if (r == kShotExpire) {
    s->definition = nullptr;
    return count_life(w);
  }
  if (r == kShotEndNow) return end_now(w);
  w->task_state = kRunning;
  return false;
}

bool free_and_end(ShotTaskWork* w, int32_t state) {
  // The shot is freed and its pointer cleared before the task's run ends. The true result tells
  // callers to touch neither of them again.
  ShotFree(w->shot);
  w->shot = nullptr;
  w->task_state = state;
  ShotRunEnd(w);
  return true;
}

bool lingering(ShotTaskWork* w) {
  ShotObject* s = w->shot;
  if (w->task_state == kShotTaskEnding) {
    w->life = -1;
    w->task_state = kShotTaskLingering;
  }
  if (battle_ending(s, false)) {
    w->life = 1;
    // Written while the shot still has its link, since the shot is freed a few lines below.
    if (s->effect_link != nullptr) s->effect_link[1] = kLinkedEnd;
    w->notify_slot = nullptr;
    HitSetReset(&s->set);
    return free_and_end(w, kCancelled);
  }
  if (ShotIsHeld(w, s) != 0) return false;
  // The first test keeps a negative life from being lowered again. A life of 2 gives steps at 1
  // and 0, and the third step frees the shot.
  if (w->life < 0 || --w->life < 0) {
    w->flags |= 0x2;
    return free_and_end(w, kShotTaskFinished);
  }
  if ((s->state & kHeldB) == 0) {
    // Updates directly rather than through update_twice, so frame_start keeps its last running
    // value.
    ShotRunUpdate(w);
    ShotRunUpdate(w);
  }
  s->state &= ~(kHeldA | kClashHeld);
  return false;
}

// The kill message: every shot for a kill-all, the owner's shots for a kill by owner.
int killed(ShotTaskWork* w) {
  const auto code = static_cast<int32_t>(GameSysWork.kill_code);
  const ShotObject* s = w->shot;
  const auto* sender = static_cast<const FighterObject*>(GameSysWork.msg_owner);
  // An owner's kill reaches only shots with an effect link, whose fourth word is matched against
  // the sender's owner id.
  const bool by_owner = code == kKillOwner && s != nullptr && s->effect_link != nullptr && sender != nullptr &&
                        static_cast<int32_t>(s->effect_link[3]) == ChrOwnerId(sender);
  if (code != kKillAll && !by_owner) return 0;
  w->task_state = kShotTaskFinished;
  ShotNotify(w, kStopped);
  w->notify_slot = nullptr;
  TaskMarkHandled();
  return 1;
}

}  // namespace

extern "C" {

int ShotTask(void* work, uint32_t message) {
  ShotTaskWork* w = ShotFromTaskWork(work);
  if ((message & kTaskStop) != 0) {
    w->task_state = kShotTaskFinished;
    ShotNotify(w, kStopped);
    w->notify_slot = nullptr;
    return 1;
  }
  if ((message & kTaskMsgKill) != 0) return killed(w);
  // Stop and kill are recognised by a bit, but a step must match the whole message; other messages
  // are ignored.
  if (message != kTaskStep) return 0;
  bool gone = false;
  switch (w->task_state) {
    case kStart: gone = starting(w); break;
    case kRunning: gone = running(w); break;
    case kShotTaskEnding:
    case kShotTaskLingering: gone = lingering(w); break;
    case kShotTaskFinished: ShotRunEnd(w); return 0;
    default: return 0;
  }
  // The gone test comes first because the work itself may no longer exist after the task has
  // ended.
  if (!gone && w->shot != nullptr) w->state_copy = w->shot->state;
  return 0;
}

void ShotFrameHook(void) {}

}  // extern "C"
