// The store the consoles' battle-state messages land in, one slot per kind and player (kinds
// 0-3) or per kind (4-7), guarded by "param_semaphore"; the state step's periods live here too.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

enum : int32_t {
  kStateKinds = 8,
  kStatePlayers = 4,
  kStateHeaderBytes = 8,
  kStateChannel = 2,
  kStateLongest = 244,
};

// Each kind's payload after the header.
constexpr int32_t kStatePayloadBytes[kStateKinds] = {0, 48, 16, 16, 28, 12, 244, 48};

struct BattleStateMsgStore {
  SceUID semaphore;   // "param_semaphore"; 0 none
  uint32_t pending;   // bit t: a message of kind t waits for some player
  uint32_t received;  // bit 4t + p: kind t about player p waits (kind 5: always bit 20)
  uint8_t headers[kStatePlayers][kStateHeaderBytes];
  uint8_t vitals[kStatePlayers][48];
  uint8_t positions[kStatePlayers][16];
  uint8_t actions[kStatePlayers][16];
  uint8_t throw_outcome[28];
  uint8_t event_start[12];
  uint8_t press_log[244];
  uint8_t held[48];
  int32_t vitals_period;    // frames since kind 1 was sent
  int32_t position_period;  // frames since kind 2 was sent
  int32_t throw_sent;       // kind 4 already sent this frame
};
static_assert(sizeof(BattleStateMsgStore) == 708);
static_assert(__builtin_offsetof(BattleStateMsgStore, throw_outcome) == 364);
static_assert(__builtin_offsetof(BattleStateMsgStore, vitals_period) == 696);

// The air's form of the throw outcome: both players in the first two bytes.
struct ThrowOnAir {
  uint8_t thrower;
  uint8_t thrown;
  uint8_t zero[2];
  int32_t connect_action;
  int32_t linked_action;
  float position[3];
  int32_t facing;
};
static_assert(sizeof(ThrowOnAir) == 28);

struct PressLogOnAir {
  int32_t count;
  uint32_t words[60];
};
static_assert(sizeof(PressLogOnAir) == 244);

extern BattleStateMsgStore GameStateStore;

// The store's semaphore held (when there is one) for the scope.
class StateStoreLock {
 public:
  StateStoreLock();
  ~StateStoreLock();
  StateStoreLock(const StateStoreLock&) = delete;
  StateStoreLock& operator=(const StateStoreLock&) = delete;
};

struct FighterObject;
// The fighter's header alone (kind 0: its mirror byte and links) to every peer's datagrams.
extern "C" int32_t AdhocSendStateLinks(int32_t player, const FighterObject* fighter);

// The received bits of the kind: four, one a player (kind 5 uses only the first).
inline uint32_t StateKindBits(int32_t kind) { return 0xFu << (4 * kind); }
// The received bit of the kind about the player.
inline uint32_t StateReceivedBit(int32_t kind, int32_t player) {
  return kind == 5 ? 1u << 20 : 1u << (4 * kind + player);
}
