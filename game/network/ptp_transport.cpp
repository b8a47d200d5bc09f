/*
 * Manages the stream records in GamePtp: opening ports, connecting them, queueing frames and
 * closing everything again. An opened port and the connection made from it share one socket,
 * whereas a stream accepted on a listening port has its own, and the closing functions depend on
 * that difference to close each socket once. Sending here only fills a queue; the poll moves the
 * bytes. AdhocPtpReset comes first, since it marks the sockets as none with -1.
 */
#include "network/ptp_transport.h"

#include "sdk/string.h"

#include "network/adhoc_link.h"
#include "sdk/net_adhoc.h"
#include "sdk/sync.h"

PtpTransport GamePtp;

namespace {

constexpr int32_t kNoWait = 1;

bool mac_is_zero(const uint8_t* mac) {
  for (int32_t i = 0; i < 6; ++i) {
    if (mac[i] != 0) return false;
  }
  return true;
}

// Handlers and callbacks are wiped too, so they are set after AdhocPtpOpenPort has returned the
// record.
void reset_port(PtpPort& port) {
  memset(&port, 0, sizeof port);
  port.socket = -1;
}

void release_conn(PtpConn& conn) {
  conn.socket = -1;
  conn.state = kPtpConnFree;
  conn.owner = nullptr;
  conn.receive_length = 0;
  conn.send_length = 0;
}

void fetch_own_mac() {
  if (GamePtp.own_mac_known) return;
  sceNetGetLocalEtherAddr(GamePtp.own_mac);
  sceNetEtherNtostr(GamePtp.own_mac, GamePtp.own_mac_text);
  GamePtp.own_mac_text[sizeof GamePtp.own_mac_text - 1] = 0;
  GamePtp.own_mac_known = 1;
}

uint16_t address_port(const uint8_t* address) {
  return static_cast<uint16_t>(address[6] | (address[7] << 8));
}

bool is_conn(const PtpConn* conn) {
  for (const PtpConn& c : GamePtp.conns) {
    if (&c == conn) return true;
  }
  return false;
}

}  // namespace

extern "C" {

void AdhocPtpReset(void) {
  // This only forgets the ids, so sockets, worker and lock have to be ended beforehand. It also
  // clears own_mac_known, and the next port opened reads the MAC again.
  memset(&GamePtp, 0, sizeof GamePtp);
  for (PtpPort& port : GamePtp.ports) reset_port(port);
  for (PtpConn& conn : GamePtp.conns) release_conn(conn);
}

PtpPort* AdhocPtpOpenPort(const uint8_t* address) {
  fetch_own_mac();
  const bool listen = mac_is_zero(address);
  const uint16_t port = address_port(address);
  const int32_t socket =
      listen ? sceNetAdhocPtpListen(GamePtp.own_mac, port, kPtpBufferSize, kPtpRetryInterval, kPtpRetryCount, 1, 0)
             : sceNetAdhocPtpOpen(GamePtp.own_mac, 0, address, port, kPtpBufferSize, kPtpRetryInterval,
                                  kPtpRetryCount, 0);
  if (socket < 0) return nullptr;
  for (PtpPort& record : GamePtp.ports) {
    if (record.kind != kPtpPortFree) continue;
    reset_port(record);
    record.kind = listen ? kPtpPortListening : kPtpPortOpened;
    if (!listen) memcpy(record.peer, address, sizeof record.peer);
    record.socket = socket;
    record.port = port;
    // The worker's running mark is its own: a port opened while it runs leaves it, so that
    // ending the worker still waits for it.
    GamePtp.frame_polling = 1;
    return &record;
  }
  // All three records are taken, so the socket just made is closed again.
  sceNetAdhocPtpClose(socket, 0);
  return nullptr;
}

PtpConn* AdhocPtpConnect(PtpPort* port, uint32_t timeout) {
  if (port == nullptr || port->kind != kPtpPortOpened) return nullptr;
  const int32_t result = sceNetAdhocPtpConnect(port->socket, timeout, kNoWait);
  const bool pending = static_cast<uint32_t>(result) == kAdhocWouldBlock;
  if (result < 0 && !pending) return nullptr;
  for (PtpConn& conn : GamePtp.conns) {
    if (conn.state != kPtpConnFree) continue;
    release_conn(conn);
    conn.socket = port->socket;
    conn.state = pending ? kPtpConnConnecting : kPtpConnOwned;
    // While the connect is pending the owner stays null and connect_done fills it in later.
    // AdhocPtpCloseConn reads through the owner of an owned record without a check, so the two
    // fields have to agree.
    conn.owner = pending ? nullptr : port;
    memcpy(conn.peer, port->peer, sizeof conn.peer);
    return &conn;
  }
  return nullptr;
}

PtpChannelHandler AdhocPtpSetHandler(PtpPort* port, int32_t channel, PtpChannelHandler handler) {
  if (port == nullptr || channel < 0 || channel >= kPtpChannels) return nullptr;
  const PtpChannelHandler previous = port->handlers[channel];
  port->handlers[channel] = handler;
  return previous;
}

PtpAcceptCallback AdhocPtpSetAcceptCallback(PtpPort* port, PtpAcceptCallback callback) {
  // The port is not checked here as it is in AdhocPtpSetHandler; it must not be null.
  const PtpAcceptCallback previous = port->accept;
  port->accept = callback;
  return previous;
}

PtpCloseCallback AdhocPtpSetCloseCallback(PtpPort* port, PtpCloseCallback callback) {
  const PtpCloseCallback previous = port->close;
  port->close = callback;
  return previous;
}

int32_t AdhocFrameAppend(uint8_t* queue, int32_t* used, int32_t channel, const void* payload, int32_t length,
                         SceUID lock) {
  if (channel < 0 || channel >= kPtpChannels || length < 0 || length + kPtpHeaderBytes > kPtpFrameBytes) {
    return static_cast<int32_t>(kAdhocBadFrame);
  }
  if (lock > 0) sceKernelWaitSema(lock, 1, nullptr);
  // Tested under the lock, because a flush in the worker changes the used count. With 2700 bytes
  // used, 180 are free, so a 200-byte payload needing 202 is refused and nothing is written.
  const bool fits = kPtpQueueBytes - *used >= length + kPtpHeaderBytes;
  if (fits) {
    uint8_t* frame = queue + *used;
    // Channel 3 with 300 bytes (0x12C) gives the header 0x31 0x2C and a return value of 302.
    frame[0] = static_cast<uint8_t>((channel << 4) | ((length >> 8) & 0xF));
    frame[1] = static_cast<uint8_t>(length & 0xFF);
    memcpy(frame + kPtpHeaderBytes, payload, static_cast<uint32_t>(length));
    *used += length + kPtpHeaderBytes;
  }
  if (lock > 0) sceKernelSignalSema(lock, 1);
  return fits ? length + kPtpHeaderBytes : static_cast<int32_t>(kAdhocQueueFull);
}

int32_t AdhocPtpQueue(PtpConn* conn, int32_t channel, const void* payload, int32_t length) {
  // A connecting record may already queue; the poll sends its frames once it is owned.
  if (!is_conn(conn) || conn->state == kPtpConnFree) return static_cast<int32_t>(kAdhocNoConnection);
  return AdhocFrameAppend(conn->send_queue, &conn->send_length, channel, payload, length, GamePtp.send_lock);
}

int32_t AdhocPtpIsConnected(const PtpConn* conn) {
  return is_conn(conn) && conn->socket >= 0 && conn->state == kPtpConnOwned ? 1 : 0;
}

int32_t AdhocPtpPeerAddress(const PtpConn* conn, uint8_t* out) {
  if (!AdhocPtpIsConnected(conn)) return 0;
  memcpy(out, conn->peer, sizeof conn->peer);
  return 1;
}

void AdhocPtpCloseConn(PtpConn* conn) {
  if (!is_conn(conn) || conn->state == kPtpConnFree) return;
  if (conn->state == kPtpConnConnecting) {
    // Its socket belongs to the port record.
    release_conn(*conn);
    return;
  }
  PtpPort* owner = conn->owner;
  // Called while the socket is open and the record intact, so the callback can still read the peer
  // address. The state is still kPtpConnOwned, so a callback that closed this same stream would
  // call itself again.
  if (owner->close != nullptr) owner->close(conn, owner);
  if (conn->socket >= 0) sceNetAdhocPtpClose(conn->socket, 0);
  // The opened port shared the socket just closed, so it is freed as well. A listening port keeps
  // its own socket and can accept again.
  if (owner->kind == kPtpPortOpened && owner->socket == conn->socket) {
    owner->kind = kPtpPortFree;
    owner->socket = -1;
  }
  release_conn(*conn);
}

void AdhocPtpClosePort(PtpPort* port) {
  if (port == nullptr) return;
  if (port->socket >= 0) {
    // Copied first, because AdhocPtpCloseConn sets an opened port's socket to -1 during the loop.
    const int32_t socket = port->socket;
    for (PtpConn& conn : GamePtp.conns) {
      if (conn.state == kPtpConnOwned && conn.owner == port) {
        AdhocPtpCloseConn(&conn);
      } else if (conn.state == kPtpConnConnecting && conn.socket == socket) {
        // AdhocPtpCloseConn releases a connecting record without any callback, so the port's
        // callback and the link error are given here.
        if (port->close != nullptr) port->close(&conn, port);
        AdhocSetLinkError(&conn, static_cast<int32_t>(kAdhocTimedOut));
        release_conn(conn);
      }
    }
    // Closing an opened port's stream already closed the shared socket.
    if (port->kind != kPtpPortFree) sceNetAdhocPtpClose(socket, 0);
  }
  port->kind = kPtpPortFree;
  port->socket = -1;
}

void AdhocPtpCloseSocket(int32_t socket) {
  for (PtpPort& port : GamePtp.ports) {
    // An opened port's socket also stands in its connection record; matching the port first lets
    // AdhocPtpClosePort end both. The loop below finds the accepted streams.
    if (port.kind != kPtpPortFree && port.socket == socket) {
      AdhocPtpClosePort(&port);
      return;
    }
  }
  for (PtpConn& conn : GamePtp.conns) {
    if (conn.state != kPtpConnFree && conn.socket == socket) {
      AdhocPtpCloseConn(&conn);
      return;
    }
  }
}

}  // extern "C"
