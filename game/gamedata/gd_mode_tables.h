// The mode tables (fixed battles, loaded from data by a script command) and the run lists of
// a run of battles, with the field and list accessors scripts use.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/mode_tables.h"

SDK_EXTERN_C_BEGIN

extern ModeRecord GdModeTable0[kModeRecords0];
extern ModeRecord GdModeTable1[kModeRecords1];
extern RunLists GdRunLists;

// Field 0-32 of a record of table 0 or 1 (field 30 the table's record count); 0 for a bad
// table, record or field.
int32_t GdModeField(int32_t kind, int32_t record, int32_t field);
// Copies table 0 or 1 from a data block; another kind copies nothing.
void GdInstallCharTable(int32_t kind, const void* data);
// For the modes 1, 4, 5 and 11: stores `id` as the first id of run row `row`, reads id i of a
// row, and reads stage word i. Other modes, and rows or indexes outside the lists, store
// nothing and read 0.
void GdModeTableSet(int32_t mode, int32_t row, int32_t id);
int32_t GdModeValue(int32_t mode, int32_t row, int32_t i);
int32_t GdModeTableGet(int32_t mode, int32_t i);

SDK_EXTERN_C_END
