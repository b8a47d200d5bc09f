/*
 * Opens and reads disc files so that a missing disc, a busy drive or a suspend delays the caller
 * instead of failing it. An attempt first waits for the drive, then holds the semaphore just for
 * the file call, and its result decides between returning, waiting for a disc and UmdIoRetry.
 * UmdIoInit must run before opens and reads, and UmdIoTerm ends their use.
 */
#include "files/umd_io.h"

#include "core/base/sys_work.h"
#include "sdk/fatal.h"
#include "sdk/io.h"
#include "sdk/sync.h"
#include "sdk/thread.h"
#include "sdk/umd.h"

SceUID UmdIoSema = -1;

namespace {

constexpr SceUInt kRetryMicroseconds = 1000000;

constexpr uint32_t kReadFinalErrors[] = {0x80010009, 0x80010016, 0x80010013, 0x8001B003,
                                         0x8001000E, 0x80210002, 0x8001B001, 0x8001005B};
constexpr uint32_t kReadNoDiscErrors[] = {0x80210003, 0x80210001};

template <size_t N>
bool listed(const uint32_t (&errors)[N], int result) {
  for (uint32_t error : errors) {
    // The codes have the top bit set, so as int they are negative; the cast makes them comparable.
    if (static_cast<uint32_t>(result) == error) return true;
  }
  return false;
}

bool drive_ready() { return (sceUmdGetDriveStat() & SCE_UMD_READY) != 0; }

void take(bool callbacks) {
  if (callbacks) {
    sceKernelWaitSemaCB(UmdIoSema, 1, nullptr);
  } else {
    sceKernelWaitSema(UmdIoSema, 1, nullptr);
  }
}

int read_with(SceUID file, void* buffer, SceSize size, bool asynchronous) {
  int left = kUmdIoRetriesWhileReady;
  for (;;) {
    int result = UmdIoWaitReady(asynchronous);
    if (result < 0) return result;
    take(asynchronous);
    if (asynchronous) {
      long long done = 0;
      result = sceIoReadAsync(file, buffer, size);
      // The read's own result arrives in done, as a byte count or a negative error. A failed wait
      // becomes -1, which is in neither list and so goes to UmdIoRetry.
      if (result >= 0) result = sceIoWaitAsyncCB(file, &done) < 0 ? -1 : static_cast<int>(done);
    } else {
      result = sceIoRead(file, buffer, size);
    }
    // Given back before any disc wait or delay, so other threads are not held up by this one's
    // retries.
    sceKernelSignalSema(UmdIoSema, 1);
    if (result >= 0 || listed(kReadFinalErrors, result)) return result;
    // Waiting for a disc uses up none of the tries in left.
    if (listed(kReadNoDiscErrors, result) || (sceUmdGetDriveStat() & SCE_UMD_NOT_PRESENT) != 0) {
      if (asynchronous) {
        sceUmdWaitDriveStatCB(SCE_UMD_PRESENT, 0);
      } else {
        sceUmdWaitDriveStat(SCE_UMD_PRESENT);
      }
      continue;
    }
    if (UmdIoRetry("read", result, &left) == 0) return result;
  }
}

}  // namespace

extern "C" {

int UmdIoRetry(const char* what, int result, int* left) {
  const bool transient = !drive_ready() || UmdIoPowerEventRunning();
  // The count drops only when the drive is ready and no power event runs: from 3, two such errors
  // are retried and the third gives 0.
  if (!transient && --*left <= 0) {
    sdk_game_line("disc %s failed: 0x%08X", what, static_cast<unsigned>(result));
    return 0;
  }
  sceKernelDelayThreadCB(kRetryMicroseconds);
  return 1;
}

int UmdIoInit(void) {
  if (UmdIoSema >= 0) return 0;
  // Starts at 1 with a maximum of 1, so the first taker passes and one thread at a time holds it.
  const SceUID id = sceKernelCreateSema("UMD_SAMPLE_IO_SEMA", 0, 1, 1, nullptr);
  if (id < 0) return id;
  UmdIoSema = id;
  return 0;
}

void UmdIoTerm(void) {
  if (UmdIoSema < 0) return;
  // Threads waiting on the drive are woken first; taking the semaphore then lets a file call in
  // progress finish before the deletion.
  sceUmdCancelWaitDriveStat();
  sceKernelWaitSemaCB(UmdIoSema, 1, nullptr);
  const SceUID id = UmdIoSema;
  UmdIoSema = -1;
  sceKernelDeleteSema(id);
}

// A missing file is final at once, as the other errors of the list.
int UmdIoOpen(const char* path, int flags, int mode) {
  return UmdIoRetrying("open", [&] {
    take(true);
    const int result = sceIoOpen(path, flags, mode);
    sceKernelSignalSema(UmdIoSema, 1);
    return result;
  });
}

int UmdIoRead(SceUID file, void* buffer, SceSize size) { return read_with(file, buffer, size, true); }

// Its drive and semaphore waits serve no callbacks, though the delay in UmdIoRetry still does.
int UmdIoReadSync(SceUID file, void* buffer, SceSize size) {
  return read_with(file, buffer, size, false);
}

// Returns once the read is started, without retrying; the buffer must stay valid until the caller
// has collected the result.
int UmdIoReadAsyncStart(SceUID file, void* buffer, SceSize size) {
  const int result = UmdIoWaitReady(true);
  if (result < 0) return result;
  return sceIoReadAsync(file, buffer, size);
}

}  // extern "C"
