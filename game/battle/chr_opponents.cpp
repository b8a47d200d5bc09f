/*
 * Chooses whom a fighter fights and records the choice. The choosing functions all end in
 * ChrStoreOpponent, which writes the fighter's target and the CPU state's copy together so that
 * the two agree. ChrChangeOpponent also turns the fighter, and does nothing when the target is
 * already the current one. Cycling and skipping share next_foe, which goes by player number, while
 * the nearest and assigned choices walk the team lists.
 */
#include "battle/chr_opponents.h"

#include "battle/battle_state.h"
#include "battle/chr_signals.h"
#include "battle/pair_event.h"
#include "core/base/sys_work.h"
#include "fighters/chr_facing.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_status.h"
#include "network/adhoc_link.h"

namespace {

constexpr uint32_t kCompanion = 0x8, kAssignRequest = 0x200, kBeaten = 0x1000, kOutOfFight = 0x80000;  // +528
constexpr uint32_t kCycleInput = 0x1000000;
constexpr uint32_t kRoundActing = 0x1, kRoundPartnerCalls = 0x2;  // RoundFlags
constexpr int32_t kWirelessMode = 7, kCycleDue = 3, kCycleHoldTop = 999;
constexpr int32_t kSetOnlyCharacter = 79;
constexpr uint32_t kCpuTargetWord = 16;

FighterObject* object_at(uint32_t address) { return reinterpret_cast<FighterObject*>(static_cast<uintptr_t>(address)); }
uint32_t address_of(const FighterObject* f) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(f)); }
bool four_players() { return (GameBattle.battle_flags & kBattleFlagFourPlayers) != 0; }

// The target word lies 16 bytes into the CPU state block; a fighter without such a block gives
// null.
uint32_t* cpu_target(const FighterObject* f) {
  if (f->cpu_state == 0) return nullptr;
  return reinterpret_cast<uint32_t*>(static_cast<uintptr_t>(f->cpu_state + kCpuTargetWord));
}

template <typename Visit>
void each_foe(const FighterObject* f, Visit visit) {
  // Visits the objects of the other teams' lists unfiltered, so the visitor must reject unsuitable
  // ones. The next link is read after the visit, so a visitor must not unlink the node.
  for (int32_t team = 0; team < kTeamLists; ++team) {
    if (team == f->team) continue;
    for (TeamListNode* node = ChrTeamFirstNode(team); node != nullptr; node = node->next) {
      if (node->object != nullptr) visit(node->object);
    }
  }
}

// The first player after the current opponent's (wrapping round) whose fighter can be fought.
FighterObject* next_foe(const FighterObject* f, const FighterObject* current) {
  for (int32_t step = 1; step < 4; ++step) {
    // The mask wraps over four players: from player 2 the order is 3, 0, 1, and the current
    // opponent's own number is not tried.
    FighterObject* o = ChrGetByPlayer((current->player + step) & 3);
    if (o != nullptr && o != f && o->team != f->team && (o->state_flags & kBeaten) == 0) return o;
  }
  return nullptr;
}

void take_opponent(FighterObject* f, FighterObject* o) {
  // Character 79 takes the new opponent without being turned toward it.
  if (f->character == kSetOnlyCharacter) {
    ChrSetOpponent(f, o);
  } else {
    ChrChangeOpponent(f, o);
  }
}

// In wireless play a fighter of another console's player keeps the opponent it was sent.
bool steered_elsewhere(const FighterObject* f, int32_t own) {
  if (GameBattle.game_mode != kWirelessMode && AdhocGetLinkKind() != 2) return false;
  // A guest steers its own player only. Otherwise fighters with a non-zero controller are steered
  // here as well, whoever's number they have.
  if (AdhocIsGuest() != 0) return f->player != own;
  return f->player != own && f->controller == 0;
}

// Counts the calls for which the cycle input is held. Holding gives 1, 2, 3 and is due at 3; a tap
// released at 1 or 2 is raised to 3, so it is due as well. After a change the count is -1, which
// blocks counting until a call sees the input neither held nor released and sets 0 again.
void count_hold(FighterObject* f) {
  if ((GameBattle.round_flags & kRoundPartnerCalls) == 0) return;
  if ((f->input.held & kCycleInput) != 0) {
    if (f->cycle_hold != -1 && f->cycle_hold < kCycleHoldTop) f->cycle_hold += 1;
  } else if ((f->input.released & kCycleInput) != 0) {
    if (f->cycle_hold >= 0 && f->cycle_hold <= 2) f->cycle_hold = kCycleDue;
  } else {
    f->cycle_hold = 0;
  }
}

bool event_holds_cycling() {
  const PairEventState& e = GameEventBlock.event;
  return e.kind == 1 || e.kind == 2 || e.pending_kind == 1 || e.pending_kind == 2;
}

}  // namespace

extern "C" {

int32_t ChrSetPartner(FighterObject* fighter, FighterObject* partner) {
  if (fighter == nullptr || partner == nullptr || four_players()) return 0;
  fighter->partner = address_of(partner);
  return 1;
}

FighterObject* ChrGetAimTarget(const FighterObject* fighter) {
  if (fighter == nullptr) return nullptr;
  // A computer-steered fighter aims at its CPU state's target, falling back to the common target
  // when that word is 0.
  if (fighter->controller != 0) {
    const uint32_t* target = cpu_target(fighter);
    if (target != nullptr && *target != 0) return object_at(*target);
  }
  return object_at(fighter->target);
}

void ChrStoreOpponent(FighterObject* fighter, FighterObject* opponent) {
  if (fighter == nullptr || opponent == nullptr) return;
  fighter->target = address_of(opponent);
  if (uint32_t* target = cpu_target(fighter)) *target = address_of(opponent);
}

int32_t ChrSetOpponent(FighterObject* fighter, FighterObject* opponent) {
  if (fighter == nullptr) return 0;
  ChrStoreOpponent(fighter, opponent);
  return 1;
}

int32_t ChrChangeOpponent(FighterObject* fighter, FighterObject* opponent) {
  if (fighter == nullptr || opponent == nullptr || fighter->target == address_of(opponent)) return 0;
  ChrStoreOpponent(fighter, opponent);
  ChrFaceToward(fighter, opponent, 0);
  return 1;
}

void ChrPickNearestOpponent(FighterObject* f) {
  if (f == nullptr) return;
  // Foes at 10000 or farther leave the opponent unchanged. Each nearer foe is stored as it is
  // found, so the last one stored is the nearest; on a tie the earlier in list order stays.
  float best = 10000.0f;
  each_foe(f, [&](FighterObject* o) {
    if ((o->state_flags & (kBeaten | kCompanion)) != 0) return;
    const float dx = o->position[0] - f->position[0], dy = o->position[1] - f->position[1],
                dz = o->position[2] - f->position[2];
    const float d = __builtin_sqrtf(dx * dx + dy * dy + dz * dz);
    if (d < best) {
      ChrStoreOpponent(f, o);
      best = d;
    }
  });
}

void ChrAssignOpponents(FighterObject* f) {
  if (f == nullptr) return;
  if ((f->status[kFighterStatus556] & 0x200000) != 0) {
    // Status +556 bit 0x200000 discards the request instead of postponing it.
    f->state_flags &= ~kAssignRequest;
    return;
  }
  const bool requested = (f->state_flags & kAssignRequest) != 0 ||
                         (ChrStatusFlagsA(f, 0x200) != 0 && (f->status[kFighterStatus532] & 0x2000) == 0);
  if (!requested) return;
  // Only the request bit is cleared; a request by status flag 0x200 repeats on each call while
  // that flag stands.
  f->state_flags &= ~kAssignRequest;
  if (four_players()) {
    ChrPickNearestOpponent(f);
    return;
  }
  each_foe(f, [&](FighterObject* o) {
    // 0x80080 adds kOutOfFight and bit 0x80 to the states passed over. Each later match overwrites
    // the one before.
    if ((o->state_flags & (kBeaten | kCompanion | 0x80080)) != 0) return;
    ChrStoreOpponent(f, o);
    ChrStoreOpponent(object_at(f->partner), o);
  });
}

void ChrCycleOpponent(FighterObject* f) {
  if (f == nullptr || (f->status[kFighterStatus532] & 0x3002000) != 0) return;
  FighterObject* current = object_at(f->target);
  if (current == nullptr) return;
  const int32_t own = GameBattle.game_mode == kWirelessMode ? AdhocGetOwnIndex() : 0;
  if (steered_elsewhere(f, own)) {
    if (current != f && current->team != f->team && (current->state_flags & kBeaten) == 0) take_opponent(f, current);
    return;
  }
  count_hold(f);
  // A beaten opponent makes the change due at once, even during an event that holds back the
  // player's own cycling.
  const bool due = (f->cycle_hold >= kCycleDue && !event_holds_cycling()) || (current->state_flags & kBeaten) != 0;
  if (!due) return;
  // Marked as used before the search, so a hold that finds no other foe is spent too.
  f->cycle_hold = -1;
  FighterObject* next = next_foe(f, current);
  if (next == nullptr) return;
  take_opponent(f, next);
  f->opponent_cycled = 1;
  if (f->player == own) {
    // ChrSignalEvent has no parameter for the new opponent, so it must be in msg_data before the
    // broadcast.
    GameSysWork.msg_data[0] = next;
    ChrSignalEvent(f, 0, 0x13, 0x1000, 1);
  }
}

void ChrSkipBeatenOpponent(FighterObject* f) {
  if (f == nullptr || (f->status[kFighterStatus532] & 0x1000000) != 0) return;
  FighterObject* current = object_at(f->target);
  if (current == nullptr || (GameBattle.round_flags & kRoundActing) == 0) return;
  // The opponent is left only when it is out of the fight and its +564 bit 0x100 is clear.
  if ((current->state_flags & kOutOfFight) == 0 || (current->status[kFighterStatus564] & 0x100) != 0) return;
  if (FighterObject* next = next_foe(f, current)) ChrChangeOpponent(f, next);
}

}  // extern "C"
