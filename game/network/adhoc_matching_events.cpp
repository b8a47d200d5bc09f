// The matching events of the three modes. Each handler holds the tables' lock, takes the
// event's slot (dropping the event when none is free) and stamps it before acting.
#include "network/adhoc_control.h"
#include "network/adhoc_link.h"
#include "network/adhoc_matching.h"
#include "network/adhoc_matching_tables.h"
#include "sdk/net_adhoc.h"
#include "sdk/net_adhoc_matching.h"
#include "sdk/string.h"

namespace {

// The event numbers the platform passes to the callback. An event without a case in host_event is
// ignored, while in client_event and pair_event it frees the slot and the peer's table entry.
enum Event : int32_t {
  kHello = 1,
  kRequest = 2,
  kLeave = 3,
  kDeny = 4,
  kCancel = 5,
  kAccept = 6,
  kEstablished = 7,
  kTimeout = 8,
  kError = 9,
  kBye = 10,
  kData = 11,
  kDataAck = 12,
  kDataTimeout = 13
};

// Prints through the debug hook, which does nothing in the released game.
void debug_print(const char*, const char*) {}

// The stamp is what AdhocExpireCheck measures a silent peer by, so it is renewed on every event
// that gets a slot, even one the handler then ignores or refuses.
AdhocMatchSlot* stamped_slot(const uint8_t* mac, const char* handler_name) {
  AdhocMatchSlot* slot = MatchTakeSlot(mac);
  if (slot == nullptr) {
    if (handler_name != nullptr) debug_print("%s: no more space\n", handler_name);
    return nullptr;
  }
  slot->last_event = MatchNow();
  return slot;
}

// The refusal that sends a peer back to idle and ends this console's request unmatched.
void refuse_unmatched(AdhocMatchSlot* slot) {
  // The ended state also blocks new work: until it is set back to idle, host_request and the
  // pair's request case refuse peers and ask_peer starts nothing.
  MatchRefuse(slot->mac, kMatchRefuseNormal);
  slot->state = kMatchSlotKnown;
  GameAdhocMatching.state = kMatchEndedUnmatched;
}

bool is_name_symbol(uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A group name handed over with an accept: eight of 0-9, A-Z, a-z (anything else would name
// another group of the platform's).
bool is_group_name(int32_t length, const uint8_t* option) {
  // The length is tested first, since the option may be null or shorter than a name when it
  // differs.
  if (length != kAdhocGroupNameBytes) return false;
  for (int32_t i = 0; i < kAdhocGroupNameBytes; ++i) {
    if (!is_name_symbol(option[i])) return false;
  }
  return true;
}

// A peer's accept of this console's request (client and pair).
void on_accept(AdhocMatchSlot* slot, int32_t length, const uint8_t* option) {
  // Both tests must pass before the shared group name is overwritten. An accept from a peer that
  // was not asked, or one with a malformed name, is refused, and the name held so far stays.
  if (slot->state != kMatchSlotAsked || !is_group_name(length, option)) {
    refuse_unmatched(slot);
    return;
  }
  slot->state = kMatchSlotAccepted;
  memcpy(GameAdhocMatching.group_name, option, kAdhocGroupNameBytes);
}

void on_bye(AdhocMatchSlot* slot) {
  // A matched peer survives a bye with its slot and table entry; a peer in another state is
  // dropped from both.
  if (slot->state != kMatchSlotMatched) MatchFreeSlotAndPeer(slot);
}

// The end of this console's request or a peer's: back to idle, the matching state `state`.
void end_request(AdhocMatchSlot* slot, int32_t wanted_slot, int32_t wanted_state, int32_t state) {
  // Both the matching state and the slot must be where the caller expects, so a late or unrelated
  // event changes nothing. For a pair's cancel, the slot must be Requested and the state
  // RequestWaits; the slot then goes idle and the state becomes 5.
  if (GameAdhocMatching.state != wanted_state || slot->state != wanted_slot) return;
  MatchIdleSlot(slot);
  GameAdhocMatching.state = static_cast<uint8_t>(state);
}

// Reads the tag that follows the nickname, copying it because the option bytes carry no alignment
// promise. The caller must have checked that a whole hello is there.
uint32_t hello_tag(const uint8_t* hello) {
  uint32_t tag = 0;
  memcpy(&tag, hello + kAdhocNicknameBytes, sizeof tag);
  return tag;
}

void host_request(AdhocMatchSlot* slot, int32_t length, const uint8_t* option) {
  AdhocMatching& m = GameAdhocMatching;
  // The full room is tested first because it has its own reason, which the refused client turns
  // into its room_full flag; the later refusals give the normal reason.
  if (MatchRoomCount() >= kAdhocRoomMembers) {
    MatchRefuse(slot->mac, kMatchRefuseRoomFull);
    return;
  }
  if (m.state != kMatchIdle || AdhocGetProgress() != kAdhocProgressMatching) {
    MatchRefuse(slot->mac, kMatchRefuseNormal);
    return;
  }
  // A repeated request may find the slot still Requested. Dropping it to Known first means that a
  // refusal below cannot leave it looking accepted.
  slot->state = kMatchSlotKnown;
  // Only a hello of exactly 136 bytes whose tag equals the host's own is let in, so consoles built
  // for another game mode are turned away.
  if (length != kAdhocHelloBytes || hello_tag(option) != m.own.tag) {
    MatchRefuse(slot->mac, kMatchRefuseNormal);
    return;
  }
  const int32_t index = MatchStorePeer(slot->mac, option);
  if (index < 0) {
    MatchRefuse(slot->mac, kMatchRefuseNormal);
    return;
  }
  MatchSetTarget(index);
  // The slot is marked before the accept goes out, because host_established refuses a peer whose
  // slot is not Requested. The matching state stays idle, so the host can go on taking requests.
  slot->state = kMatchSlotRequested;
  sceNetAdhocMatchingSelectTarget(m.context, slot->mac, kAdhocGroupNameBytes, m.group_name);
}

// The peer enters the room at its first free entry e (after the host's) and link e - 1.
void host_established(AdhocMatchSlot* slot) {
  AdhocMatching& m = GameAdhocMatching;
  if (slot->state != kMatchSlotRequested) {
    refuse_unmatched(slot);
    return;
  }
  slot->state = kMatchSlotMatched;
  // With entries 1 and 2 taken, the peer gets entry 3 and link 2. If it has left the peer table
  // meanwhile, only its MAC is copied.
  for (int32_t e = 1; e < kAdhocRoomMembers; ++e) {
    AdhocRoomEntry& entry = m.room[e];
    if (!MacIsZero(entry.mac)) continue;
    memcpy(entry.mac, slot->mac, kAdhocMacBytes);
    const int32_t index = MatchPeerIndex(slot->mac);
    if (index >= 0) {
      memcpy(entry.nickname, m.peers[index].hello.nickname, kAdhocNicknameBytes);
      entry.tag = m.peers[index].hello.tag;
    }
    memcpy(GameAdhocPeers[e - 1].mac, slot->mac, kAdhocMacBytes);
    GameAdhocPeers[e - 1].role = kAdhocRoleListens;
    return;
  }
}

void host_event(int32_t event, AdhocMatchSlot* slot, int32_t length, const uint8_t* option) {
  AdhocMatching& m = GameAdhocMatching;
  switch (event) {
    case kRequest: host_request(slot, length, option); break;
    case kTimeout:
      // Withdraws the final room, so an ack that still arrives does not move the progress to
      // matched; the peer is then handled as one that left.
      m.room_final_sent = 0;
      [[fallthrough]];
    case kLeave:
      if (m.state == kMatchIdle && slot->state == kMatchSlotMatched) MatchForget(slot->mac);
      break;
    case kEstablished: host_established(slot); break;
    case kError: MatchForget(slot->mac); break;
    case kBye: on_bye(slot); break;
    case kDataAck:
      if (m.room_final_sent) AdhocSetProgress(kAdhocProgressMatched);
      break;
    case kDataTimeout: m.room_final_sent = 0; break;
    default: break;
  }
}

// A final room that names this console once and no MAC twice; anything else would give
// links to a console twice or past the last link.
bool is_playable_room(const AdhocRoomEntry* room, const uint8_t* own_mac) {
  // A repeated own MAC is already caught by the pair comparison, so the count ends at 0 or 1, and
  // 0 means this console is not in the room. Own plus three others is thus the most that passes,
  // one link for each.
  int32_t own = 0;
  for (int32_t i = 0; i < kAdhocRoomMembers; ++i) {
    if (MacIsZero(room[i].mac)) continue;
    if (MacEquals(room[i].mac, own_mac)) own += 1;
    for (int32_t j = i + 1; j < kAdhocRoomMembers; ++j) {
      if (MacEquals(room[i].mac, room[j].mac)) return false;
    }
  }
  return own == 1;
}

// Each other member gets the next link: role 1 for those before this console, 0 after.
void assign_links(const AdhocRoomEntry* room, const uint8_t* own_mac) {
  // In a room A, B, C, D seen from B, A gets link 0 and is connected to, while C and D get links 1
  // and 2 and are listened for. A sees B after itself and listens, so each pair of consoles has
  // one side of each role. The room must have passed is_playable_room, or the links could overrun.
  for (AdhocPeerLink& link : GameAdhocPeers) {
    link.role = kAdhocRoleNone;
    memset(link.mac, 0, sizeof link.mac);
  }
  int32_t next = 0;
  bool own_passed = false;
  for (int32_t i = 0; i < kAdhocRoomMembers; ++i) {
    if (MacIsZero(room[i].mac)) continue;
    if (MacEquals(room[i].mac, own_mac)) {
      own_passed = true;
      continue;
    }
    memcpy(GameAdhocPeers[next].mac, room[i].mac, kAdhocMacBytes);
    GameAdhocPeers[next].role = own_passed ? kAdhocRoleListens : kAdhocRoleConnects;
    next += 1;
  }
}

void client_room(int32_t length, const uint8_t* option) {
  if (length != kAdhocRoomMsgBytes) return;
  AdhocRoomMsg message;
  memcpy(&message, option, sizeof message);
  // Nicknames come from another console, so each is terminated before the room is stored and its
  // names are handed out as strings.
  for (AdhocRoomEntry& entry : message.room) entry.nickname[kAdhocNicknameBytes - 1] = 0;
  if (message.kind != kAdhocRoomKindFinal) {
    memcpy(GameAdhocMatching.room, message.room, sizeof message.room);
    return;
  }
  uint8_t own_mac[8] = {};
  sceNetGetLocalEtherAddr(own_mac);
  // A final room is checked before anything is stored; a rejected one leaves the room, the links
  // and the progress as they were.
  if (!is_playable_room(message.room, own_mac)) return;
  memcpy(GameAdhocMatching.room, message.room, sizeof message.room);
  assign_links(message.room, own_mac);
  AdhocSetProgress(kAdhocProgressMatched);
}

void client_event(int32_t event, AdhocMatchSlot* slot, int32_t length, const uint8_t* option) {
  AdhocMatching& m = GameAdhocMatching;
  // The flag lasts only until the next event: a refusal for a full room sets it again below, after
  // this reset.
  m.room_full = 0;
  switch (event) {
    case kHello:
      slot->state = kMatchSlotKnown;
      if (length == kAdhocHelloBytes) MatchStorePeer(slot->mac, option);
      break;
    case kRequest:
    case kCancel:
    case kDataAck: break;
    case kLeave:
      if (m.state == kMatchJoined && slot->state == kMatchSlotMatched) {
        // Takes the lock again while the handler holds it, so the lock has to nest within one
        // thread.
        AdhocRoomClear();
        m.state = kMatchEndedUnmatched;
        MatchForget(slot->mac);
      }
      break;
    case kDeny:
      // Only the peer this console is waiting on can end its request; other refusals are ignored.
      if (m.state != kMatchAsked || slot->state != kMatchSlotAsked) break;
      MatchIdleSlot(slot);
      m.state = kMatchEndedUnmatched;
      if (length == 4) {
        uint32_t reason = 0;
        memcpy(&reason, option, sizeof reason);
        if (reason == kMatchRefuseRoomFull) m.room_full = 1;
      }
      break;
    case kAccept: on_accept(slot, length, option); break;
    case kEstablished:
      // Accepted is reached only through on_accept, so a client joins with a group name that has
      // been checked.
      if (slot->state != kMatchSlotAccepted) {
        refuse_unmatched(slot);
        break;
      }
      slot->state = kMatchSlotMatched;
      AdhocSetProgress(kAdhocProgressClientEstablished);
      m.state = kMatchJoined;
      break;
    case kTimeout:
      m.state = kMatchEndedUnmatched;
      AdhocRoomClear();
      MatchForget(slot->mac);
      break;
    case kBye: on_bye(slot); break;
    case kData: client_room(length, option); break;
    default: MatchFreeSlotAndPeer(slot); break;
  }
}

void pair_event(int32_t event, AdhocMatchSlot* slot, int32_t length, const uint8_t* option) {
  AdhocMatching& m = GameAdhocMatching;
  switch (event) {
    case kHello:
      slot->state = kMatchSlotKnown;
      if (length == kAdhocHelloBytes) MatchStorePeer(slot->mac, option);
      break;
    case kRequest: {
      const int32_t index = MatchPeerIndex(slot->mac);
      // The peer must be known from an earlier hello. The request is not answered here: it waits
      // until the script accepts it with a negative AdhocP2pSelect or drops it with
      // AdhocCancelSelection.
      if (m.state != kMatchIdle || index < 0) {
        MatchRefuse(slot->mac, kMatchRefuseNormal);
        break;
      }
      MatchSetTarget(index);
      slot->state = kMatchSlotRequested;
      m.state = kMatchRequestWaits;
      break;
    }
    case kLeave: end_request(slot, kMatchSlotAsked, kMatchAsked, kMatchIdle); break;
    case kDeny: end_request(slot, kMatchSlotAsked, kMatchAsked, kMatchEndedUnmatched); break;
    case kCancel: end_request(slot, kMatchSlotRequested, kMatchRequestWaits, kMatchEndedUnmatched); break;
    case kAccept: on_accept(slot, length, option); break;
    case kEstablished:
      // The console that asked arrives here with its slot Accepted, the one that was asked with
      // its slot still Requested; both end matched.
      if (slot->state != kMatchSlotAccepted && slot->state != kMatchSlotRequested) {
        refuse_unmatched(slot);
        break;
      }
      slot->state = kMatchSlotMatched;
      AdhocSetProgress(kAdhocProgressMatched);
      break;
    case kBye: on_bye(slot); break;
    default: MatchFreeSlotAndPeer(slot); break;
  }
}

}  // namespace

extern "C" {

void AdhocHostHandler(int32_t event, const uint8_t* mac, int32_t length, const uint8_t* option) {
  MatchLock();
  if (AdhocMatchSlot* slot = stamped_slot(mac, nullptr)) {
    // A closing host answers whatever event comes with a refusal. Once the room is full, outsiders
    // are refused as well, but members still reach host_event, so their leaves and acks keep
    // working.
    if (GameAdhocMatching.closing) {
      MatchRefuse(mac, kMatchRefuseNormal);
    } else if (MatchRoomIndex(mac) < 0 && MatchRoomCount() >= kAdhocRoomMembers) {
      MatchRefuse(mac, kMatchRefuseRoomFull);
    } else {
      host_event(event, slot, length, option);
    }
  }
  MatchUnlock();
}

void AdhocClientHandler(int32_t event, const uint8_t* mac, int32_t length, const uint8_t* option) {
  MatchLock();
  if (AdhocMatchSlot* slot = stamped_slot(mac, nullptr)) client_event(event, slot, length, option);
  MatchUnlock();
}

void p2p_mode_handler(int32_t event, const uint8_t* mac, int32_t length, const uint8_t* option) {
  MatchLock();
  if (AdhocMatchSlot* slot = stamped_slot(mac, "p2p_mode_handler")) pair_event(event, slot, length, option);
  MatchUnlock();
}

}  // extern "C"
