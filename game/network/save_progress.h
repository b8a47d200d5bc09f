// The save record's life: a new record, the live options and rankings gathered into it before
// a save, and a loaded image taken back into it and from there into the live records.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/save_record.h"

SDK_EXTERN_C_BEGIN

// "TALVOK7 0.0": a save of another version is not applied.
extern const char kSaveVersionText[kSaveVersionChars + 1];

void SaveInit(void);
void SaveGatherOptions(void);
// SaveGatherOptions without the version text, then SaveStampNow.
SaveRecord* SavePrepare(void);
void SaveApplyOptions(void);
// Takes the loaded image into the record when its sum, version text and size are right;
// the header's tick and random number come from the record's stamp either way. 1.
int32_t SaveApplyImage(void);

SDK_EXTERN_C_END
