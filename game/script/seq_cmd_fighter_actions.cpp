// Group 71: a fighter's own script. Action commits, the waits (frames, phases, the two wait
// counters, count-downs and the level counter), the motion speed, the stick and buttons, hit-
// stop, holds, the action table and command binds, the camera shake, the motion layers' flags,
// the random voice, the movement scales and the motion ids by character; the layers' records
// and the fighter calls and queries have their own files (seq_fighter_action_rows.h).
#include "battle/battle_activity.h"
#include "battle/battle_state.h"
#include "battle/chr_battle_counters.h"
#include "battle/four_player_countdown.h"
#include "battle/hit_stop.h"
#include "battle/hits/combo_hits.h"
#include "battle/motion_rate.h"
#include "core/base/game_rand.h"
#include "core/base/math_curves.h"
#include "core/base/math_utils.h"
#include "fighters/action_commit.h"
#include "fighters/action_programs.h"
#include "fighters/chr_commands.h"
#include "fighters/chr_partner.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_status.h"
#include "fighters/fighter_input.h"
#include "render3d/motion/motion_file.h"
#include "render3d/motion/motion_player.h"
#include "render3d/view/battle_camera.h"
#include "script/seq_commands.h"
#include "script/seq_fighter_action_rows.h"
#include "shared/fighter_props.h"
#include "sdk/math.h"
#include "sound/chr_voice.h"

namespace {

// Runs one group of fighter script commands. A handler reads its operands, sometimes followed by
// inline words, and returns the address of the next command, or SeqHold to stay on the same one
// and be asked again. Waits therefore keep their progress in the fighter's own fields (wait
// counters, stun counters, level frames) and work it out anew on every run. Answers go out through
// SeqSetResult, or straight into the condition or result register. The row table at the end pairs
// a command number with a handler and a small argument, so one handler can serve several commands.
constexpr float kFrameTime = 1.0f / 60.0f;
// One frame is 256 units: a wait of 3 frames is stored as 768.
constexpr int32_t kFixedFrame = 256;  // the wait counters' 8.8 frames
// With this bit set, wait_counted no longer holds just because the fighter is stopped.
constexpr uint32_t kNoDirectWait = 0x4;       // +564
constexpr uint32_t kInAction = 0x4, kActionHeld = 0x8, kAttackKept = 0x40;  // +540
// The low three bits of the attack set's state give its phase: 0 is no attack, and bit 2 marks the
// active part.
constexpr uint32_t kPhaseBits = 0x7, kPhaseActive = 0x4;
constexpr uint32_t kHeld = 0x400000;          // +528
constexpr uint32_t kKeepsSpeed = 0x2000;      // +532

FighterObject* linked(uint32_t word) { return reinterpret_cast<FighterObject*>(word); }
MotionPlayer* motion_of(const FighterObject* f) { return reinterpret_cast<MotionPlayer*>(f->side_record); }
// A fighter without a motion player reads as frame 0.
int32_t motion_frames(const FighterObject* f) {
  const MotionPlayer* m = motion_of(f);
  return m != nullptr ? frames_from_seconds(m->time) : 0;
}
bool stopped(const FighterObject* f) { return BtlIsStopped(f, 1) != 0; }

uint32_t* commit_action(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  // Only the low byte of the commit's answer reaches the script.
  SeqSetResult(cmd.thread, static_cast<uint8_t>(ChrCommitAction(SeqFighterOf(ops.op[0]))));
  return ops.next;
}

// The frame value a selector names: the battle timer, the attack set's open time, the action
// frame count, the motion time.
uint32_t frame_value(const FighterObject* f, int32_t selector) {
  // An unknown selector reads as 0, so wait_frames holds on it for as long as B is above 0.
  switch (selector) {
    case 0: return static_cast<uint32_t>(ChrTimerFrames(f));
    case 1: return static_cast<uint32_t>(static_cast<int32_t>(f->attack_set.open_time));
    case 2: return static_cast<uint32_t>(f->motion_frame);
    case 3: return static_cast<uint32_t>(motion_frames(f));
    default: return 0;
  }
}

uint32_t* frames_left(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  SeqInline in{ops.next};
  const FighterObject* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  // The subtraction is unsigned and wraps: frame 10 with B 12 gives 0xFFFFFFFE, which is -2 when
  // read as signed.
  SeqSetResult(cmd.thread, frame_value(f, in.word()) - *ops.op[1]);
  return in.at;
}

// This selector belongs to wait_frames alone and counts B back from the end of the motion, where
// the others wait for a value to climb to B.
constexpr int32_t kMotionEnd = 4;
uint32_t* wait_frames(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  SeqInline in{ops.next};
  const int32_t selector = in.word();
  const FighterObject* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  const uint32_t b = *ops.op[1];
  if (selector == kMotionEnd) {
    const MotionPlayer* m = motion_of(f);
    // Without a motion there is no end to wait for, so only the stop check below can still hold.
    if (m != nullptr && m->motion != nullptr) {
      const uint32_t s = static_cast<uint32_t>(frames_from_seconds(m->time));
      const uint32_t e = static_cast<uint32_t>(frames_from_seconds(m->motion->end_time));
      // With a motion of 40 frames and B 5, this holds through frame 34 and lets go at 35. The
      // comparison is unsigned, so B must not exceed the motion's length.
      if (s < e - b) return SeqHold(cmd);
    }
  } else if (frame_value(f, selector) < b) {
    return SeqHold(cmd);
  }
  // Reaching the frame is not enough: a stopped fighter keeps the script here until the stop is
  // over.
  return stopped(f) ? SeqHold(cmd) : in.at;
}

bool phase_pending(const FighterObject* f) {
  const uint32_t state = f->attack_set.state;
  // States 1 to 3 are pending, 4 to 7 already count as active, and 0 has no attack to wait for.
  return (state & kPhaseActive) == 0 && (state & kPhaseBits) != 0;
}
uint32_t* wait_phase(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  const int32_t selector = in.word();
  FighterObject* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  // The stop comes before all the selectors, so no phase wait can end while the fighter is
  // stopped.
  if (stopped(f)) return SeqHold(cmd);
  const uint32_t s540 = f->status[kFighterStatus540];
  switch (selector) {
    case 0: return (s540 & kInAction) != 0 ? SeqHold(cmd) : in.at;
    // Like selector 0, but a held action also ends the wait although the action itself still runs.
    case 1: return (s540 & kInAction) != 0 && (s540 & kActionHeld) == 0 ? SeqHold(cmd) : in.at;
    case 2: return phase_pending(f) ? SeqHold(cmd) : in.at;
    // The kept-attack bit ends this wait early, even if the active phase has not come.
    case 3: return phase_pending(f) && (s540 & kAttackKept) == 0 ? SeqHold(cmd) : in.at;
    case 4: {
      // Only this selector has a second inline word. It must be read before any return of in.at,
      // or the script would go on in the middle of the command.
      const int32_t n = in.word();
      if ((s540 & kInAction) == 0) return in.at;
      // From motion frame n on, the flags are written again on every held run until the action
      // ends. A negative n leaves them alone and only waits. One of the cleared bits is
      // kKeepsSpeed, so reset_motion_speed works on the fighter again.
      if (n >= 0 && n <= motion_frames(f)) {
        f->status[kFighterStatus532] &= ~(0x2000u | 0x10000u);
        f->status[kFighterStatus532] |= 0x10000000u;
      }
      return SeqHold(cmd);
    }
    default: return in.at;
  }
}

uint32_t* target_volumes_idle(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  const FighterObject* t = ChrGetTarget(SeqFighterOf(ops.op[0]));
  uint32_t idle = 0;
  if (t != nullptr) {
    const uint32_t state = t->attack_set.state;
    // The target counts as idle with no attack phase, or in the active phase with bit 0 of flags_a
    // clear. Without a target the answer stays 0.
    idle = (state & kPhaseBits) == 0 || ((state & kPhaseActive) != 0 && (t->attack_set.flags_a & 1) == 0) ? 1 : 0;
  }
  SeqSetResult(cmd.thread, idle);
  return ops.next;
}

// The two wait counters: set in 8.8 frames, counted down by the script's time step.
enum Counter : uint8_t { kWaitA, kWaitB, kWaitAHalf };
// kWaitAHalf falls through to counter A: it differs from kWaitA only in the unit it is set in, and
// wait_counted with kWaitA counts both down.
int32_t& wait_counter(FighterObject* f, uint32_t which) { return which == kWaitB ? f->script_wait_b : f->script_wait_a; }
uint32_t* set_wait(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  FighterObject* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  const uint32_t b = *ops.op[1];
  // The half form takes B in half frames: 3 becomes 384, one and a half frames. The mask keeps the
  // product inside a positive int32_t, at most 0x7FFFFF80.
  wait_counter(f, cmd.arg) = cmd.arg == kWaitAHalf ? static_cast<int32_t>((b & 0xFFFFFF) * 128) : static_cast<int32_t>(b * kFixedFrame);
  return ops.next;
}
uint32_t* wait_counted(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  FighterObject* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  if ((f->status[kFighterStatus564] & kNoDirectWait) == 0 && stopped(f)) return SeqHold(cmd);
  // Counter B also stands still during the fighter's hit-stop; counter A does not look at it here.
  if (cmd.arg == kWaitB && f->hit_stop >= 1) return SeqHold(cmd);
  int32_t& counter = wait_counter(f, cmd.arg);
  // The test comes before the subtraction, and less than one whole frame left counts as done. Set
  // to 768 with a time step of 256, the wait holds three runs, at 768, 512 and 256, and goes on at
  // 0. With a step of 128 it holds five and goes on at 128.
  if (counter / kFixedFrame <= 0) return ops.next;
  counter -= static_cast<int32_t>(SeqHeaderOf(cmd.context)->w[kSeqTimeStep]);
  return SeqHold(cmd);
}

// The step is motion time per frame in seconds, 1/60 being normal speed. The player's speed is
// written first, and time_step is read back from the battle rate last, after the speed has been
// applied. A fighter without a player still gets the last two steps.
void apply_speed(FighterObject* f, float step) {
  if (MotionPlayer* m = motion_of(f)) m->speed = step;
  BtlApplyMotionSpeed(f);
  f->time_step = BtlMotionRate(f);
}
uint32_t* set_motion_speed(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  SeqInline in{ops.next};
  // The inline word tells whether B holds a float or an integer percent. Either way 100 is normal
  // speed and 50 gives a step of 1/120.
  const float percent = in.word() != 0 ? SeqFloat(ops.op[1]) : static_cast<float>(SeqInt(ops.op[1]));
  apply_speed(SeqObject<FighterObject>(cmd, ops.op[0]), kFrameTime * percent / 100.0f);
  return in.at;
}
uint32_t* set_motion_ratio(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  SeqInline in{ops.next};
  const int32_t selector = in.word();
  FighterObject* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  const int32_t c = selector == 0 ? f->guard_stun : selector == 1 ? f->guard_stun_frames : selector == 2 ? f->landing_lock : 0;
  // Stretches B frames of motion over c frames of the chosen counter: B 30 over c 20 plays at one
  // and a half times normal speed. A counter below 1, or an unknown selector, gives normal speed
  // and avoids a division by zero.
  const float step = c < 1 ? kFrameTime : kFrameTime * static_cast<float>(SeqInt(ops.op[1])) / static_cast<float>(c);
  apply_speed(f, step);
  return in.at;
}
uint32_t* reset_motion_speed(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  FighterObject* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  // While this bit is set the current speed stays; wait_phase's selector 4 clears it.
  if ((f->status[kFighterStatus532] & kKeepsSpeed) == 0) apply_speed(f, kFrameTime);
  return ops.next;
}

// The entry of the inline table by character; past the terminator (-1) -1.
uint32_t* char_table_value(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  const FighterObject* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  uint32_t* end = ops.next;
  while (static_cast<int32_t>(*end) != -1) ++end;
  // The table's length is found by its terminator, so no entry may itself be -1: it would end the
  // table early and the script would resume inside it.
  const int32_t n = static_cast<int32_t>(end - ops.next);
  // A character below 0 or beyond the table gives -1, the same value as the terminator.
  cmd.thread->r[kSeqResult] = f->character >= 0 && f->character < n ? ops.next[f->character] : 0xFFFFFFFFu;
  return end + 1;
}

uint32_t* stick_moved(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  const int32_t selector = in.word();
  const FighterObject* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  // Selector 0 looks at the first pair of values, selector 1 at the second; any other selector
  // answers 0.
  const int16_t* v = f->input.pad_values;
  uint32_t moved = 0;
  if (selector == 0) moved = v[0] != 0 || v[1] != 0 ? 1 : 0;
  if (selector == 1) moved = v[2] != 0 || v[3] != 0 ? 1 : 0;
  SeqSetResult(cmd.thread, moved);
  return in.at;
}

// The down-counters the count-downs run, by selector.
int32_t* down_counter(FighterObject* f, int32_t selector) {
  switch (selector) {
    case 0: return &f->guard_stun;
    case 1: return &f->guard_stun_frames;
    case 2: return &f->revival_hit_timer;
    case 3: return &f->landing_lock;
    default: return nullptr;
  }
}
// The low four bits of the pressed word count as directions and the other mask as buttons; the two
// do not overlap, so one press is not counted twice.
constexpr uint32_t kMashButtons = 0x3003FF0, kMashDirections = 0x0F;
constexpr uint32_t kOutOfCount = 0x1000;  // +528
uint32_t* count_down(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  // One inline word carries two things: the counter selector in the low half and, in the high
  // half, a nonzero value for the form that does not wait.
  const uint32_t word = static_cast<uint32_t>(in.word());
  const int32_t selector = static_cast<int16_t>(word & 0xFFFF);
  const bool no_wait = (word >> 16) != 0;
  const bool mashing = cmd.arg != 0;
  FighterObject* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  // The mashing form takes selectors 0 to 2 only, so the landing lock cannot be shortened by
  // mashing. A negative selector passes the comparison but gets nullptr from down_counter and ends
  // in the same fatal error.
  int32_t* counter = selector <= (mashing ? 2 : 3) ? down_counter(f, selector) : nullptr;
  if (counter == nullptr) SeqFatal(cmd.context, cmd.pc, "count-down counter unknown");
  if (stopped(f)) return SeqHold(cmd);
  // With this flag the revival timer is frozen: the script reads 1 but stays on the command, even
  // in the form that does not wait.
  if (selector == 2 && (f->state_flags & kOutOfCount) != 0) {
    SeqSetResult(cmd.thread, 1);
    return SeqHold(cmd);
  }
  // Finished is anything below 1, not just 0, because mashing can carry the counter past zero.
  if (*counter < 1) {
    SeqSetResult(cmd.thread, 1);
    return in.at;
  }
  --*counter;
  if (mashing) {
    // Each mask takes off one more, however many of its buttons are pressed: a counter of 10 drops
    // to 7 with both, and one of 1 drops to -2.
    if ((f->input.pressed & kMashButtons) != 0) --*counter;
    if ((f->input.pressed & kMashDirections) != 0) --*counter;
  }
  // The waiting form writes no result while it counts. The other answers 0 and goes on, so the
  // script has to run the command again to count further.
  if (!no_wait) return SeqHold(cmd);
  SeqSetResult(cmd.thread, 0);
  return in.at;
}

// Fighters of team list A (all four for a negative team, none above 3) that stand still.
uint32_t* team_stopped_count(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  const int32_t team = SeqInt(ops.op[0]);
  uint32_t n = 0;
  // A negative team walks all lists and a valid one just its own; a team past the last list fails
  // the second test at once and counts 0.
  for (int32_t t = team < 0 ? 0 : team; t < (team < 0 ? kTeamLists : team + 1) && t < kTeamLists; ++t) {
    for (TeamListNode* node = ChrTeamFirstNode(t); node != nullptr; node = node->next) {
      if (stopped(node->object)) ++n;
    }
  }
  cmd.thread->r[kSeqCondition] = n;
  return ops.next;
}

uint32_t* any_hit_stop(const SeqCmd& cmd) {
  SeqSetResult(cmd.thread, static_cast<uint32_t>(BtlAnyHitStop()));
  return cmd.pc + 1;
}
// The stop counters or the hit-stop of a team list (all four for a negative team).
using TeamClearFn = void (*)(int32_t);
// Indexed by the row's argument, so the order must match kClearStops and kClearHitStop.
constexpr TeamClearFn kTeamClears[] = {BtlClearStopCounters, BtlClearHitStop};
enum : uint8_t { kClearStops, kClearHitStop };
uint32_t* clear_team(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  kTeamClears[cmd.arg](SeqInt(ops.op[0]));
  return ops.next;
}
uint32_t* start_hit_stop(const SeqCmd& cmd) {
  const SeqOperands<4> ops(cmd);
  BtlQueueHitStop(SeqFighterOf(ops.op[0]), SeqInt(ops.op[1]), SeqInt(ops.op[2]), *ops.op[3]);
  return ops.next;
}

// Every other fighter of the lists held by A, but A's links (and, while A calls its partner,
// the partner and its links) let go.
constexpr uint32_t kCallsPartner = 0xE000;  // +564
constexpr uint32_t kPartnerCalled = 0x8;    // +536
constexpr uint32_t kPartnerFreed = 0x402;   // +552
// A null fighter has no links, so hold_others can pass one without checking.
bool links_to(const FighterObject* of, const FighterObject* x) {
  return of != nullptr && (linked(of->next_companion) == x || linked(of->last_companion) == x);
}
uint32_t* hold_others(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  FighterObject* a = SeqObject<FighterObject>(cmd, ops.op[0]);
  const bool calls = (a->status[kFighterStatus564] & kCallsPartner) != 0 || (a->status[1] & kPartnerCalled) != 0;
  // The partner stays null unless one of the two call flags is set; it is then held like any other
  // fighter.
  FighterObject* p = calls ? ChrGetPartner(a) : nullptr;
  FighterObject* grabbed = linked(a->grab_link);
  for (int32_t team = 0; team < kTeamLists; ++team) {
    for (TeamListNode* node = ChrTeamFirstNode(team); node != nullptr; node = node->next) {
      FighterObject* x = node->object;
      // A and the fighter it grabs are passed over entirely: neither held nor let go.
      if (x == a || x == grabbed) continue;
      // This test must come before the hold below: a linked fighter held by an earlier command is
      // released here and must not be caught again.
      if (links_to(a, x) || (p != nullptr && (x == p || links_to(p, x)))) {
        x->state_flags &= ~kHeld;
        // Only the partner gets these bits; its links are just let go.
        if (x == p) x->status[kFighterStatus552] |= kPartnerFreed;
        continue;
      }
      x->stop_counter_b = SeqInt(ops.op[1]);
      // The held fighter keeps A's address word and A's grab link, taken as they are at this
      // moment.
      x->hold_words[0] = static_cast<int32_t>(SeqWordOf(a));
      x->hold_words[1] = static_cast<int32_t>(a->grab_link);
      x->state_flags |= kHeld;
    }
  }
  return ops.next;
}

enum Bind : uint8_t { kActionTable, kCommands };
uint32_t* bind(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  const int32_t start = in.word();
  FighterObject* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  if (cmd.arg == kActionTable) {
    ChrBindActionTable(f, start);
  } else {
    ChrBindCommands(f, start);
  }
  return in.at;
}

constexpr int32_t kShakeCurve = 4;
uint32_t* shake_by_damage(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  const FighterObject* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  float v = 0.0f;
  // The float lies four bytes into the parameter set; copying its bytes avoids reading it through
  // a pointer of another type. Without a set it stays 0.
  if (f->param_set != 0) memcpy(&v, reinterpret_cast<const uint8_t*>(f->param_set) + 4, sizeof v);
  // Half of the value's distance from 50 goes into the scale: 50 gives 1, 100 or more gives 1.5,
  // and 0 would give 0.5 but is raised to 0.75. The shake then lasts 15, 22 or 11 frames.
  const float k = MathClampAddFloat((v / 50.0f - 1.0f) * 0.5f + 1.0f, 0.0f, 0.75f, 1.5f);
  // Without a current camera the shake is dropped and the script goes on.
  if (BattleCamera* camera = BattleCameraCurrent()) {
    CamRequestShake(camera, static_cast<int32_t>(30.0f * 0.5f * k), kShakeCurve, 0.07f * k, 0.15f * k);
  }
  return ops.next;
}

// The word operations: assign, or, and, and-not, test (r21 only, not written), xor,
// difference (not written); others 0.
bool word_op(uint32_t& word, int32_t op, uint32_t b, uint32_t& result) {
  // The return value tells the caller where the result belongs: only the test returns false, which
  // sends it to the condition register alone. The test, the difference and unknown operations
  // leave the word unchanged.
  switch (op) {
    case 0: word = b; break;
    case 1: word |= b; break;
    case 2: word &= b; break;
    case 3: word &= ~b; break;
    case 4: result = word & b; return false;
    case 5: word ^= b; break;
    case 6: result = word - b; return true;
    default: result = 0; return true;
  }
  result = word;
  return true;
}
uint32_t* layer_flags_op(const SeqCmd& cmd) {
  const SeqOperands<3> ops(cmd);
  SeqInline in{ops.next};
  const int32_t op = in.word();
  FighterObject* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  const int32_t layer = SeqInt(ops.op[1]);
  // The layer indexes props directly, so a bad one must stop here, before the flags are touched.
  if (layer < 0 || layer >= kFighterProps) SeqFatal(cmd.context, cmd.pc, "motion layer outside the eight");
  uint32_t result = 0;
  if (word_op(f->props[layer].flags, op, *ops.op[2], result)) {
    SeqSetResult(cmd.thread, result);
  } else {
    cmd.thread->r[kSeqCondition] = result;
  }
  return in.at;
}

uint32_t* add_combo(const SeqCmd& cmd) {
  const SeqOperands<3> ops(cmd);
  BtlAddComboHits(SeqFighterOf(ops.op[0]), SeqInt(ops.op[1]), SeqInt(ops.op[2]));
  return ops.next;
}

// The level counter: held buttons of B count frames toward the next level.
enum LevelWait : uint8_t { kNoWait, kWaitStep, kWaitAfterStep };
bool level_count(FighterObject* f) {
  // A fighter that is not active neither gains frames nor loses those it has.
  if (BtlIsActive(f, 1) == 0) return false;
  f->level_frames = MathClampAddInt(f->level_frames, 1, 0, f->level_frame_limit);
  // At the top level the frames stay full at the limit instead of starting over.
  if (f->level_frames < f->level_frame_limit || f->level >= f->level_max) return false;
  // With a limit of 30, the thirtieth counted frame raises the level and starts again from 0. True
  // is returned on that frame only.
  f->level_frames = 0;
  f->level = MathClampAddInt(f->level, 1, INT32_MIN, f->level_max);
  return true;
}
uint32_t* level_step(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  FighterObject* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  // Any one button of the mask is enough.
  const bool held = (f->input.held & *ops.op[1]) != 0;
  if (cmd.arg == kNoWait) {
    if (held) level_count(f);
    // The answer is whether a button is held, not whether the level rose.
    cmd.thread->r[kSeqCondition] = held ? 1 : 0;
    return ops.next;
  }
  // Letting go or reaching the top level ends either waiting form. The frames already counted are
  // kept.
  if (!held || f->level >= f->level_max) return ops.next;
  const bool stepped = level_count(f);
  if (!stepped) return SeqHold(cmd);
  // kWaitStep goes on in the run that raises the level. kWaitAfterStep holds even then, so it
  // climbs level after level until the buttons are let go or the top is reached.
  return cmd.arg == kWaitAfterStep ? SeqHold(cmd) : ops.next;
}

// A voice of the inline list ended by a value of -10000 or less, picked at random.
constexpr int32_t kListEnd = -10000;
uint32_t* voice_random(const SeqCmd& cmd) {
  const SeqOperands<3> ops(cmd);
  int32_t n = 0;
  while (static_cast<int32_t>(ops.next[n]) > kListEnd) ++n;
  const int32_t pick = game_rand_range(0, n);
  // A pick equal to n, as with an empty list, hands the ending word itself to the voice request.
  const int32_t voice = pick < n ? static_cast<int32_t>(ops.next[pick]) : static_cast<int32_t>(ops.next[n]);
  SeqSetResult(cmd.thread, static_cast<uint32_t>(SndChrVoiceRequest(SeqFighterOf(ops.op[0]), voice, *ops.op[2], SeqInt(ops.op[1]))));
  // Skips the voices and the ending word; stopping at the ending word would run it as a command.
  return ops.next + n + 1;
}

uint32_t* button_held(const SeqCmd& cmd) {
  const SeqOperands<3> ops(cmd);
  cmd.thread->r[kSeqCondition] =
      static_cast<uint32_t>(ChrButtonHeldFrames(SeqFighterOf(ops.op[0]), *ops.op[1], SeqInt(ops.op[2])));
  return ops.next;
}

uint32_t* scale_movement(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  ++in.at;  // the mode word; the mode itself is byte 2 of the instruction
  // The factor is in 128ths: 64 halves the speed and 192 makes it one and a half times.
  const float v = static_cast<float>(in.half()) / 128.0f;
  FighterObject* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  switch (SeqByte2(cmd.pc)) {
    case 0: f->speed_forward = f->speed_forward * v; break;
    case 1:
      if (FighterObject* t = ChrGetTarget(f)) t->speed_forward = t->speed_forward * v;
      break;
    // Here the factor is only stored as the change and does not scale the speed. The size of the
    // carried speed, whatever its sign, goes into the forward speed and is then cleared, so a
    // second run adds nothing.
    case 4:
      f->speed_forward_change = v;
      f->speed_forward = f->speed_forward + fabsf(f->carried_speed);
      f->carried_speed = 0.0f;
      break;
    case 5: f->speed_forward_change = v; break;
    default: break;
  }
  return in.at;
}

// The stance motions of the characters that stand apart.
bool in_list(int32_t character, const int32_t* list, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    if (list[i] == character) return true;
  }
  return false;
}
// pose_motion_id passes the lengths of these two lists as plain 3 and 9, so a character added here
// is not seen until the number there grows too.
constexpr int32_t kKindTwo[] = {49, 48, 1};
constexpr int32_t kKindOneAndZero[] = {64, 1, 23, 50, 31, 44, 56, 37, 36};
uint32_t* pose_motion_id(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  const FighterObject* f = SeqFighterOf(ops.op[0]);
  // Without a fighter the result is not written, so the script still sees the earlier one.
  if (f == nullptr) return ops.next;
  const int32_t c = f->character;
  uint32_t id = 0;
  // Character 48 is only in the first list and gets 75, 65 and 64 for kinds 2, 1 and 0; character
  // 1 is in both and gets 75, 75 and 74. Any other kind gives 0.
  switch (SeqInt(ops.op[1])) {
    case 2: id = in_list(c, kKindTwo, 3) ? 75 : 66; break;
    case 1: id = in_list(c, kKindOneAndZero, 9) ? 75 : 65; break;
    case 0: id = in_list(c, kKindOneAndZero, 9) ? 74 : 64; break;
    default: break;
  }
  SeqSetResult(cmd.thread, id);
  return ops.next;
}

uint32_t* motion_length(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  // The fighter is operand B here, because A is where the length is written. Without a player or a
  // motion the length is 0.
  const FighterObject* f = SeqObject<FighterObject>(cmd, ops.op[1]);
  const MotionPlayer* m = motion_of(f);
  const uint32_t frames =
      m != nullptr && m->motion != nullptr ? static_cast<uint32_t>(frames_from_seconds(m->motion->end_time)) : 0;
  *ops.op[0] = frames;
  SeqSetResult(cmd.thread, frames);
  return ops.next;
}

uint32_t* crowd_countdown(const SeqCmd& cmd) {
  const bool four = (GameBattle.battle_flags & kBattleFlagFourPlayers) != 0;
  // Outside a four-player battle the countdown is not read and the answer is 0.
  SeqSetResult(cmd.thread, four ? static_cast<uint32_t>(BtlFourPlayerCountdown) : 0);
  return cmd.pc + 1;
}

// A row holds the command number, the argument passed as cmd.arg and the handler. The argument
// means something only to its handler: kWaitB and kClearHitStop are both 1, so a new row must take
// its value from the enum of the handler it names.
constexpr SeqSubRow kRows[] = {
    {1, 0, commit_action},        {2, 0, frames_left},           {3, 0, wait_frames},
    {4, 0, wait_phase},           {5, 0, target_volumes_idle},   {6, kWaitA, set_wait},
    {7, kWaitA, wait_counted},    {8, kWaitB, set_wait},         {9, kWaitB, wait_counted},
    {10, 0, set_motion_speed},    {11, 0, set_motion_ratio},     {12, 0, reset_motion_speed},
    {13, 0, char_table_value},    {14, 0, stick_moved},          {15, 0, count_down},
    {16, 1, count_down},          {17, 0, team_stopped_count},   {18, 0, any_hit_stop},
    {20, kClearHitStop, clear_team},      {22, 0, hold_others},          {23, kActionTable, bind},
    {24, kCommands, bind},        {25, 0, shake_by_damage},
    {31, 0, layer_flags_op},      {36, 0, add_combo},            {37, kNoWait, level_step},
    {38, kWaitStep, level_step},  {39, kWaitAfterStep, level_step}, {42, 0, voice_random},
    {45, 0, button_held},         {46, 0, scale_movement},       {47, kSeqAskInBoost, SeqFighterQuery},
    {49, 0, pose_motion_id},      {56, kSeqAskSideFlag, SeqFighterQuery},            {58, 0, motion_length},
    {60, kWaitAHalf, set_wait},   {70, 0, crowd_countdown},
    {19, kClearStops, clear_team}, {21, 0, start_hit_stop},
    {26, kSeqPadChannel, SeqPadRequest}, {27, kSeqPadBoth, SeqPadRequest}, {28, kSeqCallLayersReset, SeqFighterCall},
    {29, kSeqLayerShow, SeqLayerShown}, {30, kSeqLayerHide, SeqLayerShown}, {32, 0, SeqLayerSetSlot},
    {33, 0, SeqLayerOffsetFromTo}, {34, 0, SeqLayerOffsetTo},   {35, 0, SeqLayerJointWord},
    {40, kSeqCallResetHelper, SeqFighterCall}, {41, kSeqCallResetHelper, SeqFighterCall},
    {48, kSeqCallRequestBoost, SeqFighterCall}, {50, kSeqAskTagSwitchState, SeqFighterQuery},
    {51, kSeqAskTagPairId, SeqFighterQuery}, {52, kSeqCallPartnerMark, SeqFighterCall},
    {53, 0, SeqEnterBoost},       {54, kSeqCallLeaveBoost, SeqFighterCall}, {55, 0, SeqPartnerNote},
    {57, kSeqAskSidePairFlag, SeqFighterQuery}, {59, kSeqAskTagTakeOver, SeqFighterQuery},
    {0, 0, SeqShareTimeBase},     {43, 0, SeqVoiceKind},         {44, kSeqCallTimeVoice, SeqFighterCall},
    {61, 0, SeqTimedState},       {62, kSeqAskClashFace, SeqFighterQuery},
};
constexpr SeqSubTable kTable = SeqSubTableOf(kRows);

}  // namespace

extern "C" uint32_t* SeqGroupFighterActions(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kTable, context, thread, pc);
}
