// The consoles' datagrams in the several-console game: up to three datagram sockets, one per
// peer link, each with a send queue and a receive buffer framed as the streams are. One
// datagram carries the whole send queue; the "PDPThread" worker receives, dispatches and
// sends.
#pragma once

#include <stdint.h>

#include "network/ptp_transport.h"
#include "sdk/types.h"

enum : int32_t { kPdpRecords = 3 };

struct PdpConn;
typedef void (*PdpChannelHandler)(const uint8_t* payload, int32_t length, PdpConn* conn);

struct PdpConn {
  int32_t socket;  // -1 while being opened
  uint16_t reserved;
  uint16_t state;  // 0 free, 1 open
  PdpChannelHandler handlers[kPtpChannels];
  uint8_t peer[8];  // MAC then port; the port is also the socket's own
  int32_t received;
  int32_t queued;
  uint8_t receive_buffer[kPtpQueueBytes];
  uint8_t send_queue[kPtpQueueBytes];
};

struct PdpTransport {
  PdpConn conns[kPdpRecords];
  int32_t open_count;
  SceUID worker;  // 0 none
  int32_t worker_running;
  SceUID send_lock;  // "netPDP_Sema"; 0 none
};
extern PdpTransport GamePdp;

SDK_EXTERN_C_BEGIN

// Frame polling off, the run flag on, the worker started and its lock made; 1, or 0 without
// the lock.
int32_t AdhocPdpStart(void);
void AdhocPdpTerm(void);
PdpConn* AdhocPdpOpen(const uint8_t* address);
void AdhocPdpClose(int32_t socket);
void AdhocPdpDeleteAll(void);
PdpChannelHandler AdhocPdpSetHandler(int32_t channel, PdpConn* conn, PdpChannelHandler handler);
// The open record of the socket; null none.
PdpConn* AdhocPdpRecordOf(int32_t socket);
int32_t AdhocPdpPeerAddress(const PdpConn* conn, uint8_t* out);
int32_t AdhocPdpQueue(PdpConn* conn, int32_t channel, const void* data, int32_t length);
// One round of the worker: receive, dispatch and send on every open record.
void AdhocPdpPollRound(void);
// The datagram's whole frames to the record's handlers; a partial frame ends with it.
void AdhocPdpDispatch(PdpConn* conn, const uint8_t* datagram, int32_t length);

SDK_EXTERN_C_END
