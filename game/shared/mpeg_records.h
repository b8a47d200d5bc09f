/* The records of the MPEG calls that live in guest memory: the game allocates them, the host
   fills them and the game hands them back on every later call. Their layouts are the host's;
   the game only reads the access unit's time stamps and sizes. Both sides assert the sizes.
   Also fixed here: the movie file's header words and the colour conversion's coefficients. */
#ifndef SHARED_MPEG_RECORDS_H
#define SHARED_MPEG_RECORDS_H

#include <stdint.h>

#include "shared/shared_assert.h"

enum {
  kMpegPacketBytes = 2048,
  /* The movie file's first packet: "PSMF", four version characters, then the stream's byte
     offset and byte size as big-endian words at +8 and +12. */
  kMpegHeaderBytes = 2048,
  kMpegHeaderOffsetAt = 8,
  kMpegHeaderSizeAt = 12,
  /* What sceMpegQueryMemSize gives: the context record and the two stream records. */
  kMpegMemoryBytes = 0x400,
  kMpegRingbufferBytes = 64,
  kMpegAccessUnitBytes = 32,
  kMpegStreamBytes = 32,
  kMpegContextBytes = 128,
  kMpegPictureHeaderBytes = 64,
  /* An ATRAC3plus access unit holds one frame of at most this many bytes; it decodes to 2048
     stereo 16-bit samples. */
  kMpegAtracEsBytes = 0x840,
  kMpegAtracOutputBytes = 8192,
  kMpegAtracSamples = 2048,
  /* Stream kinds of sceMpegRegistStream. */
  kMpegStreamAvc = 0,
  kMpegStreamAtrac = 1,
  /* The decoders have no unit to work on yet: the ring buffer needs more packets. */
  kMpegErrorNoAccessUnit = (int32_t)0x80618001,
  kMpegErrorBadValue = (int32_t)0x806101FE,
  kMpegErrorBadHeader = (int32_t)0x80618002,
  kMpegErrorDecode = (int32_t)0x80618003
};

/* Integer BT.601 studio-range conversion with 8 fraction bits: with c = Y - 16, d = Cb - 128,
   e = Cr - 128, R = (298c + 409e + 128) >> 8, G = (298c - 100d - 208e + 128) >> 8,
   B = (298c + 516d + 128) >> 8, each clamped to 0..255; alpha 255. */
enum {
  kMpegCoefficientY = 298,
  kMpegCoefficientRedCr = 409,
  kMpegCoefficientGreenCb = 100,
  kMpegCoefficientGreenCr = 208,
  kMpegCoefficientBlueCb = 516
};

typedef struct MpegRingbuffer {
  uint32_t magic;          /* +0x00: "MRNG" while constructed */
  int32_t packets;         /* +0x04: capacity */
  int32_t packets_put;     /* +0x08: put since construction */
  int32_t packets_free;    /* +0x0C: as sceMpegRingbufferAvailableSize gives it */
  uint32_t data;           /* +0x10: packets x 2048 bytes */
  uint32_t callback;       /* +0x14: the read callback (data, packets, argument) -> packets */
  uint32_t callback_arg;   /* +0x18 */
  int32_t write_packet;    /* +0x1C: where the next put starts */
  uint32_t mpeg;           /* +0x20: the context record of the MPEG handle using it, or 0 */
  uint32_t reserved[7];    /* +0x24 */
} MpegRingbuffer;
SHARED_STATIC_ASSERT(sizeof(MpegRingbuffer) == kMpegRingbufferBytes, "MpegRingbuffer is 64 bytes");

/* A time stamp is 33 bits in 90 kHz units, kept as two words; -1 in both: none. */
typedef struct MpegAccessUnit {
  uint32_t pts_high;       /* +0x00 */
  uint32_t pts_low;        /* +0x04 */
  uint32_t dts_high;       /* +0x08 */
  uint32_t dts_low;        /* +0x0C */
  uint32_t es_buffer;      /* +0x10: given to sceMpegInitAu */
  uint32_t es_size;        /* +0x14: bytes of the unit taken last */
  uint32_t unit_number;    /* +0x18: units of its stream taken before it */
  uint32_t reserved;       /* +0x1C */
} MpegAccessUnit;
SHARED_STATIC_ASSERT(sizeof(MpegAccessUnit) == kMpegAccessUnitBytes, "MpegAccessUnit is 32 bytes");

typedef struct MpegStream {
  uint32_t magic;          /* +0x00: "MSTR" while registered */
  int32_t kind;            /* +0x04: kMpegStreamAvc or kMpegStreamAtrac */
  int32_t number;          /* +0x08 */
  uint32_t context;        /* +0x0C: its context record */
  uint32_t reserved[4];    /* +0x10 */
} MpegStream;
SHARED_STATIC_ASSERT(sizeof(MpegStream) == kMpegStreamBytes, "MpegStream is 32 bytes");

/* At the start of the MPEG memory; the handle word holds its address. */
typedef struct MpegContext {
  uint32_t magic;          /* +0x00: "MPEG" while created */
  uint32_t host_id;        /* +0x04: the host's decoder set */
  uint32_t ring;           /* +0x08 */
  int32_t pixel_mode;      /* +0x0C: 3, 32-bit colour */
  uint32_t avc_es_taken;   /* +0x10 */
  uint32_t reserved[27];   /* +0x14 */
} MpegContext;
SHARED_STATIC_ASSERT(sizeof(MpegContext) == kMpegContextBytes, "MpegContext is 128 bytes");
SHARED_STATIC_ASSERT(kMpegContextBytes + 2 * kMpegStreamBytes + 16 <= kMpegMemoryBytes,
                     "the MPEG memory holds the context, two streams and the AVC buffer mark");

/* A picture buffer: this header, then the Y plane (width x height bytes), then Cb and Cr
   (width/2 x height/2 bytes each). */
typedef struct MpegPictureHeader {
  uint32_t magic;          /* +0x00: "MPIC" once made */
  int32_t width;           /* +0x04 */
  int32_t height;          /* +0x08 */
  uint32_t pts_high;       /* +0x0C: the unit that gave the picture */
  uint32_t pts_low;        /* +0x10 */
  uint32_t reserved[11];   /* +0x14 */
} MpegPictureHeader;
SHARED_STATIC_ASSERT(sizeof(MpegPictureHeader) == kMpegPictureHeaderBytes, "MpegPictureHeader is 64 bytes");

#define MPEG_PICTURE_BYTES(width, height) \
  (kMpegPictureHeaderBytes + (width) * (height) + 2 * ((width) / 2) * ((height) / 2))

#endif
