// The zqv stream buffers: ring buffers named by small ids through which streamed sound data
// flows from a writer at the head to a reader at the tail; sub buffers carved from the end
// of a larger buffer, low-buffer callbacks, end-of-data and in-use flags.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "sound/zqv/zqvsys.h"

SDK_EXTERN_C_BEGIN

typedef void (*ZqvBmgReleaseFunc)(void* base, int32_t size);
typedef void (*ZqvBmgLowBufFunc)(int32_t argument, int32_t value);

struct ZqvBmgSlot {
  ZqvSlotLink link;
  int16_t references;
  int16_t parent;  // -1: not a sub buffer
  uint8_t write_terminated;
  uint8_t wrote_data;
  uint8_t in_callback;
  uint8_t using_flag;
  void* owned;
  uint8_t* raw_base;
  int32_t raw_size;
  int32_t creation_size;
  uint8_t* start;
  int32_t size;
  int32_t start_alignment;
  int32_t size_granularity;
  int32_t head;
  int32_t tail;
  int32_t fill;
  ZqvBmgReleaseFunc release;
  ZqvBmgLowBufFunc low_callback;
  int32_t low_value;
  int32_t low_argument;
  int32_t low_threshold;
};
static_assert(sizeof(ZqvBmgSlot) == 88, "ZqvBmgSlot");

// Layer start-up (key `zqv-bmg-nslot`) and shut-down.
int zqvBmgInit(const char* text);
void zqvBmgTerm(void);

int zqvBmgCreate(void* memory, int32_t size, ZqvBmgReleaseFunc release);
int zqvBmgCreateSub(int parent, int32_t size);
int zqvBmgLock(int id);
void zqvBmgFree(int id);
void zqvBmgAlignBuf(int id, int32_t alignment, int32_t granularity);
void* zqvBmgGetBuf(int id);
int32_t zqvBmgGetSize(int id);
int32_t zqvBmgGetRefCount(int id);
int32_t zqvBmgIncBuf(int id, int32_t n);
int32_t zqvBmgDecBuf(int id, int32_t n);
void* zqvBmgGetHead(int id);
void* zqvBmgGetTail(int id);
void* zqvBmgGetHeadOfs(int id, int32_t k);
void* zqvBmgGetTailOfs(int id, int32_t k);
int32_t zqvBmgGetFree(int id);
int32_t zqvBmgGetLinearFree(int id);
int32_t zqvBmgGetLeft(int id);
int32_t zqvBmgGetLinearLeft(int id);
int32_t zqvBmgGetLinearLeftAt(int id, int32_t k);
int32_t zqvBmgWrite(int id, const void* data, int32_t length);
int32_t zqvBmgRead(int id, void* out, int32_t length);
int32_t zqvBmgReadAt(int id, int32_t offset, void* out, int32_t length);
void zqvBmgWriteTerm(int id);
int zqvBmgIsFinished(int id);
int zqvBmgIsWriteTerm(int id);
int zqvBmgIsWroteData(int id);
void zqvBmgSetLowBufCallback(int id, ZqvBmgLowBufFunc callback, int32_t argument,
                             int32_t threshold, int32_t value);
int zqvBmgPollUsing(int id);
int zqvBmgIsUsing(int id);

// The ids on the in-use and free lists in list order; their count.
int zqvBmgUsedIds(int32_t* out);
int zqvBmgFreeIds(int32_t* out);

SDK_EXTERN_C_END
