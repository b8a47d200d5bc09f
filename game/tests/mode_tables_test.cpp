// The mode tables and run lists recompiled: every field of records written here by the host
// from the shared record, the tables' bounds, and the run rows and stages scripts reach,
// which store nothing and read 0 outside the lists and for other modes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "data_guest.h"
#include "shared/mode_tables.h"

namespace data_test {
namespace {

// Fills mode records on the host, has the guest install them, and reads them back field by field
// through the guest's accessor. record and expected_field state the same numbering twice, once
// through the struct and once from the field number alone, so they must change together. The
// second test drives the run lists through their setter and getters and compares the words in and
// around the lists to catch stray stores.
constexpr u32 kData = GuestCall::kInput + 0x8000;

class ModeTablesTest : public ::testing::Test {
 protected:
  // Record r of a table: every field a value of its own (r x 100 + field), negative in odd
  // records so that the widths' signs show.
  static ModeRecord record(int r) {
    ModeRecord m;
    // Fields 27-29 are not set below and are expected to read 0; the zeroing also keeps stray
    // stack bytes out of the guest.
    std::memset(&m, 0, sizeof m);
    const int sign = r % 2 == 0 ? 1 : -1;
    auto v = [&](int field) { return sign * (r * 100 + field); };
    m.stage = static_cast<int16_t>(v(0));
    m.field_1 = static_cast<int16_t>(v(1));
    m.cpu_level = static_cast<int16_t>(v(2));
    m.field_3 = static_cast<int16_t>(v(3));
    for (int i = 0; i < 6; ++i) m.side_a[i] = static_cast<int16_t>(v(4 + i));
    m.flags_a = static_cast<int32_t>(0x80000000u | static_cast<u32>(r));
    for (int i = 0; i < 6; ++i) m.side_b[i] = static_cast<int16_t>(v(11 + i));
    // Too large for 16 bits even in record 0 (1700000), yet within 32 bits in record 51
    // (511700000).
    m.flags_b = v(17) * 100000;
    for (int i = 0; i < 6; ++i) m.fields_18[i] = static_cast<int16_t>(v(18 + i));
    // These are 8 bits wide, so r x 100 would overflow from record 2 on (224); r + 26 reaches only
    // 77.
    for (int i = 0; i < 3; ++i) m.fields_24[i] = static_cast<int8_t>(sign * (r + 24 + i));
    m.field_31 = static_cast<int16_t>(v(31));
    m.field_32 = static_cast<int16_t>(v(32));
    // Not a value expected of any field, whether read as 238 or as -18.
    m.reserved_59 = 0xEE;
    return m;
  }
  // Record 3, field 5 gives -305, and its field 24 gives -27. Field 30 is not taken from the
  // record: it is the table's row count.
  static int expected_field(int kind, int r, int field) {
    const int sign = r % 2 == 0 ? 1 : -1;
    if (field == 10) return static_cast<int>(0x80000000u | static_cast<u32>(r));
    if (field == 17) return sign * (r * 100 + 17) * 100000;
    if (field >= 24 && field <= 26) return sign * (r + field);
    if (field >= 27 && field <= 29) return 0;
    if (field == 30) return kind == 0 ? 52 : 23;
    return sign * (r * 100 + field);
  }
  // The guest is told the kind and the address but not the count, so count must cover the rows
  // that are read back.
  void install(int kind, int count) {
    std::vector<ModeRecord> records;
    for (int r = 0; r < count; ++r) records.push_back(record(r));
    guest.runtime().memory.copy_in(kData, {reinterpret_cast<const kelprun::u8*>(records.data()), records.size() * sizeof(ModeRecord)});
    guest.call(symbols::sym_GdInstallCharTable, {static_cast<u32>(kind), kData});
  }
  int field(int kind, int r, int f) {
    return static_cast<int>(guest.call(symbols::sym_GdModeField, {static_cast<u32>(kind), static_cast<u32>(r), static_cast<u32>(f)}));
  }
  DataGuest guest;
};

TEST_F(ModeTablesTest, EveryFieldOfBothTables) {
  install(0, 52);
  install(1, 23);
  for (const auto& [kind, count] : std::vector<std::pair<int, int>>{{0, 52}, {1, 23}}) {
    for (int r = 0; r < count; ++r) {
      // ASSERT ends the test at the first mismatch instead of reporting up to 2475 of them.
      for (int f = 0; f <= 32; ++f) ASSERT_EQ(field(kind, r, f), expected_field(kind, r, f)) << kind << ", " << r << ", " << f;
    }
  }
  EXPECT_EQ(field(0, 52, 4), 0);
  EXPECT_EQ(field(1, 23, 0), 0);
  EXPECT_EQ(field(2, 0, 4), 0);
  EXPECT_EQ(field(-1, 0, 4), 0);
  EXPECT_EQ(field(1, 0, 30), 23);
  EXPECT_EQ(field(0, -1, 0), 0);
  EXPECT_EQ(field(0, 3, 33), 0);
  EXPECT_EQ(field(0, 3, -1), 0);
  // Another kind copies nothing.
  const u32 first = guest.word(symbols::sym_GdModeTable0);
  install(5, 52);
  EXPECT_EQ(guest.word(symbols::sym_GdModeTable0), first);
}

TEST_F(ModeTablesTest, RunRowsAndStagesOfTheRunModesOnly) {
  for (const int mode : {1, 4, 5, 11}) {
    guest.call(symbols::sym_GdModeTableSet, {static_cast<u32>(mode), 40, static_cast<u32>(mode + 7)});
    EXPECT_EQ(guest.call(symbols::sym_GdModeValue, {static_cast<u32>(mode), 40, 0}), static_cast<u32>(mode + 7));
  }
  for (const int mode : {0, 2, 3, 6, 7, 12}) {
    guest.call(symbols::sym_GdModeTableSet, {static_cast<u32>(mode), 40, 99});
    EXPECT_EQ(guest.call(symbols::sym_GdModeValue, {static_cast<u32>(mode), 40, 0}), 0u) << mode;
  }
  // Mode 1 stored 8 but reads mode 11's 11 + 7, so the run modes share one list, and the 99s of
  // the other modes left it alone.
  EXPECT_EQ(guest.call(symbols::sym_GdModeValue, {1, 40, 0}), 18u) << "mode 11 stored last";
  const u32 lists = symbols::sym_GdRunLists;
  // A row is three words, so row 3, index 2 is at byte 44. The stages start at 0x1EC = 41 x 12,
  // right after rows 0-40.
  guest.set_word(lists + 12 * 3 + 8, 61);
  guest.set_word(lists + 0x1EC + 4 * 40, 29);
  EXPECT_EQ(guest.call(symbols::sym_GdModeValue, {4, 3, 2}), 61u);
  EXPECT_EQ(guest.call(symbols::sym_GdModeTableGet, {5, 40}), 29u);
  EXPECT_EQ(guest.call(symbols::sym_GdModeTableGet, {6, 40}), 0u);
  // Rows and indexes outside the lists: nothing stored, 0 read.
  std::vector<u32> before;
  // Takes in four words before the lists and four after. Unchecked, row 41 would land on the first
  // stage and row 0xFFFFFFFF would wrap to 12 bytes before the lists.
  for (u32 i = 0; i < sizeof(RunLists) / 4 + 8; ++i) before.push_back(guest.word(lists - 16 + 4 * i));
  for (const u32 row : {41u, 0xFFFFFFFFu, 1000u}) guest.call(symbols::sym_GdModeTableSet, {1, row, 5});
  for (u32 i = 0; i < before.size(); ++i) EXPECT_EQ(guest.word(lists - 16 + 4 * i), before[i]) << "word " << i;
  EXPECT_EQ(guest.call(symbols::sym_GdModeValue, {1, 41, 0}), 0u);
  EXPECT_EQ(guest.call(symbols::sym_GdModeValue, {1, 0, 3}), 0u);
  EXPECT_EQ(guest.call(symbols::sym_GdModeValue, {1, 0, 0xFFFFFFFFu}), 0u);
  EXPECT_EQ(guest.call(symbols::sym_GdModeTableGet, {1, 41}), 0u);
  EXPECT_EQ(guest.call(symbols::sym_GdModeTableGet, {1, 0xFFFFFFFFu}), 0u);
}

}  // namespace
}  // namespace data_test
