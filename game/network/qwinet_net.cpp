/*
 * Starts and ends the network libraries and tracks the access point through a handler that the
 * platform calls on its own thread. The handler turns state changes into two flag bits and an
 * error word, which the connection manager polls through the small query functions.
 */
#include "network/qwinet.h"
#include "sdk/net.h"

namespace {

constexpr uint32_t kHasAddress = 1, kDisconnectReported = 2;
constexpr int kStateDisconnected = 0, kStateGotAddress = 4;
constexpr int kEventDisconnectRequested = 5, kEventError = 6;

struct ApctlState {
  int32_t handler = -1;
  // Written by the access point's thread, a whole word at a time.
  volatile uint32_t flags = kDisconnectReported;
  volatile int32_t error = 0;
};
ApctlState apctl;

}  // namespace

extern "C" {

int32_t QwInetNetInit(const QwInetParam* p) {
  int32_t r = sceNetInit(p->net_pool_size, p->callout_priority, 0, p->interrupt_priority, 0);
  if (r < 0) return r;
  // step counts what has been started. If the access point library fails, step is 2, so the
  // resolver, the sockets and the base library are ended.
  int step = 0;
  r = sceNetInetInit();
  if (r >= 0) {
    step = 1;
    r = sceNetResolverInit();
  }
  if (r >= 0) {
    step = 2;
    r = sceNetApctlInit(p->apctl_stack_size, p->apctl_priority);
  }
  if (r >= 0) {
    step = 3;
    // Cleared before the handler is added, so that nothing it reports is wiped out.
    apctl.flags = 0;
    r = sceNetApctlAddHandler(QwInetApctlHandler, nullptr);
  }
  if (r >= 0) {
    apctl.handler = r;
    return 0;
  }
  if (step >= 3) sceNetApctlTerm();
  if (step >= 2) sceNetResolverTerm();
  if (step >= 1) sceNetInetTerm();
  sceNetTerm();
  return r;
}

void QwInetNetTerm(void) {
  if (apctl.handler >= 0) sceNetApctlDelHandler(apctl.handler);
  apctl.handler = -1;
  sceNetApctlTerm();
  sceNetResolverTerm();
  sceNetInetTerm();
  sceNetTerm();
}

int32_t QwInetApctlDisconnect(void) {
  // The old report is cleared before the request is made; afterwards, it could erase the handler's
  // answer.
  apctl.flags = apctl.flags & ~kDisconnectReported;
  return sceNetApctlDisconnect();
}

int32_t QwInetIsConnected(void) { return (apctl.flags & kHasAddress) != 0; }
int32_t QwInetIsDisconnected(void) { return (apctl.flags & kDisconnectReported) != 0; }

int32_t QwInetTakeApctlError(void) {
  const int32_t error = apctl.error;
  if (error >= 0) return 0;
  apctl.error = 0;
  return error;
}

void QwInetApctlHandler(int, int new_state, int event, int error, void*) {
  if (new_state == kStateGotAddress) {
    apctl.error = 0;
    apctl.flags = apctl.flags | kHasAddress;
  } else if (new_state == kStateDisconnected) {
    // The flags change in a local copy and are stored once, after the error, so a reader that sees
    // the address gone also finds its error. A requested disconnection takes them from 1 to 3 and
    // stores 2.
    uint32_t flags = apctl.flags;
    if (event == kEventDisconnectRequested) flags |= kDisconnectReported;
    if ((flags & kHasAddress) != 0 && event == kEventError) apctl.error = error;
    apctl.flags = flags & ~kHasAddress;
  }
}

}  // extern "C"
