/* Stand-ins for the file, disc, thread, semaphore and clock calls that the script machine's
   command table links in (its pack and resource commands) in the Linux builds of the test
   programs, which never reach them: files and discs are missing, no thread is created, waits
   return at once. The programs run one thread, so a semaphore is always had (the sound
   library's lock takes one). The system dialogs, the game-data install and the font library
   refuse to start (weak, so that a program's own take their place). */
#include "sdk/ctrl.h"
#include "sdk/io.h"
#include "sdk/sync.h"
#include "sdk/system.h"
#include "sdk/thread.h"
#include "sdk/umd.h"
#include "sdk/utility.h"
#include "sdk/font.h"

/* Gives fixed answers to platform calls so that code which refers to them can link: file and
   thread creation calls fail with -1, clocks and counters stay at 0, and delays return at once.
   Nothing is stored between calls, so a result depends on the arguments alone, and closing or
   signalling something changes no later answer. The plain definitions are strong, and a program
   that defines one of them too fails to link with a duplicate symbol. The weak ones at the end,
   for dialogs, device control and fonts, give way to a program's own. */
enum { kMissing = -1 };

SceUID sceIoOpen(const char* path, int flags, int mode) {
  (void)path, (void)flags, (void)mode;
  return kMissing;
}

SceUID sceIoOpenAsync(const char* path, int flags, int mode) {
  (void)path, (void)flags, (void)mode;
  return kMissing;
}

SceUID sceIoDopen(const char* path) {
  (void)path;
  return kMissing;
}

int sceIoDclose(SceUID folder) {
  (void)folder;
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

/* The result is written without a check, so the pointer must not be null. The failure is reported
   twice, in the 64-bit result and in the return value, for callers that look at only one of them. */
int sceIoWaitAsyncCB(SceUID file, long long* result) {
  (void)file;
  *result = kMissing;
  return kMissing;
}

/* A caller that seeks to the end to learn a file's size gets -1, not 0, and must test the sign
   before using it as a length. */
long long sceIoLseek(SceUID file, long long offset, int whence) {
  (void)file, (void)offset, (void)whence;
  return kMissing;
}

/* The status record is left as it was, so its fields mean nothing after this call unless the
   caller filled them in first. */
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

/* Unlike the console's call, this one returns to its caller, so any code placed after it does run. */
int sceKernelExitDeleteThread(int status) {
  (void)status;
  return 0;
}

/* A plausible fixed priority, not a failure code: a caller may do arithmetic on it, such as asking
   for a thread at one level above. */
int sceKernelGetThreadCurrentPriority(void) { return 32; }

int sceKernelDelayThreadCB(SceUInt microseconds) {
  (void)microseconds;
  return 0;
}

/* Time stands still here. A difference between two readings is 0, and a loop that waits for the
   clock to pass a later value would not end. */
unsigned int sceKernelGetSystemTimeLow(void) { return 0; }

/* Every semaphore gets the same handle, 1, and the initial and maximum counts are dropped. The
   handle must stay positive, because the delete, signal and wait calls below take any positive
   number as valid and refuse the rest. */
SceUID sceKernelCreateSema(const char* name, SceUInt attributes, int initial, int maximum,
                           void* options) {
  (void)name, (void)attributes, (void)initial, (void)maximum, (void)options;
  return 1;
}

int sceKernelDeleteSema(SceUID semaphore) { return semaphore > 0 ? 0 : -1; }
int sceKernelSignalSema(SceUID semaphore, int count) { return semaphore > 0 && count > 0 ? 0 : -1; }
/* Succeeds whatever the count would have been: a semaphore created with an initial count of 0 and
   never signalled is still had at once. Only the arguments are checked, so handle 1 with count 1
   gives 0, while handle 0 or count 0 gives -1. */
int sceKernelWaitSema(SceUID semaphore, int count, SceUInt* timeout) {
  (void)timeout;
  return semaphore > 0 && count > 0 ? 0 : -1;
}

/* Takes any arguments, so handle 0 succeeds here where sceKernelWaitSema refuses it. */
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

/* The same name can stand in another source file of the program, since an enum constant is local
   to its translation unit. */
enum { kRefused = -1 };

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define REFUSE_WITH(name, ...) __attribute__((weak)) int name(__VA_ARGS__) { return kRefused; }
/* These leave their output pointers alone. After sceFontGetNumFontList the error variable keeps
   its old value, whereas sceFontNewLib and sceFontOpen below do write theirs. */
REFUSE_WITH(sceUtilitySavedataInitStart, void* request)
REFUSE_WITH(sceUtilitySavedataGetStatus, void)
REFUSE_WITH(sceUtilitySavedataUpdate, int speed)
REFUSE_WITH(sceUtilitySavedataShutdownStart, void)
REFUSE_WITH(sceUtilityMsgDialogInitStart, void* request)
REFUSE_WITH(sceUtilityMsgDialogGetStatus, void)
REFUSE_WITH(sceUtilityMsgDialogUpdate, int speed)
REFUSE_WITH(sceUtilityMsgDialogShutdownStart, void)
REFUSE_WITH(sceUtilityGamedataInstallInitStart, void* request)
REFUSE_WITH(sceUtilityGamedataInstallGetStatus, void)
REFUSE_WITH(sceUtilityGamedataInstallUpdate, int speed)
REFUSE_WITH(sceUtilityGamedataInstallShutdownStart, void)
REFUSE_WITH(sceIoDevctl, const char* device, unsigned command, void* input, int input_bytes, void* output,
            int output_bytes)
REFUSE_WITH(sceFontDoneLib, uint32_t library)
REFUSE_WITH(sceFontGetNumFontList, uint32_t library, int* error)
REFUSE_WITH(sceFontGetFontList, uint32_t library, void* styles, int count)
REFUSE_WITH(sceFontClose, uint32_t font)
REFUSE_WITH(sceFontGetFontInfo, uint32_t font, void* info)
REFUSE_WITH(sceFontGetCharInfo, uint32_t font, uint32_t code, SceFontCharInfo* info)
REFUSE_WITH(sceFontGetCharGlyphImage_Clip, uint32_t font, uint32_t code, SceFontGlyphImage* image, int clip_x,
            int clip_y, int clip_width, int clip_height)
REFUSE_WITH(sceFontSetAltCharacterCode, uint32_t library, uint32_t code)
#pragma GCC diagnostic pop

__attribute__((weak)) uint32_t sceFontNewLib(const SceFontNewLibParams* params, int* error) {
  (void)params;
  *error = kRefused;
  /* The handle is unsigned, so -1 would come out as 0xFFFFFFFF, a nonzero value that looks like a
     library. The refusal is therefore a 0 handle with the code in the error variable, which must
     not be null. */
  return 0;
}

__attribute__((weak)) uint32_t sceFontOpen(uint32_t library, int index, int mode, int* error) {
  (void)library, (void)index, (void)mode;
  *error = kRefused;
  return 0;
}
