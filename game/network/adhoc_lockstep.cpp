/*
 * Keeps the consoles' pads in step by trading them in pairs of two frames. Own samples go from
 * collecting to sent, which is offered to the peers, and what they send lands in received. When
 * all sides have a pair, sent and received move together to current, from which AdhocGetPadFrame
 * reads. AdhocLockstepStep drives these moves, while AdhocLockstepOnMessage fills received.
 * Sequence numbers tie each pair to its exchange, so a repeated or late message is not taken as a
 * new pair.
 */
#include "network/adhoc_lockstep.h"

#include "sdk/string.h"

#include "core/platform/pad_input.h"
#include "network/adhoc_link.h"
#include "network/adhoc_state_msg.h"
#include "network/ptp_transport.h"

AdhocLockstep GameLockstep;

namespace {

constexpr int32_t kLockstepChannel = 1;
// Four header bytes, one sequence word and 16 bytes for two frames; the answer has one word more,
// for the echo.
constexpr int32_t kOfferBytes = 24;
constexpr int32_t kAnswerBytes = 28;
constexpr int32_t kNotYetBytes = 4;

struct LockstepMsg {
  uint16_t zero;
  uint16_t type;
  uint32_t words[6];  // type 0: sequence, frames; type 1: echo, sequence, frames
};
static_assert(sizeof(LockstepMsg) == kLockstepMsgMax);

// 0xFFFFFFFF is followed by 1, so 0 is left to a freshly reset count.
uint32_t next_sequence(uint32_t sequence) { return sequence + 1 != 0 ? sequence + 1 : 1; }

void empty_pair(LockstepPair& pair) {
  pair.state = kLockstepPairEmpty;
  pair.index = 0;
}

void fill_pair(LockstepPair& pair, const void* frames, uint8_t index) {
  pair.state = kLockstepPairFull;
  pair.index = index;
  memcpy(pair.frames, frames, sizeof pair.frames);
}

bool full(const LockstepPair& pair) { return pair.state == kLockstepPairFull; }

bool address_known(const uint8_t* address) {
  for (int32_t i = 0; i < 8; ++i) {
    if (address[i] != 0) return true;
  }
  return false;
}

void send(PtpConn* conn, const LockstepMsg& msg, int32_t length) {
  AdhocPtpQueue(conn, kLockstepChannel, &msg, length);
}

void send_offer(PtpConn* conn) {
  LockstepMsg msg = {0, kLockstepOffer, {GameLockstep.sequence}};
  memcpy(&msg.words[1], GameLockstep.sent.frames, sizeof GameLockstep.sent.frames);
  send(conn, msg, kOfferBytes);
}

void advance() {
  LockstepPair& current = GameLockstep.current;
  if (!full(current)) return;
  // Index 0 becomes 1 on the next step, and the step after that empties the pair. Own and peer
  // pairs empty together, so no slot's frames outlast another's.
  if (current.index + 1 < 2) {
    current.index += 1;
    return;
  }
  empty_pair(current);
  for (LockstepPeer& peer : GameLockstep.peers) empty_pair(peer.current);
}

void promote() {
  if (!full(GameLockstep.sent) || full(GameLockstep.current)) return;
  int32_t known = 0;
  for (const LockstepPeer& peer : GameLockstep.peers) {
    if (!address_known(peer.address)) continue;
    if (!full(peer.received)) return;
    known += 1;
  }
  // Peers not heard from yet are skipped above; this count catches them. With two players exactly
  // one must be known.
  if (known != AdhocGetPlayerCount() - 1) return;
  for (LockstepPeer& peer : GameLockstep.peers) {
    if (!address_known(peer.address)) continue;
    fill_pair(peer.current, peer.received.frames, 0);
    empty_pair(peer.received);
    // From here an offer with the old sequence no longer matches and is dropped.
    peer.expected = next_sequence(peer.expected);
  }
  fill_pair(GameLockstep.current, GameLockstep.sent.frames, 0);
  empty_pair(GameLockstep.sent);
  GameLockstep.sequence = next_sequence(GameLockstep.sequence);
}

void collect() {
  LockstepPair& collecting = GameLockstep.collecting;
  if (collecting.index < 2) {
    PadSample sample;
    PadPeekOne(&sample);
    LockstepPadFrame& frame = collecting.frames[collecting.index];
    frame = {sample.buttons, sample.stick_x, sample.stick_y, {0, 0}};
    collecting.index += 1;
    return;
  }
  // While the last pair still waits in sent, the two collected frames are held and no new sample
  // is taken.
  if (full(GameLockstep.sent)) return;
  fill_pair(GameLockstep.sent, collecting.frames, 2);
  collecting.index = 0;
  for (const AdhocPeerLink& link : GameAdhocPeers) {
    if (link.open && link.role != kAdhocRoleNone) send_offer(link.conn);
  }
}

// The peer part a message on this stream belongs to: the one that knows the stream's address,
// else that of the link in use with its MAC, which learns the address and the sender's
// sequence. None for a stream of no link.
LockstepPeer* peer_of(const uint8_t* address, const LockstepMsg& msg) {
  for (LockstepPeer& peer : GameLockstep.peers) {
    if (address_known(peer.address) && memcmp(peer.address, address, 8) == 0) return &peer;
  }
  if (msg.type != kLockstepOffer && msg.type != kLockstepAnswer) return nullptr;
  for (int32_t i = 0; i < kAdhocLinks; ++i) {
    const AdhocPeerLink& link = GameAdhocPeers[i];
    // A link knows only the MAC, so 6 bytes are compared; the full 8 are stored for later
    // messages.
    if (link.role == kAdhocRoleNone || memcmp(link.mac, address, 6) != 0) continue;
    LockstepPeer& peer = GameLockstep.peers[i];
    memcpy(peer.address, address, sizeof peer.address);
    empty_pair(peer.current);
    empty_pair(peer.received);
    // In an answer, word 0 echoes this console's sequence; the sender's own is word 1.
    peer.expected = msg.type == kLockstepOffer ? msg.words[0] : msg.words[1];
    return &peer;
  }
  return nullptr;
}

int32_t type_length(uint32_t type) {
  switch (type) {
    case kLockstepOffer: return kOfferBytes;
    case kLockstepAnswer: return kAnswerBytes;
    default: return kNotYetBytes;
  }
}

}  // namespace

extern "C" {

// Zeroed peer addresses are unknown again, so the next offer or answer teaches each peer's
// sequence afresh.
void AdhocLockstepReset(void) {
  memset(&GameLockstep, 0, sizeof GameLockstep);
  empty_pair(GameLockstep.current);
  empty_pair(GameLockstep.sent);
  empty_pair(GameLockstep.collecting);
  for (LockstepPeer& peer : GameLockstep.peers) {
    empty_pair(peer.current);
    empty_pair(peer.received);
  }
}

// The several-console game's battle-state exchange is not part of this game module yet.
// The several-console game exchanges the fighters' state instead of pads; its step also
// restarts its periods while the links are not ready.
void AdhocStep(void) {
  if (GameAdhocLink.kind == kAdhocKindSeveral) {
    AdhocStateSyncEntry();
  } else if (AdhocLinksReady()) {
    AdhocLockstepStep(GameAdhocPeers[0].conn);
  }
}

void AdhocLockstepStep(PtpConn* conn) {
  if (conn == nullptr) return;
  // The order lets one step finish a pair, move the next one into current and refill sent: each
  // call empties the slot the following one needs.
  advance();
  promote();
  collect();
}

// Messages longer than any type, or shorter than their own, are dropped unread.
void AdhocLockstepOnMessage(const uint8_t* payload, int32_t length, PtpConn* conn) {
  if (!AdhocLinksReady() || length < kNotYetBytes || length > kLockstepMsgMax) return;
  LockstepMsg msg = {};
  memcpy(&msg, payload, static_cast<uint32_t>(length));
  if (msg.type > kLockstepIgnored || length < type_length(msg.type) || msg.type == kLockstepIgnored) return;
  uint8_t address[8];
  if (!AdhocPtpPeerAddress(conn, address)) return;
  if (msg.type == kLockstepNotYet) {
    // The peer had no pair when the offer reached it. Offering again keeps the question going
    // round until it can answer.
    if (full(GameLockstep.sent)) send_offer(conn);
    return;
  }
  LockstepPeer* peer = peer_of(address, msg);
  if (peer == nullptr) return;
  if (msg.type == kLockstepOffer) {
    if (msg.words[0] != peer->expected) return;
    // A repeated offer does not overwrite the stored pair but still gets a reply, since the first
    // reply may have been a not-yet.
    if (!full(peer->received)) fill_pair(peer->received, &msg.words[1], 2);
    if (full(GameLockstep.sent)) {
      LockstepMsg answer = {0, kLockstepAnswer, {msg.words[0], GameLockstep.sequence}};
      memcpy(&answer.words[2], GameLockstep.sent.frames, sizeof GameLockstep.sent.frames);
      send(conn, answer, kAnswerBytes);
    } else {
      const LockstepMsg not_yet = {0, kLockstepNotYet, {}};
      send(conn, not_yet, kNotYetBytes);
    }
    return;
  }
  // An answer counts only for the present exchange: at own sequence 9 with 5 expected from the
  // peer, it must carry 9, then 5.
  if (msg.words[0] == GameLockstep.sequence && msg.words[1] == peer->expected && !full(peer->received)) {
    fill_pair(peer->received, &msg.words[2], 2);
  }
}

int32_t AdhocFrameReady(int32_t slot) {
  // Links that are not ready give 1, the same as a first frame; otherwise -1 means no pair yet or
  // no such slot.
  if (!AdhocLinksReady()) return 1;
  if (slot == 0) return full(GameLockstep.current) ? GameLockstep.current.index + 1 : -1;
  if (slot < 1 || slot > 3) return -1;
  const LockstepPair& current = GameLockstep.peers[slot - 1].current;
  return full(current) ? current.index + 1 : -1;
}

int32_t AdhocGetPadFrame(PadSample* record, int32_t slot) {
  if (!AdhocLinksReady()) return -1;
  const LockstepPair& own = GameLockstep.current;
  if (!full(own) || own.index >= 2 || slot < 0 || slot > 3) return -1;
  const LockstepPair& pair = slot == 0 ? own : GameLockstep.peers[slot - 1].current;
  if (!full(pair)) return -1;
  // The own index picks the frame for every slot; advance moves no other.
  const LockstepPadFrame& frame = pair.frames[own.index];
  record->time_stamp = 0;
  record->buttons = frame.buttons;
  record->stick_x = frame.x;
  record->stick_y = frame.y;
  return own.index + 1;
}

}  // extern "C"
