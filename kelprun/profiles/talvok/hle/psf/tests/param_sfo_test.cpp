/*
 * Checks the map reader and the writer against each other, against fixed bytes and against
 * hand-built damaged files. Maps made by the small value helpers go through write_param_sfo and
 * back, while raw images with chosen offsets, counts and formats go straight to read_param_sfo.
 * The expected numbers follow from the layout: a 20-byte header, 16 bytes an index entry, then
 * keys and data.
 */
#include "talvok/psf/param_sfo.h"

#include <gtest/gtest.h>

#include "support/psf_builder.h"
#include "support/temp_dir.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u8;
using test_support::build_raw_psf;
using test_support::RawPsfEntry;

// The span borrows the string's storage. A temporary argument lives until the full expression
// ends, which is long enough for a read_param_sfo call in the same expression, since the map owns
// its copies.
std::span<const u8> as_bytes(const std::string& text) {
  return {reinterpret_cast<const u8*>(text.data()), text.size()};
}

// These helpers fill SfoValue by position (kind, integer, text, bytes, max_length), so reordering
// its fields would break them.
SfoValue integer(u32 value, u32 max) { return {SfoKind::kInteger, value, {}, {}, max}; }
SfoValue string(std::string text, u32 max) { return {SfoKind::kString, 0, std::move(text), {}, max}; }
SfoValue bytes(std::vector<u8> data, u32 max) { return {SfoKind::kBytes, 0, {}, std::move(data), max}; }

// Blanks may stand between byte pairs but not inside one. Adjacent literals join without a blank,
// which is harmless while each holds whole pairs.
std::vector<u8> from_hex(std::string_view hex) {
  std::vector<u8> out;
  for (std::size_t i = 0; i + 1 < hex.size();) {
    if (hex[i] == ' ') { ++i; continue; }
    out.push_back(static_cast<u8>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    i += 2;
  }
  return out;
}

TEST(ParamSfo, WritesTheGoldenBytesOfASmallMapAndReadsThemBackStable) {
  // The index ends at 20 + 3 × 16 = 68 (0x44), where the keys start. They take 2 + 3 + 2 = 7
  // bytes, padded to 8, so the data starts at 76 (0x4C). "hi" has a used length of 3 because its
  // NUL counts.
  const SfoMap map = {{"A", integer(7, 4)}, {"BC", string("hi", 4)}, {"D", bytes({1, 2}, 4)}};
  const std::vector<u8> golden = from_hex(
      "00505346 01010000 44000000 4C000000 03000000"
      "0000 0404 04000000 04000000 00000000"
      "0200 0402 03000000 04000000 04000000"
      "0500 0400 02000000 04000000 08000000"
      "41004243 00440000"
      "07000000 68690000 01020000");
  const auto written = write_param_sfo(map);
  ASSERT_TRUE(written);
  EXPECT_EQ(*written, golden);
  const SfoMap read = read_param_sfo(*written);
  EXPECT_EQ(read, map);
  EXPECT_EQ(write_param_sfo(read), written);
}

TEST(ParamSfo, WriterCutsValuesToTheirMaximumButKeepsIntegersWhole) {
  // The cases cover a text longer than its room, a text with no room at all, raw bytes cut without
  // a NUL, and an integer whose maximum is below its four bytes.
  const SfoMap map = {{"LONG", string(std::string(200, 'x'), 128)},
                      {"NONE", string("gone", 0)},
                      {"RAW", bytes({1, 2, 3, 4, 5, 6}, 4)},
                      {"SHORT", integer(0x11223344, 2)}};
  const auto written = write_param_sfo(map);
  ASSERT_TRUE(written);
  const SfoMap read = read_param_sfo(*written);
  EXPECT_EQ(read.at("LONG").text, std::string(127, 'x'));
  EXPECT_EQ(read.at("LONG").max_length, 128u);
  EXPECT_EQ(read.at("NONE").text, "");
  EXPECT_EQ(read.at("RAW").bytes, (std::vector<u8>{1, 2, 3, 4}));
  // An integer keeps its four bytes whatever maximum it was given, and reads back whole.
  EXPECT_EQ(read.at("SHORT").integer, 0x11223344u);
  // The maximum of 2 was raised to 4 in the file, so the map read back differs here from the one
  // written.
  EXPECT_EQ(read.at("SHORT").max_length, 4u);
  // LONG, the first entry: its used length counts 127 characters and the NUL.
  EXPECT_EQ((*written)[24] | (*written)[25] << 8, 128);
}

// A short integer in front of other entries used to be written without its value, and read back
// as whatever bytes followed it.
TEST(ParamSfo, AShortIntegerBeforeOtherEntriesKeepsItsValue) {
  // Both integers ask for one byte but take four, which puts the values at data offsets 0, 4 and
  // 8.
  const SfoMap map = {{"A", integer(0x46535000, 1)}, {"B", integer(0x4500, 1)}, {"C", string("x", 2)}};
  const auto written = write_param_sfo(map);
  ASSERT_TRUE(written);
  const SfoMap read = read_param_sfo(*written);
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read.at("A").integer, 0x46535000u);
  EXPECT_EQ(read.at("B").integer, 0x4500u);
  EXPECT_EQ(read.at("C").text, "x");
  // The raised maximums are now part of the map, so a second write gives the same bytes.
  EXPECT_EQ(write_param_sfo(read), written);
}

TEST(ParamSfo, AnEmptyMapIsAHeaderAlone) {
  const auto written = write_param_sfo({});
  ASSERT_TRUE(written);
  // With no entries, both tables start at 20 (0x14), exactly the file's size. The reader accepts a
  // table start equal to the size.
  EXPECT_EQ(*written, from_hex("00505346 01010000 14000000 14000000 00000000"));
  EXPECT_TRUE(read_param_sfo(*written).empty());
}

TEST(ParamSfo, WriterRefusesKeyOffsetsPastSixteenBitsAndFilesPastTheLimit) {
  SfoMap keys;
  // 65 keys of 1024 characters: the last one would start at 64 × 1025 = 65600.
  for (int i = 0; i < 65; ++i) {
    // The two last characters make each key distinct and keep the keys in the order they are made:
    // i = 64 ends in "Cm", which sorts last.
    keys[std::string(1022, 'a') + static_cast<char>('A' + i / 26) + static_cast<char>('a' + i % 26)] =
        integer(1, 4);
  }
  EXPECT_FALSE(write_param_sfo(keys));
  keys.erase(std::prev(keys.end()));
  EXPECT_TRUE(write_param_sfo(keys));  // the 64th key starts at 63 × 1025 = 64575

  // The room counts, not the data: an empty value with this maximum needs 20 + 16 + 4 bytes more
  // than the limit allows.
  EXPECT_FALSE(write_param_sfo({{"BIG", bytes({}, static_cast<u32>(kMaxParamSfoSize))}}));
  EXPECT_TRUE(write_param_sfo({{"BIG", bytes({}, 4096)}}));
}

// Tail used below: "KEY\0" at 0, "value\0" at 4.
const std::string kTail = std::string("KEY\0value\0", 10);

// One file with a single index entry: the tables and count go into its header, and `entry` holds
// key offset, format, used length and data offset.
struct RawCase {
  const char* name;
  u32 key_table;  // one entry: the tail starts at 36
  u32 data_table;
  u32 count;
  RawPsfEntry entry;
  const char* expected;  // KEY's text, or nullptr when the file reads as empty
};

class RawParamSfo : public ::testing::TestWithParam<RawCase> {};

TEST_P(RawParamSfo, ReadsOnlyInsideTheBytes) {
  const RawCase& c = GetParam();
  const SfoMap read = read_param_sfo(as_bytes(build_raw_psf(c.key_table, c.data_table, c.count, {c.entry}, kTail)));
  // A refused file and a file whose entries were all skipped both give an empty map, so this check
  // does not tell them apart.
  if (c.expected == nullptr) {
    EXPECT_TRUE(read.empty());
  } else {
    ASSERT_EQ(read.count("KEY"), 1u);
    EXPECT_EQ(read.at("KEY").text, c.expected);
  }
}

// The file is 36 + 10 = 46 bytes long. A count of 2 needs 52 bytes of header and index, so the
// whole file is refused. 0x10000000 entries of 16 bytes would come to 0 in 32 bits, and 0xFFFFFF24
// + 0x104 to 40, the real value's place; in 64 bits both lie far outside.
INSTANTIATE_TEST_SUITE_P(
    Cases, RawParamSfo,
    ::testing::Values(
        RawCase{"plain", 36, 40, 1, {0, 0x0204, 6, 0}, "value"},
        // build_raw_psf writes the used length as the maximum too.
        RawCase{"text_cut_at_its_maximum", 36, 40, 1, {0, 0x0204, 3, 0}, "val"},
        RawCase{"data_offset_past_the_end", 36, 40, 1, {0, 0x0204, 6, 0x1000}, nullptr},
        RawCase{"key_offset_past_the_end", 36, 40, 1, {0x1000, 0x0204, 6, 0}, nullptr},
        RawCase{"data_sum_wraps_in_32_bits", 36, 0xFFFFFF24u, 1, {0, 0x0204, 6, 0x104}, nullptr},
        RawCase{"count_beyond_the_bytes", 36, 40, 2, {0, 0x0204, 6, 0}, nullptr},
        RawCase{"count_whose_table_wraps_in_32_bits", 36, 40, 0x10000000u, {0, 0x0204, 6, 0}, nullptr},
        RawCase{"key_table_past_the_end", 0x1000, 40, 1, {0, 0x0204, 6, 0}, nullptr},
        RawCase{"data_table_past_the_end", 36, 0x1000, 1, {0, 0x0204, 6, 0}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParamSfo, SkipsWhatItCannotReadAndKeepsTheLaterOfTwoEqualKeys) {
  const std::string tail = std::string("KEY\0\0\0\0\0", 8) + std::string("\x01\x02\x03\x04\x05", 5);
  // Both entries name the key at offset 0, with data starting at 60 and 61. The first reads as
  // 0x04030201, and the second, from bytes 02 03 04 05, replaces it.
  const std::string psf = build_raw_psf(
      52, 60, 2,
      {{0, 0x0404, 4, 0}, {0, 0x0404, 4, 1}}, tail);
  const SfoMap read = read_param_sfo(as_bytes(psf));
  ASSERT_EQ(read.count("KEY"), 1u);
  EXPECT_EQ(read.at("KEY").integer, 0x05040302u);

  // The data starts at 76 in a file of 79 bytes, so the second entry's 100 bytes exceed a room of
  // 3. The first entry's key offset, 4, lands on a NUL.
  const std::string skipped = build_raw_psf(
      68, 76, 3, {{4, 0x0404, 4, 0}, {0, 0x0004, 100, 0}, {0, 0x9999, 4, 0}},
      std::string("KEY\0\0\0\0\0", 8) + std::string("\x01\x02\x03", 3));
  // An empty key, bytes reaching past the end, an unknown format: nothing is kept, but the
  // file is no failure either.
  EXPECT_TRUE(read_param_sfo(as_bytes(skipped)).empty());
}

TEST(ParamSfo, AKeptMaximumIsBoundedByTheRoomToTheEnd) {
  RawPsfEntry entry{0, 0x0004, 2, 0};
  std::string psf = build_raw_psf(36, 40, 1, {entry}, kTail);
  // The first entry's maximum stands at 20 + 8 = 28, low byte first, so these four bytes make
  // 0x7FFFFFFF.
  psf[28] = '\xFF';  // the maximum length field: 0xFFFF00xx
  psf[29] = '\xFF';
  psf[30] = '\xFF';
  psf[31] = '\x7F';
  const SfoMap read = read_param_sfo(as_bytes(psf));
  ASSERT_EQ(read.count("KEY"), 1u);
  // The value starts at 40 in a file of 46 bytes, which leaves 6.
  EXPECT_EQ(read.at("KEY").max_length, 6u);
  const auto written = write_param_sfo(read);
  ASSERT_TRUE(written);
  // The rewrite takes 20 + 16 + 4 + 6 = 46 bytes; the unbounded maximum would have made the writer
  // refuse the map.
  EXPECT_LT(written->size(), 64u);
}

TEST(ParamSfo, RejectsWhatIsNoPsf) {
  std::string psf = test_support::build_psf({{"KEY", std::string("value")}});
  EXPECT_EQ(sfo_string(read_param_sfo(as_bytes(psf)), "KEY"), "value");
  psf[0] = 'X';  // unlike the disc check's reader, byte 0 belongs to the magic
  EXPECT_TRUE(read_param_sfo(as_bytes(psf)).empty());
  EXPECT_TRUE(read_param_sfo(as_bytes(psf.substr(0, 19))).empty());
}

TEST(ParamSfo, ReadsAHostFileUpToTheLimit) {
  const test_support::TempDir dir;
  const auto written = write_param_sfo({{"TITLE", string("Save", 128)}, {"PARENTAL_LEVEL", integer(5, 4)}});
  const auto path = dir.write_file("PARAM.SFO", std::string(written->begin(), written->end()));
  const SfoMap read = read_param_sfo(path);
  EXPECT_EQ(sfo_string(read, "TITLE"), "Save");
  EXPECT_EQ(sfo_string(read, "PARENTAL_LEVEL"), "");  // an integer is no text
  EXPECT_EQ(sfo_string(read, "MISSING"), "");
  EXPECT_TRUE(read_param_sfo(dir.path() / "MISSING.SFO").empty());
  std::string oversized(written->begin(), written->end());
  // The front is still a valid PSF, so it is the size, one byte over the limit, that makes the
  // reader refuse it.
  oversized.resize(kMaxParamSfoSize + 1);
  EXPECT_TRUE(read_param_sfo(dir.write_file("BIG.SFO", oversized)).empty());
}

}  // namespace
}  // namespace talvok
