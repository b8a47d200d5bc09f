// A rush's pieces shared by its steps: the press log, the attack families, the stop of every
// speed, the screen darkening of the finisher, and the start of a pending event.
#include "battle/battle_state.h"
#include "battle/pair_event.h"
#include "battle/pair_event_holds.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "core/platform/platform.h"
#include "fighters/chr_conditions.h"
#include "fighters/chr_facing.h"
#include "fighters/chr_pair_events.h"
#include "fighters/chr_partner.h"
#include "fighters/chr_play_voice.h"
#include "fighters/chr_slots.h"
#include "fighters/fighter_traits.h"
#include "fighters/rush_press_log.h"
#include "render3d/model/mdl_pose.h"
#include "sdk/string.h"

namespace {

constexpr int32_t kLogLength = 60, kFamilies = 10, kPressSound = 6, kStartSound = 0x102A;
constexpr uint32_t kNoticeMessage = 0x4000, kDarkenNotice = 33, kDarkColour = 0xFF0A0A0A;
constexpr uint32_t kSubordinate = kFighterCompanion | kFighterSharesOwnerVitals | kFighterSetupAlternative;
constexpr int32_t kHeldUntilEnd = 0x10000;  // frames: the others stay stopped until the event ends
constexpr float kDarkSpeed = 0.05f, kKindTwoStart = 0.64f;

BtlEventBlock& block() { return GameEventBlock; }

// The family counts live on the main fighter. An object with a subordinate bit is redirected to
// its owner, and one without an owner stands for itself, so the result is not null for a non-null
// argument.
FighterObject* main_fighter(const FighterObject* f) {
  FighterObject* owner = (f->state_flags & kSubordinate) != 0 ? ChrGetOwner(f) : nullptr;
  return owner != nullptr ? owner : const_cast<FighterObject*>(f);
}

void clear_families(FighterObject* f) {
  memset(f->family_uses, 0, sizeof f->family_uses);
  // darkened allows the finisher's darkening once, so a rush that starts without this reset would
  // find it already spent.
  f->darken_timer = f->darkened = f->darken_word = 0;
  // -1 means no family yet; ChrRushCountFamily counts nothing until a value from 0 to 9 is set.
  f->last_family = -1;
}

// The flash colours of the fighter, the event's second fighter and the fighter's owner.
void flash_three(FighterObject* f, bool own_colour) {
  FighterObject* three[] = {f, ChrEventSecond(), ChrGetOwner(f)};
  for (int i = 0; i < 3; ++i) {
    FighterObject* x = three[i];
    // The three can be missing or the same object, so each distinct one is flashed once: an owner
    // that is also the event's second fighter is skipped at i = 2.
    if (x == nullptr || (i > 0 && x == three[0]) || (i == 2 && x == three[1])) continue;
    const uint32_t colour = own_colour ? x->model_colour : kDarkColour;
    ChrSetColorFlash(x, colour, colour, 0, 0, 0);
  }
}

// Position and model root are written together so that the two agree; an object without a model
// only gets the position.
void place(FighterObject* f, float x) {
  f->position[0] = x, f->position[1] = f->position[2] = 0.0f;
  if (f->model == 0) return;
  const SdkVec3 at = {x, 0.0f, 0.0f};
  MdlSetRootPos(reinterpret_cast<ModelInstance*>(f->model), &at);
}

void set_up_kind_two(FighterObject* first, FighterObject* second) {
  // The first fighter starts 0.64 to one side of the second, which stands at 0; bit 0x200000 picks
  // the positive side. Both are placed before either is turned toward the other.
  place(first, (first->state_flags & 0x200000) != 0 ? kKindTwoStart : -kKindTwoStart);
  place(second, 0.0f);
  FighterObject* const fs[] = {first, second};
  for (FighterObject* f : fs) {
    f->status[kFighterStatus552] |= 0x400;
    f->landing_action = -2;
  }
  ChrFaceToward(first, second, 0);
  ChrFaceToward(second, first, 0);
  first->speed_y = first->speed_y_change = 0.0f;
  first->status[kFighterStatus540] &= ~0x200u;
  // Each speed is paired with a change of opposite sign: 0.256 / 0.008 = 32 additions of the
  // change bring it to zero.
  second->speed_x = -0.256f, second->speed_x_change = 0.008f;
  second->speed_y = 0.256f, second->speed_y_change = -0.008f;
  second->event_locks[0] = 30;
}

}  // namespace

extern "C" {

// The step timer counts down only while an action runs, because action 0 answers first and skips
// the decrement. A timer of 3 with an action running is over on the third call.
int32_t ChrEventWaitOver(FighterObject* f) { return f->action == 0 || --block().event.step_timer == 0 ? 1 : 0; }

void ChrEventLeaveField(FighterObject* f) {
  FighterObject* partner = ChrGetPartner(ChrEventFirst());
  FighterObject* second = ChrEventSecond();
  // The opponents are changed in both directions, so the first fighter's partner and the second
  // fighter face each other once f is marked off the field.
  ChrChangeOpponent(partner, second);
  ChrChangeOpponent(second, partner);
  f->switch_posted = 1;
  f->state_flags |= kFighterOffField;
}

// Goes over all the slots, not just the event's two fighters, so a role bit left on a partner or
// companion is cleared too.
void ChrEventClearRoles(uint32_t bits564, uint32_t bits544) {
  for (int32_t slot = 0; slot < kObjectSlots; ++slot) {
    FighterObject* f = ChrGetBySlot(slot);
    if (f == nullptr) continue;
    f->status[kFighterStatus564] &= ~bits564;
    f->status[3] &= ~bits544;  // +544
  }
}

FighterObject* ChrEventFirst(void) { return ChrGetBySlot(block().event.slots[0]); }
FighterObject* ChrEventSecond(void) { return ChrGetBySlot(block().event.slots[1]); }

void ChrEventRecordPress(FighterObject* f) {
  // The log keeps bits 0xC0 as fresh presses together with the low four bits as held. The filter
  // runs before the test, so a press it removes is neither logged nor heard.
  const uint32_t press = ChrFilterInput(f, (f->input.pressed & 0xC0) | (f->input.held & 0xF));
  if ((press & 0xC0) == 0) return;
  BtlEventBlock& b = block();
  b.event.press_log[b.event.log_position] = press;
  // The log is a ring of 60: after entry 59 the position returns to 0 and the oldest press is
  // overwritten.
  b.event.log_position = (b.event.log_position + 1) % kLogLength;
  ChrPlayVoice(kPressSound, f->player);
}

int32_t ChrRushFinisherReady(const FighterObject* f) {
  if (f == nullptr) return 0;
  const FighterObject* m = main_fighter(f);
  int32_t used = 0;
  // Counts the families used at least once, not the uses: counts of 3, 1, 0, 2 and 1 make four,
  // enough for event kind 2 or a fighter with the trait but one short for others.
  for (int32_t uses : m->family_uses) used += uses > 0 ? 1 : 0;
  const bool four = block().event.kind == 2 || ChrCharHasTrait(m->character, kTraitFourFamilies) != 0;
  return used >= (four ? 4 : 5) ? 1 : 0;
}

void ChrRushCountFamily(FighterObject* f) {
  if (f == nullptr) return;
  FighterObject* m = main_fighter(f);
  // The range test keeps the -1 of a reset, and any other value outside the ten families, from
  // indexing past the array.
  if (m->last_family >= 0 && m->last_family < kFamilies) ++m->family_uses[m->last_family];
}

void ChrRushResetFamilies(FighterObject* f) {
  if (f == nullptr) return;
  clear_families(f);
  // Companions are cleared along with the fighter, since each carries its own timer and flags; the
  // chain's first null ends the loop.
  for (int32_t n = 0;; ++n) {
    FighterObject* member = ChrGetTeamMember(f, n);
    if (member == nullptr) break;
    clear_families(member);
  }
}

void ChrStopAllSpeeds(FighterObject* f) {
  // Clears 76 bytes, from offset 1340 up to 1416, in one go. It relies on the speed fields lying
  // together from speed_x on, so a field moved into or out of that range changes what is stopped.
  memset(&f->speed_x, 0, 1416 - 1340);
}

void ChrEventDarken(FighterObject* f, int32_t start) {
  if (start != 1) return;
  BtlSetEventMotionSpeed(kDarkSpeed);
  GameSysWork.task_message.code = kDarkenNotice;
  GameSysWork.task_message.value = static_cast<uint32_t>(f->player);
  TaskBroadcast(kNoticeMessage);
  // Event kind 2 gets the slow motion and the notice but keeps its background and fighter colours.
  if (block().event.kind == 2) return;
  SysSetClearColor(255, 0, 0);
  flash_three(f, false);
}

void ChrEventRestore(FighterObject* f) {
  BtlSetEventMotionSpeed(1.0f);
  BattleSideFlagsSetBit7();
  SysSetClearColor(0, 0, 0);
  flash_three(f, true);
}

// Run once per step of the rush. A darken_timer of -999 or less asks for the finisher test, a
// positive one counts the darkening down, and values between are left alone. A start sets 10, and
// the tenth call after it reaches 0 and restores the picture.
void ChrEventDarkenStep(FighterObject* f) {
  const bool was_counting = f->darken_timer > 0;
  if (f->darken_timer > 0) {
    --f->darken_timer;
    BtlSetEventMotionSpeed(kDarkSpeed);
  } else if (f->darken_timer <= -999) {
    f->darken_timer = 0;
    if (ChrRushFinisherReady(f) != 0 && f->darkened == 0) {
      // Set even when flag 0x8 of the attack then skips the darkening, so a later request does not
      // start it either.
      f->darkened = 1;
      if ((f->attack_set.flags_b & 0x8) == 0) {
        f->darken_timer = 10;
        ChrEventDarken(f, 1);
      }
    }
  }
  f->darken_word = 0;
  const bool just_ended = was_counting && f->darken_timer == 0;
  const bool holds = (f->status[kFighterStatus532] & 0x2000) != 0 && f->action != 0 && block().event.step_timer > 0;
  // The restore is put off only while the fighter is held in a running action with step time left.
  // The call that ends the countdown restores regardless, and without the hold every call does.
  if (holds && !just_ended) return;
  ChrEventRestore(f);
  ChrEventCamFront(f);
}

// Moves the pending request into the running event and clears it, so the same request cannot start
// twice. The slots must be filled before ChrEventFirst and ChrEventSecond, which look the fighters
// up through them.
int32_t ChrStartPairEvent(void) {
  BtlEventBlock& b = block();
  PairEventState& e = b.event;
  e.kind = e.pending_kind;
  e.slots[0] = e.pending_slots[0], e.slots[1] = e.pending_slots[1];
  e.pending_kind = 0;
  e.pending_slots[0] = e.pending_slots[1] = 0;
  e.step = b.event.next_step = e.kind == 8 ? 21 : 1;
  b.event.log_position = b.event.intro_frames = b.event.replayed = 0;
  memset(b.event.press_log, 0, sizeof b.event.press_log);
  ChrClearPressLogMessage();
  FighterObject* first = ChrEventFirst();
  FighterObject* second = ChrEventSecond();
  if (first == nullptr || second == nullptr) return 1;
  const bool mark = (first->state_flags & 0x200000) != 0;
  FighterObject* const fs[] = {first, ChrGetPartner(first)};
  for (FighterObject* f : fs) {
    if (f == nullptr) continue;
    f->rush_variant = f->rush_list = f->rush_camera = 0;
    ChrRushResetFamilies(f);
    // The first fighter's 0x200000 flag is copied as bit 0x40 to it and its partner, while the
    // second fighter's bit is cleared.
    f->status[3] = mark ? f->status[3] | 0x40 : f->status[3] & ~0x40u;  // +544
  }
  second->status[3] &= ~0x40u;
  // The targets are saved before the two fighters are made each other's opponent, which would
  // otherwise lose them.
  b.event.saved_targets[0] = first->target, b.event.saved_targets[1] = second->target;
  ChrChangeOpponent(first, second);
  ChrChangeOpponent(second, first);
  if (e.kind == 2) {
    set_up_kind_two(first, second);
  } else {
    ChrEventCamIntro(first);
  }
  ChrPlayVoice(kStartSound, first->player);
  BtlFreezeOthers();
  BtlStopOthers(kHeldUntilEnd);
  return 1;
}

}  // extern "C"
