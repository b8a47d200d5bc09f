// The result records of the ranking operations, filled from a response's records. Texts point
// into the response body (null when the record was absent or had no value); date-times are
// six u16 (year, month, day, hour, minute, second).
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum RankOperation {
  kRankOpLogin = 0,
  kRankOpRegScore = 1,
  kRankOpUploadData = 2,
  kRankOpGetEula = 3,
  kRankOpGetInfo = 4,
  kRankOpGetBoardList = 5,
  kRankOpGetScoreList = 6,
  kRankOpGetServerTime = 7,
};

struct RankDateTime {
  uint16_t year, month, day, hour, minute, second;
};

struct RankLoginResult {
  int32_t code;
  int32_t value;     // 0x2020
  const char* text;  // 0x2030
};

struct RankRegScoreResult {
  int32_t code;
  int32_t value_a;  // 0x4270
  int32_t value_b;  // 0x42A0
};

struct RankEulaResult {
  int32_t code;
  int32_t licence;      // 0x1050
  int32_t value;        // 0x1000
  int32_t text_length;  // 0x1030
  const char* text;     // 0x1020, or 0x1040
};

struct RankServerTime {
  int32_t code;
  RankDateTime time;  // 0x5000
};

struct RankInfoItem {
  const char* text_a;  // 0x3030
  const char* text_b;  // 0x3040
};

struct RankInfoList {
  int32_t code;
  int32_t count;  // 0x3000
  RankInfoItem items[1];
};

struct RankBoardGroup {
  int32_t value;
  RankDateTime from, to;
};

struct RankBoard {
  const char* name;      // 0x4140
  const char* texts[3];  // 0x4150-0x4152
  RankBoardGroup groups[4];  // 0x4170-0x417B
  const char* text;      // 0x4180
  int32_t value;         // 0x4190
  const char* texts_a[5];  // 0x41A0-0x41A4
  int32_t values_b[5];     // 0x41B0-0x41B4
  int32_t values_c[5];     // 0x41C0-0x41C4
  const char* texts_d[5];  // 0x41D0-0x41D4
  int32_t values_e[5];     // 0x41E0-0x41E4
  int32_t values_f[5];     // 0x41F0-0x41F4
};

struct RankBoardList {
  int32_t code;
  int32_t count;  // 0x4100
  int32_t value;  // 0x4110
  RankBoard boards[1];
};

struct RankScoreEntry {
  int32_t value;            // 0x4270
  const char* texts[5];     // 0x0020, 0x0030, 0x4280, 0x0040, 0x4290
  int64_t values[10];       // 0x4500-0x4509
  const char* value_texts[10];  // 0x4600-0x4609
};

struct RankScoreList {
  int32_t code;
  int32_t count;     // 0x4200
  int32_t value;     // 0x4210
  int32_t own_flag;  // 0x4220
  RankScoreEntry own;  // between 0x4230 and 0x4240
  int32_t value_b;   // 0x42A0
  const char* text;  // 0x42B0
  RankScoreEntry entries[1];
};

static_assert(sizeof(RankLoginResult) == 12 && sizeof(RankRegScoreResult) == 12);
static_assert(sizeof(RankEulaResult) == 20 && sizeof(RankServerTime) == 16);
static_assert(sizeof(RankBoard) == 256 && sizeof(RankScoreEntry) == 144);

// Reads a response body of `length` bytes (already checked by CheckDownloadData) into a
// result record allocated with rkgMemAlloc, stored in *out. 0; -101; -104 for a record that
// is not of its field's kind, a text that does not end in its record or a count the body
// cannot hold; -108, -109 or -110 for more items than announced; -111 for a licence text
// that does not match its digest; a temporary password's own code.
int32_t RankReadResponse(int32_t operation, uint8_t* body, uint32_t length, void** out);

SDK_EXTERN_C_END
