// Opening, checking and closing the links' streams, and the transport's callbacks on them.
#include "sdk/string.h"

#include "battle/battle_state.h"
#include "network/adhoc_link.h"
#include "network/net_messages.h"
#include "network/adhoc_lockstep.h"
#include "network/adhoc_state_msg.h"
#include "network/adhoc_state_store.h"
#include "network/pdp_transport.h"
#include "network/ptp_transport.h"

namespace {

constexpr uint32_t kConnectTimeout = 2000000;
constexpr int32_t kSessionChannel = 0;
constexpr int32_t kLockstepChannel = 1;
constexpr int32_t kSubModeAlternate = 2;

// An opened link is not yet connected: AdhocOnLinkAccepted sets that for a listening link,
// AdhocCheckLinks for a connecting one.
void mark_opened(AdhocPeerLink& peer) {
  peer.open = 1;
  peer.connected = 0;
  peer.session_pending = 0;
  peer.channels_installed = 0;
  peer.last_error = 0;
}

// Six MAC bytes, then the port with its low byte first: 2001 is 0x7D1 and becomes D1 07. A null
// MAC leaves zeros, as used for listening.
void address_of(uint8_t* address, const uint8_t* mac, int32_t port) {
  memset(address, 0, 8);
  if (mac != nullptr) memcpy(address, mac, 6);
  address[6] = static_cast<uint8_t>(port & 0xFF);
  address[7] = static_cast<uint8_t>((port >> 8) & 0xFF);
}

void install_stream_callbacks(PtpPort* port, bool listening) {
  if (listening) AdhocPtpSetAcceptCallback(port, AdhocOnLinkAccepted);
  AdhocPtpSetCloseCallback(port, AdhocOnLinkClosed);
  AdhocPtpSetHandler(port, kSessionChannel, AdhocOnSessionData);
}

bool listen_on(AdhocPeerLink& peer, int32_t port_number) {
  uint8_t address[8];
  address_of(address, nullptr, port_number);
  PtpPort* port = AdhocPtpOpenPort(address);
  if (port == nullptr) return false;
  peer.port = port;
  peer.conn = nullptr;
  install_stream_callbacks(port, true);
  mark_opened(peer);
  return true;
}

bool connect_to(AdhocPeerLink& peer, int32_t port_number) {
  uint8_t address[8];
  address_of(address, peer.mac, port_number);
  PtpPort* port = AdhocPtpOpenPort(address);
  if (port == nullptr) return false;
  PtpConn* conn = AdhocPtpConnect(port, kConnectTimeout);
  if (conn == nullptr) {
    // The link does not hold this port yet, so AdhocPtpCloseAll would not find it.
    AdhocPtpClosePort(port);
    peer.port = nullptr;
    return false;
  }
  peer.port = port;
  peer.conn = conn;
  install_stream_callbacks(port, false);
  mark_opened(peer);
  return true;
}

void one_to_one(int32_t own_index) {
  // The clear wipes the whole record, so the fields are set after it. Callers come here only once
  // the stream is open, so a failed open leaves the old session record.
  AdhocClearLink();
  GameAdhocLink.own_index = own_index;
  GameAdhocLink.console_count = 2;
  GameAdhocLink.kind = kAdhocKindOneToOne;
}

// The open link whose port record is this one; none for a stream of no link.
AdhocPeerLink* link_of_port(const PtpPort* port) {
  for (AdhocPeerLink& peer : GameAdhocPeers) {
    // AdhocOnLinkClosed leaves the port in the link, so the port alone would also match a closed
    // one.
    if (peer.open && peer.port == port) return &peer;
  }
  return nullptr;
}

}  // namespace

extern "C" {

// The roles and the own index must be set before, since they choose the side that connects and the
// port. The first failure ends the loop with the earlier links still open; AdhocPtpCloseAll closes
// them.
int32_t AdhocOpenLinks(void) {
  GameAdhocLink.kind = kAdhocKindSeveral;
  const int32_t own = GameAdhocLink.own_index;
  for (int32_t i = 0; i < kAdhocLinks; ++i) {
    AdhocPeerLink& peer = GameAdhocPeers[i];
    if (peer.role == kAdhocRoleNone) continue;
    const int32_t port = AdhocPairPort(kAdhocStreamBase, own, i);
    const bool opened = peer.role == kAdhocRoleListens ? listen_on(peer, port) : connect_to(peer, port);
    if (!opened) return 0;
  }
  return 1;
}

int32_t AdhocConnectOneToOne(void) {
  if (!connect_to(GameAdhocPeers[0], kAdhocStreamBase)) return 0;
  one_to_one(1);
  return 1;
}

int32_t AdhocListenOneToOne(void) {
  if (!listen_on(GameAdhocPeers[0], kAdhocStreamBase)) return 0;
  one_to_one(0);
  return 1;
}

// The loop goes on past a link that is not up, so that every open connecting link gets its
// connected mark refreshed. The session flag is set here when all are up, and is not taken back by
// a later 0.
int32_t AdhocCheckLinks(void) {
  int32_t result = 1;
  for (AdhocPeerLink& peer : GameAdhocPeers) {
    if (peer.role == kAdhocRoleNone) continue;
    if (!peer.open) {
      result = 0;
    } else if (peer.role == kAdhocRoleListens) {
      if (!peer.connected) result = 0;
    } else if (AdhocPtpIsConnected(peer.conn)) {
      peer.connected = 1;
    } else {
      result = 0;
    }
  }
  if (result) GameAdhocLink.flags |= kAdhocLinksConnected;
  return result;
}

int32_t AdhocCountLinks(void) {
  // Roles such as connects, listens, none give three consoles and own index 1. The clear also
  // drops the kind, so the count belongs before AdhocOpenLinks, which reads the index and sets the
  // kind.
  AdhocClearLink();
  for (const AdhocPeerLink& peer : GameAdhocPeers) {
    if (peer.role == kAdhocRoleNone) continue;
    GameAdhocLink.console_count += 1;
    if (peer.role == kAdhocRoleConnects) GameAdhocLink.own_index += 1;
  }
  GameAdhocLink.console_count += 1;
  return 1;
}

// The battle state's channel goes on both transports in the several-console game and in the
// alternate sub-mode.
int32_t AdhocInstallChannels(void) {
  const bool battle_state = GameAdhocLink.kind == kAdhocKindSeveral || GameBattle.game_sub_mode == kSubModeAlternate;
  for (AdhocPeerLink& peer : GameAdhocPeers) {
    // A link still unconnected keeps its installed mark at 0, which holds AdhocLinksReady at 0
    // until a later call reaches it.
    if (peer.role == kAdhocRoleNone || !peer.connected) continue;
    AdhocPtpSetHandler(peer.port, kLockstepChannel, AdhocLockstepOnMessage);
    if (battle_state) {
      AdhocPtpSetHandler(peer.port, kStateChannel, AdhocOnStateStream);
      AdhocPdpSetHandler(kStateChannel, AdhocPdpRecordOf(peer.datagram_socket), AdhocOnStateDatagram);
    }
    peer.channels_installed = 1;
  }
  return 1;
}

int32_t AdhocResetChannels(void) {
  // The handlers stay on the ports; with the marks at 0, AdhocLockstepOnMessage drops what still
  // arrives.
  for (AdhocPeerLink& peer : GameAdhocPeers) {
    if (peer.role != kAdhocRoleNone) peer.channels_installed = 0;
  }
  AdhocLockstepReset();
  return 1;
}

int32_t AdhocPtpCloseAll(void) {
  for (AdhocPeerLink& peer : GameAdhocPeers) {
    // A link that AdhocOnLinkClosed has marked has open at 0 but still holds its port, hence the
    // second test.
    if (peer.open || peer.port != nullptr) AdhocPtpClosePort(peer.port);
    peer.port = nullptr;
    peer.conn = nullptr;
    peer.open = 0;
  }
  GameAdhocLink.flags &= ~static_cast<uint32_t>(kAdhocLinksConnected);
  return 1;
}

int32_t AdhocPtpSendAll(const void* data, int32_t length, int32_t, int32_t channel) {
  for (AdhocPeerLink& peer : GameAdhocPeers) {
    if (peer.role == kAdhocRoleNone) continue;
    // A refusal here leaves the message queued on the links before this one, so sending it again
    // would repeat it there.
    if (AdhocPtpQueue(peer.conn, channel, data, length) < 0) return 0;
  }
  return 1;
}

// The session protocol takes the message from the link while this call lasts.
void AdhocOnSessionData(const uint8_t* payload, int32_t length, PtpConn* conn) {
  for (int32_t link = 0; link < kAdhocLinks; ++link) {
    AdhocPeerLink& peer = GameAdhocPeers[link];
    if (!peer.open || peer.role == kAdhocRoleNone || peer.conn != conn) continue;
    peer.session_pending = 1;
    peer.session_payload = payload;
    peer.session_length = length;
    NetOnSessionMessage(link, payload, length);
    // The payload points into the receive queue: it is not kept past this call.
    peer.session_payload = nullptr;
    return;
  }
}

// A stream for a port record of no link is refused.
int32_t AdhocOnLinkAccepted(PtpConn* conn, PtpPort* port) {
  AdhocPeerLink* peer = link_of_port(port);
  if (peer == nullptr) return -1;
  peer->conn = conn;
  peer->connected = 1;
  return 0;
}

void AdhocOnLinkClosed(PtpConn* conn, PtpPort*) {
  for (AdhocPeerLink& peer : GameAdhocPeers) {
    // Only the open mark goes; the port record stays for AdhocPtpCloseAll to release, and
    // AdhocCheckLinks returns 0 while the link is in use.
    if (peer.open && peer.conn == conn) peer.open = 0;
  }
}

}  // extern "C"
