/* Stand-ins for the file, disc, thread, semaphore and clock calls that the script machine's
   command table links in (its pack and resource commands) in the Linux builds of the test
   programs, which never reach them: files and discs are missing, nothing is created, waits
   return at once. Each is weak: a program's own stand-in takes its place. */
#include "sdk/ctrl.h"
#include "sdk/io.h"
#include "sdk/sync.h"
#include "sdk/system.h"
#include "sdk/thread.h"
#include "sdk/umd.h"

#define STAND_IN __attribute__((weak))

enum { kMissing = -1 };

STAND_IN SceUID sceIoOpen(const char* path, int flags, int mode) {
  (void)path, (void)flags, (void)mode;
  return kMissing;
}

STAND_IN int sceIoClose(SceUID file) {
  (void)file;
  return kMissing;
}

STAND_IN int sceIoRead(SceUID file, void* buffer, SceSize size) {
  (void)file, (void)buffer, (void)size;
  return kMissing;
}

STAND_IN int sceIoReadAsync(SceUID file, void* buffer, SceSize size) {
  (void)file, (void)buffer, (void)size;
  return kMissing;
}

STAND_IN int sceIoWaitAsyncCB(SceUID file, long long* result) {
  (void)file;
  *result = kMissing;
  return kMissing;
}

STAND_IN long long sceIoLseek(SceUID file, long long offset, int whence) {
  (void)file, (void)offset, (void)whence;
  return kMissing;
}

STAND_IN int sceIoGetstat(const char* path, SceIoStat* status) {
  (void)path, (void)status;
  return kMissing;
}

STAND_IN int sceUmdCheckMedium(void) { return 0; }
STAND_IN int sceUmdGetDriveStat(void) { return 0; }
STAND_IN int sceUmdWaitDriveStat(int state) {
  (void)state;
  return kMissing;
}
STAND_IN int sceUmdWaitDriveStatCB(int state, SceUInt timeout) {
  (void)state, (void)timeout;
  return kMissing;
}
STAND_IN int sceUmdCancelWaitDriveStat(void) { return 0; }

STAND_IN SceUID sceKernelCreateThread(const char* name, SceKernelThreadEntry entry, int priority,
                             int stack_size, SceUInt attributes, void* options) {
  (void)name, (void)entry, (void)priority, (void)stack_size, (void)attributes, (void)options;
  return kMissing;
}

STAND_IN int sceKernelStartThread(SceUID thread, SceSize args, void* argp) {
  (void)thread, (void)args, (void)argp;
  return kMissing;
}

STAND_IN int sceKernelExitDeleteThread(int status) {
  (void)status;
  return 0;
}

STAND_IN int sceKernelGetThreadCurrentPriority(void) { return 32; }

STAND_IN int sceKernelDelayThreadCB(SceUInt microseconds) {
  (void)microseconds;
  return 0;
}

STAND_IN unsigned int sceKernelGetSystemTimeLow(void) { return 0; }

STAND_IN SceUID sceKernelCreateSema(const char* name, SceUInt attributes, int initial, int maximum,
                           void* options) {
  (void)name, (void)attributes, (void)initial, (void)maximum, (void)options;
  return kMissing;
}

STAND_IN int sceKernelDeleteSema(SceUID semaphore) {
  (void)semaphore;
  return 0;
}

STAND_IN int sceKernelSignalSema(SceUID semaphore, int count) {
  (void)semaphore, (void)count;
  return 0;
}

STAND_IN int sceKernelWaitSema(SceUID semaphore, int count, SceUInt* timeout) {
  (void)semaphore, (void)count, (void)timeout;
  return 0;
}

STAND_IN int sceKernelWaitSemaCB(SceUID semaphore, int count, SceUInt* timeout) {
  (void)semaphore, (void)count, (void)timeout;
  return 0;
}

STAND_IN int scePowerGetPllClockFrequencyInt(void) { return 0; }
STAND_IN int scePowerGetCpuClockFrequencyInt(void) { return 0; }
STAND_IN int scePowerGetBusClockFrequencyInt(void) { return 0; }
STAND_IN int scePowerSetClockFrequency(int pll, int cpu, int bus) {
  (void)pll, (void)cpu, (void)bus;
  return 0;
}

STAND_IN int sceDisplayWaitVblankStartCB(void) { return 0; }
STAND_IN unsigned int sceDisplayGetVcount(void) { return 0; }
