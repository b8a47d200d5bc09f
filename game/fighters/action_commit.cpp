/*
 * Makes a fighter's queued or requested action its current one and, when that is a change,
 * announces it to the peers and clears the state belonging to the old action. ChrCommitAction runs
 * the steps in a fixed order: the queue, the wait for the peer, the request, the partner switch,
 * sending, then the reset. The field committed_action links one call to the next: when it equals
 * action there is nothing to do, and -1 forces a fresh start even for the same action number. The
 * switch step may replace action, so it has to come before sending and the reset.
 */
#include "fighters/action_commit.h"

#include "battle/battle_state.h"
#include "battle/chr_pair_links.h"
#include "battle/extra_volumes.h"
#include "battle/pair_event.h"
#include "fighters/action_programs.h"
#include "fighters/chr_partner.h"
#include "fighters/chr_props.h"
#include "fighters/chr_slots.h"
#include "fighters/col_volume.h"
#include "fighters/hit_set.h"
#include "network/adhoc_link.h"
#include "network/adhoc_state_msg.h"
#include "shared/fighter_object.h"

namespace {

constexpr int32_t kSwitchCountLimit = 99, kTeamAttackEvent = 9, kEventStartMessage = 5;
constexpr uint32_t kGrounded = 0x1, kAirborne = 0x2 | 0x4;  // +540
constexpr uint32_t kSwitchWaiting = 0x400000;               // a partner's +528
constexpr uint32_t kUnsentActionBit = 0x1000;

// Takes the word's byte offset in the object: 532 is index 0, 540 index 2, 564 index 8. There is
// no range check.
uint32_t& status(FighterObject* f, int32_t offset) { return f->status[(offset - 532) / 4]; }

bool several_peers() { return AdhocGetLinkKind() == 2; }

// The request waits while the peer has not confirmed it.
bool waits_for_peer(FighterObject* f) {
  // While this holds, the request bit stays set, so the next call asks again. A fighter in action
  // 0 does not wait.
  if (!several_peers() || f->net_synced == 0 || (f->state_flags & kFighterCompanion) != 0) return false;
  if (BtlPairEvent()->kind != 0 || AdhocHasStateKind(kEventStartMessage) != 0 || f->action == 0) return false;
  return (f->state_flags & kActionRequested) != 0 && f->requested_action != f->net_action;
}

// Off the ground the queued bit stays set and is tried again later. Queuing the action already
// running restarts it but leaves previous_action as it was.
void take_queued(FighterObject* f) {
  const uint32_t s540 = status(f, 540);
  if ((f->state_flags & kActionQueued) == 0 || (s540 & kGrounded) == 0 || (s540 & kAirborne) != 0) return;
  f->state_flags &= ~kActionQueued;
  if (f->queued_action != f->action) f->previous_action = f->action, f->action = f->queued_action;
  f->committed_action = -1;
}

// A request also drops a queued action still waiting for the ground. Unlike the queue, it
// overwrites previous_action even when the action repeats.
void take_requested(FighterObject* f) {
  if ((f->state_flags & kActionRequested) == 0) return;
  f->state_flags &= ~(kActionRequested | kActionQueued);
  f->previous_action = f->action;
  f->action = f->requested_action;
  f->committed_action = -1;
}

void count_switch(FighterObject* f) {
  const FighterObject* first = ChrGetByPlayer(0);
  if (first == nullptr || first->team != f->team || GameBattle.game_mode != kGameModeBattleRoyale) return;
  if (f->switch_count < kSwitchCountLimit) ++f->switch_count;
}

enum class Switch { kNone, kGoes, kRefused };

// A switch action is settled by the switch test, asked again at every call while it stands.
Switch settle_switch(FighterObject* f, int32_t* entry) {
  if (f->action != kActionSwitch && f->action != kActionSwitchAlt) return Switch::kNone;
  // Once the action is committed the two are equal, so a switch that stands over several calls is
  // counted once.
  if (f->action != f->committed_action) count_switch(f);
  if (BtlPairEvent()->kind == kTeamAttackEvent) return Switch::kNone;
  const int32_t answer = ChrCanSwitchPartner(f);
  if (answer == 2) {
    f->requested_action = 0;
    // Making both equal to the previous action lets that action run on without a reset.
    f->committed_action = f->action = f->previous_action;
    return Switch::kRefused;
  }
  if (answer != 1) return Switch::kNone;
  *entry = ChrTeamAttackEntry(f);
  // The sign is a flag, not part of the action: an entry of -300 gives action 300, and
  // switch_extras later reads the sign to choose the link.
  f->action = *entry < 0 ? -*entry : *entry;
  return Switch::kGoes;
}

void switch_extras(FighterObject* f, int32_t entry) {
  FighterObject* partner = ChrGetPartner(f);
  if (partner != nullptr) {
    partner->state_flags &= ~kSwitchWaiting;
    // Tested after the waiting bit is cleared: a partner whose flags were just 0x400000 is now at
    // 0 and keeps its counters.
    if (partner->state_flags != 0) {
      partner->stop_counter = partner->stop_counter_b = 0;
      partner->hold_words[0] = partner->hold_words[1] = 0;
    }
  }
  if (entry < 0) {
    ChrSetLinkWord(f, 392);
  } else {
    ChrSetLinkDefault(f);
  }
}

bool sent_action(int32_t action) { return action != 129 && action != 401 && (action & kUnsentActionBit) == 0; }

void send_action(FighterObject* f) {
  if (!several_peers() || (f->state_flags & kFighterCompanion) != 0) return;
  if ((GameBattle.round_flags & (0x4 | 0x8)) != 0 || !sent_action(f->action)) return;
  const bool own = f->player == AdhocGetOwnIndex();
  // A machine sends its own fighter. For another one it must not be a guest, and the fighter must
  // have a controller.
  if (!own && (AdhocIsGuest() != 0 || f->controller == 0)) return;
  f->net_detail = ChrActionNetDetail(f);
  AdhocActionRecord action = {};
  action.action = f->action;
  action.detail = f->net_detail;
  action.flag = (status(f, 564) & 0x200) != 0 ? 1 : 0;
  ChrCharStateFlag(f, reinterpret_cast<uint8_t*>(&action));
  AdhocSendStateMsg3(f->player, &action);
  const AdhocPositionRecord where = {{f->position[0], f->position[1], f->position[2]}, f->facing};
  AdhocSendStateMsg2(f->player, &where);
}

// What survives an action change of each status word; +556 bit 0x10000 survives only while
// +548 has bit 0x10000000.
struct KeptBits {
  int32_t offset;
  uint32_t mask;
};
constexpr KeptBits kKept[] = {
    {540, 0x53FF3EBF}, {544, ~0x1D0Eu}, {552, 0x80876200}, {556, 0x9FB902B8 & ~0x10000u}, {560, 0xE02795FF}, {564, 0xFBB0FF6B},
};

void mask_status(FighterObject* f) {
  const bool keep_556_bit = (status(f, 548) & 0x10000000) != 0;
  // Saved before the loop, whose mask for 556 removes bit 0x10000.
  const uint32_t s556 = status(f, 556);
  for (const KeptBits& k : kKept) status(f, k.offset) &= k.mask;
  if (keep_556_bit) status(f, 556) |= s556 & 0x10000;
}

bool within(int32_t action, int32_t first, int32_t last) { return action >= first && action <= last; }

// The status bits set after mask_status depend on that order: the mask clears 0x400 of word 544,
// so setting it earlier would lose it. Bit 0x1000000 of word 540 may be set first because its mask
// keeps it.
void reset_for_new_action(FighterObject* f) {
  f->committed_action = f->action;
  f->motion_frame_before = f->motion_frame;
  status(f, 540) |= 0x1000000;
  f->motion_frame = 0;
  f->action_time = 0.0f;
  f->action_frames = 0;
  f->action_timers[0] = f->action_timers[1] = 0;
  f->reaction_count = f->second_combo_count = 0;
  f->vertical_offset = 0.0f;
  status(f, 536) = 0;
  mask_status(f);
  // The mask keeps bit 0x200, so it survives only a change into actions 65 to 111.
  if (!within(f->action, 65, 111)) status(f, 544) &= ~0x200u;
  HitSetReset(&f->attack_set);
  if (f->attack_set.volume_kind == kColSphere) {
    HitSetInitCapsules(&f->attack_set, 0, f->slot, &f->time_step, f->attack_capsules,
                       reinterpret_cast<SdkVec3*>(f->attack_points), 12);
  }
  if (!within(f->action, 144, 319)) ChrBindActionTable(f, -1);
  VolDropMarkedA(f);
  VolDropMarkedB(f);
  ChrPropsClearOffsets(f);
  const uint32_t s540 = status(f, 540);
  if ((GameBattle.round_flags & 0x1) != 0 && (s540 & (0x4 | 0x20000)) != 0) status(f, 556) |= 0x10;
  if ((s540 & 0x10000) != 0) status(f, 544) |= 0x400;
}

}  // namespace

extern "C" {

// Returns 1 only when a new action was begun. If the wait for the peer ends the call after a
// queued action was taken, committed_action is still -1, so a later call commits.
int32_t ChrCommitAction(FighterObject* fighter) {
  if (fighter == nullptr) return 0;
  take_queued(fighter);
  if (waits_for_peer(fighter)) return 0;
  take_requested(fighter);
  int32_t entry = 0;
  const Switch settled = settle_switch(fighter, &entry);
  if (settled == Switch::kRefused) return 0;
  if (fighter->action == fighter->committed_action) return 0;
  if (settled == Switch::kGoes) switch_extras(fighter, entry);
  send_action(fighter);
  reset_for_new_action(fighter);
  return 1;
}

int32_t ChrActionNetDetail(const FighterObject* fighter) {
  if ((fighter->status[kFighterStatus532] & 0x2000) != 0) return -2;
  const uint32_t held = fighter->input.held;
  // Bit 0x8 wins when both are held: held 0xC gives 1. With neither held, action 18 turns the -1
  // into 0, while 16 and 17 pass it on.
  const int32_t up_or_down = (held & 0x8) != 0 ? 1 : (held & 0x4) != 0 ? 2 : -1;
  switch (fighter->action) {
    case 36: return -2;
    case 10: return (held & 0x4) != 0 ? 1 : 0;
    case 18: return up_or_down < 0 ? 0 : up_or_down;
    case 16:
    case 17: return up_or_down;
    default: return -1;
  }
}

}  // extern "C"
