// The save image: the record's body scrambled with a drawn key under a 16-bit sum, and the
// stamp that tells one save from another. The loaded image is the first 12,928 bytes of the
// save dialog's data buffer.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/save_record.h"

SDK_EXTERN_C_BEGIN

enum SaveCompareResult : int32_t {
  kSaveCompareNoStamp = 0,
  kSaveCompareSame = 1,
  kSaveCompareOther = 2,
  kSaveCompareBadSum = 3,
};

// Draws after which a key that occurs in the body gives up and the body is stored plain.
enum { kSaveKeyFailures = 1024 };

// The image of the record (in GameSaveImage), carrying the tick and random number of the
// header as its stamp; the record keeps its own stamp.
SaveImage* SaveScramble(void);
// Decodes the image's body into the destination's bytes 32-12,927; the decoded bytes' sum.
uint16_t SaveUnscramble(const SaveImage* image, SaveRecord* destination);
// The loaded image decoded into the scratch record, null without a data buffer or when its
// sum is wrong.
const SaveRecord* SaveDecodeLoaded(void);
int32_t SaveCompareImage(void);
// Copies the loaded image's stamp into the stamp buffer: 1, or 0 without the buffers.
int32_t SaveRememberStamp(void);
// 1 when the loaded image's stamp equals the stamp buffer, 0 when not, -1 without the buffers.
int32_t SaveStampMatches(void);
// The header's tick and random number become the record's stamp.
void SaveCommitStamp(void);
// The clock's tick and a fresh draw of the C library into the header.
void SaveStampNow(void);

SDK_EXTERN_C_END
