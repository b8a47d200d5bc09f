// The "PDPThread" worker: every millisecond a poll of the open datagram sockets without
// waiting; received datagrams go to the channel handlers, the send queues go out whole. It
// ends itself when the shared run flag goes off.
#include "network/pdp_transport.h"
#include "sdk/net_adhoc.h"
#include "sdk/string.h"
#include "sdk/sync.h"
#include "sdk/thread.h"
#include "shared/adhoc_records.h"

namespace {

constexpr int32_t kNoWait = 1;
constexpr uint32_t kPollSleep = 1000;
constexpr int32_t kDataEvents = 0xF02;
constexpr int32_t kClosedEvents = kAdhocPollInvalid | kAdhocPollDeleted | kAdhocPollDisconnected;

// A datagram of the record's peer, whole, to the handlers; a stray sender's is dropped (it
// would otherwise redirect the link).
void receive(PdpConn& conn) {
  uint8_t from[8] = {};
  uint16_t port = 0;
  int32_t length = kPtpQueueBytes;
  const int32_t result = sceNetAdhocPdpRecv(conn.socket, from, &port, conn.receive_buffer, &length, 0, kNoWait);
  if (result < 0 || length <= 0 || length > kPtpQueueBytes) return;
  if (memcmp(from, conn.peer, kAdhocMacBytes) != 0) return;
  conn.received = length;
  AdhocPdpDispatch(&conn, conn.receive_buffer, length);
  conn.received = 0;
}

void send(PdpConn& conn) {
  // Held from the send until the queue is emptied: a frame AdhocPdpQueue appended in between would
  // be wiped by queued = 0 without having been sent.
  if (GamePdp.send_lock > 0) sceKernelWaitSema(GamePdp.send_lock, 1, nullptr);
  if (conn.queued > 0) {
    const uint16_t port = static_cast<uint16_t>(conn.peer[6] | (conn.peer[7] << 8));
    const int32_t result = sceNetAdhocPdpSend(conn.socket, conn.peer, port, conn.send_queue, conn.queued, 0, kNoWait);
    // After other results the whole queue stays and is offered again in a later round.
    if (AdhocSendTookBytes(static_cast<uint32_t>(result))) conn.queued = 0;
  }
  if (GamePdp.send_lock > 0) sceKernelSignalSema(GamePdp.send_lock, 1);
}

void serve(PdpConn& conn, int32_t events, bool asked_send) {
  if ((events & kAdhocPollRecv) != 0) receive(conn);
  // The handlers run by receive may have closed the record or queued an answer. If the poll did
  // not ask about sending, because the queue was empty then, the answer goes out now instead of a
  // round later.
  if (conn.state == 1 && ((events & kAdhocPollSend) != 0 || (!asked_send && conn.queued > 0))) send(conn);
  if ((events & kClosedEvents) != 0) {
    AdhocPdpClose(conn.socket);
  } else if ((events & kAdhocPollAlert) != 0) {
    int32_t flags = 0;
    sceNetAdhocGetSocketAlert(conn.socket, &flags);
    sceNetAdhocSetSocketAlert(conn.socket, 0);
  }
}

int pdp_worker(SceSize, void*) {
  GamePdp.worker_running = 1;
  while (GamePtp.run) {
    AdhocPdpPollRound();
    sceKernelDelayThreadCB(kPollSleep);
  }
  // AdhocPdpTerm waits for this mark to clear; the zero worker id lets AdhocPdpStart create a new
  // thread.
  GamePdp.worker_running = 0;
  GamePdp.worker = 0;
  sceKernelExitDeleteThread(0);
  return 0;
}

}  // namespace

extern "C" {

void AdhocPdpPollRound(void) {
  AdhocPollEntry set[kPdpRecords];
  PdpConn* listed[kPdpRecords];
  int32_t count = 0;
  for (PdpConn& conn : GamePdp.conns) {
    if (conn.state != 1) continue;
    set[count].socket = conn.socket;
    set[count].events = kDataEvents | (conn.queued > 0 ? kAdhocPollSend : 0);
    set[count].revents = 0;
    listed[count++] = &conn;
  }
  if (count == 0) return;
  const int32_t ready = sceNetAdhocPollSocket(set, count, 0, kNoWait);
  // kAdhocNoEvents goes on to the loop as well, so frames queued since the set was built are still
  // sent.
  if (ready <= 0 && static_cast<uint32_t>(ready) != kAdhocNoEvents) return;
  for (int32_t i = 0; i < count; ++i) {
    // A handler of an earlier record may have closed this one, or it may be open again on another
    // socket, to which the polled events do not belong.
    if (listed[i]->state != 1 || listed[i]->socket != set[i].socket) continue;
    serve(*listed[i], set[i].revents, (set[i].events & kAdhocPollSend) != 0);
  }
}

int32_t AdhocPdpStart(void) {
  GamePtp.frame_polling = 0;
  // Set before the thread starts, since pdp_worker tests it ahead of its first round and would end
  // at once.
  GamePtp.run = 1;
  if (GamePdp.worker == 0) GamePdp.worker = AdhocStartWorkerThread("PDPThread", pdp_worker);
  const SceUID lock = sceKernelCreateSema("netPDP_Sema", 0, 1, 1, nullptr);
  if (lock < 0) return 0;
  GamePdp.send_lock = lock;
  return 1;
}

void AdhocPdpTerm(void) {
  GamePtp.run = 0;
  // The worker uses the lock in send, so its end is awaited before the lock is deleted.
  AdhocAwaitWorkerEnd(&GamePdp.worker_running);
  if (GamePdp.send_lock > 0) sceKernelDeleteSema(GamePdp.send_lock);
  GamePdp.send_lock = 0;
}

}  // extern "C"
