// The consoles' reliable streams: up to three port records (a listening port, or a port opened
// toward one peer) and three connections, each with a fixed receive and send queue. Every
// stream is cut into channel frames (a 2-byte header: channel in the top nibble, then a 12-bit
// payload length) so that twelve message channels share one connection; each received frame
// goes to the handler its port record holds for the channel.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

enum : int32_t {
  kPtpRecords = 3,
  kPtpChannels = 12,
  kPtpQueueBytes = 2880,
  kPtpFrameBytes = 1440,  // header included
  kPtpHeaderBytes = 2,
  kPtpBufferSize = 5776,
  kPtpRetryInterval = 240000,
  kPtpRetryCount = 40,
};

// The ad hoc layer's own refusals and the platform's words it looks at.
enum : uint32_t {
  kAdhocNoConnection = 0x8041070B,
  kAdhocBadFrame = 0x80410711,
  kAdhocQueueFull = 0x80400706,
  kAdhocWouldBlock = 0x80410709,
  kAdhocNoEvents = 0x80410717,
  kAdhocTimedOut = 0x80410715,
};

enum PtpPortKind : uint16_t { kPtpPortFree = 0, kPtpPortListening = 1, kPtpPortOpened = 2 };
enum PtpConnState : int32_t { kPtpConnFree = 0, kPtpConnConnecting = 1, kPtpConnOwned = 2 };

struct PtpPort;
struct PtpConn;
typedef void (*PtpChannelHandler)(const uint8_t* payload, int32_t length, PtpConn* conn);
// Negative refuses the stream.
typedef int32_t (*PtpAcceptCallback)(PtpConn* conn, PtpPort* port);
typedef void (*PtpCloseCallback)(PtpConn* conn, PtpPort* port);

struct PtpPort {
  int32_t socket;  // -1 none
  uint16_t port;
  uint16_t kind;   // PtpPortKind
  PtpChannelHandler handlers[kPtpChannels];
  PtpAcceptCallback accept;
  PtpCloseCallback close;
  uint8_t peer[8];  // MAC then port, for an opened port
};

struct PtpConn {
  int32_t socket;   // -1 none
  int32_t state;    // PtpConnState
  PtpPort* owner;   // the port record once established
  int32_t receive_length;
  int32_t send_length;
  uint8_t receive_queue[kPtpQueueBytes];
  uint8_t send_queue[kPtpQueueBytes];
  uint8_t peer[8];  // MAC then port
};

struct PtpTransport {
  PtpPort ports[kPtpRecords];
  PtpConn conns[kPtpRecords];
  uint8_t own_mac[8];
  char own_mac_text[20];
  int32_t own_mac_known;
  int32_t frame_polling;    // the game thread polls once a frame
  int32_t run;              // the workers keep running (the datagram worker shares it)
  int32_t poll_in_thread;   // the worker polls instead of the frame
  int32_t worker_running;   // set and cleared by the worker itself
  SceUID worker;            // 0 none
  SceUID send_lock;         // "netPTP_Sema"; 0 none
};
extern PtpTransport GamePtp;

SDK_EXTERN_C_BEGIN

// Every record free, no worker, no polling (start of ad hoc play).
void AdhocPtpReset(void);
// address: 8 bytes {MAC, u16 port}; an all-zero MAC listens for any peer.
PtpPort* AdhocPtpOpenPort(const uint8_t* address);
PtpConn* AdhocPtpConnect(PtpPort* port, uint32_t timeout);
// The previous handler; a channel outside 0-11 stores nothing and gives none.
PtpChannelHandler AdhocPtpSetHandler(PtpPort* port, int32_t channel, PtpChannelHandler handler);
PtpAcceptCallback AdhocPtpSetAcceptCallback(PtpPort* port, PtpAcceptCallback callback);
PtpCloseCallback AdhocPtpSetCloseCallback(PtpPort* port, PtpCloseCallback callback);
// length + 2 when queued, else kAdhocNoConnection, kAdhocBadFrame or kAdhocQueueFull.
int32_t AdhocPtpQueue(PtpConn* conn, int32_t channel, const void* payload, int32_t length);
// 1 and the 8-byte peer address when established, else 0.
int32_t AdhocPtpPeerAddress(const PtpConn* conn, uint8_t* out);
int32_t AdhocPtpIsConnected(const PtpConn* conn);
void AdhocPtpClosePort(PtpPort* port);
void AdhocPtpCloseConn(PtpConn* conn);
void AdhocPtpCloseSocket(int32_t socket);

// Once a frame (pad update, lock-step wait): the connection events in the several-console
// game, else everything.
void AdhocPoll(void);
// Once a frame from the game thread: everything of the streams.
void AdhocPtpPollFrame(void);
// Connects, accepts, closes and alerts only (data is the worker's).
void AdhocPtpPollEvents(void);
// The worker's part of a poll: receiving and sending only.
void AdhocPtpPollData(void);

void AdhocSetPollInThread(int32_t on);
int32_t AdhocGetPollInThread(void);
// The send lock's id, or 0 when it could not be made.
SceUID AdhocPtpStartWorker(void);
void AdhocPtpTerm(void);
// Both workers, the streams' and the datagrams': 1 when both send locks were made, else 0.
int32_t AdhocStartWorkers(void);
// Shared by the streams and the datagrams: one frame appended to a send queue of
// kPtpQueueBytes under `lock` (0 none); length + 2, kAdhocBadFrame or kAdhocQueueFull.
int32_t AdhocFrameAppend(uint8_t* queue, int32_t* used, int32_t channel, const void* payload, int32_t length,
                         SceUID lock);

SDK_EXTERN_C_END

// The streams' pieces the datagrams share.
// Send results after which the bytes the platform took leave the queue.
bool AdhocSendTookBytes(uint32_t result);
// A worker thread at the caller's priority + 2, started (a failed start retried once); 0 none.
SceUID AdhocStartWorkerThread(const char* name, int (*entry)(SceSize, void*));
// Waits (4 ms sleeps, at most 1 s) until the worker clears its running mark.
void AdhocAwaitWorkerEnd(const int32_t* running);
