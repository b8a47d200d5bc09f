// The file request ring and its worker: requests queued under the queue lock, counted by the
// free and left semaphores, served one at a time, and each owner told of its end by its bit of
// the wait event flag.
#include "sound/zqv/zqvpsp_freq.h"

#include "sdk/io.h"
#include "sdk/string.h"
#include "sdk/sync.h"
#include "sdk/thread.h"
#include "sdk/umd.h"
#include "sound/zqv/zqvpsp_state.h"
#include "sound/zqv/zqvsys.h"

namespace {

// Owners queue open, read and close requests, and a single worker thread carries them out in
// order, so a slow disc or card need not hold up decoding. A request carries pointers into the
// owner's memory, which must stay valid until the owner is no longer busy. post waits for a free
// entry, the worker copies the entry to freq.current before performing it, and busy looks in both
// places. Failures are generally retried with pauses, so a request can stay busy for long and a
// cancel is what cuts it short.
constexpr char kSource[] = "zqvpsp.cpp";
constexpr SceUInt kRetrySleep = 100000, kUmdPoll = 50000, kShortSleep = 10000;
constexpr int kRetrySleeps = 10;

// left counts queued entries and wakes the worker, free counts empty entries and holds back post,
// and queue is the lock for the ring, its indices and current.
struct FreqState {
  int32_t initialised;
  volatile int32_t running;
  int32_t thread;
  int32_t left;
  int32_t free;
  int32_t queue;
  int32_t wait;
  int32_t priority;
  int32_t stack;
  ZqvFileRequest* ring;
  int32_t size;
  int32_t write;
  int32_t read;
  int32_t count;
  ZqvFileRequest current;
};

FreqState freq;

// Owner -1 matches no slot, so busy does not take the idle state for a request.
constexpr ZqvFileRequest kIdle = {-1, -1, nullptr, nullptr, 0, nullptr, 0, 0, 0};

void lock() { sceKernelWaitSema(freq.queue, 1, nullptr); }
void unlock() { sceKernelSignalSema(freq.queue, 1); }

bool on_disc(const char* path) { return strncmp(path, "disc0:", 6) == 0; }
bool on_stick(const char* path) { return strncmp(path, "ms0:", 4) == 0; }
bool cancelled() { return freq.current.cancel != 0; }

void post(const ZqvFileRequest& request) {
  // Waits for space before taking the lock; the other way round a full ring would stall, as the
  // worker needs the lock to take an entry out.
  sceKernelWaitSema(freq.free, 1, nullptr);
  lock();
  freq.ring[freq.write] = request;
  freq.ring[freq.write].cancel = 0;
  freq.write = (freq.write + 1) % freq.size;
  ++freq.count;
  unlock();
  sceKernelSignalSema(freq.left, 1);
}

// Up to a second in tenths, ending early at a cancel.
void retry_wait() {
  for (int n = 0; n < kRetrySleeps && !cancelled(); ++n) sceKernelDelayThread(kRetrySleep);
}

// 1 once the disc is readable, 0 when the library ends first.
int wait_umd() {
  if ((sceUmdGetDriveStat() & SCE_UMD_READY) != 0) return 1;
  ZQV_ERROR(kSource, "wait UMD ...\n");
  for (;;) {
    if (zqvSysIsTerminating() != 0) return 0;
    sceKernelDelayThread(kUmdPoll);
    if ((sceUmdGetDriveStat() & SCE_UMD_READY) != 0) {
      ZQV_ERROR(kSource, "UMD ready !!\n");
      return 1;
    }
  }
}

// Opens until it succeeds, the owner cancels or the file is not there; the descriptor
// (negative on failure) and the length.
void open_file(const char* path, int32_t* descriptor, int32_t* length) {
  *descriptor = -1;
  *length = 0;
  while (!cancelled()) {
    if (on_disc(path) && wait_umd() == 0) return;
    const SceUID file = sceIoOpen(path, SCE_O_RDONLY, 0);
    // The length is found by seeking to the end, after which the position is put back to the
    // start.
    if (file >= 0) {
      *length = static_cast<int32_t>(sceIoLseek(file, 0, SCE_SEEK_END));
      sceIoLseek(file, 0, SCE_SEEK_SET);
      *descriptor = file;
      return;
    }
    ZQV_ERROR(kSource, "open error (%s,%X)\n", path, file);
    // Trying again would not help with a missing file, so its negative code is handed back as the
    // descriptor, and first_fill takes that as a failed source.
    if (file == kZqvNoSuchFile) {
      *descriptor = file;
      return;
    }
    retry_wait();
  }
}

void close_file(int descriptor) {
  if (descriptor < 0) return;
  const int result = sceIoClose(descriptor);
  if (result < 0) {
    ZQV_ERROR(kSource, "close error (%d, %X)\n", descriptor, result);
    sceKernelDelayThread(kShortSleep);
  }
}

// The bytes read, or the negative result of the failing seek or read.
int read_all(const ZqvFileRequest& r) {
  // Seeks on each call, so a retry starts from the request's offset wherever the last attempt
  // stopped.
  const long long sought = sceIoLseek(*r.descriptor, r.offset, SCE_SEEK_SET);
  if (sought < 0) return static_cast<int>(sought);
  int done = 0;
  while (done < r.bytes) {
    const int got = sceIoRead(*r.descriptor, static_cast<uint8_t*>(r.destination) + done,
                              static_cast<SceSize>(r.bytes - done));
    if (got < 0) return got;
    // The end of the file gives a short count: 3000 bytes left of 4096 wanted returns 3000, which
    // read_file treats as an error.
    if (got == 0) break;
    done += got;
  }
  return done;
}

void read_file(const ZqvFileRequest& r) {
  bool given_up = false;
  while (!cancelled()) {
    if (on_disc(r.path) && wait_umd() == 0) return;
    // After given_up nothing more is read and the loop only idles until the owner cancels.
    const int result = given_up ? 0 : read_all(r);
    if (!given_up && result == r.bytes) return;
    if (!given_up) {
      ZQV_ERROR(kSource, "read error (%s,%X)\n", r.path, result);
      sceKernelDelayThread(kShortSleep);
      // A failed read from the memory stick leads to a close and a reopen by path, with the new
      // descriptor stored in the owner's variable.
      if (result < 0 && on_stick(r.path)) {
        const int32_t old = *r.descriptor;
        close_file(old);
        sceKernelDelayThread(kShortSleep);
        *r.descriptor = -1;
        int32_t length = 0;
        open_file(r.path, r.descriptor, &length);
        // A different length from the one at the first open means the file is not the same any
        // more, so the read is abandoned instead of mixing in foreign data.
        if (length != r.file_length) {
          ZQV_INFO("reopen error (%s,%d,%d)\n", r.path, length, r.file_length);
          given_up = true;
        } else {
          ZQV_INFO("reopen (%X->%X)\n", old, *r.descriptor);
        }
        sceKernelDelayThread(kShortSleep);
        continue;
      }
    }
    retry_wait();
  }
}

void perform(const ZqvFileRequest& r) {
  switch (r.operation) {
    case kZqvFreqOpen:
      // An open carries the address of the length in the offset field, and a close carries the
      // descriptor's value in the pointer field. Both casts rely on 32-bit pointers.
      open_file(r.path, r.descriptor, reinterpret_cast<int32_t*>(static_cast<uintptr_t>(static_cast<uint32_t>(r.offset))));
      break;
    case kZqvFreqClose:
      // Performed without looking at the cancel flag, so that a cancelled owner does not leave its
      // file open.
      close_file(static_cast<int>(reinterpret_cast<uintptr_t>(r.descriptor)));
      break;
    case kZqvFreqRead:
      if (!cancelled()) read_file(r);
      break;
    default:
      break;
  }
}

int worker(SceSize, void*) {
  for (;;) {
    sceKernelWaitSema(freq.left, 1, nullptr);
    if (freq.running == 0) break;
    lock();
    // Copied and dequeued under one lock, so busy finds the request either in the ring or in
    // current at each moment.
    freq.current = freq.ring[freq.read];
    freq.read = (freq.read + 1) % freq.size;
    --freq.count;
    unlock();
    sceKernelSignalSema(freq.free, 1);
    perform(freq.current);
    lock();
    // The owner is saved for the event bit, since current is cleared before the event is set; a
    // waiter that wakes then finds itself no longer busy.
    const int owner = freq.current.owner;
    freq.current.owner = -1;
    freq.current.operation = -1;
    unlock();
    sceKernelSetEventFlag(freq.wait, 1u << (owner & 31));
  }
  ZQV_INFO("Freq free stack (%d/%d)\n", sceKernelGetThreadStackFreeSize(0), freq.stack);
  return 0;
}

bool busy(int owner) {
  lock();
  bool found = freq.current.owner == owner;
  // Walks only the queued entries, wrapping at the end: with size 8, read 6 and count 4 it visits
  // 6, 7, 0 and 1.
  for (int n = 0, at = freq.read; n < freq.count && !found; ++n, at = (at + 1) % freq.size)
    found = freq.ring[at].owner == owner;
  unlock();
  return found;
}

void delete_objects() {
  int32_t* semaphores[] = {&freq.left, &freq.free, &freq.queue};
  for (int32_t* id : semaphores) {
    if (*id >= 0) sceKernelDeleteSema(*id);
    *id = -1;
  }
  if (freq.wait >= 0) sceKernelDeleteEventFlag(freq.wait);
  freq.wait = -1;
  zqvMemFree(freq.ring);
  freq.ring = nullptr;
}

}  // namespace

extern "C" {

int zqvPspFreqInit(const char* text, int entries) {
  freq = {};
  // 0 would pass the >= 0 tests in delete_objects, so ids that do not exist yet are set to -1.
  freq.thread = freq.left = freq.free = freq.queue = freq.wait = -1;
  freq.current = kIdle;
  zqvConfGetInt(text, "zqv-psp-freq-pri", &freq.priority, 16);
  zqvConfGetInt(text, "zqv-psp-freq-stack", &freq.stack, 0x4000);
  freq.running = 1;
  freq.size = entries;
  freq.ring = entries > 0 ? static_cast<ZqvFileRequest*>(zqvMemAllocArray(static_cast<uint32_t>(entries), sizeof(ZqvFileRequest), 1)) : nullptr;
  if (freq.ring == nullptr) {
    ZQV_ERROR(kSource, "failed to create file request slot (%d)\n", entries);
    freq = {};
    return 0;
  }
  // One more than the ring holds, which leaves room for the extra signal that zqvPspFreqTerm sends
  // when all entries are queued.
  freq.left = sceKernelCreateSema("zqv-psp-freq-left-sema", 0, 0, entries + 1, nullptr);
  // Each object is created only if the one before it was, so the single test of freq.wait covers
  // the whole chain.
  freq.free = freq.left >= 0 ? sceKernelCreateSema("zqv-psp-freq-free-sema", 0, entries, entries, nullptr) : -1;
  freq.queue = freq.free >= 0 ? sceKernelCreateSema("zqv-psp-freq-que-sema", 0, 1, 1, nullptr) : -1;
  freq.wait = freq.queue >= 0 ? sceKernelCreateEventFlag("zqv-psp-freq-wait-evf", EVF_MULTIPLE_WAITERS, 0, nullptr) : -1;
  if (freq.wait < 0) {
    ZQV_ERROR(kSource, "failed to create file request sema\n");
  } else if ((freq.thread = sceKernelCreateThread("zqv-psp-freq-thr", worker, freq.priority, freq.stack, 0, nullptr)) < 0) {
    ZQV_ERROR(kSource, "failed to create file request thread\n");
  } else if (sceKernelStartThread(freq.thread, 0, nullptr) < 0) {
    ZQV_ERROR(kSource, "failed to start file request thread\n");
    sceKernelDeleteThread(freq.thread);
  } else {
    freq.initialised = 1;
    return 1;
  }
  delete_objects();
  freq = {};
  return 0;
}

void zqvPspFreqTerm(void) {
  if (freq.initialised == 0) return;
  // The worker finishes its current request first and then leaves at its next wake, so entries
  // still queued are not performed.
  freq.running = 0;
  sceKernelSignalSema(freq.left, 1);
  sceKernelWaitThreadEnd(freq.thread, nullptr);
  sceKernelDeleteThread(freq.thread);
  delete_objects();
  freq = {};
}

void zqvFreqRequestOpen(int owner, const char* path, int32_t* descriptor, int32_t* length) {
  post({owner, kZqvFreqOpen, path, descriptor, static_cast<int32_t>(reinterpret_cast<uintptr_t>(length)), nullptr, 0, 0, 0});
}

void zqvFreqRequestRead(int owner, const char* path, int32_t* descriptor, int offset,
                        void* destination, int bytes, int file_length) {
  post({owner, kZqvFreqRead, path, descriptor, offset, destination, bytes, file_length, 0});
}

int zqvFreqRequestClose(int owner, const char* path, int descriptor) {
  // Ends the owner's earlier requests first, so no read uses the descriptor when it is closed. The
  // call then blocks until the close is done and returns 0.
  zqvFreqCancel(owner);
  post({owner, kZqvFreqClose, path, reinterpret_cast<int32_t*>(static_cast<uintptr_t>(static_cast<uint32_t>(descriptor))), 0, nullptr, 0, 0, 0});
  return zqvFreqIsBusy(owner, 1);
}

int zqvFreqCancel(int owner) {
  lock();
  for (int n = 0, at = freq.read; n < freq.count; ++n, at = (at + 1) % freq.size) {
    if (freq.ring[at].owner != owner) continue;
    // Entries are blanked in place and not removed, which keeps the indices and both semaphore
    // counts in step; the worker still takes them out but does nothing for them.
    freq.ring[at].owner = -1;
    freq.ring[at].operation = -1;
  }
  // The request being served is only flagged; its loops test the flag between attempts, and the
  // wait below lasts until the worker has let go of it.
  if (freq.current.owner == owner) freq.current.cancel = 1;
  unlock();
  return zqvFreqIsBusy(owner, 1);
}

int zqvFreqIsBusy(int owner, int wait) {
  if (wait == 0) return busy(owner) ? 1 : 0;
  // Owners 32 apart share an event bit, and blanked entries set bit 31, so a wake proves nothing
  // by itself and busy is asked again.
  while (busy(owner))
    sceKernelWaitEventFlag(freq.wait, 1u << (owner & 31), EVF_WAIT_OR | EVF_CLEAR_PATTERN, nullptr, nullptr);
  return 0;
}

}  // extern "C"
