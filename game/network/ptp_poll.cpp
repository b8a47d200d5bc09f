// One poll of the streams: the platform's poll set built from the records, then each entry's
// events handled in a fixed order (data, can send, connect done, incoming stream, closed,
// alert). The game thread does all of it once a frame; in the several-console game it keeps
// the connection events and the worker takes the data.
#include "sdk/string.h"

#include "core/base/debug_console.h"
#include "core/base/heap.h"
#include "network/adhoc_link.h"
#include "network/ptp_transport.h"
#include "sdk/net_adhoc.h"
#include "sdk/sync.h"
#include "shared/adhoc_records.h"

namespace {

constexpr int32_t kNoWait = 1;
constexpr int32_t kListenEvents = 0xF0A;
constexpr int32_t kStreamEvents = 0xF02;
constexpr int32_t kClosedEvents = kAdhocPollInvalid | kAdhocPollDeleted | kAdhocPollDisconnected;

enum PollPart : uint32_t { kPollData = 1, kPollConnections = 2, kPollAll = kPollData | kPollConnections };

// Offers the whole send queue; the platform writes back into length how much it took, and the rest
// moves to the front. With 300 bytes queued and 100 taken, bytes 100 to 299 move to offset 0 and
// send_length becomes 200. When locked, the semaphore is held throughout so that AdhocPtpQueue
// cannot append while the bytes shift.
void flush(PtpConn& conn, bool locked) {
  if (locked && GamePtp.send_lock > 0) sceKernelWaitSema(GamePtp.send_lock, 1, nullptr);
  int32_t length = conn.send_length;
  const int32_t result = sceNetAdhocPtpSend(conn.socket, conn.send_queue, &length, 0, kNoWait);
  if (AdhocSendTookBytes(static_cast<uint32_t>(result)) && length > 0 && length <= conn.send_length) {
    conn.send_length -= length;
    memmove(conn.send_queue, conn.send_queue + length, static_cast<uint32_t>(conn.send_length));
  }
  if (locked && GamePtp.send_lock > 0) sceKernelSignalSema(GamePtp.send_lock, 1);
  // Reported after the lock is released. kAdhocWouldBlock is no link error, as a later poll can
  // try again.
  if (result < 0 && static_cast<uint32_t>(result) != kAdhocWouldBlock) AdhocSetLinkError(&conn, result);
}

// Dispatches the whole frames at the queue's front. A frame announcing more than a frame can
// hold would never complete: the link gets the error and the stream is closed. Frames of the
// channels 12-15 have no handler and are consumed unread.
void parse(PtpConn& conn) {
  int32_t at = 0;
  while (conn.receive_length - at >= kPtpHeaderBytes) {
    const uint8_t* frame = conn.receive_queue + at;
    const int32_t channel = frame[0] >> 4;
    const int32_t length = ((frame[0] & 0xF) << 8) | frame[1];
    // The 12-bit length can say up to 4095, while the largest payload is 1440 - 2 = 1438 bytes.
    if (length + kPtpHeaderBytes > kPtpFrameBytes) {
      AdhocSetLinkError(&conn, static_cast<int32_t>(kAdhocBadFrame));
      AdhocPtpCloseConn(&conn);
      return;
    }
    if (conn.receive_length - at < length + kPtpHeaderBytes) break;
    PtpPort* owner = conn.owner;
    if (channel < kPtpChannels && owner != nullptr && owner->handlers[channel] != nullptr) {
      // The payload points into the receive queue, which shifts once the loop ends, so a handler
      // has to copy what it wants to keep.
      owner->handlers[channel](frame + kPtpHeaderBytes, length, &conn);
      // A handler may have closed the stream.
      if (conn.state != kPtpConnOwned) return;
    }
    at += length + kPtpHeaderBytes;
  }
  // With 10 bytes received and one 7-byte frame dispatched, the last 3 move to the front and the
  // next receive appends behind them.
  conn.receive_length -= at;
  memmove(conn.receive_queue, conn.receive_queue + at, static_cast<uint32_t>(conn.receive_length));
}

void receive(PtpConn& conn, bool asked_send, bool locked) {
  int32_t free = kPtpQueueBytes - conn.receive_length;
  // A full queue skips the receive but is still parsed. Its 2880 bytes start with a whole frame,
  // since none longer than 1440 is accepted, so parsing makes room or closes the stream.
  if (free >= 1) {
    const int32_t result =
        sceNetAdhocPtpRecv(conn.socket, conn.receive_queue + conn.receive_length, &free, 0, kNoWait);
    if (result >= 0 || static_cast<uint32_t>(result) == kAdhocWouldBlock) {
      if (free > 0 && free <= kPtpQueueBytes - conn.receive_length) conn.receive_length += free;
    } else {
      AdhocSetLinkError(&conn, result);
      return;
    }
  }
  parse(conn);
  // A handler may have queued an answer. When the poll set asked about sending, poll itself does
  // the flush; otherwise it happens here rather than in the next poll.
  if (conn.state == kPtpConnOwned && conn.send_length > 0 && !asked_send) flush(conn, locked);
}

// Calling connect again on the pending socket tells whether it is established; a negative result
// leaves the record connecting. On success the record gets its owner, without which parse would
// find no handlers.
void connect_done(int32_t socket) {
  if (sceNetAdhocPtpConnect(socket, 0, kNoWait) < 0) return;
  for (PtpPort& port : GamePtp.ports) {
    if (port.kind != kPtpPortOpened || port.socket != socket) continue;
    for (PtpConn& conn : GamePtp.conns) {
      if (conn.state == kPtpConnConnecting && conn.socket == socket) {
        conn.state = kPtpConnOwned;
        conn.owner = &port;
      }
    }
  }
}

void accept(PtpPort& port) {
  uint8_t mac[8] = {};
  uint16_t peer_port = 0;
  const int32_t socket = sceNetAdhocPtpAccept(port.socket, mac, &peer_port, 0, kNoWait);
  if (socket < 0) return;
  // The connection record has the same index as the port, so a listening port holds one stream at
  // a time; while that record is in use, a newcomer is closed at once.
  PtpConn& conn = GamePtp.conns[&port - GamePtp.ports];
  if (conn.state != kPtpConnFree || port.accept == nullptr) {
    sceNetAdhocPtpClose(socket, 0);
    return;
  }
  conn.socket = socket;
  conn.state = kPtpConnOwned;
  conn.owner = &port;
  conn.receive_length = 0;
  conn.send_length = 0;
  // The record is already owned and its queues are empty, so the callback can queue frames. A
  // refusal is undone by hand instead of through AdhocPtpCloseConn, which would call the port's
  // close callback.
  if (port.accept(&conn, &port) < 0) {
    conn.socket = -1;
    conn.state = kPtpConnFree;
    conn.owner = nullptr;
    sceNetAdhocPtpClose(socket, 0);
    return;
  }
  memcpy(conn.peer, mac, 6);
  // Low byte first, as address_port reads it: port 0x1234 is stored as 0x34, 0x12.
  conn.peer[6] = static_cast<uint8_t>(peer_port & 0xFF);
  conn.peer[7] = static_cast<uint8_t>(peer_port >> 8);
}

void alert(int32_t socket) {
  int32_t flags = 0;
  sceNetAdhocGetSocketAlert(socket, &flags);
  sceNetAdhocSetSocketAlert(socket, 0);
}

void list_streams() {
  static const char* const kStates[] = {
      "%d, SCE_NET_ADHOC_PTP_STATE_CLOSED\n", "%d, SCE_NET_ADHOC_PTP_STATE_LISTEN\n",
      "%d, SCE_NET_ADHOC_PTP_STATE_SYN_SENT\n", "%d, SCE_NET_ADHOC_PTP_STATE_SYN_RCVD\n",
      "%d, SCE_NET_ADHOC_PTP_STATE_ESTABLISHED\n"};
  int32_t size = 0;
  // The first call, without a list, gives the size in bytes to allocate; the second fills the
  // list.
  if (sceNetAdhocGetPtpStat(&size, nullptr) < 0 || size <= 0) return;
  auto* list = static_cast<AdhocPtpStatEntry*>(HeapAlloc(&MainHeap, static_cast<uint32_t>(size)));
  if (list == nullptr) return;
  if (sceNetAdhocGetPtpStat(&size, list) >= 0) {
    const int32_t count = size / static_cast<int32_t>(sizeof(AdhocPtpStatEntry));
    for (int32_t i = 0; i < count; ++i) {
      // The state value indexes kStates directly, so the strings must stay in the order of those
      // values.
      if (list[i].state >= 0 && list[i].state <= kAdhocPtpEstablished) DbgPrintf(kStates[list[i].state], i);
    }
  }
  HeapFree(&MainHeap, list);
}

// The arrays run in parallel: for each entry one of ports and conns is set and the other is null.
// Three listening ports and three connections are the most there can be, hence six places.
struct PollSet {
  AdhocPollEntry entries[2 * kPtpRecords];
  PtpPort* ports[2 * kPtpRecords];
  PtpConn* conns[2 * kPtpRecords];
  int32_t count;
};

void build_set(PollSet& set) {
  set.count = 0;
  for (PtpPort& port : GamePtp.ports) {
    // An opened port is left out because its connection record carries the same socket and is
    // listed below.
    if (port.kind != kPtpPortListening || port.socket < 0) continue;
    set.entries[set.count] = {port.socket, kListenEvents, 0};
    set.ports[set.count] = &port;
    set.conns[set.count++] = nullptr;
  }
  for (PtpConn& conn : GamePtp.conns) {
    if (conn.state == kPtpConnFree || conn.socket < 0) continue;
    int32_t events = kStreamEvents;
    if (conn.send_length > 0) events |= kAdhocPollSend;
    if (conn.state == kPtpConnConnecting) events |= kAdhocPollConnect;
    set.entries[set.count] = {conn.socket, events, 0};
    set.ports[set.count] = nullptr;
    set.conns[set.count++] = &conn;
  }
}

void poll(uint32_t parts, bool locked, bool listed) {
  PollSet set;
  build_set(set);
  // With no socket of its own the layer asks the platform nothing (not even for the list).
  if (set.count == 0) return;
  if (listed) list_streams();
  const int32_t result = sceNetAdhocPollSocket(set.entries, set.count, 0, kNoWait);
  if (result <= 0 && static_cast<uint32_t>(result) != kAdhocNoEvents) return;
  for (int32_t i = 0; i < set.count; ++i) {
    const int32_t events = set.entries[i].revents & set.entries[i].events;
    const int32_t socket = set.entries[i].socket;
    PtpConn* conn = set.conns[i];
    // An earlier entry's events may have closed this one.
    const bool live = conn != nullptr ? conn->socket == socket && conn->state != kPtpConnFree
                                      : set.ports[i]->socket == socket && set.ports[i]->kind != kPtpPortFree;
    if (!live) continue;
    if ((parts & kPollData) != 0 && conn != nullptr && conn->state == kPtpConnOwned) {
      if ((events & kAdhocPollRecv) != 0) receive(*conn, (set.entries[i].events & kAdhocPollSend) != 0, locked);
      if ((events & kAdhocPollSend) != 0 && conn->state == kPtpConnOwned && conn->send_length > 0) {
        flush(*conn, locked);
      }
    }
    if ((parts & kPollConnections) == 0) continue;
    if ((events & kAdhocPollConnect) != 0 && conn != nullptr) connect_done(socket);
    if ((events & kAdhocPollAccept) != 0 && conn == nullptr) accept(*set.ports[i]);
    if ((events & kClosedEvents) != 0) {
      // Looks among the ports first, so an opened port and the stream on its socket end together.
      AdhocPtpCloseSocket(socket);
      continue;
    }
    if ((events & kAdhocPollAlert) != 0) alert(socket);
  }
}

}  // namespace

// Send results after which the bytes the platform took leave the queue.
bool AdhocSendTookBytes(uint32_t result) {
  // The streams remove just the count taken, while the datagrams empty their whole queue on the
  // same results. After any other result the queue stays as it is.
  switch (result) {
    case 0: case 0x80410001: case 0x80410708: case kAdhocWouldBlock: case 0x8041070C: case kAdhocTimedOut:
    case 0x80410719:
      return true;
    default:
      return false;
  }
}

extern "C" {

void AdhocPoll(void) {
  if (GameAdhocLink.kind == kAdhocKindSeveral) {
    AdhocPtpPollEvents();
  } else {
    AdhocPtpPollFrame();
  }
}

void AdhocPtpPollFrame(void) {
  if (!GamePtp.frame_polling) return;
  poll(kPollAll, false, true);
}

void AdhocPtpPollEvents(void) {
  // AdhocPdpStart turns frame polling off and the run flag on, so either flag is enough to keep
  // the connection events served.
  if (!GamePtp.frame_polling && !GamePtp.run) return;
  poll(kPollConnections, false, false);
}

// Locked because the worker empties the queues that AdhocPtpQueue fills from another thread.
void AdhocPtpPollData(void) { poll(kPollData, true, false); }

}  // extern "C"
