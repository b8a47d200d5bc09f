/* Stand-ins for the file, disc, thread, semaphore and clock calls that the script machine's
   command table links in (its pack and resource commands) in the Linux builds of the test
   programs, which never reach them: files and discs are missing, no thread is created, waits
   return at once. The programs run one thread, so a semaphore is always had (the sound
   library's lock takes one). */
#include "sdk/ctrl.h"
#include "sdk/io.h"
#include "sdk/sync.h"
#include "sdk/system.h"
#include "sdk/thread.h"
#include "sdk/umd.h"

enum { kMissing = -1 };

SceUID sceIoOpen(const char* path, int flags, int mode) {
  (void)path, (void)flags, (void)mode;
  return kMissing;
}

int sceIoClose(SceUID file) {
  (void)file;
  return kMissing;
}

int sceIoRead(SceUID file, void* buffer, SceSize size) {
  (void)file, (void)buffer, (void)size;
  return kMissing;
}

int sceIoReadAsync(SceUID file, void* buffer, SceSize size) {
  (void)file, (void)buffer, (void)size;
  return kMissing;
}

int sceIoWaitAsyncCB(SceUID file, long long* result) {
  (void)file;
  *result = kMissing;
  return kMissing;
}

long long sceIoLseek(SceUID file, long long offset, int whence) {
  (void)file, (void)offset, (void)whence;
  return kMissing;
}

int sceIoGetstat(const char* path, SceIoStat* status) {
  (void)path, (void)status;
  return kMissing;
}

int sceUmdCheckMedium(void) { return 0; }
int sceUmdGetDriveStat(void) { return 0; }
int sceUmdWaitDriveStat(int state) {
  (void)state;
  return kMissing;
}
int sceUmdWaitDriveStatCB(int state, SceUInt timeout) {
  (void)state, (void)timeout;
  return kMissing;
}
int sceUmdCancelWaitDriveStat(void) { return 0; }

SceUID sceKernelCreateThread(const char* name, SceKernelThreadEntry entry, int priority,
                             int stack_size, SceUInt attributes, void* options) {
  (void)name, (void)entry, (void)priority, (void)stack_size, (void)attributes, (void)options;
  return kMissing;
}

int sceKernelStartThread(SceUID thread, SceSize args, void* argp) {
  (void)thread, (void)args, (void)argp;
  return kMissing;
}

int sceKernelExitDeleteThread(int status) {
  (void)status;
  return 0;
}

int sceKernelGetThreadCurrentPriority(void) { return 32; }

int sceKernelDelayThreadCB(SceUInt microseconds) {
  (void)microseconds;
  return 0;
}

unsigned int sceKernelGetSystemTimeLow(void) { return 0; }

SceUID sceKernelCreateSema(const char* name, SceUInt attributes, int initial, int maximum,
                           void* options) {
  (void)name, (void)attributes, (void)initial, (void)maximum, (void)options;
  return 1;
}

int sceKernelDeleteSema(SceUID semaphore) { return semaphore > 0 ? 0 : -1; }
int sceKernelSignalSema(SceUID semaphore, int count) { return semaphore > 0 && count > 0 ? 0 : -1; }
int sceKernelWaitSema(SceUID semaphore, int count, SceUInt* timeout) {
  (void)timeout;
  return semaphore > 0 && count > 0 ? 0 : -1;
}

int sceKernelWaitSemaCB(SceUID semaphore, int count, SceUInt* timeout) {
  (void)semaphore, (void)count, (void)timeout;
  return 0;
}

int scePowerGetPllClockFrequencyInt(void) { return 0; }
int scePowerGetCpuClockFrequencyInt(void) { return 0; }
int scePowerGetBusClockFrequencyInt(void) { return 0; }
int scePowerSetClockFrequency(int pll, int cpu, int bus) {
  (void)pll, (void)cpu, (void)bus;
  return 0;
}

int sceDisplayWaitVblankStartCB(void) { return 0; }
unsigned int sceDisplayGetVcount(void) { return 0; }
