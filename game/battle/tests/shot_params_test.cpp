// A shot definition's records: the parameter record built from a source record (every field
// at its place, the fixed values), the attack words it puts into a shot's set with their
// scalings, and the kind block copied by its kind's size.
#include <gtest/gtest.h>

#include "battle_guest.h"

namespace battle_test {
namespace {

constexpr u32 kSource = BattleGuest::kScratch, kParsedParams = BattleGuest::kScratch + 0x400,
              kParsedBlock = BattleGuest::kScratch + 0x800, kCopy = BattleGuest::kScratch + 0xC00;
// kHitLimit and kValue92 count from the shot itself, while the other offsets checked in the set
// count from kSetOffset.
constexpr u32 kSetOffset = 100, kHitLimit = 84, kValue92 = 92;

// The value tells its own origin: 0x5068 can only have come from source offset 104.
u32 source_word(u32 offset) { return 0x5000 + offset; }

// Each test starts from a source record of 168 patterned bytes; words that need a real number are
// replaced before build, which reads them.
struct Params {
  BattleGuest g;
  Params() {
    for (u32 i = 0; i < 168; i += 4) g.store(kSource + i, source_word(i));
  }
  void build() { g.call(symbols::sym_ShotBuildParams, {kParsedParams, kSource}); }
  u32 p(u32 offset) { return g.load(kParsedParams + offset); }
};

TEST(ShotBuildParams, EverySourceFieldLandsAtItsPlace) {
  Params t;
  // The fill makes an unwritten word visible. The moved words, the fixed ones and the one at 16
  // together cover all 236 bytes, so none may keep it.
  for (u32 i = 0; i < 236; i += 4) t.g.store(kParsedParams + i, 0xDEADBEEF);
  t.build();
  // {parameter offset, source offset}
  const std::pair<u32, u32> moved[] = {
      {0, 0},     {4, 4},     {8, 8},     {12, 12},   {20, 20},   {24, 24},   {28, 28},   {32, 32},   {36, 36},
      {40, 40},   {44, 44},   {48, 48},   {52, 52},   {56, 56},   {60, 60},   {64, 64},   {68, 68},   {72, 72},
      {76, 104},  {80, 108},  {84, 112},  {88, 116},  {92, 120},  {116, 88},  {124, 92},  {128, 96},  {132, 100},
      {136, 76},  {144, 80},  {148, 84},  {152, 124}, {156, 128}, {164, 132}, {200, 136}, {204, 140}, {208, 144},
      {212, 148}, {216, 152}, {220, 156}, {228, 160}, {232, 164}};
  for (auto [to, from] : moved) EXPECT_EQ(t.p(to), source_word(from)) << "+" << to << " from +" << from;
  // The source word here is 0x5010, which lacks the bit, so 0x5014 proves that it was added.
  EXPECT_EQ(t.p(16), source_word(16) | 0x4) << "attack flag 0x4 is forced";
  // {parameter offset, fixed value}
  const std::pair<u32, u32> fixed[] = {
      {96, bits(-0.13f)}, {100, bits(0.028f)}, {104, bits(-0.13f)}, {108, bits(0.025f)}, {112, 0}, {120, 0xFFFF},
      {140, 0},           {160, 100},          {168, 0},            {172, 0xFFFFFFFF},  {176, 0}, {180, 0},
      {184, 0},           {188, 0},            {192, 0},            {196, 0},           {224, 0}};
  for (auto [to, value] : fixed) EXPECT_EQ(t.p(to), value) << "+" << to;
}

TEST(ShotBuildParams, TheSetTakesTheAttackWordsWithTheirScalings) {
  Params t;
  // Source words that are scaled or turned into floats get plain numbers in place of the pattern.
  // The class word is set to 0, so the bit that copies the second window is off and set words 12
  // and 16 stay zero.
  const std::pair<u32, u32> source[] = {{64, bits(50.0f)}, {112, bits(250.0f)}, {116, bits(-40.0f)}, {88, 9},
                                        {92, 3},           {96, 7},            {100, 12},          {0, 0}};
  for (auto [offset, value] : source) t.g.store(kSource + offset, value);
  t.build();
  // The words pass through the parameter record on the way: source 88 holds 9, goes to parameter
  // 116 and lands in set word 4 as 10.0, one more than was given.
  const u32 shot = BattleGuest::kScratch + 0x2000, set = shot + kSetOffset;
  t.g.call(symbols::sym_ShotApplyAttackWords, {shot, kParsedParams});
  // {set offset, expected word}
  const std::pair<u32, u32> expected[] = {
      {36, source_word(12)}, {40, source_word(16) | 0x4}, {44, source_word(20)}, {48, source_word(24)},
      {52, source_word(28)}, {56, source_word(32)},       {60, source_word(36)}, {64, source_word(40)},
      {68, source_word(44)}, {72, source_word(48)},       {76, source_word(52)}, {80, source_word(56)},
      {84, source_word(60)}, {92, bits(50.0f / 100.0f)},  {96, source_word(68)}, {100, source_word(72)},
      {188, source_word(104)}, {208, source_word(104)},   {192, source_word(108)}, {212, source_word(108)},
      {196, bits(0.01f * 250.0f)}, {216, bits(0.01f * 250.0f)}, {200, bits(0.01f * -40.0f)},
      {220, bits(0.01f * -40.0f)}, {204, source_word(120)}, {224, source_word(120)}, {120, bits(-0.13f)},
      {124, bits(0.028f)},   {128, bits(-0.13f)},         {132, bits(0.025f)},   {4, bits(10.0f)},
      {8, bits(65535.0f)},   {28, bits(12.0f)},           {32, bits(12.0f)},     {164, source_word(76)},
      {104, source_word(80)}, {108, source_word(80)},     {112, source_word(84)}, {228, source_word(124)},
      {232, source_word(128)}, {252, source_word(136)},   {268, source_word(140)}, {256, source_word(144)},
      {272, source_word(148)}, {260, source_word(152)},   {276, source_word(156)}, {264, source_word(136)},
      {280, source_word(140)}, {20, 0xFFFFFFFF},          {284, 0xFFFFFFFF},     {176, 0}, {180, 0},
      {184, bits(1.0f)},     {12, 0},                     {16, 0}};
  // Words are compared bit for bit, so the expected floats are written as the same operation the
  // game uses; dividing by 100 and multiplying by 0.01f may round differently.
  for (auto [offset, value] : expected) EXPECT_EQ(t.g.load(set + offset), value) << "set +" << offset;
  EXPECT_EQ(t.g.real(shot + kHitLimit), 3.0f);
  EXPECT_EQ(t.g.real(shot + kValue92), 7.0f);
}

TEST(ShotBuildParams, ANegativeHitLimitIsNoneAndClassBitCopiesTheSecondWindow) {
  Params t;
  // This class bit makes set words 12 and 16 repeat words 4 and 8. The 4 at source 88 therefore
  // shows up as 5.0 in word 12, and the fixed 0xFFFF as 65535.0 in word 16.
  t.g.store(kSource + 0, 0x2000000);
  t.g.store(kSource + 88, 4);
  t.g.store(kSource + 92, static_cast<u32>(-1));
  t.build();
  const u32 shot = BattleGuest::kScratch + 0x2000, set = shot + kSetOffset;
  t.g.call(symbols::sym_ShotApplyAttackWords, {shot, kParsedParams});
  // A limit of -1 is not kept as a negative count but turned into a number high enough to act as
  // no limit.
  EXPECT_EQ(t.g.real(shot + kHitLimit), 9999.0f);
  EXPECT_EQ(t.g.real(set + 12), 5.0f);
  EXPECT_EQ(t.g.real(set + 16), 65535.0f);
}

TEST(ShotCopyParam, CopiesTheKindsSizeAndNothingForAnUnknownKind) {
  BattleGuest g;
  // No word of the source is zero, so a zero in the copy means the word was not written.
  for (u32 i = 0; i < 172; i += 4) g.store(kParsedBlock + i, 0x100 + i);
  // 6 and -1 lie just outside the known kinds on either side and must copy nothing and return 0.
  const std::pair<int32_t, u32> kinds[] = {{0, 72}, {1, 132}, {2, 68}, {3, 64}, {4, 120}, {5, 56}, {6, 0}, {-1, 0}};
  for (auto [kind, bytes] : kinds) {
    for (u32 i = 0; i < 172; i += 4) g.store(kCopy + i, 0);
    EXPECT_EQ(g.call(symbols::sym_ShotCopyParam, {kCopy, kParsedBlock, static_cast<u32>(kind)}), bytes) << kind;
    // For kind 5, the word at 52 must be 0x134 and the one at 56 still 0. The check runs 40 bytes
    // past the largest kind to catch a copy that is too long.
    for (u32 i = 0; i < 172; i += 4) EXPECT_EQ(g.load(kCopy + i), i < bytes ? 0x100 + i : 0u) << kind << " +" << i;
  }
}

}  // namespace
}  // namespace battle_test
