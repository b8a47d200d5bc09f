/*
 * Builds and reads bodies made of tagged records. Writers return the address after their record,
 * so calls chain from RankBeginBody() to an end marker; they check no bounds, so the buffer must
 * be sized beforehand with RankRecordBytes() and RankBodyBytes(). The reader returns the next
 * offset, and 0 can mean stop because a record takes at least 4 bytes.
 */
#include "network/rank_records.h"

#include "network/rank_codes.h"
#include "network/rank_log.h"
#include "sdk/string.h"

namespace {

uint32_t padded(uint32_t bytes) { return (bytes + 3) & ~3u; }

// 262136 bytes is the longest short value: 262137 would pad to 262140 and, with its header, need
// 65536 words.
bool is_long(uint32_t value_bytes) { return value_bytes > kRankShortValueMax; }

void put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

void put32(uint8_t* p, uint32_t v) {
  put16(p, v);
  put16(p + 2, v >> 16);
}

uint32_t get16(const uint8_t* p) { return p[0] | static_cast<uint32_t>(p[1]) << 8; }
uint32_t get32(const uint8_t* p) { return get16(p) | get16(p + 2) << 16; }

}  // namespace

extern "C" {

uint32_t RankRecordBytes(uint32_t value_bytes) {
  return (is_long(value_bytes) ? kRankLongHeaderBytes : kRankShortHeaderBytes) + padded(value_bytes);
}

uint32_t RankBodyBytes(uint32_t record_bytes) {
  return (2 * kRankShortHeaderBytes + record_bytes + 7) & ~7u;
}

uint8_t* rkgPutBytes(uint8_t* p, uint16_t tag, const void* data, uint32_t length) {
  const uint32_t total = RankRecordBytes(length);
  uint8_t* value = p + kRankShortHeaderBytes;
  if (is_long(length)) {
    put16(p, kRankTagLong);
    put16(p + 2, tag);
    put32(p + 4, total / 4);
    value = p + kRankLongHeaderBytes;
  } else {
    put16(p, tag);
    put16(p + 2, total / 4);
  }
  if (length != 0) memcpy(value, data, length);
  const uint32_t padding = padded(length) - length;
  // A 5-byte value gets three bytes of 3; a multiple of 4 gets none.
  memset(value + length, static_cast<int>(padding), padding);
  return p + total;
}

uint8_t* rkgPutMarker(uint8_t* p, uint16_t tag) { return rkgPutBytes(p, tag, nullptr, 0); }

uint8_t* rkgPutInt(uint8_t* p, uint16_t tag, int32_t value) {
  uint8_t bytes[4];
  put32(bytes, static_cast<uint32_t>(value));
  return rkgPutBytes(p, tag, bytes, sizeof bytes);
}

uint8_t* rkgPutInt64(uint8_t* p, uint16_t tag, uint32_t low, uint32_t high) {
  uint8_t bytes[8];
  put32(bytes, low);
  put32(bytes + 4, high);
  return rkgPutBytes(p, tag, bytes, sizeof bytes);
}

uint8_t* rkgPutString(uint8_t* p, uint16_t tag, const char* text) {
  return rkgPutBytes(p, tag, text, strlen(text) + 1);
}

uint8_t* RankBeginBody(uint8_t* body, uint32_t size) {
  // Goes first because the end marker may take this place: 16 record bytes make a 24-byte body
  // without a gap, while 12 make the same size with a 4-byte gap that keeps the filler.
  memset(body + size - 4, kRankBodyFiller, 4);
  return rkgPutMarker(body, kRankTagStart);
}

uint32_t RankReadRecord(const uint8_t* body, uint32_t length, uint32_t at, RankRecordView* out) {
  // `at` is compared first so that the subtraction cannot wrap.
  if (at > length || length - at < kRankShortHeaderBytes) return 0;
  uint32_t header = kRankShortHeaderBytes;
  uint32_t tag = get16(body + at);
  uint32_t words = get16(body + at + 2);
  if (tag == kRankTagLong) {
    if (length - at < kRankLongHeaderBytes) return 0;
    header = kRankLongHeaderBytes;
    tag = get16(body + at + 2);
    words = get32(body + at + 4);
  }
  // Words counted in 64 bits: a length near 2^32 words must not wrap past the body's end.
  const uint64_t bytes = static_cast<uint64_t>(words) * 4;
  // Refusing a size below the header also catches a length of 0, which would keep a reading loop
  // at the same offset.
  if (bytes < header || bytes > length - at) return 0;
  out->tag = static_cast<uint16_t>(tag);
  out->value = body + at + header;
  out->value_bytes = static_cast<uint32_t>(bytes) - header;
  return at + static_cast<uint32_t>(bytes);
}

int32_t CheckDownloadData(uint32_t length, const uint8_t* body) {
  bool started = false;
  RankRecordView record;
  for (uint32_t at = 0; (at = RankReadRecord(body, length, at, &record)) != 0;) {
    if (record.tag == kRankTagStart) started = true;
    // An end marker ahead of the start marker is passed over.
    if (started && record.tag == kRankTagEnd) return 0;
  }
  RankLog("CheckDownloadData() error.\n");
  return kRankErrMalformed;
}

}  // extern "C"
