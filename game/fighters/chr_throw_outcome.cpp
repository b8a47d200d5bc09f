// The outcome of a connected throw for the thrower and the thrown fighter, with the throw
// message that wireless play settles it by.
#include "battle/battle_state.h"
#include "fighters/chr_reactions.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_words.h"
#include "fighters/fighter_traits.h"
#include "network/adhoc_link.h"
#include "network/adhoc_state_msg.h"
#include "render3d/model/mdl_pose.h"

namespace {

constexpr uint32_t kThrowing = 0x20, kThrown = 0x40;  // +560
constexpr uint32_t kHostedThrow = 0x8000;             // the thrower's +532

bool any(uint32_t word, uint32_t bits) { return (word & bits) != 0; }
// Gates both the receive and the send. Elsewhere no message is read, and the throw settles from
// the fighter's own state.
bool network_play() { return GameBattle.game_mode == kGameModeWireless && AdhocGetLinkKind() == 2; }

// A fighter without the throwing bit is taken to be the held one, so its `holder` is followed.
// That link may be null, which both callers test for.
FighterObject* thrower_of(FighterObject* f) {
  return any(ChrWordOf(f, 560), kThrowing) ? f : reinterpret_cast<FighterObject*>(f->holder);
}

bool hosted(const FighterObject* thrower) {
  return any(ChrWordOf(thrower, 532), kHostedThrow) || ChrCharHasTrait(thrower->character, kTraitHostedThrows) != 0;
}

// The message decides the roles, whatever the fighter held before: the player it names as thrower
// gets the throwing bit, any other fighter the thrown bit. Each branch clears the opposite bit, so
// ChrTakeThrowOutcome then finds just one side to settle.
void take_message(FighterObject* f, const AdhocThrowRecord& m) {
  if (m.thrower == f->player) {
    const uint32_t thrown = reinterpret_cast<uint32_t>(ChrGetByPlayer(m.thrown));
    f->hit_link = f->grab_link = f->target = thrown;
    f->connect_action = m.connect_action;
    for (int i = 0; i < 3; ++i) f->position[i] = m.position[i];
    f->facing = m.facing;
    if (f->model != 0) {
      ModelInstance* model = reinterpret_cast<ModelInstance*>(f->model);
      const SdkVec3 at = {m.position[0], m.position[1], m.position[2]};
      MdlSetRootPos(model, &at);
      MdlSetYaw(model, m.facing);
    }
    ChrWord(f, 560) = (ChrWordOf(f, 560) | kThrowing) & ~kThrown;
  } else {
    const uint32_t thrower = reinterpret_cast<uint32_t>(ChrGetByPlayer(m.thrower));
    f->hold_link = f->holder = f->target = thrower;
    f->linked_action = m.linked_action;
    ChrWord(f, 560) = (ChrWordOf(f, 560) | kThrown) & ~kThrowing;
  }
  ChrDropRequest(f);
}

// The action of the side of the throw that `bit` names, or -1 with that side's state dropped.
int32_t settle(FighterObject* f, uint32_t bit, int32_t action, bool proceed) {
  uint32_t& s560 = ChrWord(f, 560);
  uint32_t& s540 = ChrWord(f, 540);
  // Dropping a side clears its bit and 0x100 only; +540 and the committed action stay as they
  // were.
  if (action == -1 || !proceed) {
    s560 &= ~(bit | 0x100u);
    return -1;
  }
  // Has to run before the masks below, since it reads +560 0x8 and +540 0x200, which they clear.
  ChrKeepLandedMark(f);
  s560 &= ~(0x2u | 0x8u | bit | 0x200000u);
  s540 = (s540 & ~(0x1u | 0x8u | 0x200u | 0x800u)) | 0x2u;
  // +540 0x4 survives only while +560 0x100 is set, so this test must come before 0x100 is
  // cleared.
  if (!any(s560, 0x100)) s540 &= ~0x4u;
  s560 &= ~0x100u;
  f->committed_action = -1;
  return action;
}

}  // namespace

extern "C" {

// 1 lets the caller settle the throw, 0 makes settle drop it. A waiting message wins over the
// other rules. Without one, a hosted throw gives 0 on the guest, while the other side drops its
// pending request and goes ahead. Throws that are not hosted go ahead on both.
int32_t ChrReceiveThrowOutcome(FighterObject* f) {
  if (!network_play()) return 1;
  AdhocThrowRecord message;
  if (AdhocTakeStateMsg4(f->player, &message) != 0) {
    take_message(f, message);
    return 1;
  }
  const FighterObject* thrower = thrower_of(f);
  if (thrower == nullptr) return 0;
  if (!hosted(thrower)) return 1;
  if (AdhocIsGuest() != 0) return 0;
  ChrDropRequest(f);
  return 1;
}

void ChrSendThrowOutcome(FighterObject* f) {
  if (!network_play() || AdhocIsGuest() != 0) return;
  FighterObject* thrower = thrower_of(f);
  if (thrower == nullptr || !hosted(thrower)) return;
  // The record is the same from either side: the thrower finds its partner through `grab_link`,
  // the thrown fighter is the partner itself. With no partner, the thrown player and the linked
  // action are sent as -1.
  const FighterObject* thrown = thrower == f ? reinterpret_cast<const FighterObject*>(f->grab_link) : f;
  const AdhocThrowRecord m = {thrower->player, thrown != nullptr ? thrown->player : -1, thrower->connect_action,
                              thrown != nullptr ? thrown->linked_action : -1,
                              {thrower->position[0], thrower->position[1], thrower->position[2]}, thrower->facing};
  AdhocSendStateMsg4(&m);
}

// The receive comes first because it can rewrite the throw bits tested next. The send comes before
// settle, which clears the bits thrower_of needs. If both bits are set, the thrower's side is
// settled.
int32_t ChrTakeThrowOutcome(FighterObject* f) {
  const bool proceed = ChrReceiveThrowOutcome(f) != 0;
  if (!any(ChrWordOf(f, 560), kThrowing | kThrown)) return -1;
  ChrSendThrowOutcome(f);
  if (any(ChrWordOf(f, 560), kThrowing)) return settle(f, kThrowing, f->connect_action, proceed);
  if (any(ChrWordOf(f, 560), kThrown)) return settle(f, kThrown, f->linked_action, proceed);
  return -1;
}

int32_t ChrSelectFallOff(FighterObject* f) {
  uint32_t& s560 = ChrWord(f, 560);
  uint32_t& s540 = ChrWord(f, 540);
  const uint32_t s532 = ChrWordOf(f, 532);
  if (!any(s560, 0x2) || any(GameBattle.round_flags, 0x400)) return -1;
  // +532 0x2000 blocks the fall unless 0x100000 is set with it: 0x2000 gives -1, 0x102000 goes on.
  if (any(s532, 0x2000) && !any(s532, 0x100000)) return -1;
  if (f->action == 48 || f->action == 51) return -1;
  ChrKeepLandedMark(f);
  s560 &= ~(0x2u | 0x8u | 0x20u | 0x40u);
  s540 = (s540 & ~(0x1u | 0x200u | 0x800u)) | 0x2u;
  ChrMarkDownedByHit(f);
  return 12;
}

}  // extern "C"
