// The script's matching requests and queries, each under the tables' lock.
#include "battle/battle_state.h"
#include "core/base/debug_console.h"
#include "core/base/heap.h"
#include "network/adhoc_control.h"
#include "network/adhoc_link.h"
#include "network/adhoc_matching.h"
#include "network/adhoc_matching_tables.h"
#include "sdk/net.h"
#include "sdk/net_adhoc.h"
#include "sdk/net_adhoc_matching.h"
#include "sdk/string.h"

namespace {

constexpr int32_t kNoContext = static_cast<int32_t>(0x80410807);
// Two minutes on the microsecond clock.
constexpr uint64_t kExpireAfter = 120000000;

// Holds the lock for one request or query.
struct Held {
  Held() { MatchLock(); }
  ~Held() { MatchUnlock(); }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
};

void clear_link(AdhocPeerLink& link) {
  memset(link.mac, 0, sizeof link.mac);
  link.role = kAdhocRoleNone;
}

// The n-th peer becomes the target of this console's request; link 0 gets its MAC.
bool ask_peer(int32_t n) {
  AdhocMatching& m = GameAdhocMatching;
  const int32_t index = MatchNthPeer(n);
  // Nothing has been changed yet at this point, so a false answer leaves the target, the state and
  // the links untouched.
  if (m.state != kMatchIdle || index < 0) return false;
  MatchSetTarget(index);
  m.state = kMatchAsked;
  // The null name restricts the call to asking: a slot that is Requested, and would need a group
  // name to be accepted, is left alone.
  AdhocSelectTarget(m.target_mac, nullptr);
  memcpy(GameAdhocPeers[0].mac, m.target_mac, kAdhocMacBytes);
  return true;
}

}  // namespace

extern "C" {

int32_t AdhocRequestPeer(int32_t n) {
  Held held;
  // The outcome is dropped and 0 returned either way; the matching state shows whether a request
  // went out. The link roles stay as they are, since a client gets them from the final room.
  ask_peer(n);
  return 0;
}

int32_t AdhocP2pSelect(int32_t n) {
  Held held;
  AdhocMatching& m = GameAdhocMatching;
  // A number from 0 up asks that peer; a negative one accepts the request that is waiting. The
  // asker listens and the accepter connects, so the two ends take opposite roles, and the accepter
  // makes the group name both will use.
  if (n >= 0) {
    if (!ask_peer(n)) return 0;
    GameAdhocPeers[0].role = kAdhocRoleListens;
  } else {
    if (m.state != kMatchRequestWaits || m.target_index < 0) return 0;
    AdhocMakeGroupName();
    AdhocSelectTarget(m.target_mac, m.group_name);
    memcpy(GameAdhocPeers[0].mac, m.target_mac, kAdhocMacBytes);
    GameAdhocPeers[0].role = kAdhocRoleConnects;
  }
  // A pair uses link 0 alone, so leftovers of an earlier room are removed from the other two.
  clear_link(GameAdhocPeers[1]);
  clear_link(GameAdhocPeers[2]);
  return 0;
}

int32_t AdhocSelectTarget(const uint8_t* mac, const char* name) {
  Held held;
  AdhocMatching& m = GameAdhocMatching;
  AdhocMatchSlot* slot = MatchFindSlot(mac);
  if (slot == nullptr) return 0;
  // The slot decides what selecting means. A Known peer is asked, and outside pair mode the own
  // hello goes along because host_request refuses a request without it. A Requested peer is
  // accepted by sending the group name.
  if (slot->state == kMatchSlotKnown) {
    if (AdhocGetModeWord() == kAdhocModePair) {
      sceNetAdhocMatchingSelectTarget(m.context, mac, 0, nullptr);
    } else {
      sceNetAdhocMatchingSelectTarget(m.context, mac, kAdhocHelloBytes, &m.own);
    }
    slot->state = kMatchSlotAsked;
  } else if (slot->state == kMatchSlotRequested && name != nullptr) {
    // AdhocP2pSelect passes the stored name itself, and memcpy must not be given overlapping
    // buffers.
    if (name != m.group_name) memcpy(m.group_name, name, kAdhocGroupNameBytes);
    sceNetAdhocMatchingSelectTarget(m.context, mac, kAdhocGroupNameBytes, m.group_name);
  }
  return 0;
}

int32_t AdhocCancelSelection(void) {
  Held held;
  AdhocMatching& m = GameAdhocMatching;
  uint8_t mac[8];
  // Copied before the target is cleared, because the refusal below still needs the address.
  memcpy(mac, m.target_mac, sizeof mac);
  const bool had_target = m.target_index >= 0;
  MatchClearTarget();
  m.state = kMatchIdle;
  AdhocSetProgress(kAdhocProgressMatching);
  AdhocMatchSlot* slot = had_target ? MatchFindSlot(mac) : nullptr;
  // Covers slots 3 to 5: requested, asked or matched. A Known slot has nothing to take back, so no
  // refusal is sent for it.
  if (slot != nullptr && slot->state >= kMatchSlotRequested && slot->state <= kMatchSlotMatched) {
    MatchRefuse(mac, kMatchRefuseNormal);
    slot->state = kMatchSlotKnown;
  }
  return 0;
}

int32_t AdhocHostDisband(void) {
  if (AdhocGetModeWord() != kAdhocModeHost) return 0;
  Held held;
  AdhocMatching& m = GameAdhocMatching;
  MatchClearTarget();
  // Set before the refusals go out, so the host handler turns away events that arrive from here
  // on. The next successful start clears it.
  m.closing = 1;
  int32_t result = 0;
  // Starts at 1 to keep the host's own entry. The answer is the last refusal's result, or 0 when
  // no one had joined.
  for (int32_t e = 1; e < kAdhocRoomMembers; ++e) {
    AdhocRoomEntry& entry = m.room[e];
    if (MacIsZero(entry.mac)) continue;
    result = MatchRefuse(entry.mac, kMatchRefuseNormal);
    memset(&entry, 0, sizeof entry);
  }
  return result;
}

int32_t AdhocSendRoom(int32_t kind) {
  Held held;
  AdhocMatching& m = GameAdhocMatching;
  // Raised before sending, because the host handler counts an ack only while this flag is set.
  if (kind == kAdhocRoomKindFinal) m.room_final_sent = 1;
  for (AdhocPeerLink& link : GameAdhocPeers) link.role = kAdhocRoleNone;
  // One buffer shared by all calls; the lock keeps two of them from filling it at once.
  static AdhocRoomMsg message;
  message.zero = 0;
  message.kind = static_cast<uint32_t>(kind);
  memcpy(message.room, m.room, sizeof message.room);
  uint8_t own_mac[8] = {};
  sceNetGetLocalEtherAddr(own_mac);
  int32_t link = 0;
  for (const AdhocRoomEntry& entry : m.room) {
    if (MacIsZero(entry.mac) || MacEquals(entry.mac, own_mac)) continue;
    sceNetAdhocMatchingSendData(m.context, entry.mac, sizeof message, &message);
    if (link < kAdhocLinks) GameAdhocPeers[link++].role = kAdhocRoleListens;
  }
  return 0;
}

void AdhocRoomClear(void) {
  Held held;
  memset(GameAdhocMatching.room, 0, sizeof GameAdhocMatching.room);
}

int32_t AdhocP2pUpdateHello(void) {
  Held held;
  AdhocMatching& m = GameAdhocMatching;
  m.own.value = static_cast<uint32_t>(MatchRoomCount());
  m.own.tag = static_cast<uint32_t>(GameBattle.game_mode);
  // The own hello has been refreshed by now even without a service, so the next advertisement
  // through this call starts from current values.
  if (m.context == 0) return kNoContext;
  return sceNetAdhocMatchingSetHelloOpt(m.context, kAdhocHelloBytes, &m.own);
}

int32_t AdhocExpireCheck(void) {
  if (sceWlanGetSwitchState() != 1) return 0;
  Held held;
  const uint64_t now = MatchNow();
  for (AdhocMatchSlot& slot : GameAdhocMatching.slots) {
    // A matched peer does not expire, however long it stays silent.
    if (MacIsZero(slot.mac) || slot.state == kMatchSlotMatched) continue;
    // The comparison is strict: a slot stamped at 5 seconds survives a check at 125 seconds and is
    // freed by one after that.
    if (now - slot.last_event > kExpireAfter) MatchFreeSlotAndPeer(&slot);
  }
  return 1;
}

int32_t AdhocMatchingSend(const uint8_t* mac, int32_t length, const void* data) {
  return sceNetAdhocMatchingSendData(GameAdhocMatching.context, mac, length, data);
}

int32_t AdhocPeerCount(void) {
  Held held;
  int32_t count = 0;
  while (MatchNthPeer(count) >= 0) count += 1;
  return count;
}

int32_t AdhocRoomCount(void) {
  Held held;
  return MatchRoomCount();
}

const AdhocHello* AdhocPeerHello(int32_t n) {
  Held held;
  const int32_t index = MatchNthPeer(n);
  // Points into the live table and outlasts the lock, so a later event can change or clear what
  // the caller sees; it should be read at once.
  return index < 0 ? nullptr : &GameAdhocMatching.peers[index].hello;
}

// Uses name buffer 0, so each call overwrites the name the previous one returned. To hold two
// names, copy the other into buffer 1.
const char* AdhocPeerNickname(int32_t n) { return AdhocCopyPeerNickname(n, 0); }

uint32_t AdhocPeerTag(int32_t n) {
  const AdhocHello* hello = AdhocPeerHello(n);
  return hello == nullptr ? 0 : hello->tag;
}

int32_t AdhocPeerPosition(int32_t index) {
  Held held;
  if (index < 0 || index >= kAdhocPeersHeard || MacIsZero(GameAdhocMatching.peers[index].mac)) return -1;
  int32_t position = 0;
  // Counts the used entries before this one, the reverse of MatchNthPeer. With entries 0, 2 and 3
  // in use, index 3 gives 2, while the empty index 1 has already given -1.
  for (int32_t i = 0; i < index; ++i) position += MacIsZero(GameAdhocMatching.peers[i].mac) ? 0 : 1;
  return position;
}

int32_t AdhocSelectedIndex(void) { return GameAdhocMatching.target_index; }

int32_t AdhocRememberedIndex(void) {
  Held held;
  if (MacIsZero(GameAdhocMatching.remembered_mac)) return -1;
  // Looked up by MAC each time, because a peer that was dropped and heard again may sit at another
  // index.
  return MatchPeerIndex(GameAdhocMatching.remembered_mac);
}

const AdhocHello* AdhocOwnHello(void) { return &GameAdhocMatching.own; }

const char* AdhocRoomNickname(int32_t entry) {
  if (entry < 0 || entry >= kAdhocRoomMembers || MacIsZero(GameAdhocMatching.room[entry].mac)) return nullptr;
  const AdhocRoomEntry& member = GameAdhocMatching.room[entry];
  const uint8_t* mac = member.mac;
  DbgPrintf("%02x:%02x:%02x:%02x:%02x:%02x\n", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
  return member.nickname;
}

int32_t AdhocGetMatchState(void) { return GameAdhocMatching.state; }
void AdhocSetMatchState(int32_t state) { GameAdhocMatching.state = static_cast<uint8_t>(state); }
int32_t AdhocRoomFull(void) { return GameAdhocMatching.room_full; }
int32_t AdhocRoomFinalSent(void) { return GameAdhocMatching.room_final_sent; }

int32_t AdhocCtlPeerCount(void) {
  int32_t size = 0;
  // The first call, without a buffer, only asks for the size in bytes; the second fills the list
  // and may change the size, so the count is taken from the later value.
  if (sceNetAdhocctlGetPeerList(&size, nullptr) < 0 || size <= 0) return -1;
  void* list = HeapAlloc(&MainHeap, static_cast<uint32_t>(size));
  if (list == nullptr) return -1;
  int32_t count = -1;
  if (sceNetAdhocctlGetPeerList(&size, list) >= 0) count = size / static_cast<int32_t>(sizeof(AdhocPeerEntry));
  HeapFree(&MainHeap, list);
  // An empty list is reported as -1 like a failure, so callers do not see 0.
  return count > 0 ? count : -1;
}

const char* AdhocCopyPeerNickname(int32_t n, int32_t buffer) {
  if (buffer < 0 || buffer > 1) return nullptr;
  Held held;
  const int32_t index = MatchNthPeer(n);
  if (index < 0) return nullptr;
  char* name = GameAdhocMatching.names[buffer];
  memcpy(name, GameAdhocMatching.peers[index].hello.nickname, kAdhocNicknameBytes);
  return name;
}

}  // extern "C"
