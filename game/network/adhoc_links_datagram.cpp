// The links' datagram sockets in the several-console game: one per link in use, on the port of
// the pair {own index, link}.
#include "network/adhoc_link.h"
#include "network/pdp_transport.h"
#include "sdk/string.h"

extern "C" {

int32_t AdhocPdpOpenAll(void) {
  GameAdhocLink.kind = kAdhocKindSeveral;
  for (int32_t i = 0; i < kAdhocLinks; ++i) {
    AdhocPeerLink& peer = GameAdhocPeers[i];
    if (peer.role == kAdhocRoleNone) continue;
    uint8_t address[8];
    memcpy(address, peer.mac, 6);
    const int32_t port = AdhocPairPort(kAdhocDatagramBase, GameAdhocLink.own_index, i);
    address[6] = static_cast<uint8_t>(port & 0xFF);
    address[7] = static_cast<uint8_t>(port >> 8);
    const PdpConn* conn = AdhocPdpOpen(address);
    peer.datagram_socket = conn != nullptr ? conn->socket : 0;
  }
  return 1;
}

int32_t AdhocPdpCloseAll(void) {
  AdhocPdpDeleteAll();
  for (AdhocPeerLink& peer : GameAdhocPeers) peer.datagram_socket = 0;
  GameAdhocLink.flags &= ~static_cast<uint32_t>(kAdhocLinksConnected);
  return 1;
}

int32_t AdhocPdpSendAll(const void* data, int32_t length, int32_t, int32_t channel) {
  for (AdhocPeerLink& peer : GameAdhocPeers) {
    if (peer.role == kAdhocRoleNone) continue;
    if (AdhocPdpQueue(AdhocPdpRecordOf(peer.datagram_socket), channel, data, length) < 0) return 0;
  }
  return 1;
}

}  // extern "C"
