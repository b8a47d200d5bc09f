// The zqv sound library's frame: start-up and shut-down of its layers from one configuration
// text, the host-installed allocator, free and print functions, the message reporter, the
// per-frame flush and tick, the callback queues and the small tools every layer shares.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Message flag bits.
enum { kZqvMsgError = 1, kZqvMsgWarning = 2, kZqvMsgInfo = 4 };

// The header of every slot record of every layer; sentinels carry slot index -1.
struct ZqvSlotLink {
  ZqvSlotLink* prev;
  ZqvSlotLink* next;
  int32_t index;
  uint32_t state;  // bit 0 = in use
};
static_assert(sizeof(ZqvSlotLink) == 16, "ZqvSlotLink");

// The sound parameter block: changed bits, present bits, eleven values (2..12).
enum { kZqvParamFirst = 2, kZqvParamLast = 12, kZqvParamPan = 5, kZqvParamAdditive = 11 };
struct ZqvParamBlock {
  int16_t words[13];
};
static_assert(sizeof(ZqvParamBlock) == 26, "ZqvParamBlock");

// A callback entry and a callback queue header.
typedef void (*ZqvCallback)(int32_t sound_id, int32_t value);
struct ZqvCbEntry {
  uint32_t cancel;
  ZqvCallback function;
  int32_t sound_id;
  int32_t value;
};
struct ZqvCbQueue {
  ZqvCbEntry* entries;
  int32_t count;
  int32_t write;
  int32_t read;
};
static_assert(sizeof(ZqvCbEntry) == 16 && sizeof(ZqvCbQueue) == 16, "callback records");

typedef void* (*ZqvAllocFunc)(uint32_t size);
typedef void (*ZqvFreeFunc)(void* block);
typedef void (*ZqvPrintFunc)(const char* text);

// The layers' entry points, in the order they start (shut-down runs it backwards), and the
// sound layer's queries. A null row is not called; a null start counts as started; a null
// query answers "no such sound".
enum {
  kZqvLayerBackEnd,
  kZqvLayerStreamBuffers,
  kZqvLayerResources,
  kZqvLayerPorts,
  kZqvLayerSequences,
  kZqvLayerSounds,
  kZqvLayerConfTable,
  kZqvLayerCount
};
struct ZqvLayerTable {
  int (*start[kZqvLayerCount])(const char* text);
  void (*stop[kZqvLayerCount])(void);
  void (*sound_flush)(void);
  void (*sound_tick)(float seconds);
  void (*sequence_tick)(float seconds);
  void (*port_tick)(float seconds);
  void (*back_end_tick)(void);
  void (*sound_post_tick)(float seconds);
  // 1 when the sound id names a live sound (state bit 0).
  int (*sound_live)(int32_t sound_id);
  // The sound's play flag byte (0 for no such sound).
  int (*sound_play_flags)(int32_t sound_id);
  // Marks every live sound's channel volumes changed.
  void (*mark_channel_volumes)(void);
  // Stops every sound without release, closes every resource (shut-down's first steps).
  void (*stop_all_sounds)(void);
  void (*close_all_resources)(void);
  // Stops every sound of a resource without release (before the resource closes).
  void (*sound_stop_resource)(int32_t resource);
  // Looks every playing sound's tuning value up again and recomputes its levels.
  void (*sound_retune)(void);
  // Switches the sound layer's tuning on (1) when any tuning table applies, else off.
  void (*sound_tune_mode)(int on);
  // Waits until no ATRAC3 slot is active.
  void (*wait_at3_idle)(void);
};
extern ZqvLayerTable ZqvLayers;

// Start-up, shut-down, per frame.
int zqvSysInit(const char* text);
void zqvSysTerm(void);
void zqvSysUpdate(float seconds);
void zqvSysFlush(void);
void zqvSysTick(float seconds);
int zqvSysIsTerminating(void);

// Host functions and settings (each setter returns the previous value).
ZqvAllocFunc zqvSetMemAllocFunc(ZqvAllocFunc function);
ZqvFreeFunc zqvSetMemFreeFunc(ZqvFreeFunc function);
ZqvPrintFunc zqvSetPrintFunc(ZqvPrintFunc function);
uint32_t zqvSetDebugFlag(uint32_t flags);
uint32_t zqvGetDebugFlag(void);
int zqvGetMainThread(void);
int zqvGetSyncMode(void);
int zqvSetOutputMode(int mode);
int zqvGetOutputMode(void);

// Memory and messages.
void* zqvMemAlloc(uint32_t size, int zero);
// An array of `count` records of `stride` bytes; null (as a failed allocation) when its size
// does not fit in 31 bits, so a huge count from the configuration cannot wrap.
void* zqvMemAllocArray(uint32_t count, uint32_t stride, int zero);
void zqvMemFree(void* block);
// The sum of every successful allocation since the last clear (start-up clears it).
uint32_t zqvMemTotal(void);
void zqvMemClearTotal(void);
void zqvError(const char* prefix, const char* source, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void zqvPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A signed decimal number: an optional sign, then digits up to the first non-digit.
int zqvDecimal(const char* text);
// Configuration text: the first entry's value for `key` as a decimal number, else the default.
int zqvConfGetInt(const char* text, const char* key, int* out, int fallback);
// The tokenizer: from `text`, skips blanks, copies up to a delimiter (at most size - 1 bytes
// kept), trims blanks from the end; returns the position after the delimiter and the blanks
// after it, or null when it stopped at the end of the text.
const char* zqvConfToken(const char* text, const char* delimiters, const char* blanks,
                         char* out, int size);

// Slot lists.
void zqvSlotListInit(ZqvSlotLink* list, void* records, int count, int stride);
int zqvSlotListIds(const ZqvSlotLink* list, int32_t* out);
void zqvSlotListMake(ZqvSlotLink* sentinel);
void zqvSlotUnlink(ZqvSlotLink* link);
void zqvSlotAppend(ZqvSlotLink* list, ZqvSlotLink* link);
void zqvSlotPrepend(ZqvSlotLink* list, ZqvSlotLink* link);
// Unlinks and returns the first record of a free list under the library lock; null when the
// list is empty (or was never made).
ZqvSlotLink* zqvSlotTakeFirst(ZqvSlotLink* list);

// Parameter blocks.
void zqvParamSet(ZqvParamBlock* block, int n, int value);
void zqvParamTouch(ZqvParamBlock* block, int n);
void zqvParamCopyChanged(ZqvParamBlock* dst, const ZqvParamBlock* src);
void zqvParamCopy(ZqvParamBlock* dst, const ZqvParamBlock* src);
void zqvParamMerge(ZqvParamBlock* dst, const ZqvParamBlock* src);

// Pitch, geometry, random.
extern const int32_t ZqvSemitoneTable[97];
extern const int16_t ZqvFineTable[256];
int zqvPitchToRatio(int pitch);
int zqvWaveSamplesToBytes(int format, int channels, int unused, int block_bytes, int flag,
                          int samples);
int zqvWaveBytesToSamples(int format, int channels, int unused, int block_bytes, int unused2,
                          int bytes);
int zqvWaveBlockBytes(int format, int channels, int unused, int block_bytes);
int zqvWaveBlockSamples(int format);
int zqvRand(void);

// String tools.
void zqvStrCopy(char* destination, const char* source, int size);
int zqvHasWildcard(const char* pattern);
int zqvStrEqual(const char* pattern, const char* name);
int zqvWildMatch(const char* pattern, const char* name);

// Callbacks.
void zqvCbPost(int queue, uint32_t cancel, ZqvCallback function, int32_t sound_id,
               int32_t value);
void zqvCbDrain(int queue);
void zqvCbInvoke(const ZqvCbEntry* entry);

SDK_EXTERN_C_END

// Reports through zqvError when the message flag allows it; `source` names the library's
// source of the report.
#define ZQV_ERROR(source, ...)                                                             \
  do {                                                                                     \
    if ((zqvGetDebugFlag() & kZqvMsgError) != 0) zqvError("***", source, __LINE__, __VA_ARGS__); \
  } while (0)
#define ZQV_WARNING(source, ...)                                                             \
  do {                                                                                       \
    if ((zqvGetDebugFlag() & kZqvMsgWarning) != 0) zqvError("!!!", source, __LINE__, __VA_ARGS__); \
  } while (0)
#define ZQV_INFO(...)                                            \
  do {                                                           \
    if ((zqvGetDebugFlag() & kZqvMsgInfo) != 0) zqvPrint(__VA_ARGS__); \
  } while (0)
