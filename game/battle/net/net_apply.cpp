// The receive side of wireless battles: the links, the action, the position and the held
// fighter's state of another console's fighter, taken from the messages kept per player.

#include "battle/battle_state.h"
#include "battle/net/net_records.h"
#include "battle/pair_event.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "fighters/chr_meters.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_words.h"
#include "network/adhoc_link.h"
#include "render3d/model/mdl_pose.h"

namespace {

// The link, position, action and held kinds are taken and applied here. The throw and event kinds
// are only checked for presence, and while one waits it blocks other messages.
constexpr int32_t kLinkKind = 0, kPositionKind = 2, kActionKind = 3, kThrowKind = 4, kEventKind = 5, kHeldKind = 7;
constexpr uint32_t kHostedHold = 0x8000 | 0x1000000, kHeldByThrow = 0x2000000, kInHold = 0x100000;  // +532
constexpr uint32_t kThrown = 0x40;                                                                    // +560
constexpr uint32_t kHeldMotion = 0x80000, kOwnReaction = 0x1FF800;                                     // +548
constexpr uint32_t kRequest = 0x400, kMirrored = 0x200000;                                           // +528
constexpr uint32_t kUnsynced = 0x1000;                                                               // action bit
constexpr uint32_t kTaskEvent = 0x1000;

bool any(uint32_t word, uint32_t bits) { return (word & bits) != 0; }
bool network_play() { return GameBattle.game_mode == kGameModeWireless && AdhocGetLinkKind() == 2; }
bool valid_player(int32_t player) { return player >= 0 && player < 4; }
// The floats come from another console; one NaN or infinity written into a position or speed would
// spread through later arithmetic.
bool finite_all(const float* values, int n) {
  for (int i = 0; i < n; ++i) {
    if (!__builtin_isfinite(values[i])) return false;
  }
  return true;
}

// What every kind of message waits for: no paired event, no event start, no hosted hold.
bool event_or_hold(const FighterObject* f) {
  const int32_t kind = GameEventBlock.event.kind;
  // The hosted hold needs both of its bits; one alone does not make messages wait.
  return kind == 1 || kind == 2 || AdhocHasStateKind(kEventKind) != 0 || (ChrWordOf(f, 532) & kHostedHold) == kHostedHold;
}
bool in_throw_action(const FighterObject* f) { return f->action == f->connect_action || f->action == f->linked_action; }

void place(FighterObject* f, const float* position, int32_t facing) {
  for (int i = 0; i < 3; ++i) f->position[i] = position[i];
  f->facing = facing;
  // The model root has to move as well, because ChrMotionStep later syncs the fighter's position
  // from the model.
  if (f->model == 0) return;
  ModelInstance* model = reinterpret_cast<ModelInstance*>(f->model);
  const SdkVec3 at = {position[0], position[1], position[2]};
  MdlSetRootPos(model, &at);
  MdlSetYaw(model, facing);
}

void send_task_event(int32_t owner, int32_t a, int32_t b, int words) {
  GameSysWork.msg_int[0] = owner;
  GameSysWork.msg_int[1] = a;
  // With two words, the third message slot keeps whatever it held before.
  if (words > 2) GameSysWork.msg_int[2] = b;
  TaskSendList(18, kTaskEvent, 0);
}

// The character's own state the action message carries (flag byte 8, state byte 12).
void take_character_state(FighterObject* f, const AdhocActionRecord& m) {
  const int32_t owner = ChrOwnerId(f);
  if (m.flag == 0 && any(ChrWordOf(f, 564), 0x200)) {
    // Clearing the bit along with sending makes the event go out once, when the state ends, and
    // not again with each later message.
    ChrWord(f, 564) &= ~0x200u;
    send_task_event(owner, 2001, 5, 3);
  }
  int32_t state_word;
  // The same four bytes are read in two ways: character 14 compares them as one integer, the other
  // characters test only the first byte.
  __builtin_memcpy(&state_word, m.state, 4);
  switch (f->character) {
    case 11:
      if (m.state[0] == 0 && any(ChrWordOf(f, 560), 0x20000000)) {
        ChrWord(f, 560) &= ~0x20000000u;
        send_task_event(owner, 2000, 2, 3);
      }
      break;
    case 14:
      if (state_word < f->character_state[0]) send_task_event(owner, 2000, 0, 2);
      break;
    case 23:
    case 73:
    case 81:
      if (m.state[0] == 0) ChrWord(f, 560) &= ~0x20000000u;
      break;
    case 25:
      if (m.state[0] == 0 && f->counter_1272 != 0) {
        f->counter_1272 = 0;
        GameSysWork.msg_int[0] = owner;
        GameSysWork.msg_int[1] = 2002;
        TaskBroadcast(kTaskEvent);
      }
      break;
    default:
      break;
  }
}

bool action_rejected(FighterObject* f, const AdhocActionRecord& m) {
  const uint32_t rounds = GameBattle.round_flags;
  if (!any(rounds, 0x1) || any(rounds, 0x8) || event_or_hold(f) || AdhocHasStateKind(kThrowKind) != 0) return true;
  if (any(static_cast<uint32_t>(f->action), kUnsynced)) return true;
  // Only a repeat of the current throw action is refused here; a different action may still
  // replace it.
  if (in_throw_action(f) && f->action == m.action) return true;
  if (any(ChrWordOf(f, 532), kHeldByThrow) || any(ChrWordOf(f, 560), kThrown)) return true;
  const int32_t c = f->character;
  if ((c == 77 || c == 79 || c == 69) && (m.action == 82 || m.action == 83)) return true;
  // This test must stay last because it changes the fighter: actions 98 and 99 end the revival,
  // which must not happen for a message that another test refuses.
  if (ChrHasRevival(f) != 0) {
    if (m.action != 98 && m.action != 99) return true;
    ChrEndRevival(f);
  }
  return false;
}

}  // namespace

extern "C" {

int32_t ChrNetTakeLinks(FighterObject* f, const BtlLinkRecord* m) {
  // All five links are checked before anything is written, so a message with one bad player number
  // changes nothing. -1 means no player.
  for (int8_t player : m->links) {
    if (player != -1 && !valid_player(player)) return 0;
  }
  if (any(GameBattle.side_flags, 0x200) || event_or_hold(f) || AdhocHasStateKind(kThrowKind) != 0) return 0;
  if (in_throw_action(f) || any(ChrWordOf(f, 532), kHeldByThrow) || any(ChrWordOf(f, 560), kThrown)) return 0;
  f->state_flags = m->mirrored != 0 ? f->state_flags | kMirrored : f->state_flags & ~kMirrored;
  uint32_t* links[5] = {&f->target, &f->hit_link, &f->hold_link, &f->grab_link, &f->holder};
  for (int i = 0; i < 5; ++i) {
    const FighterObject* linked = m->links[i] == -1 ? nullptr : ChrGetByPlayer(m->links[i]);
    // A link of -1, or one to a player without a fighter, leaves the existing link in place.
    if (linked != nullptr) *links[i] = reinterpret_cast<uint32_t>(linked);
  }
  return 1;
}

int32_t ChrNetTakeAction(FighterObject* f, const AdhocActionRecord* m) {
  if (action_rejected(f, *m)) return -1;
  // The answer steers ChrNetTakePosition: -1 refused, 1 accepted without a new request, 2 a new
  // action requested.
  int32_t taken = 1;
  // A detail of -2 requests the action again even when it is already running. A fighter in a hold
  // does not start actions 64 to 111: action 70 is then only noted in net_action, and the answer
  // stays 1.
  if (m->detail == -2 || m->action != f->action) {
    if (!(any(ChrWordOf(f, 532), kInHold) && m->action >= 64 && m->action <= 111)) {
      f->requested_action = m->action;
      f->state_flags |= kRequest;
      taken = 2;
    }
  }
  f->net_action = m->action;
  f->net_detail = m->detail;
  f->net_synced = 1;
  take_character_state(f, *m);
  return taken;
}

int32_t ChrNetTakePosition(FighterObject* f, const AdhocPositionRecord* m, int32_t taken) {
  if (!finite_all(m->position, 3)) return 0;
  if (any(GameBattle.round_flags, 0x8) || event_or_hold(f) || in_throw_action(f)) return 0;
  // A fighter in a hold is placed by ChrNetTakeHeld, which requires the kInHold bit refused here,
  // so the two do not compete for one fighter.
  if (any(ChrWordOf(f, 532), 0x3000000 | kInHold)) return 0;
  float at[3] = {m->position[0], m->position[1], m->position[2]};
  if (taken == 2 && f->requested_action == 18) at[1] = 0.0f;
  // An accepted action without a new request keeps the local height: with 1.2 here and 1.5 in the
  // message, the fighter stays at 1.2. An answer of 0 or -1 takes the 1.5.
  if (taken == 1) at[1] = f->position[1];
  place(f, at, m->facing);
  return 1;
}

int32_t ChrNetTakeHeld(FighterObject* f, const BtlHeldRecord* m) {
  if (!finite_all(m->position, 3) || !finite_all(m->motion, 6)) return 0;
  if (any(GameBattle.round_flags, 0x8) || event_or_hold(f) || any(static_cast<uint32_t>(f->action), kUnsynced)) return 0;
  if (any(ChrWordOf(f, 532), kHeldByThrow) || in_throw_action(f)) return 0;
  const FighterObject* holder = reinterpret_cast<const FighterObject*>(f->hold_link);
  // The record counts only early in the held motion: a motion_frame of 1023 passes, 1024 does not.
  if (!any(ChrWordOf(f, 532), kInHold) || f->motion_frame / 256 >= 4 || holder == nullptr) return 0;
  // Both consoles must have the holder on the same landed attack, or the position would belong to
  // a different hold.
  if (static_cast<uint32_t>(holder->landed_attack) != m->holder_attack) return 0;
  place(f, m->position, m->facing);
  if (any(ChrWordOf(f, 548), kHeldMotion)) {
    // Bits 11 to 20 stay local and the rest come from the message. The held-motion bit, 0x80000,
    // lies in the local range, so the message cannot clear it.
    ChrWord(f, 548) = (m->reaction_word & 0xFFE007FFu) | (ChrWordOf(f, 548) & kOwnReaction);
    float* motion[6] = {&f->speed_forward_change, &f->speed_forward, &f->speed_y_change,
                        &f->speed_y, &f->speed_x, &f->speed_z};
    for (int i = 0; i < 6; ++i) *motion[i] = m->motion[i];
  }
  return 1;
}

int32_t ChrNetApplyLinks(FighterObject* f) {
  BtlLinkRecord m;
  if (f == nullptr || !valid_player(f->player) || AdhocTakeStateMsg(f->player, &m, kLinkKind) == 0) return 0;
  // The result is ignored: 1 from this function means that a message was there, not that its links
  // were accepted.
  ChrNetTakeLinks(f, &m);
  return 1;
}

int32_t ChrNetApplyAction(FighterObject* f) {
  if (f == nullptr || !network_play() || f->owner != 0 || !valid_player(f->player)) return -1;
  // Cleared before the message is looked for, so net_synced is 1 only after a call that accepted
  // an action.
  f->net_synced = 0;
  AdhocActionRecord m;
  if (AdhocTakeStateMsg(f->player, &m, kActionKind) == 0) return 0;
  return ChrNetTakeAction(f, &m);
}

int32_t ChrNetApplyState(FighterObject* f) {
  if (f == nullptr) return 0;
  ChrNetApplyLinks(f);
  // The action goes before the position because its answer decides which height the position step
  // uses. A fighter without a message gives 0, and one not driven from the network gives -1.
  const int32_t taken = ChrNetApplyAction(f);
  if (!valid_player(f->player)) return 1;
  AdhocPositionRecord position;
  if (AdhocTakeStateMsg(f->player, &position, kPositionKind) != 0) ChrNetTakePosition(f, &position, taken);
  BtlHeldRecord held;
  if (AdhocTakeStateMsg(f->player, &held, kHeldKind) != 0) ChrNetTakeHeld(f, &held);
  return 1;
}

}  // extern "C"
