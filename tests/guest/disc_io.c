/* The game's way of reading its disc, on the booted kernel: file calls, the block device,
   asynchronous reads and the UMD waits. Each step records its answers, a byte sum of what it
   read and the virtual time it took; the host checks them against its own disc. */
#include "disc_io_imports.h"
#include "guest_test.h"

#define BIG_READ 100000

static unsigned char buffer[BIG_READ];

static unsigned sum(const unsigned char* bytes, unsigned count) {
  unsigned total = 0;
  for (unsigned i = 0; i < count; ++i) total += bytes[i];
  return total;
}

static unsigned now(void) { return sceKernelGetSystemTimeLow(); }

/* Records a call's answer and the time it took. */
#define TIMED(call)                    \
  do {                                 \
    const unsigned before = now();     \
    const int answer = (call);         \
    const unsigned after = now();      \
    result_put((unsigned)answer);      \
    result_put(after - before);        \
  } while (0)

static void file_calls(void) {
  int fd = 0;
  const unsigned before = now();
  fd = sceIoOpen("disc0:/PSP_GAME/USRDIR/data/a.bin", 1, 0);
  result_put((unsigned)fd);
  result_put(now() - before);

  unsigned stat[22];
  TIMED(sceIoGetstat("data/a.bin", stat));
  result_put(stat[0]);
  result_put(stat[2]);
  result_put(stat[4] & 0xFFFF);
  result_put(stat[16]);

  TIMED(sceIoRead(fd, buffer, 64));
  result_put(sum(buffer, 64));
  result_put64((unsigned long long)sceIoLseek(fd, -10, 2));
  TIMED(sceIoRead(fd, buffer, 64));
  result_put(sum(buffer, 10));
  TIMED(sceIoClose(fd));
  TIMED(sceIoOpen("disc0:/PSP_GAME/USRDIR/data/missing.bin", 1, 0));
}

static void block_device(void) {
  int fd = 0;
  TIMED(fd = sceIoOpen("umd0:", 1, 0));
  result_put64((unsigned long long)sceIoLseek(fd, 16, 0));
  TIMED(sceIoRead(fd, buffer, 16));
  for (int i = 1; i <= 5; ++i) result_put(buffer[i]);
  result_put(sum(buffer, 16 * 2048));
  sceIoClose(fd);
}

static void asynchronous_reads(void) {
  const int fd = sceIoOpen("data/big.bin", 1, 0);
  long long result = -1;
  TIMED(sceIoReadAsync(fd, buffer, BIG_READ));
  result_put((unsigned)sceIoPollAsync(fd, &result));
  TIMED(sceIoWaitAsync(fd, &result));
  result_put64((unsigned long long)result);
  result_put(sum(buffer, BIG_READ));

  /* A short read, collected by a poll once a UMD wait has let its time pass. */
  result = -1;
  TIMED(sceIoReadAsync(fd, buffer, 100));
  TIMED(sceUmdWaitDriveStatCB(0x08, 5000));
  result_put((unsigned)sceIoPollAsync(fd, &result));
  result_put64((unsigned long long)result);
  result_put((unsigned)sceIoPollAsync(fd, &result));
  sceIoClose(fd);
}

static void umd_calls(void) {
  TIMED(sceUmdActivate(1, "disc0:"));
  result_put((unsigned)sceUmdGetDriveStat());
  TIMED(sceUmdWaitDriveStat(0x20));
  TIMED(sceUmdWaitDriveStatCB(0x08, 100));
}

void test_main(void) {
  file_calls();
  block_device();
  asynchronous_reads();
  umd_calls();
}
