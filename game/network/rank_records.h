// The ranking client's binary records, shared by requests and responses (little-endian): a
// u16 tag and a u16 length in words (header included), then the value and its padding; the
// long form is u16 0xFFFF, u16 tag, u32 length in words (8-byte header included). Padding
// rounds a record up to 4 bytes and every padding byte holds the padding's byte count.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum {
  kRankTagStart = 0x8000,
  kRankTagEnd = 0x8010,
  kRankTagLong = 0xFFFF,
  kRankShortHeaderBytes = 4,
  kRankLongHeaderBytes = 8,
  // The largest value whose padded short record still has a 16-bit word count.
  kRankShortValueMax = 0xFFFF * 4 - kRankShortHeaderBytes,
  kRankBodyFiller = 4,  // the byte of the filler that ends a body on an 8-byte boundary
};

struct RankResponseRecord {
  uint16_t tag;
  uint16_t length;
};
static_assert(sizeof(RankResponseRecord) == 4);

// A record as a reader sees it: its value lies inside the body it was read from.
struct RankRecordView {
  uint16_t tag;
  const uint8_t* value;
  uint32_t value_bytes;  // the record's data: the value and its padding
};

uint8_t* rkgPutMarker(uint8_t* p, uint16_t tag);
uint8_t* rkgPutInt(uint8_t* p, uint16_t tag, int32_t value);
uint8_t* rkgPutInt64(uint8_t* p, uint16_t tag, uint32_t low, uint32_t high);
uint8_t* rkgPutBytes(uint8_t* p, uint16_t tag, const void* data, uint32_t length);
// The text with its terminating zero.
uint8_t* rkgPutString(uint8_t* p, uint16_t tag, const char* text);

// The bytes of a record whose value is `value_bytes` long, header and padding included.
uint32_t RankRecordBytes(uint32_t value_bytes);
// A body's bytes: the two markers, then `record_bytes`, rounded up to 8.
uint32_t RankBodyBytes(uint32_t record_bytes);
// Readies a body of `size` bytes (its filler) and writes the start marker; the records follow.
uint8_t* RankBeginBody(uint8_t* body, uint32_t size);

// The record at `at` of a body of `length` bytes; the offset of the next record, or 0 when
// the header or the record does not lie whole inside the body or its length is 0.
uint32_t RankReadRecord(const uint8_t* body, uint32_t length, uint32_t at, RankRecordView* out);

// The structural check of a response body: records that lie whole inside it, the start
// marker, then the end marker. 0, or -104 after "CheckDownloadData() error.\n".
int32_t CheckDownloadData(uint32_t length, const uint8_t* body);

SDK_EXTERN_C_END
