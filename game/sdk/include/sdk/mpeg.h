/* The MPEG library (sceMpeg), served by the host through import stubs. The ring buffer,
   context, stream, access-unit and picture records are the host's layouts in the caller's
   memory (shared/mpeg_records.h). Every call given a handle takes the handle word's address;
   the word holds the context's. Six calls are known by their NIDs only. */
#ifndef SDK_MPEG_H
#define SDK_MPEG_H

#include "sdk/types.h"
#include "shared/mpeg_records.h"

SDK_EXTERN_C_BEGIN

typedef uint32_t SceMpeg;
/* The read callback of a ring buffer: fills `packets` packets at `data`; the packets read,
   or a negative value. */
typedef int (*SceMpegRingbufferCallback)(void* data, int packets, void* argument);
/* sceMpegAvcDecodeMode's record: the unknown word (-1) and the pixel mode. */
typedef struct SceMpegAvcMode {
  int32_t unknown;
  int32_t pixel_mode;
} SceMpegAvcMode;

int sceMpegInit(void);
int sceMpegFinish(void);
int sceMpegRingbufferQueryMemSize(int packets);
int sceMpegQueryMemSize(int mode);
int sceMpegRingbufferConstruct(MpegRingbuffer* ring, int packets, void* data, int size,
                               SceMpegRingbufferCallback callback, void* argument);
int sceMpegRingbufferDestruct(MpegRingbuffer* ring);
int sceMpegCreate(SceMpeg* handle, void* memory, int size, MpegRingbuffer* ring, int frame_width,
                  int mode);
int sceMpegDelete(SceMpeg* handle);
int sceMpegAvcDecodeMode(SceMpeg* handle, SceMpegAvcMode* mode);
/* From the file's first 2048 bytes. */
int sceMpegQueryStreamOffset(SceMpeg* handle, void* header, uint32_t* offset);
int sceMpegQueryStreamSize(void* header, uint32_t* size);
/* The stream record, or null when refused. */
MpegStream* sceMpegRegistStream(SceMpeg* handle, int kind, int number);
int sceMpegUnRegistStream(SceMpeg* handle, MpegStream* stream);
/* The AVC elementary-stream buffer, or null. */
void* sceMpegMallocAvcEsBuf(SceMpeg* handle);
int sceMpegFreeAvcEsBuf(SceMpeg* handle, void* buffer);
int sceMpegInitAu(SceMpeg* handle, void* es_buffer, MpegAccessUnit* unit);
int sceMpegQueryAtracEsSize(SceMpeg* handle, int* es_size, int* output_size);
/* Fills up to `packets` free packets through the read callback: the packets put, or the
   callback's negative result. */
int sceMpegRingbufferPut(MpegRingbuffer* ring, int packets, int free_packets);
int sceMpegRingbufferAvailableSize(MpegRingbuffer* ring);
/* The next unit of the stream, or kMpegErrorNoAccessUnit while the ring holds none. */
int sceMpegGetAvcAu(SceMpeg* handle, MpegStream* stream, MpegAccessUnit* unit, int* attribute);
int sceMpegGetAtracAu(SceMpeg* handle, MpegStream* stream, MpegAccessUnit* unit, int* attribute);
/* 2048 stereo samples of the unit into `output`; `first` 1 starts the decoder afresh. */
int sceMpegAtracDecode(SceMpeg* handle, MpegAccessUnit* unit, void* output, int first);

/* The bytes of a picture buffer of the mode and size. */
int sceMpeg_211A057C(SceMpeg* handle, int mode, int width, int height);
/* Makes a picture buffer in `buffer`. */
int sceMpeg_67179B1B(SceMpeg* handle, int mode, int width, int height, void* buffer);
/* Decodes the unit taken last into the picture; *got 1 when a picture came out. */
int sceMpeg_F0EB1125(SceMpeg* handle, MpegAccessUnit* unit, void* picture, int* got);
/* A picture the decoder still holds at the end; *got 1 when there was one. */
int sceMpeg_F2930C9C(SceMpeg* handle, void* picture, int* got);
/* Forgets every unit and picture held (a skip). */
int sceMpeg_4571CC64(SceMpeg* handle);
/* The strip of `width` columns from `column` of the picture as 32-bit colour into `output`
   (width x height words). */
int sceMpeg_31BD0272(SceMpeg* handle, void* picture, void* output, int column, int width);

SDK_EXTERN_C_END

#endif
