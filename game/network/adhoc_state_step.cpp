// The several-console game's state step: every frame the fighters this console controls have
// their vitals sent every 10 frames, their position every 15 and their links when they change.
#include "battle/battle_state.h"
#include "battle/net/vitals_msg.h"
#include "core/spine/pause.h"
#include "fighters/chr_slots.h"
#include "network/adhoc_link.h"
#include "network/adhoc_state_msg.h"
#include "network/adhoc_state_store.h"

namespace {

constexpr int32_t kVitalsEvery = 10, kPositionEvery = 15;

// Kinds whose messages every player took are no longer pending.
void settle_pending() {
  StateStoreLock lock;
  BattleStateMsgStore& s = GameStateStore;
  for (int32_t kind = 0; kind < kStateKinds; ++kind) {
    if ((s.received & StateKindBits(kind)) == 0) s.pending &= ~(1u << kind);
  }
  s.vitals_period += 1;
  s.position_period += 1;
  s.throw_sent = 0;
}

// This console's own fighter, and on the first console of the room also the computer's.
bool controls(int32_t player, const FighterObject* f) {
  return player == AdhocGetOwnIndex() || (AdhocIsGuest() != 1 && f->controller != 0);
}

void send_state(int32_t player, FighterObject* f) {
  if (GameStateStore.vitals_period % kVitalsEvery == 0) {
    BtlVitalsRecord vitals;
    ChrBuildVitalsRecord(f, &vitals);
    AdhocSendStateMsg1(player, &vitals);
  }
  if (GameStateStore.position_period % kPositionEvery == 0) {
    const AdhocPositionRecord where = {{f->position[0], f->position[1], f->position[2]}, f->facing};
    AdhocSendStateMsg2(player, &where);
  }
  if (f->opponent_cycled != 0) {
    AdhocSendStateLinks(player, f);
    f->opponent_cycled = 0;
  }
}

}  // namespace

extern "C" {

int32_t AdhocStateSyncEntry(void) {
  if (AdhocLinksReady() == 1) {
    AdhocStateSyncStep();
    return 1;
  }
  GameStateStore.vitals_period = 0;
  GameStateStore.position_period = 0;
  return 0;
}

void AdhocStateSyncStep(void) {
  if (GamePause.value != 0) return;
  settle_pending();
  for (int32_t player = 0; player < kStatePlayers; ++player) {
    FighterObject* f = ChrGetByPlayer(player);
    if (f != nullptr && controls(player, f)) send_state(player, f);
  }
}

}  // extern "C"
