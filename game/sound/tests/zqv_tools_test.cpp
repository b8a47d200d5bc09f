// The zqv library's tools in both builds (recompiled and under qemu-mipsel, the same answers)
// against host models: configuration texts, name matching, the pitch tables and conversion,
// parameter blocks, the wave geometry and the random generator.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "game_zqv_tools_program_program.h"
#include "support/guest_program_run.h"
#include "zqv_config_model.h"

namespace zqv_test {
namespace {

using kelprun::u32;
using kelprun::u8;

// Each number goes out as one word ahead of its operands, so the values are part of the input
// format; kEnd is added by answers(), not by the tests.
enum Request : u32 { kConf = 1, kWild, kTables, kPitch, kParams, kGeometry, kRand, kEnd };

// Builds the byte stream that both builds read. The writers return the object so that requests
// chain, and each one leaves the length a multiple of 4.
class Input {
 public:
  Input& word(u32 value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<u8>(value >> (8 * i)));
    return *this;
  }
  Input& text(const std::string& value) {
    // The length counts the text alone, not its padding: "zqv-a" gives the word 5, five bytes and
    // three zeros, 12 bytes in all.
    word(static_cast<u32>(value.size()));
    bytes.insert(bytes.end(), value.begin(), value.end());
    while (bytes.size() % 4 != 0) bytes.push_back(0);
    return *this;
  }
  Input& half_words(const std::array<int16_t, 14>& values) {
    for (int16_t v : values) {
      bytes.push_back(static_cast<u8>(v));
      bytes.push_back(static_cast<u8>(static_cast<uint16_t>(v) >> 8));
    }
    return *this;
  }
  std::vector<u8> bytes;
};

// The program's answers to the input, the same in both builds.
std::vector<u32> answers(Input input) {
  input.word(kEnd);
  const auto run = test_support::run_recompiled(game_zqv_tools_program_program(), {}, 100000000,
                                                input.bytes);
  EXPECT_EQ(run.stop_reason, test_support::kThreadReturned);
  const std::vector<u8> qemu =
      test_support::qemu_output(TALVOK_QEMU_MIPSEL, GAME_ZQV_TOOLS_PROGRAM_LINUX_ELF, input.bytes);
  EXPECT_EQ(qemu, run.result) << "recompiled and qemu-mipsel differ";
  std::vector<u32> words(run.result.size() / 4);
  std::memcpy(words.data(), run.result.data(), words.size() * 4);
  // The first word counts the answers behind it, so of 3 words it can be at most 2. A failure here
  // returns an empty vector, which the size check in each test stops on before anything is
  // indexed.
  if (words.empty() || words[0] >= words.size()) {
    ADD_FAILURE() << "no answer count";
    return {};
  }
  return std::vector<u32>(words.begin() + 1, words.begin() + 1 + words[0]);
}

struct ConfCase {
  const char* name;
  std::string text;
  std::string key;
  int expected;  // with the default 99
};

// The configuration lookups: every answer equals the host parser's and the case's.
TEST(ZqvTools, ConfigurationTextsReadAsTheHostParser) {
  const std::string long_value(1100, '7');
  // A missing key gives the default 99, but a key that is present without a number gives 0. A byte
  // like 0x81 takes the next byte with it, so the ';' after one separates nothing and the zqv-a=3
  // behind it is no entry of its own. Values are cut to 15 characters: 123456789012345678 is read
  // as 123456789012345, which wraps in 32 bits to -2045911175.
  const std::vector<ConfCase> cases = {
      {"empty text", "", "zqv-a", 99},
      {"semicolons", "zqv-a=1;zqv-b=2", "zqv-b", 2},
      {"CR LF", "zqv-a=1\r\nzqv-b=2\r\n", "zqv-b", 2},
      {"blank lines", "zqv-a=1\n \n\t\n\nzqv-b = 3 \n", "zqv-b", 3},
      {"blanks round key and =", "  zqv-a \t=\t 17  ", "zqv-a", 17},
      {"no =", "zqv-a;zqv-a=5", "zqv-a", 0},
      {"hex", "zqv-a=0x1F", "zqv-a", 0},
      {"digits then letters", "zqv-a=12abc", "zqv-a", 12},
      {"repeated key", "zqv-a=1;zqv-a=2", "zqv-a", 1},
      {"negative", "zqv-a=-40", "zqv-a", -40},
      {"plus", "zqv-a=+7", "zqv-a", 7},
      {"case matters", "ZQV-A=1", "zqv-a", 99},
      {"two-byte character before ;", "zqv-x=\x81;zqv-a=3", "zqv-a", 99},
      {"two-byte character in a value", "zqv-a=\x82;4;zqv-a=6", "zqv-a", 0},
      {"lead byte last", "zqv-a=5\x81", "zqv-a", 5},
      {"lead byte last in a key", "zqv-a\x81", "zqv-a", 0},
      {"empty entries", ";;\n;zqv-a=8;", "zqv-a", 8},
      {"empty key", "=5;zqv-a=6", "zqv-a", 6},
      {"inner blank", "zqv a=1", "zqv a", 1},
      {"value over 15 characters", "zqv-a=0000000000000001234", "zqv-a", 0},
      {"long digits wrap", "zqv-a=123456789012345678", "zqv-a", static_cast<int>(123456789012345u)},
      {"entry over 1023", "zqv-long=" + long_value + ";zqv-a=4", "zqv-a", 4},
      {"cut entry's value", "zqv-long=" + long_value, "zqv-long", static_cast<int>(777777777777777u)},
      {"game text", "zqv-psp-at3-nslot=2\n", "zqv-psp-at3-nslot", 2},
  };
  Input input;
  for (const ConfCase& c : cases) input.word(kConf).text(c.text).text(c.key).word(99);
  const std::vector<u32> words = answers(input);
  ASSERT_EQ(words.size(), 2 * cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const int value = static_cast<int>(words[2 * i]);
    EXPECT_EQ(value, cases[i].expected);
    EXPECT_EQ(static_cast<int>(words[2 * i + 1]), value) << "also stored";
    EXPECT_EQ(config_value(cases[i].text, cases[i].key).value_or(99), value) << "host parser";
  }
}

// The matcher as the recursion defines it, memoised.
bool host_match(const std::string& p, const std::string& n) {
  // One cell per pattern and name position, ends included; -1 means not yet known, 0 and 1 are
  // results. Without it the pattern of nine stars against 200 letters would try the same positions
  // an enormous number of times.
  std::vector<std::vector<int>> memo(p.size() + 1, std::vector<int>(n.size() + 1, -1));
  std::function<bool(std::size_t, std::size_t)> match = [&](std::size_t i, std::size_t j) -> bool {
    int& m = memo[i][j];
    if (m >= 0) return m != 0;
    bool r;
    // The star is tried before the end of the name is tested, so "*" still matches "": it stands
    // for nothing and both strings end together.
    if (i == p.size()) r = j == n.size();
    else if (p[i] == '*') r = match(i + 1, j) || (j < n.size() && match(i, j + 1));
    else if (j == n.size()) r = false;
    else r = (p[i] == '?' || p[i] == n[j]) && match(i + 1, j + 1);
    m = r ? 1 : 0;
    return r;
  };
  return match(0, 0);
}

TEST(ZqvTools, WildMatchAgreesWithTheRecursionOnRandomPairs) {
  // These stay in front, as the last check of the test reads the first four bits by position.
  std::vector<std::pair<std::string, std::string>> pairs = {
      {"a*c", "abbc"}, {"*", ""}, {"a?c", "ac"}, {"abc", "ABC"},
      {"*a*a*a*a*a*a*a*a*b", std::string(200, 'a')}};
  std::mt19937 random(5000);
  while (pairs.size() < 5000) {
    std::string p, n;
    const int pl = static_cast<int>(random() % 9), nl = static_cast<int>(random() % 9);
    for (int i = 0; i < pl; ++i) p += "ab*?c"[random() % 5];
    for (int i = 0; i < nl; ++i) n += "abc"[random() % 3];
    pairs.emplace_back(p, n);
  }
  Input input;
  input.word(kWild).word(static_cast<u32>(pairs.size()));
  for (const auto& [p, n] : pairs) input.text(p).text(n);
  const std::vector<u32> bits = answers(input);
  // One bit per pair, lowest first: 5000 pairs need 157 words, and pair 37 is bit 5 of word 1.
  ASSERT_EQ(bits.size(), (pairs.size() + 31) / 32);
  for (std::size_t i = 0; i < pairs.size(); ++i)
    ASSERT_EQ(((bits[i / 32] >> (i % 32)) & 1) != 0, host_match(pairs[i].first, pairs[i].second))
        << "'" << pairs[i].first << "' '" << pairs[i].second << "'";
  EXPECT_EQ(bits[0] & 0xF, 0x3u) << "a*c~abbc, *~'', not a?c~ac, not abc~ABC";
}

// 4096 stands for a ratio of 1, so 12 steps up give 8192 and 12 steps down give 2048.
int semitone(int k) { return static_cast<int>(std::floor(4096.0 * std::exp2(k / 12.0))); }
// 1536 is 12 * 128, so one step here is 1/128 of a semitone.
int fine(int f) { return static_cast<int>(std::floor(4096.0 * std::exp2(f / 1536.0))); }

TEST(ZqvTools, PitchTablesAndRatiosFollowDoublePrecision) {
  // The first five are checked against fixed answers at the end, so their order matters; 7000 and
  // -7000 lie beyond the clamp.
  std::vector<int> pitches = {0, 1536, -1536, 7000, 6144, -6144, -7000, 127, -127, 128, -1};
  std::mt19937 random(7);
  while (pitches.size() < 1500) pitches.push_back(static_cast<int>(random() % 14001) - 7000);
  Input input;
  // The tables come first in the answers, 97 + 256 words, so the ratio of pitch i is at 353 + i.
  input.word(kTables).word(kPitch).word(static_cast<u32>(pitches.size()));
  for (int p : pitches) input.word(static_cast<u32>(p));
  const std::vector<u32> words = answers(input);
  ASSERT_EQ(words.size(), 97 + 256 + pitches.size());
  for (int k = -48; k <= 48; ++k) EXPECT_EQ(static_cast<int>(words[k + 48]), semitone(k)) << k;
  for (int f = -128; f < 128; ++f) EXPECT_EQ(static_cast<int>(words[97 + f + 128]), fine(f)) << f;
  for (std::size_t i = 0; i < pitches.size(); ++i) {
    // 6144 is 48 * 128, which ends exactly on the last semitone of the table.
    const int p = std::clamp(pitches[i], -6144, 6144);
    // The magnitude is split and the sign put back on both parts, so -129 uses fine(-1) and
    // semitone(-1), not the fine(127) and semitone(-2) that splitting the negative number would
    // give. 1536 splits into 0 and 12, and 4096 * 8192 >> 12 is 8192.
    const int m = std::abs(p), s = p < 0 ? -1 : 1;
    ASSERT_EQ(static_cast<int>(words[97 + 256 + i]), (fine(s * (m & 127)) * semitone(s * (m >> 7))) >> 12)
        << pitches[i];
  }
  EXPECT_EQ(words[353 + 0], 4096u);
  EXPECT_EQ(words[353 + 1], 8192u);
  EXPECT_EQ(words[353 + 2], 2048u);
  EXPECT_EQ(words[353 + 3], 65536u);
  EXPECT_EQ(words[353 + 4], 65536u);
}

using Block = std::array<int16_t, 14>;  // 13 words and a pad

// Words 0 and 1 are bit masks in which bit n speaks for word n. Op 0 copies a word where the
// source has its bit in both masks, op 1 where it has it in word 1, and op 2 combines the two
// values if the target has the bit in word 1 too.
Block host_param(int op, Block dst, const Block& src) {
  auto has = [](const Block& b, int w, int n) { return (b[w] >> n) & 1; };
  // An empty word 0 leaves even the target's masks alone.
  if (op == 0 && src[0] == 0) return dst;
  for (int n = 2; n <= 12; ++n) {
    if (op == 0 && !(has(src, 0, n) && has(src, 1, n))) continue;
    if (op != 0 && !has(src, 1, n)) continue;
    // Word 5 wraps within 4096 to 12287: 12000 + 12000 - 4096 is 19904, & 8191 leaves 3520, and
    // plus 4096 that is 7616. Word 11 adds, and the others multiply with 4096 as 1.
    if (op != 2 || !has(dst, 1, n)) dst[n] = src[n];
    else if (n == 5) dst[n] = static_cast<int16_t>(((dst[n] + src[n] - 4096) & 8191) + 4096);
    else if (n == 11) dst[n] = static_cast<int16_t>(dst[n] + src[n]);
    else dst[n] = static_cast<int16_t>((dst[n] * src[n]) >> 12);
  }
  // The masks are joined last, since the loop still tests the target's own bits.
  dst[0] = static_cast<int16_t>(dst[0] | src[0]);
  dst[1] = static_cast<int16_t>(dst[1] | src[1]);
  return dst;
}

TEST(ZqvTools, ParameterBlocksCopyAndMergeAsTheirRules) {
  struct Case {
    int op;
    Block dst, src;
  };
  const int16_t pan_bit = 1 << 5;
  std::vector<Case> cases = {
      {2, Block{0, pan_bit, 0, 0, 0, 8192}, Block{pan_bit, pan_bit, 0, 0, 0, 8192}},
      {2, Block{0, pan_bit, 0, 0, 0, 12000}, Block{pan_bit, pan_bit, 0, 0, 0, 12000}},
  };
  std::mt19937 random(13);
  while (cases.size() < 120) {
    Case c{static_cast<int>(random() % 3), {}, {}};
    // The mask 0x1FFC keeps bits 2 to 12, the ones that have a word of their own; the pad stays 0.
    for (Block* b : {&c.dst, &c.src}) {
      (*b)[0] = static_cast<int16_t>(random() & 0x1FFC);
      (*b)[1] = static_cast<int16_t>(random() & 0x1FFC);
      for (int n = 2; n <= 12; ++n) (*b)[n] = static_cast<int16_t>(random());
    }
    cases.push_back(c);
  }
  Input input;
  for (const Case& c : cases) input.word(kParams).word(static_cast<u32>(c.op)).half_words(c.dst).half_words(c.src);
  const std::vector<u32> words = answers(input);
  ASSERT_EQ(words.size(), 7 * cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Block expected = host_param(cases[i].op, cases[i].dst, cases[i].src);
    // Even n is the low half of an answer word and odd n the high half, so word 5 of the block is
    // the high half of answer 2.
    for (int n = 0; n < 13; ++n)
      ASSERT_EQ(static_cast<int16_t>(words[7 * i + n / 2] >> (16 * (n % 2))), expected[n]) << i << " word " << n;
  }
  EXPECT_EQ(static_cast<int16_t>(words[2] >> 16), 8192);
  EXPECT_EQ(static_cast<int16_t>(words[7 + 2] >> 16), 7616);
}

// One row per wave format 0-18 (18 takes the default row), with a negative count and the
// flagged block form among them.
TEST(ZqvTools, WaveGeometryRowsGiveTheTable) {
  struct Row {
    int format, channels, block, flag, n;
    std::array<int, 4> expected;  // bytes of n samples, samples of n bytes, block bytes, block samples
  };
  // Format 3 shows the block arithmetic: 100 stereo samples hold 3 whole blocks of 28, so 3 * 32 =
  // 96 bytes, and 100 bytes hold 3 blocks of 32, so 84 samples. The last row has a block size of
  // 0, where both conversions must give 0.
  const std::vector<Row> rows = {
      {0, 2, 0, 0, 100, {400, 25, 4, 1}},        {1, 1, 0, 0, 7, {14, 3, 2, 1}},
      {2, 2, 0, 0, -5, {-5, -5, 4, 1}},          {3, 1, 0, 0, 56, {32, 84, 16, 28}},
      {3, 2, 0, 0, 100, {96, 84, 32, 28}},       {4, 1, 0, 0, 3, {6, 1, 2, 1}},
      {5, 2, 0, 0, 13, {16, 6, 8, 6}},           {6, 2, 384, 0, 1537, {768, 6144, 384, 1536}},
      {6, 2, 384, 1, 200, {0, 0, 384, 1536}},    {7, 1, 0, 0, 10, {20, 5, 2, 1}},
      {8, 2, 0, 0, 10, {40, 2, 4, 1}},           {9, 1, 0, 0, 1, {2, 0, 2, 1}},
      {10, 1, 0, 0, 2, {4, 1, 2, 1}},            {11, 2, 0, 0, 3, {12, 0, 4, 1}},
      {12, 1, 0, 0, 4, {8, 2, 2, 1}},            {13, 2, 0, 0, 8, {32, 2, 4, 1}},
      {14, 1, 0, 0, 9, {18, 4, 2, 1}},           {15, 2, 0, 0, 16, {64, 4, 4, 1}},
      {16, 2, 0, 0, 16, {128, 2, 8, 1}},         {17, 1, 0, 0, 9, {36, 2, 4, 1}},
      {18, 2, 0, 0, 6, {24, 1, 4, 1}},           {6, 1, 0, 0, 3072, {0, 0, 0, 1536}},
  };
  Input input;
  for (const Row& r : rows)
    input.word(kGeometry).word(u32(r.format)).word(u32(r.channels)).word(u32(r.block)).word(u32(r.flag)).word(u32(r.n));
  const std::vector<u32> words = answers(input);
  ASSERT_EQ(words.size(), 4 * rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(static_cast<int>(words[4 * i + k]), rows[i].expected[k]) << "format " << rows[i].format << " column " << k;
}

TEST(ZqvTools, RandomDrawsFollowTheGenerator) {
  Input input;
  input.word(kRand).word(1000);
  const std::vector<u32> words = answers(input);
  ASSERT_EQ(words.size(), 500u);
  uint32_t seed = 1;
  for (int i = 0; i < 1000; ++i) {
    // Unsigned arithmetic wraps at 2^32 by definition. The first step gives 1664526, and 1664526
    // >> 12 is 406, the value checked at the end.
    seed = seed * 1664525u + 1u;
    ASSERT_EQ((words[i / 2] >> (16 * (i % 2))) & 0xFFFF, (seed >> 12) & 32767u) << i;
  }
  EXPECT_EQ(words[0] & 0xFFFF, 406u);
}

}  // namespace
}  // namespace zqv_test
