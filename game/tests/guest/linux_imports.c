/* Stand-ins for the game's imports in the Linux builds of its test programs: the debug text
   to standard error as it stands, a clock that reads 0, a controller with nothing held, a GE
   and a display that draw nothing, and a memory partition that gives nothing. */
#include "linux_call.h"
#include "sdk/ctrl.h"
#include "sdk/ge.h"
#include "sdk/rtc.h"
#include "sdk/string.h"
#include "sdk/system.h"
#include "sdk/system_memory.h"

int sceKernelPrintf(const char* format, ...) {
  linux_call(kLinuxWrite, 2, (int)format, (int)strlen(format));
  return 0;
}

int sceRtcGetCurrentTick(uint64_t* tick) {
  *tick = 0;
  return 0;
}

/* The local date of that clock: midnight of 1 January of year 1. */
int sceRtcGetCurrentClockLocalTime(ScePspDateTime* time) {
  memset(time, 0, sizeof *time);
  time->year = time->month = time->day = 1;
  return 0;
}

int sceCtrlReadBufferPositive(struct PadSample* samples, int count) {
  if (count < 1) return 0;
  unsigned char* bytes = (unsigned char*)samples;
  memset(bytes, 0, 16);
  bytes[8] = bytes[9] = 128;
  return 1;
}

int sceCtrlPeekBufferPositive(struct PadSample* samples, int count) {
  return sceCtrlReadBufferPositive(samples, count);
}

/* A GE that takes every list and runs none, and a display that shows nothing. */
int sceGeSetCallback(const GeCallbackData* callbacks) {
  (void)callbacks;
  return 0;
}

void* sceGeEdramGetAddr(void) { return (void*)0x04000000; }

int sceGeListEnQueue(const void* list, const void* stall, int callback, const void* options) {
  (void)list, (void)stall, (void)callback, (void)options;
  return 0;
}

int sceGeListUpdateStallAddr(int id, const void* stall) {
  (void)id, (void)stall;
  return 0;
}

int sceGeDrawSync(int mode) {
  (void)mode;
  return 0;
}

int sceDisplaySetMode(int mode, int width, int height) {
  (void)mode, (void)width, (void)height;
  return 0;
}

int sceDisplaySetFrameBuf(void* address, int buffer_width, int format, int sync) {
  (void)address, (void)buffer_width, (void)format, (void)sync;
  return 0;
}

/* No frame buffer to hand out (the texture binding's screen picture asks for one). */
int sceDisplayGetFrameBuf(void** address, int* width, int* format, int sync) {
  (void)sync;
  *address = 0;
  *width = 0;
  *format = 0;
  return -1;
}

/* A cache with nothing to write back: the Linux build has no separate data cache. */
void sceKernelDcacheWritebackInvalidateAll(void) {}
void sceKernelDcacheWritebackAll(void) {}

/* No development switches and no power-off to hold back. */
unsigned sceKernelGetGPI(void) { return 0; }

int sceKernelPowerLock(int type) {
  (void)type;
  return 0;
}

int sceKernelPowerUnlock(int type) {
  (void)type;
  return 0;
}

/* The C library's allocator asks the partition, which has no blocks to give. */
SceUID sceKernelAllocPartitionMemory(SceUID partition, const char* name, int type, SceSize size, void* address) {
  (void)partition, (void)name, (void)type, (void)size, (void)address;
  return -1;
}

int sceKernelFreePartitionMemory(SceUID block) {
  (void)block;
  return -1;
}

void* sceKernelGetBlockHeadAddr(SceUID block) {
  (void)block;
  return 0;
}
