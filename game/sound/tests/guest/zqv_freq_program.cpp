// The zqv file requests on the booted kernel: the library started, then requests of the
// test's case queued from the main thread as an ATRAC3 slot queues them, each waited for;
// what they gave (descriptors, lengths, bytes) and the system time around them are noted.
#include <stdint.h>

#include "core/base/heap.h"
#include "guest_test.h"
#include "sdk/string.h"
#include "sdk/thread.h"
#include "sound/zqv/zqvpsp_freq.h"
#include "sound/zqv/zqvsys.h"

extern "C" {

// The case: 0 open and read (the test's handlers may fail the disc and the reads), 1 a
// missing file, 2 a read of 0 bytes, 3 cancels of a queued and a running read, 4 a full ring.
int32_t zqv_freq_case;
uint8_t zqv_freq_bytes[4096];

}  // extern "C"

namespace {

alignas(64) uint8_t heap_area[0x100000];
const char kPath[] = "disc0:/PSP_GAME/USRDIR/stream.bin";

void* allocate(uint32_t size) { return HeapAllocAligned(&MainHeap, size); }
void release(void* block) { HeapFree(&MainHeap, block); }

void note_time() { result_put(sceKernelGetSystemTimeLow()); }

int32_t open_file(int owner, const char* path, int32_t* length) {
  int32_t descriptor = -1;
  zqvFreqRequestOpen(owner, path, &descriptor, length);
  zqvFreqIsBusy(owner, 1);
  return descriptor;
}

void open_and_read() {
  int32_t length = 0;
  note_time();
  int32_t descriptor = open_file(0, kPath, &length);
  result_put(static_cast<unsigned>(descriptor));
  result_put(static_cast<unsigned>(length));
  zqvFreqRequestRead(0, kPath, &descriptor, 100, zqv_freq_bytes, 1000, length);
  zqvFreqIsBusy(0, 1);
  note_time();
  uint32_t sum = 0;
  for (int i = 0; i < 1000; ++i) sum = sum * 31 + zqv_freq_bytes[i];
  result_put(sum);
  result_put(static_cast<unsigned>(zqvFreqRequestClose(0, kPath, descriptor)));
}

void missing_file() {
  int32_t length = 7;
  note_time();
  result_put(static_cast<unsigned>(open_file(1, "disc0:/PSP_GAME/USRDIR/none.bin", &length)));
  result_put(static_cast<unsigned>(length));
  note_time();
}

void empty_read() {
  int32_t length = 0;
  int32_t descriptor = open_file(2, kPath, &length);
  zqv_freq_bytes[0] = 0x5A;
  zqvFreqRequestRead(2, kPath, &descriptor, 0, zqv_freq_bytes, 0, length);
  result_put(static_cast<unsigned>(zqvFreqIsBusy(2, 0)));
  zqvFreqIsBusy(2, 1);
  result_put(zqv_freq_bytes[0]);
  zqvFreqRequestClose(2, kPath, descriptor);
}

// A read that keeps failing runs; a second one waits behind it; the cancel ends both.
void cancels() {
  int32_t length = 0;
  int32_t descriptor = open_file(3, kPath, &length);
  zqvFreqRequestRead(3, kPath, &descriptor, 0, zqv_freq_bytes, 64, length);
  zqvFreqRequestRead(3, kPath, &descriptor, 64, zqv_freq_bytes, 64, length);
  sceKernelDelayThread(250000);
  result_put(static_cast<unsigned>(zqvFreqIsBusy(3, 0)));
  note_time();
  result_put(static_cast<unsigned>(zqvFreqCancel(3)));
  note_time();
  result_put(static_cast<unsigned>(zqvFreqIsBusy(3, 0)));
  result_put(static_cast<unsigned>(zqvFreqCancel(3)));
  zqvFreqRequestClose(3, kPath, descriptor);
}

// With the disc not ready the worker holds the first request; two entries take the next two;
// the fourth waits for a free entry.
void full_ring() {
  int32_t lengths[4] = {};
  int32_t descriptors[4] = {};
  for (int n = 0; n < 4; ++n) {
    zqvFreqRequestOpen(n, kPath, &descriptors[n], &lengths[n]);
    note_time();
  }
  for (int n = 0; n < 4; ++n) zqvFreqIsBusy(n, 1);
  for (int n = 0; n < 4; ++n) {
    result_put(static_cast<unsigned>(descriptors[n] >= 0));
    zqvFreqRequestClose(n, kPath, descriptors[n]);
  }
}

}  // namespace

extern "C" void test_main(void) {
  HeapInit(&MainHeap, heap_area, sizeof heap_area);
  zqvSetMemAllocFunc(allocate);
  zqvSetMemFreeFunc(release);
  if (zqvSysInit("zqv-psp-at3-nslot=2;zqv-psp-sas-use=0") == 0) {
    result_put(0xDEAD);
    return;
  }
  switch (zqv_freq_case) {
    case 0: open_and_read(); break;
    case 1: missing_file(); break;
    case 2: empty_read(); break;
    case 3: cancels(); break;
    default: full_ring(); break;
  }
  zqvSysTerm();
  result_put(0xE0D);
}
