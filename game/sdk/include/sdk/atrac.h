/* The ATRAC decoder (sceAtrac3plus), served by the host through import stubs. Codecs: 0x1001
   ATRAC3, 0x1000 ATRAC3plus. */
#ifndef SDK_ATRAC_H
#define SDK_ATRAC_H

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { ATRAC_CODEC_AT3PLUS = 0x1000, ATRAC_CODEC_AT3 = 0x1001 };

/* Where the decoder wants data after a reset: the first buffer's address, writable and
   minimum bytes and file position, then the same for the second buffer. */
typedef struct SceAtracResetInfo {
  unsigned char* write_address;
  unsigned int writable;
  unsigned int minimum;
  unsigned int file_offset;
  unsigned char* second_write_address;
  unsigned int second_writable;
  unsigned int second_minimum;
  unsigned int second_file_offset;
} SceAtracResetInfo;

int sceAtracGetAtracID(int codec);
int sceAtracReleaseAtracID(int id);
/* Shares the system's ids out between the two codecs. */
int sceAtracReinit(int at3_ids, int at3plus_ids);
int sceAtracSetData(int id, void* buffer, unsigned int size);
int sceAtracSetLoopNum(int id, int loops);
int sceAtracGetNextSample(int id, int* samples);
int sceAtracGetRemainFrame(int id, int* frames);
int sceAtracGetSoundSample(int id, int* end, int* loop_start, int* loop_end);
int sceAtracGetStreamDataInfo(int id, unsigned char** write, unsigned int* writable,
                              unsigned int* read_offset);
int sceAtracAddStreamData(int id, unsigned int bytes);
int sceAtracGetBufferInfoForResetting(int id, int sample, SceAtracResetInfo* info);
int sceAtracResetPlayPosition(int id, int sample, unsigned int first_bytes,
                              unsigned int second_bytes);
int sceAtracDecodeData(int id, short* output, int* samples, int* finish, int* remain);

SDK_EXTERN_C_END

#endif
