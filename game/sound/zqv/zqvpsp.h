// The zqv library's PSP back end: the library lock, mutexes and thread services every layer
// uses.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "sound/zqv/zqvsys.h"

SDK_EXTERN_C_BEGIN

// The library lock's kinds (`zqv-psp-di-sema`): 0 interrupts suspended (nestable), 1 the
// "zqv-di-sema" semaphore, 2 the "zqv-di-lwmutex" lightweight mutex. Other kinds take the
// semaphore.
enum { kZqvLockInterrupts = 0, kZqvLockSemaphore = 1, kZqvLockLwMutex = 2 };

// Creates the lock's semaphore and lightweight mutex and selects the kind: 1, or 0 (with
// nothing left behind) when either cannot be made.
int zqvPspLockInit(int kind);
void zqvPspLockTerm(void);
void zqvPspLock(void);
void zqvPspUnlock(void);

// A mutex: a 4-byte library block holding a semaphore (initial 1, maximum 1); null on failure.
// The other three accept null and then do nothing.
struct ZqvMutex {
  int32_t semaphore;
};
ZqvMutex* zqvPspMutexCreate(const char* name);
void zqvPspMutexDelete(ZqvMutex* mutex);
void zqvPspMutexLock(ZqvMutex* mutex);
void zqvPspMutexUnlock(ZqvMutex* mutex);

int zqvPspGetThreadId(void);
// Suspends (flag set) or resumes a thread; negative ids are ignored. The "all" form covers
// every output thread, then every ATRAC3 decode thread; the ids call writes them (array may
// be null) in that order and returns their count.
void zqvPspSuspendThread(int thread, int suspend);
void zqvPspSuspendAll(int suspend);
int zqvPspGetThreadIds(int32_t* ids);

// The note blocks the port layer passes to a voice: for its allocation and key-on...
struct ZqvWaveSource {
  int32_t kind;  // 1 data in memory, 2 data in a file
  int32_t file_offset;
  uint32_t base;  // the memory address or the file path
};
enum { kZqvSourceMemory = 1, kZqvSourceFile = 2 };
enum { kZqvFormatNoise = 2, kZqvFormatAdpcm = 3, kZqvFormatAt3 = 4 };
struct ZqvVoiceRequest {
  int32_t owner;
  int32_t priority;
  int32_t group;
  int32_t group_mode;
  int32_t group_limit;
  int32_t category;
  int32_t format;
  int32_t channel_index;
  int32_t channels;
  int32_t rate;  // the ATRAC3 bitrate in kbit/s, or the noise clock
  int32_t at3_size;
  int32_t data_offset;
  int32_t start;
  int32_t end;
  int32_t loop_start;  // negative: no loop
  int32_t loop_end;
  int32_t loop_count;
  int32_t adpcm_size;
  const ZqvWaveSource* source;
  int32_t stream_buffer;  // -1 none
};
static_assert(sizeof(ZqvVoiceRequest) == 80, "ZqvVoiceRequest");
// ...and for its levels (command 4); 4.12 levels, pan 1024 fully right, -1024 fully left.
struct ZqvVoiceLevels {
  int32_t flags;
  int32_t level_a;
  int32_t level_b;
  int32_t pan;
  int32_t pitch_factor;
  int32_t dry;
  int32_t wet;
  int32_t channel_index;
  int32_t zero;
  int32_t channels;
};
static_assert(sizeof(ZqvVoiceLevels) == 40, "ZqvVoiceLevels");

// Voice commands.
enum {
  kZqvCmdKeyOn = 0,
  kZqvCmdRelease = 2,
  kZqvCmdQuickStop = 3,
  kZqvCmdLevels = 4,
  kZqvCmdPitch = 5,
  kZqvCmdPause = 6,
  kZqvCmdEnvelope = 7
};

// The back end's life (from the layer table) and its tick.
int zqvPspInit(const char* text);
void zqvPspTerm(void);
void zqvPspUpdate(void);
void zqvPspWaitAt3Idle(void);

typedef void (*ZqvPcmCallback)(int16_t* block, int samples);
ZqvPcmCallback zqvPspSetPcmCallback(ZqvPcmCallback function);

int zqvPspVoiceAlloc(const ZqvVoiceRequest* request, int channel_index);
void zqvPspVoiceCommand(int voice, int command, uint32_t value, uint32_t second);
void zqvPspVoiceRelease(int voice);
int zqvPspVoiceGetBackend(int voice, int32_t* kind, int32_t* channel);
int zqvPspGetVoiceCount(void);
float zqvPspGetVoiceEnvelope(int voice);
float zqvPspGetVoiceVolume(int voice, int index);
float zqvPspGetVoicePitch(int voice);
// The sine of a 12-bit phase (4096 = one turn) in 4.12, from the quarter-wave table.
int zqvSin(int phase);

// The SAS effect: type 0..9 (0 none), depth 0..128 per side, parameter 0 delay / 1 feedback.
void zqvPspSetEffectType(int unused, int type);
void zqvPspSetEffectDepth(int unused, int left, int right);
void zqvPspSetEffectParam(int unused, int which, int value);

SDK_EXTERN_C_END

