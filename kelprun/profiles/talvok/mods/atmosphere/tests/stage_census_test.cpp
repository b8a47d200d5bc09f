#include "talvok/stage_look/stage_census.h"

#include <gtest/gtest.h>

#include <bit>

#include "kelprun/guest_memory.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

using kelprun::u32;

constexpr u32 kRecord = 0x09000000;

struct Battle {
  kelprun::GuestMemory memory{0x2000000};
  // Fighter slot i in use with its record at kRecord + 0x4000 * i, at (x, y, z).
  u32 fighter(u32 i, u32 play, u32 action, float x = 1, float y = 0, float z = 2) {
    const u32 record = kRecord + 0x4000 * i;
    memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * i, 1);
    memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * i + 4, record);
    memory.store32(record + 1280, std::bit_cast<u32>(x));
    memory.store32(record + 1284, std::bit_cast<u32>(y));
    memory.store32(record + 1288, std::bit_cast<u32>(z));
    memory.store32(record + 544, play);
    memory.store32(record + 1512, action);
    return record;
  }
};

TEST(StageCensus, TheStageIdIsTheGamesStageWord) {
  Battle b;
  EXPECT_EQ(census_stage_id(b.memory), 0u);
  b.memory.store32(TALVOK_GUEST_STAGE_WORD, 17);
  EXPECT_EQ(census_stage_id(b.memory), 17u);
}

TEST(StageCensus, FightersInPlayArePresentAtTheirPositions) {
  Battle b;
  b.fighter(0, 1, 0, 1.5f, 0.25f, -2);
  b.fighter(1, 0, 54);  // in its slot but out of play
  b.fighter(2, 3, 0, 1e30f);  // no position
  CensusFighters f;
  f.glow = {0.5f, 0.5f, 0.5f, 0.5f};
  census_fighters(b.memory, false, f);
  EXPECT_TRUE(f.present[0]);
  EXPECT_EQ(f.position[0], (std::array<float, 3>{1.5f, 0.25f, -2}));
  for (u32 i = 1; i < 4; ++i) {
    EXPECT_FALSE(f.present[i]) << i;
    EXPECT_EQ(f.glow[i], 0.0f) << "an absent fighter has no glow: " << i;
  }
}

TEST(StageCensus, GlowsLightOnTheirActionsAndFadeOverAHundredAndFiftyCensuses) {
  struct Case {
    u32 action;
    float glow_before;
    bool first;
    float glow_after;
  } cases[] = {
      {54, 0, false, 1},        {386, 0, false, 1},         {389, 0.2f, true, 1},
      {385, 1, false, 1 - 1.0f / 150}, {390, 1, false, 1 - 1.0f / 150}, {53, 0.001f, false, 0},
      {0, 1, true, 0},  // the first census starts every glow at 0
  };
  for (const Case& c : cases) {
    Battle b;
    b.fighter(0, 1, c.action);
    CensusFighters f;
    f.glow[0] = c.glow_before;
    census_fighters(b.memory, c.first, f);
    EXPECT_TRUE(f.present[0]);
    EXPECT_FLOAT_EQ(f.glow[0], c.glow_after) << c.action;
  }
  Battle b;
  b.fighter(0, 1, 54);
  CensusFighters f;
  census_fighters(b.memory, true, f);
  b.memory.store32(kRecord + 1512, 0);
  for (int census = 1; census <= 151; ++census) {
    census_fighters(b.memory, false, f);
    if (census == 149) {
      EXPECT_NEAR(f.glow[0], 1.0f / 150, 1e-5f) << "still glowing one census before the end";
    }
  }
  EXPECT_EQ(f.glow[0], 0.0f) << "a glow is out after 150 censuses (one more for the rounding)";
}

// A record near the end of RAM: its position is readable but its action word is not, so the
// fighter is absent instead of the read failing in the draw handler.
TEST(StageCensus, ARecordWhoseActionWordLiesPastMemoryIsAbsent) {
  kelprun::GuestMemory memory{0x2000000};
  const u32 end = 0x08000000 + 0x2000000;
  for (const u32 record : {end - 1400, end - 1512}) {
    memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE, 1);
    memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 4, record);
    for (u32 c = 0; c < 3; ++c) memory.store32(record + 1280 + 4 * c, 0);
    memory.store32(record + 544, 1);
    ASSERT_FALSE(memory.in_range(record + 1512, 4));
    CensusFighters f;
    f.glow[0] = 0.5f;
    census_fighters(memory, false, f);
    EXPECT_FALSE(f.present[0]) << std::hex << record;
    EXPECT_EQ(f.glow[0], 0.0f);
  }
}

}  // namespace
}  // namespace talvok
