/*
 * Holds the fixed-battle tables and the run lists, and lets callers address them by number instead
 * of by member. Records arrive as one block through GdInstallCharTable and are read back field by
 * field. Bad numbers read as 0, so a caller cannot tell them from a stored 0.
 */
#include "gamedata/gd_mode_tables.h"

#include "core/base/pin.h"
#include "sdk/string.h"

GAME_PIN(RUN_LISTS) RunLists GdRunLists;
GAME_PIN(MODE_TABLE_0) ModeRecord GdModeTable0[kModeRecords0];
GAME_PIN(MODE_TABLE_1) ModeRecord GdModeTable1[kModeRecords1];

namespace {

constexpr int32_t kLastField = 32;
constexpr int32_t kCountField = 30;

// An unknown kind gives a null table and a count of 0; callers test the pointer before using
// either.
ModeRecord* table_of(int32_t kind, int32_t& count) {
  count = kind == 0 ? kModeRecords0 : (kind == 1 ? kModeRecords1 : 0);
  return kind == 0 ? GdModeTable0 : (kind == 1 ? GdModeTable1 : nullptr);
}

bool run_mode(int32_t mode) { return mode == 1 || mode == 4 || mode == 5 || mode == 11; }

bool in_list(int32_t index, int32_t size) { return index >= 0 && index < size; }

// Expects a field of 0-32, which GdModeField checks. The tests ascend and each relies on the ones
// before it: field 12 passes the first three and reads side_b[1].
int32_t field_of(const ModeRecord& r, int32_t field, int32_t count) {
  if (field <= 3) {
    const int16_t words[4] = {r.stage, r.field_1, r.cpu_level, r.field_3};
    return words[field];
  }
  if (field <= 9) return r.side_a[field - 4];
  if (field == 10) return r.flags_a;
  if (field <= 16) return r.side_b[field - 11];
  if (field == 17) return r.flags_b;
  if (field <= 23) return r.fields_18[field - 18];
  if (field <= 26) return r.fields_24[field - 24];
  // The count is not stored in the record, so it is handed in from table_of.
  if (field == kCountField) return count;
  if (field == 31) return r.field_31;
  if (field == 32) return r.field_32;
  return 0;  // fields 27-29
}

}  // namespace

extern "C" {

int32_t GdModeField(int32_t kind, int32_t record, int32_t field) {
  int32_t count;
  const ModeRecord* const table = table_of(kind, count);
  if (table == nullptr || !in_list(record, count) || field < 0 || field > kLastField) return 0;
  return field_of(table[record], field, count);
}

void GdInstallCharTable(int32_t kind, const void* data) {
  int32_t count;
  ModeRecord* const table = table_of(kind, count);
  // The full table is copied, whatever the block's size, so `data` must hold that table's complete
  // record count in the layout of ModeRecord.
  if (table != nullptr) memcpy(table, data, count * sizeof(ModeRecord));
}

// The other ids of the row keep their values.
void GdModeTableSet(int32_t mode, int32_t row, int32_t id) {
  if (run_mode(mode) && in_list(row, kRunRows)) GdRunLists.rows[row][0] = id;
}

int32_t GdModeValue(int32_t mode, int32_t row, int32_t i) {
  return run_mode(mode) && in_list(row, kRunRows) && in_list(i, kRunRowIds) ? GdRunLists.rows[row][i] : 0;
}

int32_t GdModeTableGet(int32_t mode, int32_t i) {
  return run_mode(mode) && in_list(i, kRunRows) ? GdRunLists.stages[i] : 0;
}

}
