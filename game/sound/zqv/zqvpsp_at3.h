// The back end's ATRAC3 decode slots: each slot's thread feeds the system's ATRAC decoder
// from memory or a file and decodes into the slot's PCM ring, which the output thread
// resamples, scales and mixes.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kZqvAt3StreamBytes = 8192, kZqvAt3RingBytes = 16384 };
enum { kZqvAt3Memory = 0, kZqvAt3File = 1 };
// Status bits.
enum {
  kZqvAt3Active = 0x1,
  kZqvAt3Sounding = 0x2,
  kZqvAt3Paused = 0x4,
  kZqvAt3Ended = 0x10,
  kZqvAt3Decoding = 0x20
};

struct ZqvAt3Slot {
  int32_t created;
  int32_t id;
  int32_t owner;
  int32_t owner_flags;
  volatile int32_t run;
  int32_t thread;
  int32_t request_semaphore;
  int32_t buffer_semaphore;
  const void* source;  // the data address, or the file path
  int32_t offset;
  int32_t size;
  int32_t descriptor;
  int32_t file_length;
  uint16_t codec;
  uint16_t bitrate;
  int8_t atrac_id;
  uint8_t channels;
  uint8_t source_kind;
  volatile uint8_t source_failed;
  volatile uint8_t active;
  volatile uint8_t sounding;
  volatile uint8_t stop;
  volatile uint8_t paused;
  volatile uint8_t ended;
  volatile uint8_t decoding;
  int8_t loops;
  uint8_t stream_pending;
  int32_t refill_frames;
  int16_t volume_left;
  int16_t volume_right;
  uint8_t stream_area[kZqvAt3StreamBytes + 64];  // the internal buffer from its 64-byte boundary
  uint8_t* stream;
  int32_t stream_size;
  int32_t stream_buffer;  // -1 when the internal buffer is used
  int32_t ring_write;
  int32_t ring_read;
  int32_t ring_size;
  volatile int32_t ring_filled;
  uint8_t ring[kZqvAt3RingBytes];
  int32_t pending_bytes;
  int16_t pitch;
  uint16_t fraction;
  volatile int64_t played;
  int64_t start;
};
static_assert(sizeof(ZqvAt3Slot) == 24768, "ZqvAt3Slot");

int zqvPspAt3Init(int slots, int at3_ids, int at3plus_ids);
void zqvPspAt3Term(void);
int zqvAt3StartMemory(int owner, int bitrate, int channels, const void* data, int size,
                      int loops, int start);
int zqvAt3StartFile(int owner, int bitrate, int channels, const char* path, int offset,
                    int size, int loops, int stream_buffer, int start);
// Both starts: source kind 0 memory (file offset 0, stream buffer -1) or 1 file.
int zqvAt3Start(int owner, int kind, int bitrate, int channels, const void* source,
                int offset, int size, int loops, int stream_buffer, int start);
ZqvAt3Slot* zqvAt3Lookup(int id, const char* operation);
void zqvAt3Stop(int id);
void zqvAt3StopAll(void);
void zqvAt3SetVolume(int id, int left, int right);
void zqvAt3SetPitch(int id, int pitch);
void zqvAt3Pause(int id, int flag);
int zqvAt3GetStatus(int id);
int64_t zqvAt3GetPlaySamples(int id);
int zqvAt3FindByOwner(int owner);
// Mixes every playing slot into the block of `samples` stereo frames; the new untouched flag.
int zqvPspAt3Mix(int16_t* block, int samples, int untouched);
typedef void (*ZqvAt3Callback)(int32_t owner, const int16_t* frames, int samples);
ZqvAt3Callback zqvPspSetAt3Callback(ZqvAt3Callback function);
// 1 while any slot is active; the slot count and a slot's thread id (-1 none).
int zqvPspAt3AnyActive(void);
int zqvPspAt3SlotCount(void);
int zqvPspAt3Thread(int slot);

SDK_EXTERN_C_END
