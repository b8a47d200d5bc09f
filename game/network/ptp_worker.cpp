// The "PTPThread" worker: in the several-console game it receives and sends the streams'
// data while the game thread waits. It ends itself when the shared run flag goes off; ending
// it waits for that (the platform does not end threads from outside).
#include "core/base/sys_work.h"
#include "network/pdp_transport.h"
#include "network/ptp_transport.h"
#include "sdk/sync.h"
#include "sdk/thread.h"

namespace {

constexpr uint32_t kIdleSleep = 16000;
constexpr uint32_t kPollSleep = 1000;
constexpr uint32_t kTermSleep = 4000;
constexpr int32_t kTermWaits = 250;  // 1 s
constexpr uint32_t kPowerBusyBits = 0x1E1;
constexpr int32_t kWorkerStack = 8 * 1024;

int ptp_worker(SceSize, void*) {
  GamePtp.worker_running = 1;
  while (GamePtp.run) {
    if (!GamePtp.poll_in_thread) {
      sceKernelDelayThread(kIdleSleep);
      continue;
    }
    while ((GameSysWork.power_flags & kPowerBusyBits) != 0) sceKernelDelayThread(kIdleSleep);
    AdhocPtpPollData();
    sceKernelDelayThread(kPollSleep);
  }
  GamePtp.worker_running = 0;
  GamePtp.worker = 0;
  sceKernelExitDeleteThread(0);
  return 0;
}

}  // namespace

// A created and started worker, or 0. A thread that will not start is deleted and made again
// once.
SceUID AdhocStartWorkerThread(const char* name, SceKernelThreadEntry entry) {
  for (int32_t attempt = 0; attempt < 2; ++attempt) {
    const SceUID thread =
        sceKernelCreateThread(name, entry, sceKernelGetThreadCurrentPriority() + 2, kWorkerStack, 0, nullptr);
    if (thread < 0) return 0;
    if (sceKernelStartThread(thread, 0, nullptr) >= 0) return thread;
    sceKernelDeleteThread(thread);
  }
  return 0;
}

void AdhocAwaitWorkerEnd(const int32_t* running) {
  for (int32_t i = 0; i < kTermWaits && *running; ++i) sceKernelDelayThread(kTermSleep);
}

extern "C" {

void AdhocSetPollInThread(int32_t on) {
  GamePtp.poll_in_thread = on != 0;
  GamePtp.frame_polling = on == 0;
}

int32_t AdhocGetPollInThread(void) { return GamePtp.poll_in_thread; }

SceUID AdhocPtpStartWorker(void) {
  GamePtp.frame_polling = 0;
  GamePtp.run = 1;
  GamePtp.poll_in_thread = 1;
  if (GamePtp.worker == 0) GamePtp.worker = AdhocStartWorkerThread("PTPThread", ptp_worker);
  const SceUID lock = sceKernelCreateSema("netPTP_Sema", 0, 1, 1, nullptr);
  if (lock < 0) return 0;
  GamePtp.send_lock = lock;
  return lock;
}

int32_t AdhocStartWorkers(void) {
  const bool streams = AdhocPtpStartWorker() > 0;
  const bool datagrams = AdhocPdpStart() != 0;
  return streams && datagrams ? 1 : 0;
}

void AdhocPtpTerm(void) {
  GamePtp.run = 0;
  AdhocAwaitWorkerEnd(&GamePtp.worker_running);
  if (GamePtp.send_lock > 0) sceKernelDeleteSema(GamePtp.send_lock);
  GamePtp.send_lock = 0;
}

}  // extern "C"
