/*
 * Keeps the match slots, heard peers and room entries held in the global GameAdhocMatching,
 * looking them up by MAC address. An all-zero MAC marks an empty peer or room entry, while a slot
 * is judged by its state. Removing a peer or room member closes the gap, so later indexes shift
 * down by one and a saved index goes stale. The table functions do not take the lock themselves;
 * MatchLock and MatchUnlock bracket them from outside. Events queued by MatchDefer during that
 * time reach the handler from the outermost MatchUnlock.
 */
#include "network/adhoc_matching_tables.h"

#include "sdk/net_adhoc_matching.h"
#include "sdk/rtc.h"
#include "sdk/string.h"
#include "sdk/sync.h"
#include "sdk/thread.h"

namespace {

// An event that arrived on the thread holding the lock. Options longer than a room message
// keep their length but not their bytes: no handler takes one.
struct DeferredEvent {
  int32_t event;
  uint8_t mac[kAdhocMacBytes];
  int32_t length;
  uint8_t option[kAdhocRoomMsgBytes];
};

constexpr int32_t kDeferredMax = 4;
DeferredEvent deferred[kDeferredMax];
int32_t deferred_count = 0;

void run_deferred() {
  while (deferred_count > 0 && GameAdhocMatching.handler != nullptr) {
    // The entry is copied out and taken off the queue before the handler runs, because the shift
    // below overwrites its place. With three events waiting, the count drops to 2 and two entries
    // move down.
    static DeferredEvent next;
    next = deferred[0];
    deferred_count -= 1;
    memmove(&deferred[0], &deferred[1], sizeof(DeferredEvent) * static_cast<uint32_t>(deferred_count));
    GameAdhocMatching.handler(next.event, next.mac, next.length, next.length > 0 ? next.option : nullptr);
  }
  // Matters when no handler is set: the waiting events are then discarded rather than kept for a
  // later handler.
  deferred_count = 0;
}

}  // namespace

bool MacIsZero(const uint8_t* mac) {
  for (int32_t i = 0; i < kAdhocMacBytes; ++i) {
    if (mac[i] != 0) return false;
  }
  return true;
}

bool MacEquals(const uint8_t* a, const uint8_t* b) { return memcmp(a, b, kAdhocMacBytes) == 0; }

void MatchLock(void) {
  AdhocMatching& m = GameAdhocMatching;
  const int32_t self = sceKernelGetThreadId();
  // The semaphore is not recursive, so a thread that already holds it only raises the depth;
  // waiting again would block it on itself.
  if (m.lock_depth > 0 && m.lock_holder == self) {
    m.lock_depth += 1;
    return;
  }
  if (m.lock > 0) sceKernelWaitSema(m.lock, 1, nullptr);
  m.lock_holder = self;
  m.lock_depth = 1;
}

void MatchUnlock(void) {
  AdhocMatching& m = GameAdhocMatching;
  if (m.lock_depth == 0) return;
  m.lock_depth -= 1;
  if (m.lock_depth > 0) return;
  // The holder is cleared before the signal, since a thread woken by it writes its own id there.
  m.lock_holder = 0;
  if (m.lock > 0) sceKernelSignalSema(m.lock, 1);
  // Runs after the signal, at depth 0, so a handler can take the lock itself.
  run_deferred();
}

bool MatchHeldHere(void) {
  return GameAdhocMatching.lock_depth > 0 && GameAdhocMatching.lock_holder == sceKernelGetThreadId();
}

void MatchDefer(int32_t event, const uint8_t* mac, int32_t length, const uint8_t* option) {
  // With four events already waiting, a further one is dropped.
  if (deferred_count == kDeferredMax) return;
  DeferredEvent& e = deferred[deferred_count++];
  e.event = event;
  // The address and option are copied because the event runs later, when the caller's buffers may
  // hold something else.
  memcpy(e.mac, mac, kAdhocMacBytes);
  e.length = length;
  if (length > 0 && length <= kAdhocRoomMsgBytes) memcpy(e.option, option, static_cast<uint32_t>(length));
}

uint64_t MatchNow(void) {
  uint64_t tick = 0;
  sceRtcGetCurrentTick(&tick);
  return tick;
}

AdhocMatchSlot* MatchFindSlot(const uint8_t* mac) {
  for (AdhocMatchSlot& slot : GameAdhocMatching.slots) {
    if (slot.state != kMatchSlotFree && MacEquals(slot.mac, mac)) return &slot;
  }
  return nullptr;
}

AdhocMatchSlot* MatchTakeSlot(const uint8_t* mac) {
  // A MAC that already has a slot gets that one back with its state unchanged, so one address
  // never takes two slots here.
  if (AdhocMatchSlot* slot = MatchFindSlot(mac)) return slot;
  for (AdhocMatchSlot& slot : GameAdhocMatching.slots) {
    if (slot.state != kMatchSlotFree) continue;
    slot.state = kMatchSlotTaken;
    memcpy(slot.mac, mac, kAdhocMacBytes);
    return &slot;
  }
  return nullptr;
}

void MatchFreeSlot(AdhocMatchSlot* slot) { memset(slot, 0, sizeof *slot); }

// A known slot keeps its MAC, so MatchFindSlot still finds it and MatchTakeSlot does not hand it
// to another address.
void MatchIdleSlot(AdhocMatchSlot* slot) { slot->state = MacIsZero(slot->mac) ? kMatchSlotFree : kMatchSlotKnown; }

void MatchClearSlots(void) { memset(GameAdhocMatching.slots, 0, sizeof GameAdhocMatching.slots); }

int32_t MatchPeerIndex(const uint8_t* mac) {
  for (int32_t i = 0; i < kAdhocPeersHeard; ++i) {
    const AdhocHeardPeer& peer = GameAdhocMatching.peers[i];
    if (!MacIsZero(peer.mac) && MacEquals(peer.mac, mac)) return i;
  }
  return -1;
}

int32_t MatchStorePeer(const uint8_t* mac, const uint8_t* hello) {
  int32_t index = MatchPeerIndex(mac);
  // The search for an empty entry is skipped when the peer is already listed; its hello is then
  // replaced in place.
  for (int32_t i = 0; i < kAdhocPeersHeard && index < 0; ++i) {
    if (MacIsZero(GameAdhocMatching.peers[i].mac)) index = i;
  }
  if (index < 0) return -1;
  AdhocHeardPeer& peer = GameAdhocMatching.peers[index];
  memcpy(peer.mac, mac, kAdhocMacBytes);
  memcpy(&peer.hello, hello, sizeof peer.hello);
  // A nickname that fills its whole field is cut to keep it a text.
  peer.hello.nickname[kAdhocNicknameBytes - 1] = 0;
  return index;
}

int32_t MatchNthPeer(int32_t n) {
  if (n < 0) return -1;
  for (int32_t i = 0; i < kAdhocPeersHeard; ++i) {
    if (MacIsZero(GameAdhocMatching.peers[i].mac)) continue;
    // Counts n down over the filled entries. With entries 0 and 2 filled, n = 1 passes entry 0 and
    // returns 2.
    if (n-- == 0) return i;
  }
  return -1;
}

// The index is not checked, so it must name a filled entry. The remembered MAC outlives
// MatchClearTarget, which wipes only the target.
void MatchSetTarget(int32_t index) {
  AdhocMatching& m = GameAdhocMatching;
  m.target_index = index;
  memcpy(m.target_mac, m.peers[index].mac, kAdhocMacBytes);
  memcpy(m.remembered_mac, m.peers[index].mac, kAdhocMacBytes);
}

void MatchClearTarget(void) {
  GameAdhocMatching.target_index = -1;
  memset(GameAdhocMatching.target_mac, 0, sizeof GameAdhocMatching.target_mac);
}

// The MAC must not point into the peer table: the shift would change the bytes before the target
// is compared with them.
void MatchRemovePeer(const uint8_t* mac) {
  AdhocMatching& m = GameAdhocMatching;
  const int32_t index = MatchPeerIndex(mac);
  if (index < 0) return;
  memmove(&m.peers[index], &m.peers[index + 1], sizeof(AdhocHeardPeer) * static_cast<uint32_t>(kAdhocPeersHeard - 1 - index));
  memset(&m.peers[kAdhocPeersHeard - 1], 0, sizeof(AdhocHeardPeer));
  if (m.target_index < 0) return;
  if (MacEquals(m.target_mac, mac)) {
    MatchClearTarget();
  } else {
    // The target may have sat behind the removed entry, so its index is looked up again by MAC.
    m.target_index = MatchPeerIndex(m.target_mac);
  }
}

int32_t MatchRoomCount(void) {
  int32_t count = 0;
  for (const AdhocRoomEntry& entry : GameAdhocMatching.room) count += MacIsZero(entry.mac) ? 0 : 1;
  return count;
}

int32_t MatchRoomIndex(const uint8_t* mac) {
  for (int32_t i = 0; i < kAdhocRoomMembers; ++i) {
    const AdhocRoomEntry& entry = GameAdhocMatching.room[i];
    if (!MacIsZero(entry.mac) && MacEquals(entry.mac, mac)) return i;
  }
  return -1;
}

void MatchRemoveFromRoom(const uint8_t* mac) {
  AdhocRoomEntry* room = GameAdhocMatching.room;
  const int32_t index = MatchRoomIndex(mac);
  if (index < 0) return;
  memmove(&room[index], &room[index + 1], sizeof(AdhocRoomEntry) * static_cast<uint32_t>(kAdhocRoomMembers - 1 - index));
  memset(&room[kAdhocRoomMembers - 1], 0, sizeof(AdhocRoomEntry));
}

void MatchFreeSlotAndPeer(AdhocMatchSlot* slot) {
  uint8_t mac[kAdhocMacBytes];
  // Freeing the slot zeroes its MAC, which the peer removal still needs.
  memcpy(mac, slot->mac, sizeof mac);
  MatchFreeSlot(slot);
  MatchRemovePeer(mac);
}

void MatchForget(const uint8_t* mac) {
  uint8_t copy[kAdhocMacBytes];
  // The caller may pass a MAC that lies inside one of the tables being packed, so the work is done
  // on a copy.
  memcpy(copy, mac, sizeof copy);
  AdhocMatchSlot* slots = GameAdhocMatching.slots;
  int32_t used = 0;
  for (int32_t i = 0; i < kAdhocMatchSlots; ++i) {
    if (slots[i].state != kMatchSlotFree && MacEquals(slots[i].mac, copy)) continue;
    if (slots[i].state == kMatchSlotFree) continue;
    // Slots kept move to the front in their old order. With A, B, C in use and B forgotten, C
    // lands in slot 1 and the rest are cleared, so slot pointers held from before no longer match.
    slots[used++] = slots[i];
  }
  for (int32_t i = used; i < kAdhocMatchSlots; ++i) MatchFreeSlot(&slots[i]);
  MatchRemovePeer(copy);
  MatchRemoveFromRoom(copy);
}

int32_t MatchRefuse(const uint8_t* mac, uint32_t reason) {
  return sceNetAdhocMatchingCancelTargetWithOpt(GameAdhocMatching.context, mac, sizeof reason, &reason);
}
