// The battle-state messages' store: what the channel-2 handlers of both transports keep, and
// what the fighters and battle rules take from it.
#include "network/adhoc_state_store.h"

#include "fighters/chr_slots.h"
#include "network/adhoc_link.h"
#include "network/adhoc_state_msg.h"
#include "sdk/string.h"
#include "sdk/sync.h"

BattleStateMsgStore GameStateStore;

namespace {

constexpr int32_t kThrowKind = 4, kEventKind = 5, kPressLogKind = 6, kSeveralConsoles = 2;

bool valid_player(int32_t player) { return player >= 0 && player < kStatePlayers; }
bool valid_kind(int32_t kind) { return kind >= 0 && kind < kStateKinds; }
// The take and test operations serve only the several-console wireless game.
bool serving() { return AdhocGetLinkKind() == kSeveralConsoles; }

// Kinds 4-7 have one buffer each and ignore the player. Kind and player must be checked
// beforehand, since they index the arrays directly.
uint8_t* slot_of(int32_t kind, int32_t player) {
  BattleStateMsgStore& s = GameStateStore;
  switch (kind) {
    case 0: return s.headers[player];
    case 1: return s.vitals[player];
    case 2: return s.positions[player];
    case 3: return s.actions[player];
    case 4: return s.throw_outcome;
    case 5: return s.event_start;
    case 6: return s.press_log;
    default: return s.held;
  }
}

// The two words are cleared at different times: a take drops the received bit, and the state step
// drops the pending bit once none of the kind's received bits are left. Kind 2 about player 1 sets
// received bit 9 and pending bit 2.
void mark(int32_t kind, uint32_t bits) {
  GameStateStore.received |= bits;
  GameStateStore.pending |= 1u << kind;
}

void keep(const uint8_t* message, int32_t kind, int32_t player) {
  const uint8_t* payload = message + kStateHeaderBytes;
  switch (kind) {
    case 0:
      memcpy(GameStateStore.headers[player], message, kStateHeaderBytes);
      mark(0, StateReceivedBit(0, player));
      return;
    case kThrowKind:
      // A second outcome waits until the first is taken by both its players.
      if ((GameStateStore.pending & (1u << kThrowKind)) != 0) return;
      memcpy(GameStateStore.throw_outcome, payload, kStatePayloadBytes[kThrowKind]);
      // Both players named in the payload get a bit, so each can take the one stored outcome.
      // Thrower 0 and thrown 2 set bits 16 and 18.
      mark(kind, StateReceivedBit(kind, payload[0]) | StateReceivedBit(kind, payload[1]));
      return;
    case kEventKind:
    case 7:
      memcpy(slot_of(kind, player), payload, static_cast<uint32_t>(kStatePayloadBytes[kind]));
      mark(kind, StateReceivedBit(kind, player));
      return;
    default:  // 1, 2, 3, 6: the header also renews the player's links
      memcpy(slot_of(kind, player), payload, static_cast<uint32_t>(kStatePayloadBytes[kind]));
      mark(kind, StateReceivedBit(kind, player));
      memcpy(GameStateStore.headers[player], message, kStateHeaderBytes);
      // One message thus marks two kinds: kind 1 about player 3 sets received bits 7 and 3.
      mark(0, StateReceivedBit(0, player));
      return;
  }
}

// The frame's checks: its length is the header and its kind's payload, and a throw outcome
// names two players 0-3.
void take_frame(const uint8_t* payload, int32_t length) {
  // The length is tested before the kind and player bytes are read, and the exact length before
  // bytes 8 and 9, which a 36-byte throw message has.
  if (length < kStateHeaderBytes) return;
  const int32_t kind = payload[0];
  if (!valid_kind(kind) || length != kStateHeaderBytes + kStatePayloadBytes[kind]) return;
  if (kind == kThrowKind && (!valid_player(payload[8]) || !valid_player(payload[9]))) return;
  AdhocStoreStateMsg(AdhocGetOwnIndex(), payload[1], payload, kind);
}

}  // namespace

// The semaphore has a count of one, so building a second lock while the first lives would block
// the thread on itself. Functions here that call a locking one therefore take no lock of their
// own. The CB form of the wait lets the thread's callbacks run meanwhile.
StateStoreLock::StateStoreLock() {
  if (GameStateStore.semaphore > 0) sceKernelWaitSemaCB(GameStateStore.semaphore, 1, nullptr);
}
StateStoreLock::~StateStoreLock() {
  if (GameStateStore.semaphore > 0) sceKernelSignalSema(GameStateStore.semaphore, 1);
}

extern "C" {

// Also zeroes the semaphore's id without deleting it, which is why AdhocStateStoreTerm deletes it
// first.
void AdhocStateStoreClear(void) { memset(&GameStateStore, 0, sizeof GameStateStore); }

int32_t AdhocStateStoreOpen(void) {
  // Opening again keeps the semaphore and the messages already stored.
  if (GameStateStore.semaphore > 0) return 1;
  const SceUID semaphore = sceKernelCreateSema("param_semaphore", 0, 1, 1, nullptr);
  if (semaphore <= 0) return 0;
  GameStateStore.semaphore = semaphore;
  return 1;
}

void AdhocStateStoreTerm(void) {
  if (GameStateStore.semaphore > 0) sceKernelDeleteSema(GameStateStore.semaphore);
  AdhocStateStoreClear();
}

int32_t AdhocStoreStateMsg(int32_t own_index, int32_t player, const uint8_t* message, int32_t kind) {
  if (!valid_player(own_index) || !valid_player(player) || !valid_kind(kind)) return 0;
  // Both this console's fighter and the one the message is about must exist; otherwise the message
  // is dropped and 0 returned.
  if (ChrGetByPlayer(own_index) == nullptr || ChrGetByPlayer(player) == nullptr) return 0;
  StateStoreLock lock;
  keep(message, kind, player);
  return 1;
}

void AdhocOnStateStream(const uint8_t* payload, int32_t length, PtpConn*) { take_frame(payload, length); }
void AdhocOnStateDatagram(const uint8_t* payload, int32_t length, PdpConn*) { take_frame(payload, length); }

int32_t AdhocHasStateKind(int32_t kind) {
  if (!serving() || !valid_kind(kind)) return 0;
  StateStoreLock lock;
  // Can still answer 1 after the last message was taken, until the state step settles the pending
  // bits. AdhocHasStateMsg reads the received bits and changes at once.
  return (GameStateStore.pending & (1u << kind)) != 0 ? 1 : 0;
}

int32_t AdhocHasStateMsg(int32_t player, int32_t kind) {
  if (!serving() || !valid_kind(kind) || (player != -1 && !valid_player(player))) return 0;
  // For kind 2, -1 tests the four bits 0xF00 and player 1 only 0x200.
  const uint32_t bits = player == -1 ? StateKindBits(kind) : StateReceivedBit(kind, player);
  StateStoreLock lock;
  return (GameStateStore.received & bits) != 0 ? 1 : 0;
}

int32_t AdhocTakeStateMsg(int32_t player, void* out, int32_t kind) {
  if (!serving() || !valid_player(player) || !valid_kind(kind)) return 0;
  const uint32_t bit = StateReceivedBit(kind, player);
  StateStoreLock lock;
  if ((GameStateStore.received & bit) == 0) return 0;
  // Kind 0 is stored as the header itself and its payload size is 0, so it needs its own length.
  // The caller's buffer must hold this many bytes; it stays untouched when nothing waits.
  const int32_t bytes = kind == 0 ? kStateHeaderBytes : kStatePayloadBytes[kind];
  memcpy(out, slot_of(kind, player), static_cast<uint32_t>(bytes));
  GameStateStore.received &= ~bit;
  return 1;
}

void AdhocClearStateMsg(int32_t kind) {
  if (kind != kEventKind && kind != kPressLogKind) return;
  StateStoreLock lock;
  // These kinds have a single buffer, so player 0 merely stands for it. The pending bit is left
  // for the state step to drop.
  memset(slot_of(kind, 0), 0, static_cast<uint32_t>(kStatePayloadBytes[kind]));
  GameStateStore.received &= ~StateKindBits(kind);
}

int32_t AdhocTakeStateMsg4(int32_t player, AdhocThrowRecord* record) {
  // Taken in its 28-byte form first, because the caller's record holds the players as full words.
  // Each player's take clears just that player's bit.
  ThrowOnAir m;
  if (AdhocTakeStateMsg(player, &m, kThrowKind) == 0) return 0;
  *record = {m.thrower, m.thrown, m.connect_action, m.linked_action, {m.position[0], m.position[1], m.position[2]},
             m.facing};
  return 1;
}

int32_t AdhocTakeStateMsg5(int32_t player, AdhocEventRecord* record) {
  // Any player maps to bit 20, so the first taker removes the event start for the others too.
  return AdhocTakeStateMsg(player, record, kEventKind);
}

// The press log waits under its sender's player, which the taker does not know.
int32_t AdhocTakeStateMsg6(int32_t* count, uint32_t* words) {
  PressLogOnAir m;
  // Tries the players from 0 up and stops at the first whose bit is set; count and words are
  // written only then.
  for (int32_t player = 0; player < kStatePlayers; ++player) {
    if (AdhocTakeStateMsg(player, &m, kPressLogKind) == 0) continue;
    *count = m.count;
    memcpy(words, m.words, sizeof m.words);
    return 1;
  }
  return 0;
}

void AdhocClearStateMsg6(void) { AdhocClearStateMsg(kPressLogKind); }

}  // extern "C"
