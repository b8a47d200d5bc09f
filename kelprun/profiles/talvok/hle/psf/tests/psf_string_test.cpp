/*
 * Checks the direct text lookup on well-formed files and on raw ones whose fields point outside
 * the bytes. Unlike the map reader, this lookup ignores byte 0 and tolerates a count larger than
 * the index, so several inputs refused there give a value here. A failed lookup shows as an empty
 * text.
 */
#include "talvok/psf/param_sfo.h"

#include <gtest/gtest.h>

#include "support/psf_builder.h"

namespace talvok {
namespace {

using test_support::build_psf;
using test_support::build_raw_psf;
using test_support::RawPsfEntry;

// Passing the size along with the pointer keeps embedded NULs, which PSF bytes are full of.
std::string read(const std::string& bytes, std::string_view key) {
  return read_psf_string(std::span(reinterpret_cast<const kelprun::u8*>(bytes.data()), bytes.size()), key);
}

TEST(ReadPsfString, FindsTextValuesByExactKey) {
  const std::string psf = build_psf({{"DISC_ID", std::string("QXRV52804")},
                                     {"APP_VER", std::string("01.01")},
                                     {"PARENTAL_LEVEL", kelprun::u32{5}}});
  EXPECT_EQ(read(psf, "DISC_ID"), "QXRV52804");
  EXPECT_EQ(read(psf, "APP_VER"), "01.01");
  EXPECT_EQ(read(psf, "PARENTAL_LEVEL"), "");  // an integer is no text
  // A key must match in full: neither a prefix nor another letter case finds DISC_ID.
  EXPECT_EQ(read(psf, "DISC"), "");
  EXPECT_EQ(read(psf, "disc_id"), "");
}

TEST(ReadPsfString, RejectsWhatIsNoPsf) {
  std::string psf = build_psf({{"DISC_ID", std::string("QXRV52804")}});
  std::string other_first_byte = psf;
  other_first_byte[0] = 'X';  // byte 0 is not part of the check
  EXPECT_EQ(read(other_first_byte, "DISC_ID"), "QXRV52804");
  std::string bad_magic = psf;
  bad_magic[2] = 'Q';
  EXPECT_EQ(read(bad_magic, "DISC_ID"), "");
  // 19 bytes is one short of a header, so nothing is decoded.
  EXPECT_EQ(read(psf.substr(0, 19), "DISC_ID"), "");
  EXPECT_EQ(read("", "DISC_ID"), "");
}

// Tail layout used below: "DISC_ID\0" at 0, "QXRV52804\0" at 8.
const std::string kDiscIdTail = std::string("DISC_ID\0QXRV52804\0", 18);

// One raw file and the text DISC_ID should give, where an empty text stands for no usable entry.
struct RawStringCase {
  const char* name;
  kelprun::u32 key_table;  // the tail starts at 36, its value at 44
  kelprun::u32 data_table;
  kelprun::u32 count;
  RawPsfEntry entry;
  const char* expected;
};

class RawPsf : public ::testing::TestWithParam<RawStringCase> {};

TEST_P(RawPsf, ReadsOnlyInsideTheBytes) {
  const RawStringCase& c = GetParam();
  const std::string psf = build_raw_psf(c.key_table, c.data_table, c.count, {c.entry}, kDiscIdTail);
  EXPECT_EQ(read(psf, "DISC_ID"), c.expected);
}

// The file is 36 + 18 = 54 bytes long, so a value at 44 may use 10 bytes, and 11 is one too many.
// In 32 bits, 0xFFFFFF24 + 0x108 would wrap to 44, 0xFFFFFFF0 + 0x34 to 36, and 44 + 0xFFFFFFF0 to
// 28, each back inside the file. The huge count does no harm because entry 0 already matches,
// while a count of zero hides that same entry.
INSTANTIATE_TEST_SUITE_P(
    Cases, RawPsf,
    ::testing::Values(
        RawStringCase{"plain", 36, 44, 1, {0, 0x0204, 10, 0}, "QXRV52804"},
        RawStringCase{"value_shorter_than_its_text", 36, 44, 1, {0, 0x0204, 4, 0}, "QXRV"},
        RawStringCase{"integer_format", 36, 44, 1, {0, 0x0404, 4, 0}, ""},
        RawStringCase{"value_reaches_one_past_end", 36, 44, 1, {0, 0x0204, 11, 0}, ""},
        RawStringCase{"value_offset_outside", 36, 44, 1, {0, 0x0204, 4, 0x1000}, ""},
        RawStringCase{"key_offset_outside", 36, 44, 1, {0x1000, 0x0204, 10, 0}, ""},
        // Offsets whose 32-bit sums wrap back into the bytes: a 64-bit sum points outside.
        RawStringCase{"data_sum_wraps_in_32_bits", 36, 0xFFFFFF24u, 1, {0, 0x0204, 10, 0x108}, ""},
        RawStringCase{"key_sum_wraps_in_32_bits", 0xFFFFFFF0u, 44, 1, {0x34, 0x0204, 10, 0}, ""},
        RawStringCase{"length_sum_wraps_in_32_bits", 36, 44, 1, {0, 0x0204, 0xFFFFFFF0u, 0}, ""},
        RawStringCase{"count_beyond_the_bytes", 36, 44, 0xFFFFFFFFu, {0, 0x0204, 10, 0}, "QXRV52804"},
        RawStringCase{"count_zero", 36, 44, 0, {0, 0x0204, 10, 0}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvok
