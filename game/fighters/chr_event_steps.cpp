// The rush events' steps (kinds 1, 2 and 8) for the fighters that take part: the intro that
// records the attacker's presses, their replay as attacks, the finisher, the partner's
// hand-over of kind 8 and the end.
#include "battle/battle_state.h"
#include "battle/char_info.h"
#include "battle/motion_rate.h"
#include "battle/pair_event.h"
#include "battle/pair_event_holds.h"
#include "fighters/chr_pair_events.h"
#include "fighters/chr_partner.h"
#include "fighters/chr_play_voice.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_words.h"
#include "fighters/rush_press_log.h"
#include "sdk/string.h"

namespace {

// Drives the rush events by mapping kind and step to a handler that returns an action, or -1 for
// none, and writes next_step. Kind 1 runs 1, 3 and 4 in turn, 5, 6, 9; kind 2 adds 2 after the
// intro and 7 after the finisher; kind 8 runs 21 to 32, with 22-23 and 27-28 as its two replay
// loops. The intro records presses, the replay reads them back from the press log, and
// log_position and replayed in the event block carry the progress between calls. The defender goes
// through separate functions.
constexpr int32_t kHold = 112, kIntroEnd = 70, kLeave = 384, kLogLength = 60, kNeutralLookup = 10;
constexpr int32_t kIntroSound = 0x2002, kMotionStepWord = 12;
constexpr uint32_t kFirstAttacker = 0x800, kPartnerAttacker = 0x1000;  // +564
constexpr uint32_t kFacingLocked = 0x20000000;                          // +556

BtlEventBlock& b() { return GameEventBlock; }
PairEventState& e() { return GameEventBlock.event; }
bool knocked_out(const FighterObject* f) { return (f->state_flags & kFighterKnockedOut) != 0; }

// A fighter already in the hold action gets -1, so the action is not asked for again on every
// call.
int32_t hold(const FighterObject* f) { return f->action == kHold ? -1 : kHold; }

// The attack of a log entry; its family goes to +11600.
int32_t pick_attack(FighterObject* f, uint32_t entry) {
  const bool a = (entry & 0x40) != 0;
  struct Directed {
    uint32_t bit;
    int32_t with_a, family_a, plain, family;
  };
  constexpr Directed kDirected[] = {{0x2, 164, 9, 148, 4}, {0x1, 163, 8, 147, 3}, {0x4, 160, 7, 146, 2},
                                    {0x8, 161, 6, 145, 1}};
  // The first matching bit wins, in table order: entry 0x42 gives action 164 and family 9, and
  // entry 0x3 gives 148 because 0x2 is tested before 0x1.
  for (const Directed& d : kDirected) {
    if ((entry & d.bit) == 0) continue;
    f->last_family = a ? d.family_a : d.family;
    f->rush_variant = f->rush_list = 0;
    return a ? d.with_a : d.plain;
  }
  const int32_t list = a ? 1 : 0, used = a ? 1 : 2;
  int32_t length = 0;
  while (length < 6 && ProgCharActionList(f->character, list, length) != -1) ++length;
  // Repeated neutral presses of the same sort walk the list, and a directed attack or the other
  // sort starts over. With three entries the plain presses give 144, entry 1, entry 2, then 144
  // again; entry 0 counts towards the length but is not played.
  f->rush_variant = f->rush_list == used && length > 0 ? (f->rush_variant + 1) % length : 0;
  f->rush_list = used;
  f->last_family = a ? 5 : 0;
  // A neutral attack uses up ten extra counts of the replay's limit, so a log full of them ends
  // sooner.
  b().event.replayed += kNeutralLookup;
  const int32_t listed = f->rush_variant == 0 ? -1 : ProgCharActionList(f->character, list, f->rush_variant);
  return listed != -1 ? listed : a ? 160 : 144;
}

void start_rush(FighterObject* f) {
  b().event.log_position = 0;
  BtlSetEventMotionSpeed(1.0f);
  BattleSideFlagsClearBit7();
  ChrEventCamRush(f);
}

// Wireless play before frame 70: a fighter out of its intro action is held where it is; in kind
// 1 a standing one takes the normal motion speed and, in its first frames, the ground.
int32_t intro_posture(FighterObject* f, int32_t kind) {
  if (ChrNetworkRush() == 0) return -1;
  if (f->action != (kind == 1 ? 178 : 180) && f->action != 0) {
    f->speed_y = f->speed_y_change = 0.0f;
    ChrWord(f, 560) &= ~0x8u;
    f->landing_action = -2;
    return 0;
  }
  if (kind != 1 || f->action != 0) return -1;
  if (f->side_record != 0) {
    const float step = 1.0f / 60.0f;
    // The field holds the record's address as a number, so the float is written by bytes at offset
    // 12.
    memcpy(reinterpret_cast<uint8_t*>(f->side_record) + kMotionStepWord, &step, 4);
  }
  BtlApplyMotionSpeed(f);
  f->time_step = BtlMotionRate(f);
  // motion_frame is in 1/256 frames: 767 still counts as frame 2 and is grounded, 768 does not.
  if (f->motion_frame / 256 < 3) f->position[1] = 0.0f;
  return -1;
}

int32_t intro(FighterObject* f) {
  const int32_t kind = e().kind;
  // The slow speed is set again on each intro frame; the way out to step 3, 9 or 22 puts it back
  // to 1.0.
  if (kind != 2) BtlSetEventMotionSpeed(0.1f);
  BtlFreezeOthers();
  BtlEventStopPair();
  ChrEventRecordPress(f);
  const int32_t c = ++b().event.intro_frames;
  if (c == 6) ChrPlayVoice(kIntroSound, f->player);
  if (kind != 2) ChrEventCamKeyframes(f, c);
  if (kind == 8) {
    if (c < kIntroEnd) return -1;
    b().event.next_step = 22;
    start_rush(f);
    return -1;
  }
  if (c < kIntroEnd) return intro_posture(f, kind);
  // Taken once, at frame 70, after that frame's press has been recorded.
  ChrTakePressLog(f);
  if (kind == 2) {
    // Wiping has to follow the taking of the log. The replay then reads 0 at once and goes
    // straight to the finisher.
    if (knocked_out(f)) memset(b().event.press_log, 0, sizeof b().event.press_log);
    b().event.next_step = 2;
    b().event.log_position = 0;
    return 181;
  }
  if (knocked_out(f)) {
    // A knocked-out attacker of kind 1 skips the replay. As start_rush() is not called, the normal
    // speed is restored here.
    b().event.next_step = 9;
    BtlSetEventMotionSpeed(1.0f);
    ChrEventCamRush(f);
    return -1;
  }
  b().event.next_step = 3;
  start_rush(f);
  return -1;
}

int32_t replay(FighterObject* f) {
  const int32_t kind = e().kind, step = e().step;
  ChrEventCamFollow(f);
  uint32_t entry = b().event.press_log[b().event.log_position];
  b().event.log_position = (b().event.log_position + 1) % kLogLength;
  // The limit counts calls here and in replay_wait() plus the neutral extras. A neutral attack
  // followed by 20 waiting calls costs 1 + 10 + 20 = 31 of the 90. An empty entry ends the replay
  // in the same way.
  if (++b().event.replayed >= (kind == 2 ? 60 : 90)) entry = 0;
  if (entry == 0) {
    ChrStopAllSpeeds(f);
    // In kind 8 the first attacker goes from 22 to 24 and the partner from 27 to 29.
    b().event.next_step = kind != 8 ? 5 : step == 22 ? 24 : 29;
    return kind == 2 ? 182 : 179;
  }
  b().event.next_step = kind != 8 ? 4 : step + 1;
  return pick_attack(f, entry);
}

int32_t replay_wait(FighterObject* f) {
  ChrEventCamFollow(f);
  ++b().event.replayed;
  if (!ChrEventWaitOver(f) != 0) return -1;
  b().event.next_step = e().kind != 8 ? 3 : e().step - 1;
  return 0;
}

int32_t finisher_wait(FighterObject* f) {
  const int32_t step = e().step;
  // Step 24 is left out, since the partner's turn still follows it; only 5 and 29 lead into the
  // last attack.
  if (step == 5 || step == 29) ChrEventCamFinish(f);
  b().event.next_step = e().kind != 8 ? 6 : step + 1;
  ChrEventCamFollow(f);
  return -1;
}

int32_t finisher(FighterObject* f) {
  ChrEventDarkenStep(f);
  ChrEventCamFollow(f);
  if (!ChrEventWaitOver(f) != 0) return -1;
  ChrEventRestore(f);
  // Kind 1 ends directly, while kind 2 plays action 183 and passes through step 7 first.
  b().event.next_step = e().kind == 1 ? 9 : 7;
  return e().kind == 1 ? 0 : 183;
}

int32_t hand_over(FighterObject* f) {
  const bool first_turn = e().step == 25;
  if (!first_turn) ChrEventDarkenStep(f);
  if (!ChrEventWaitOver(f) != 0) return -1;
  if (first_turn) {
    b().event.next_step = 26;
    // The log itself is kept, so the partner replays the same presses from entry 0 with the full
    // count of 90.
    b().event.log_position = b().event.replayed = 0;
    ChrEventCamRush(f);
  } else {
    ChrEventRestore(f);
    b().event.next_step = 31;
  }
  ChrEventLeaveField(f);
  return kLeave;
}

int32_t hand_over_wait(FighterObject* f) {
  ChrEventCamFollow(f);
  FighterObject* partner = ChrGetPartner(f);
  const bool in = partner != nullptr && partner->action == 0 && (partner->state_flags & kFighterOffField) == 0;
  // The timer only runs down while the partner is not yet standing on the field. When it reaches 0
  // the event goes on without waiting longer.
  if (!in && --b().event.step_timer != 0) return -1;
  if (e().step == 26) {
    b().event.next_step = 27;
    return -1;
  }
  b().event.next_step = 32;
  FighterObject* const xs[] = {f, partner};
  for (FighterObject* x : xs) {
    // Both attackers' combo counts are cleared once the second turn is over, before step 32 ends
    // the event.
    if (x != nullptr) x->combo_hits = x->combo_damage_dealt = 0;
  }
  return -1;
}

int32_t end(FighterObject* f) {
  ChrEventRestore(f);
  ChrEventCamFront(f);
  BtlResumeOthers();
  ChrEventClearRoles(kFirstAttacker | kPartnerAttacker, 0x40);
  BtlUnfreezeAll();
  ChrChangeOpponent(f, reinterpret_cast<FighterObject*>(b().event.saved_targets[0]));
  ChrChangeOpponent(ChrEventSecond(), reinterpret_cast<FighterObject*>(b().event.saved_targets[1]));
  // A next step of 0 closes the event, as ChrSelectEventStep does nothing at step 0.
  b().event.next_step = 0;
  if (ChrNetworkRush() && knocked_out(f)) ChrWord(f, 540) |= 0x200;
  ChrClearPressLogMessage();
  return -1;
}

int32_t kind_two_pause(FighterObject* f) {
  if (f->action != 0) return -1;
  b().event.next_step = 3;
  return 0;
}

int32_t kind_two_end(FighterObject* f) {
  // The count goes up even while an action is still playing, so a finish longer than 45 calls
  // moves on as soon as the fighter stands.
  const int32_t count = ++b().event.end_counter;
  if (f->action != 0) return -1;
  if (count < 45) return 0;
  b().event.next_step = 9;
  return -1;
}

using Step = int32_t (*)(FighterObject*);

// The attacker's handler of a step (null: the step has none).
Step attacker_step(int32_t kind, int32_t step) {
  if (kind == 8) {
    switch (step) {
      case 21: return intro;
      case 22: case 27: return replay;
      case 23: case 28: return replay_wait;
      case 24: case 29: return finisher_wait;
      case 25: case 30: return hand_over;
      case 26: case 31: return hand_over_wait;
      case 32: return end;
      default: return nullptr;
    }
  }
  switch (step) {
    case 1: return intro;
    case 2: return kind == 2 ? kind_two_pause : nullptr;
    case 3: return replay;
    case 4: return replay_wait;
    case 5: return finisher_wait;
    case 6: return finisher;
    case 7: return kind == 2 ? kind_two_end : nullptr;
    case 9: return end;
    default: return nullptr;
  }
}

// Kinds 1 and 2: the second fighter's part of the steps.
int32_t defender_step(FighterObject* f) {
  const int32_t step = e().step;
  const FighterObject* first = ChrEventFirst();
  if (step == 3) return hold(f);
  if (e().kind != 2) return -1;
  if (step == 6 && first != nullptr && (first->action == 0 || b().event.step_timer == 0)) return 184;
  // 44 is one below the attacker's 45, so the defender sees it while step 7 still lasts, whether
  // it is handled before or after the attacker in a frame.
  if (step == 7 && first != nullptr && first->action == 0 && b().event.end_counter >= 44) f->revival_hit_timer = 0;
  return -1;
}

// Kind 8: the attacker whose turn the step is, or the defender.
int32_t rush_of_two(FighterObject* f, FighterObject* first) {
  const int32_t step = e().step;
  const uint32_t role = f->status[kFighterStatus564] & (kFirstAttacker | kPartnerAttacker);
  if (role == 0) {
    // The facing is locked only around the change of attackers; every other step, 32 included,
    // unlocks it.
    if (step >= 24 && step <= 26) ChrWord(f, 556) |= kFacingLocked;
    else ChrWord(f, 556) &= ~kFacingLocked;
    return step < 29 && f == ChrEventSecond() ? hold(f) : -1;
  }
  const bool first_turn = step <= 26;
  // The intro and the end belong to the first fighter whatever the turn. Both steps have a
  // handler, so the result needs no null test.
  if (step == 21 || step == 32) return f == first ? attacker_step(8, step)(f) : -1;
  // Up to step 26 the first attacker acts, even while waiting off the field for the partner; from
  // 27 to 31 the partner does.
  if ((first_turn && role != kFirstAttacker) || (!first_turn && role != kPartnerAttacker)) return -1;
  const Step handler = attacker_step(8, step);
  return handler != nullptr ? handler(f) : -1;
}

}  // namespace

extern "C" {

int32_t ChrSelectEventStep(FighterObject* f) {
  const int32_t kind = e().kind, step = e().step;
  if ((kind != 1 && kind != 2 && kind != 8) || step == 0) return -1;
  FighterObject* first = ChrEventFirst();
  FighterObject* second = ChrEventSecond();
  if (kind == 8) {
    // Kind 8 needs a partner: without one neither attacker takes part, and only the second fighter
    // is handled.
    FighterObject* partner = first != nullptr ? ChrGetPartner(first) : nullptr;
    const bool takes_part = (f == first && partner != nullptr) || (f == partner && partner != nullptr) || f == second;
    return takes_part ? rush_of_two(f, first) : -1;
  }
  if (f == second) {
    if (kind == 2) f->recovery_lock = 30;
    return defender_step(f);
  }
  if (f != first) return -1;
  const Step handler = attacker_step(kind, step);
  return handler != nullptr ? handler(f) : -1;
}

}  // extern "C"
