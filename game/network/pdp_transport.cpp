/*
 * Keeps the records of the datagram sockets and the framing of what passes through them. Opening
 * ties a new platform socket to a free record. Senders then append channel frames to that record's
 * queue for the worker to empty, and the worker passes received datagrams back here to be cut into
 * frames for the record's handlers. All of it lives in GamePdp, with the frame format and append
 * routine shared with the streams. Opening wipes a record, so its handlers are set afterwards.
 */
#include "network/pdp_transport.h"

#include "network/ptp_transport.h"
#include "sdk/net_adhoc.h"
#include "sdk/string.h"

PdpTransport GamePdp;

namespace {

constexpr uint32_t kPdpBufferSize = 5776;
constexpr int32_t kNoWait = 1;

// Compares addresses without reading through conn, so null or a pointer from elsewhere gives
// false.
bool is_open(const PdpConn* conn) {
  for (const PdpConn& c : GamePdp.conns) {
    if (&c == conn) return c.state == 1;
  }
  return false;
}

void clear_record(PdpConn& conn) {
  memset(&conn, 0, sizeof conn);
  conn.socket = -1;
}

}  // namespace

extern "C" {

PdpConn* AdhocPdpOpen(const uint8_t* address) {
  uint8_t own_mac[8] = {};
  sceNetGetLocalEtherAddr(own_mac);
  const uint16_t port = static_cast<uint16_t>(address[6] | (address[7] << 8));
  const int32_t socket = sceNetAdhocPdpCreate(own_mac, port, kPdpBufferSize, 0);
  if (socket < 0) return nullptr;
  for (PdpConn& conn : GamePdp.conns) {
    if (conn.state != 0) continue;
    clear_record(conn);
    conn.socket = socket;
    conn.state = 1;
    memcpy(conn.peer, address, sizeof conn.peer);
    GamePdp.open_count += 1;
    GamePtp.frame_polling = 1;
    return &conn;
  }
  // No record was free, so the new socket is deleted; nothing would hold its number.
  sceNetAdhocPdpDelete(socket, 0);
  return nullptr;
}

void AdhocPdpClose(int32_t socket) {
  for (PdpConn& conn : GamePdp.conns) {
    if (conn.state == 0 || conn.socket != socket) continue;
    // When the platform refuses the delete, the record stays open and counted, and the close can
    // be tried again.
    if (sceNetAdhocPdpDelete(socket, 0) != 0) return;
    clear_record(conn);
    GamePdp.open_count -= 1;
    return;
  }
}

void AdhocPdpDeleteAll(void) {
  for (PdpConn& conn : GamePdp.conns) {
    if (conn.state != 0) AdhocPdpClose(conn.socket);
  }
}

PdpChannelHandler AdhocPdpSetHandler(int32_t channel, PdpConn* conn, PdpChannelHandler handler) {
  if (channel < 0 || channel >= kPtpChannels || conn == nullptr) return nullptr;
  const PdpChannelHandler previous = conn->handlers[channel];
  conn->handlers[channel] = handler;
  return previous;
}

PdpConn* AdhocPdpRecordOf(int32_t socket) {
  for (PdpConn& conn : GamePdp.conns) {
    if (conn.state == 1 && conn.socket == socket) return &conn;
  }
  return nullptr;
}

int32_t AdhocPdpPeerAddress(const PdpConn* conn, uint8_t* out) {
  if (!is_open(conn)) return 0;
  memcpy(out, conn->peer, sizeof conn->peer);
  return 1;
}

int32_t AdhocPdpQueue(PdpConn* conn, int32_t channel, const void* data, int32_t length) {
  if (!is_open(conn)) return static_cast<int32_t>(kAdhocNoConnection);
  return AdhocFrameAppend(conn->send_queue, &conn->queued, channel, data, length, GamePdp.send_lock);
}

void AdhocPdpDispatch(PdpConn* conn, const uint8_t* datagram, int32_t length) {
  int32_t at = 0;
  while (length - at >= kPtpHeaderBytes) {
    const uint8_t* frame = datagram + at;
    const int32_t channel = frame[0] >> 4;
    // Bytes 0x31 0x05 give channel 3 and size 0x105 = 261, so the next frame starts 263 bytes on.
    const int32_t size = ((frame[0] & 0xF) << 8) | frame[1];
    if (length - at < size + kPtpHeaderBytes) return;
    if (channel < kPtpChannels && conn->handlers[channel] != nullptr) {
      conn->handlers[channel](frame + kPtpHeaderBytes, size, conn);
      // The handler may have closed the record, which also zeroes the receive buffer the worker
      // passes in as the datagram.
      if (conn->state != 1) return;
    }
    at += size + kPtpHeaderBytes;
  }
}

}  // extern "C"
