// Guest entry points of the matching fuzzer: the matching started as a pair, a host or a
// client (the platform answered by the caller), and one event with its option handed to the
// handler the start installed.
#include <stdint.h>

#include "battle/battle_state.h"
#include "guest_test.h"
#include "network/adhoc_control.h"
#include "network/adhoc_link.h"
#include "network/adhoc_matching.h"
#include "sdk/string.h"

extern "C" {

// Mode word 1 (pair), 2 (host) or 3 (client).
void adhoc_matching_setup(int32_t mode) {
  memset(&GameBattle, 0, sizeof GameBattle);
  GameBattle.game_mode = kGameModeWireless;
  AdhocMatchingReset();
  AdhocClearLink();
  for (AdhocPeerLink& peer : GameAdhocPeers) {
    memset(&peer, 0, sizeof peer);
    peer.role = kAdhocRoleNone;
  }
  AdhocSetModeWord(mode);
  if (mode == kAdhocModePair) AdhocMatchingStartPair();
  if (mode == kAdhocModeHost) AdhocMatchingStartHost();
  if (mode == kAdhocModeClient) AdhocMatchingStartClient();
}

// 0 when no handler is installed.
int32_t adhoc_matching_event(int32_t event, const uint8_t* mac, int32_t length, const uint8_t* option) {
  const AdhocMatchHandler handler = GameAdhocMatching.handler;
  if (handler == nullptr) return 0;
  handler(event, mac, length, option);
  return 1;
}

AdhocRoomEntry* adhoc_matching_room(void) { return GameAdhocMatching.room; }
int32_t adhoc_matching_lock_depth(void) { return GameAdhocMatching.lock_depth; }

}  // extern "C"
