/*
 * Checks the basic reads of a battle from guest memory: slots, modes, fighter objects, positions,
 * gauges, buttons and CPU control. Most of them start at the slot table, whose rows lead to the
 * fighter objects, and the fields are then found at fixed offsets in those objects. The cases sit
 * mostly at the limits, where a read must refuse a value instead of passing on a bad one.
 */
#include "talvok/game_state/game_state.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <optional>

#include "kelprun/guest_memory.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

using kelprun::u32;

constexpr u32 kSlots = TALVOK_GUEST_OBJECT_SLOT_TABLE;
constexpr u32 kObjectA = 0x09000000;
constexpr u32 kObjectB = 0x09010000;

// Memory starts as zeros, so a slot that a test does not fill is not in use and an object's
// unwritten fields read 0.
struct SlotMemory {
  kelprun::GuestMemory memory{0x2000000};
  void slot(u32 n, u32 in_use, u32 object) {
    memory.store32(kSlots + 8 * n, in_use);
    memory.store32(kSlots + 8 * n + 4, object);
  }
  void store_float(u32 address, float value) { memory.store32(address, std::bit_cast<u32>(value)); }
};

TEST(GameState, TheSideTakesItsTagPartnerOnlyWhenThatOneIsInPlay) {
  SlotMemory m;
  m.slot(0, 1, kObjectA);  // in use but off the field
  m.slot(2, 1, kObjectB);
  // Slot n and slot n + 2 serve the same side. Getting the side's own number back does not prove
  // that it is in play, as it is also the answer when neither slot is.
  EXPECT_EQ(side_active_slot(m.memory, 0), 0u) << "neither in play: the side itself";
  m.memory.store32(kObjectB + 544, 3);
  EXPECT_EQ(side_active_slot(m.memory, 0), 2u);
  m.memory.store32(kObjectA + 544, 1);
  EXPECT_EQ(side_active_slot(m.memory, 0), 0u) << "the side's own slot comes first";
  m.slot(0, 0x101, kObjectA);  // the whole word must be 1
  EXPECT_EQ(side_active_slot(m.memory, 0), 2u);
  // 0x09FFFA00 lies above 0x0A000000 - 8192 = 0x09FFE000, so the slot cannot count as in play and
  // side 1 falls back on itself.
  m.slot(1, 1, 0x09FFFA00);  // a pointer past the object range
  EXPECT_EQ(side_active_slot(m.memory, 1), 1u);
  EXPECT_EQ(side_active_slot(m.memory, 4), 4u);
  EXPECT_EQ(side_active_slot(m.memory, 3), 3u);
}

TEST(GameState, ABattleIsOnWhenSlotsZeroAndOneAreBothInUse) {
  struct Case {
    u32 in_use0, in_use1;
    bool battle;
  };
  const Case cases[] = {
      {0, 0, false}, {1, 0, false}, {0, 1, false}, {1, 1, true},
      {1, 0x101, false},  // the whole word must be 1
      {2, 1, false},
  };
  for (const Case& c : cases) {
    SlotMemory m;
    m.slot(0, c.in_use0, kObjectA);
    m.slot(1, c.in_use1, kObjectB);
    m.slot(2, 1, kObjectA);  // the tag slots do not make a battle
    EXPECT_EQ(battle_in_progress(m.memory), c.battle) << c.in_use0 << " " << c.in_use1;
  }
}

// Unlike an ordinary battle, this one needs only slot 0: slot 1 stays empty throughout.
TEST(GameState, ATrainingBattleIsModeEightWithSlotZeroInUse) {
  SlotMemory m;
  EXPECT_FALSE(training_battle_active(m.memory));
  m.memory.store32(TALVOK_GUEST_GAME_MODE_WORD, 8);
  EXPECT_FALSE(training_battle_active(m.memory));
  m.slot(0, 1, kObjectA);
  EXPECT_TRUE(training_battle_active(m.memory));
  m.memory.store32(TALVOK_GUEST_GAME_MODE_WORD, 6);
  EXPECT_FALSE(training_battle_active(m.memory));
}

TEST(GameState, FighterPositionsAreFiniteAndWithinTenThousand) {
  struct Case {
    float x;
    bool accepted;
  };
  // Near 10000 floats are about 0.001 apart, so 10000.001f is the very next value above the limit.
  // The limit itself is accepted on both signs.
  const Case cases[] = {{10000.0f, true},
                        {-10000.0f, true},
                        {10000.001f, false},
                        {std::numeric_limits<float>::quiet_NaN(), false},
                        {std::numeric_limits<float>::infinity(), false}};
  for (const Case& c : cases) {
    SlotMemory m;
    m.slot(1, 1, kObjectA);
    m.store_float(kObjectA + 1280, 1.5f);
    m.store_float(kObjectA + 1284, 2.0f);
    // The tested value goes into the last coordinate, so x and y are already written when it is
    // refused. A caller must go by the return value, not by what the position holds.
    m.store_float(kObjectA + 1288, c.x);
    m.memory.store32(kObjectA + 1328, 0x14000);  // the low 16 bits: a quarter turn
    FighterPosition p;
    EXPECT_EQ(fighter_position(m.memory, 1, p), c.accepted) << c.x;
    EXPECT_EQ(p.x, 1.5f) << "coordinates read before a bad one stay written";
    if (c.accepted) {
      // Only the low half of 0x14000 counts: 0x4000 / 0x10000 of a full turn is pi / 2.
      EXPECT_EQ(p.z, c.x);
      EXPECT_NEAR(p.facing, M_PI / 2, 1e-6);
    }
  }
  SlotMemory empty;
  FighterPosition p;
  EXPECT_FALSE(fighter_position(empty.memory, 0, p));
  EXPECT_FALSE(fighter_position(empty.memory, 7, p));
}

// A side's fighter object is its active slot's, in use, with all its bytes in user RAM.
TEST(GameState, ASidesFighterObjectLiesWhollyInUserRam) {
  struct Case {
    const char* label;
    u32 in_use;
    u32 object;
    // The bounds are the first user address, 0x08800000, which is accepted, and 0x09FFE000, which
    // is not, while one byte less is. The object's +544 word is never set here: a side with nobody
    // in play still gives its own slot's object as long as the slot is in use.
    bool found;
  } cases[] = {
      {"in RAM", 1, kObjectA, true},
      {"not in use", 0, kObjectA, false},
      {"one past the last object accepted", 1, 0x0A000000 - 8192, false},
      {"the last object accepted", 1, 0x0A000000 - 8192 - 1, true},
      {"below the user partition", 1, 0x087FFFFC, false},
      {"the first user address", 1, 0x08800000, true},
  };
  for (const Case& c : cases) {
    SlotMemory m;
    m.slot(1, c.in_use, c.object);
    const std::optional<u32> object = side_fighter_object(m.memory, 1);
    EXPECT_EQ(object.has_value(), c.found) << c.label;
    if (object) {
      EXPECT_EQ(*object, c.object) << c.label;
    }
  }
}

// The gauge's two words are read and the shown one written; a gauge past the end of RAM is none.
TEST(GameState, TheSpiritGaugeIsReadAndShownWithinMemory) {
  SlotMemory m;
  m.store_float(kObjectA + 652, 12.5f);
  m.store_float(kObjectA + 656, 3);
  const std::optional<SpiritGauge> gauge = spirit_gauge(m.memory, kObjectA);
  ASSERT_TRUE(gauge);
  EXPECT_EQ(gauge->now, 12.5f);
  EXPECT_EQ(gauge->shown, 3);
  show_spirit(m.memory, kObjectA, 12.5f);
  EXPECT_EQ(spirit_gauge(m.memory, kObjectA)->shown, 12.5f);
  EXPECT_EQ(m.memory.load32(kObjectA + 652), std::bit_cast<u32>(12.5f)) << "the value now is left alone";
  // The two words take 8 bytes from +652. With 4 bytes left only the first fits and there is no
  // gauge; with exactly 8 left both fit.
  EXPECT_FALSE(spirit_gauge(m.memory, 0x0A000000 - 652 - 4));
  EXPECT_TRUE(spirit_gauge(m.memory, 0x0A000000 - 652 - 8));
}

TEST(GameState, ModeWordButtonWordAndCpuControlReadTheirRecords) {
  SlotMemory m;
  EXPECT_EQ(game_mode_word(m.memory), 0u);
  m.memory.store32(TALVOK_GUEST_GAME_MODE_WORD, 8);
  EXPECT_EQ(game_mode_word(m.memory), 8u);

  // An empty result keeps "no fighter to read" apart from a button word of 0, which means that
  // nothing is pressed.
  EXPECT_FALSE(fighter_raw_buttons(m.memory, 0).has_value()) << "slot not in use";
  m.slot(0, 1, kObjectA);
  m.memory.store32(kObjectA + 7064, 0x01000081);
  EXPECT_EQ(fighter_raw_buttons(m.memory, 0), std::optional<u32>(0x01000081));
  m.slot(1, 1, 0x0BFFFFFC);  // the word lies outside guest memory
  EXPECT_FALSE(fighter_raw_buttons(m.memory, 1).has_value());

  constexpr u32 kEntries = TALVOK_GUEST_PLAYER_ENTRIES;
  EXPECT_FALSE(player_is_cpu(m.memory, 1));
  // The control word is at +340 of a 440-byte entry, so this marks entry 1. There are four
  // entries, and number 4 is answered with false rather than read.
  m.memory.store32(kEntries + 440 + 340, 1);
  EXPECT_TRUE(player_is_cpu(m.memory, 1));
  m.memory.store32(kEntries + 12, 7);  // entry 0's form is no control word
  EXPECT_FALSE(player_is_cpu(m.memory, 0));
  EXPECT_FALSE(player_is_cpu(m.memory, 4));
}

}  // namespace
}  // namespace talvok
