// The effects of hits on the recompiled code: each plain kind's event, message words and hit
// signal as a listener hears them, the hit's place and direction, the swing sheet of kind 2
// and its character rules, and the special hits with the defender's lock.
#include <array>
#include <cmath>

#include "objects_fixture.h"

namespace {

using namespace effect_test;

// Written into message words before a hit, so that a word the code leaves alone can be told from
// one it sets to 0.
constexpr u32 kMarker = 0x5A5A5A5A;
constexpr i32 kLevel = 3;
constexpr u32 kHitSignal = 1117, kHitNodeCode = 47;
// FighterObject, HitVolumeSet, SysWork and EftSwing words.
constexpr u32 kSpecialLock = 11052, kGuardStun = 11200;
// Byte offsets into the hit record; record() divides them by 4 to index its words.
constexpr u32 kRecordClass = 52, kRecordLevel = 56;
constexpr u32 kMsgInt = 0x170, kMsgVectors = 0x3C8;
// A logged message: message, target, code, I0-I5, I25, D2, owner.
enum LogWord { kMessage, kLogTarget, kCode, kI0, kI4 = kI0 + 4, kI5, kLogI25, kD2, kOwner, kEntryWords };

using Entry = std::array<u32, kEntryWords>;

// Drives the hit routines and reads back what they leave: setup builds a clean state, hit makes
// the call, heard returns the logged messages, and msg_int and msg_vector read the message area
// itself. Tests that try several cases call setup before each, because the log, the marked words
// and the defender's lock carry over from one hit to the next.
class HitEffectTest : public EffectObjectsTest {
 protected:
  HitEffectTest() { setup(0, 0); }

  // A fresh effect system, fighters and log.
  void setup(i32 character, i32 motion) {
    call(symbols::sym_eft_objects_setup, {});
    // The character and motion are chosen here, before the fighters' addresses are fetched, so a
    // test changes them by calling setup again.
    call(symbols::sym_eft_hit_setup, {static_cast<u32>(character), static_cast<u32>(motion)});
    attacker_ = call(symbols::sym_eft_hit_fighter, {0});
    defender_ = call(symbols::sym_eft_hit_fighter, {1});
    // Marks the integers the plain kinds are checked on, and 23 and 25 for the character rules.
    // Words 10 and 11 are not among them, so a test that checks those marks them itself.
    for (u32 i : {0u, 1u, 2u, 3u, 4u, 5u, 23u, 25u}) poke(sys_ + kMsgInt + 4 * i, kMarker);
  }
  // A hit record of level 3 and class `hit_class`.
  u32 record(u32 hit_class) {
    // The 80 words take 320 bytes. Offset 1024 keeps them apart from the 12-byte vectors that the
    // tests place at 0 and 16.
    std::vector<u32> words(80, 0);
    words[kRecordLevel / 4] = kLevel;
    words[kRecordClass / 4] = hit_class;
    return block(words, 1024);
  }
  u32 vector(float x, float y, float z, u32 offset) { return block({fbits(x), fbits(y), fbits(z)}, offset); }
  // A 0 for the defender, position, direction or record stands for a null pointer. The flag
  // defaults to 1, with which kind 2 makes no swing sheet; pass 0 to get one.
  void hit(u32 fighter, u32 other, u32 position, u32 direction, u32 rec, i32 kind, u32 flag = 1) {
    call(symbols::sym_EftSpawnHitEffect,
         {fighter, other, position, direction, rec, static_cast<u32>(kind), static_cast<u32>(-1), flag});
  }
  // The log starts with its entry count, and entries of 12 words, 48 bytes, follow from byte 4, so
  // the second begins at byte 52. A change to LogWord has to keep that stride. Reading does not
  // empty the log: a later call returns the earlier entries too.
  std::vector<Entry> heard() {
    const u32 at = call(symbols::sym_eft_hit_log, {});
    std::vector<Entry> out(word(at));
    for (u32 i = 0; i < out.size(); ++i) {
      for (u32 w = 0; w < kEntryWords; ++w) out[i][w] = word(at + 4 + 48 * i + 4 * w);
    }
    return out;
  }
  u32 msg_int(u32 i) { return word(sys_ + kMsgInt + 4 * i); }
  // Vectors lie 16 bytes apart and the first three floats of each are read, so vector 1 starts at
  // 0x3D8.
  std::array<float, 3> msg_vector(u32 n) {
    return {real(sys_ + kMsgVectors + 16 * n), real(sys_ + kMsgVectors + 16 * n + 4),
            real(sys_ + kMsgVectors + 16 * n + 8)};
  }

  // Fetched again by every setup, so use them after it and keep no copies across one.
  u32 attacker_ = 0, defender_ = 0;
};

// Both markers are negative, which no literal message word in the table is, so they cannot be
// mistaken for one.
constexpr i32 L = -2;  // the record's level
constexpr i32 U = -1;  // left as it was

// Each plain kind as the hit table gives it: its event (-1 none), I0-I3, whether the hit
// signal follows, and I4, I5, I25 (U: not written).
struct KindCase {
  i32 kind, event;
  std::array<i32, 4> words;
  bool signal;
  i32 i4, i5, i25;
};
// Row {4, 3, {10, L, 0, 0}, false, 7, 1, U} reads: kind 4 raises event 3 with I0 = 10, I1 = the
// record's level 3, I2 = I3 = 0, no hit signal, I4 = 7, I5 = 1 and I25 untouched. The 7 is the
// guard stun the test pokes into the defender, and the 1 depends on the class 2 record it passes.
const KindCase kKinds[] = {
    {1, 0, {10, L, 0, 0}, true, U, U, U},     {2, 1, {10, L, 0, 0}, true, U, U, U},
    {3, 2, {10, L, 0, 0}, true, U, U, U},     {7, 34, {10, L, 0, 0}, true, U, U, U},
    {4, 3, {10, L, 0, 0}, false, 7, 1, U},    {5, 4, {10, L, 0, 0}, false, 7, 1, U},
    {6, 4, {10, L, 0, 0}, false, 7, 1, U},    {8, 0, {10, L, 1, 0}, true, U, U, U},
    {9, 1, {10, L, 1, 0}, true, U, U, U},     {10, 2, {10, L, 1, 0}, true, U, U, U},
    {11, 3, {10, L, 1, 0}, false, U, U, U},   {12, 4, {10, L, 1, 0}, false, U, U, U},
    {13, 4, {10, L, 1, 0}, false, U, U, U},   {15, 46, {U, U, 0, U}, false, U, U, U},
    {16, 46, {U, U, 1, U}, false, U, U, U},   {17, 46, {U, U, 2, U}, false, U, U, U},
    {18, 33, {0, U, U, U}, false, U, U, U},   {19, 33, {0, U, U, U}, false, U, U, U},
    {20, 0, {10, 0, 0, 0}, true, U, U, U},    {21, 1, {10, 0, 0, 0}, true, U, U, U},
    {22, 0, {10, 2, 0, 0}, true, U, U, U},    {23, 1, {10, 2, 0, 0}, true, U, U, U},
    {24, 0, {10, 0, 1, 0}, true, U, U, U},    {25, 1, {10, 0, 1, 0}, true, U, U, U},
    {26, 0, {10, 2, 1, 0}, true, U, U, U},    {27, 1, {10, 2, 1, 0}, true, U, U, U},
    {29, 33, {1, U, U, U}, false, U, U, U},   {31, 33, {3, U, U, U}, false, U, U, U},
    {32, 49, {0, U, U, U}, false, U, U, U},   {40, 25, {10, L, 0, 0}, true, U, U, 6},
    {41, 25, {10, L, 1, 0}, true, U, U, 6},   {42, 25, {10, 0, 0, 0}, true, U, U, 6},
    {43, 25, {10, 2, 0, 0}, true, U, U, 6},   {44, 25, {10, 0, 1, 0}, true, U, U, 6},
    {45, 25, {10, 2, 1, 0}, true, U, U, 6},   {46, 4, {10, L, 0, 0}, false, 7, 1, U},
    {47, 27, {10, L, 0, 0}, false, 7, U, U},  {50, 25, {10, 2, 1, 0}, true, U, U, U},
    {51, 26, {10, 2, 1, 0}, true, U, U, U},   {52, 24, {10, L, 1, 0}, true, U, U, U},
};

// L becomes 3, U becomes the marker, and another value such as 10 passes through unchanged.
u32 expected_word(i32 w) {
  if (w == U) return kMarker;
  return static_cast<u32>(w == L ? kLevel : w);
}

TEST_F(HitEffectTest, EachKindRaisesItsEventWithItsWordsAndTheHitSignalWhereTheTableSays) {
  for (const KindCase& k : kKinds) {
    SCOPED_TRACE(k.kind);
    setup(0, 0);
    // A value unlike the other expected words, so that the 7 in I4 can be traced to the defender's
    // field.
    poke(defender_ + kGuardStun, 7);
    hit(attacker_, defender_, vector(1, 2, 3, 0), vector(0, 0, 1, 16), record(2), k.kind);
    const std::vector<Entry> log = heard();
    // The event comes first and the hit signal second. The count is asserted because log[0] and
    // log[1] are read below.
    ASSERT_EQ(log.size(), k.signal ? 2u : 1u);
    const Entry& e = log[0];
    EXPECT_EQ(e[kMessage], kKill);
    // The event itself is addressed to 0, unlike the hit signal, which goes to the attacker's
    // owner id.
    EXPECT_EQ(e[kLogTarget], 0u);
    EXPECT_EQ(e[kCode], static_cast<u32>(k.event));
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(e[kI0 + i], expected_word(k.words[i])) << "I" << i;
    EXPECT_EQ(e[kI4], expected_word(k.i4));
    EXPECT_EQ(e[kI5], expected_word(k.i5));
    EXPECT_EQ(e[kLogI25], expected_word(k.i25));
    EXPECT_EQ(e[kD2], defender_);
    EXPECT_EQ(e[kOwner], attacker_);
    if (k.signal) {
      EXPECT_EQ(log[1][kLogTarget], 100u) << "the attacker's owner id";
      EXPECT_EQ(log[1][kCode], kHitSignal);
    }
  }
}

TEST_F(HitEffectTest, GuardKindsShowTheSparkOnlyForClassTwoOnANodeTheRuleShows) {
  struct Case {
    u32 hit_class;
    bool body_node;
    i32 kind;
    u32 i5;
  };
  // The first three rows change one condition at a time: kind 4 loses the spark with class 1, and
  // kind 5 loses it with class 2 once the body node is gone. Kind 46 still gives 1 with class 1
  // and no body node.
  const Case cases[] = {{2, true, 4, 1}, {1, true, 4, 0}, {2, false, 5, 0}, {1, false, 46, 1}};
  for (const Case& c : cases) {
    setup(0, 0);
    if (!c.body_node) call(symbols::sym_eft_hit_drop_body_node, {});
    hit(attacker_, defender_, vector(1, 2, 3, 0), 0, record(c.hit_class), c.kind);
    const std::vector<Entry> log = heard();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0][kI5], c.i5) << c.kind << " class " << c.hit_class;
  }
  // Without a defender the guard words are 0.
  setup(0, 0);
  hit(attacker_, 0, vector(1, 2, 3, 0), 0, record(2), 4);
  ASSERT_EQ(heard().size(), 1u);
  EXPECT_EQ(heard()[0][kI4], 0u);
  EXPECT_EQ(heard()[0][kI5], 0u);
  EXPECT_EQ(heard()[0][kD2], 0u);
}

// Kind 30 has no row in kKinds because its single message carries the hit-node code rather than an
// event number.
TEST_F(HitEffectTest, KindThirtySendsTheHitNodeSignalInsteadOfAnEvent) {
  hit(attacker_, defender_, vector(1, 2, 3, 0), 0, record(2), 30);
  const std::vector<Entry> log = heard();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0][kCode], kHitNodeCode);
  EXPECT_EQ(log[0][kI0], 2u);
  EXPECT_EQ(log[0][kLogI25], 1u) << "the body node shows";
}

TEST_F(HitEffectTest, OtherKindsOnlyKeepThePlaceAndDirection) {
  // Takes gaps between the plain kinds, such as 0, 14 and 28, numbers just below the special range
  // that starts at 1000, and others far above its columns.
  for (const i32 kind : {-1, 0, 14, 28, 33, 39, 48, 49, 53, 800, 801, 900, 998, 999, 1998, 1999, 5000}) {
    setup(0, 0);
    hit(attacker_, defender_, vector(1, 2, 3, 0), vector(0, -1, 0, 16), record(2), kind);
    EXPECT_TRUE(heard().empty()) << kind;
    EXPECT_EQ(msg_vector(0), (std::array<float, 3>{1, 2, 3})) << kind;
    EXPECT_EQ(msg_vector(1), (std::array<float, 3>{0, -1, 0})) << kind;
    // The place and direction were written although nothing was raised; the marker shows that the
    // message integers were not.
    EXPECT_EQ(msg_int(0), kMarker) << kind;
  }
}

TEST_F(HitEffectTest, WithoutADirectionItPointsFromTheDefendersNodeFiveToTheHit) {
  const u32 node5 = call(symbols::sym_eft_hit_node, {5, 0});
  // Bytes 48 to 59 are the translation row of the node's 4 by 4 float matrix, so this puts node 5
  // at (1, 2, 3).
  poke(node5 + 48, fbits(1));
  poke(node5 + 52, fbits(2));
  poke(node5 + 56, fbits(3));
  hit(attacker_, defender_, vector(4, 6, 3, 0), 0, record(2), 1);
  const std::array<float, 3> d = msg_vector(1);
  // (4, 6, 3) less (1, 2, 3) is (3, 4, 0), of length 5, which gives (0.6, 0.8, 0).
  EXPECT_FLOAT_EQ(d[0], 0.6f);
  EXPECT_FLOAT_EQ(d[1], 0.8f);
  EXPECT_FLOAT_EQ(d[2], 0.0f);
  // No defender, or no place: (1, 1, 1), the place left as it was.
  setup(0, 0);
  hit(attacker_, 0, vector(4, 6, 3, 0), 0, record(2), 1);
  EXPECT_EQ(msg_vector(1), (std::array<float, 3>{1, 1, 1}));
  setup(0, 0);
  hit(attacker_, defender_, 0, 0, record(2), 1);
  EXPECT_EQ(msg_vector(0), (std::array<float, 3>{0, 0, 0}));
  EXPECT_EQ(msg_vector(1), (std::array<float, 3>{1, 1, 1}));
  EXPECT_EQ(heard()[0][kI0 + 1], static_cast<u32>(kLevel)) << "the record's level";
  // Without a record the level is 0.
  setup(0, 0);
  hit(attacker_, defender_, 0, 0, 0, 1);
  EXPECT_EQ(heard()[0][kI0 + 1], 0u);
}

class HitSheetTest : public HitEffectTest {
 protected:
  u32 swings_free() { return call(symbols::sym_eft_objects_pool_free, {kPoolSwing}); }
  // Follows the next links until they return to the list head inside the sheet, at byte 16. If the
  // first link already points there, the list is empty and so is the result.
  std::vector<std::array<float, 3>> edges(u32 sheet) {
    std::vector<std::array<float, 3>> out;
    for (u32 e = word(sheet + kSheetFirstEdge); e != sheet + 16; e = word(e + kEdgeNext)) {
      out.push_back({real(e + kEdgeLocal), real(e + kEdgeLocal + 4), real(e + kEdgeLocal + 8)});
    }
    return out;
  }
};

TEST_F(HitSheetTest, KindTwoMakesTheSwingSheetOnlyWithoutTheFlag) {
  // A sheet takes one item from the swing pool, so the fall in the free count shows whether one
  // was made.
  const u32 before = swings_free();
  hit(attacker_, defender_, vector(1, 2, 3, 0), 0, record(2), 2, 1);
  EXPECT_EQ(swings_free(), before);
  hit(attacker_, defender_, vector(1, 2, 3, 0), 0, record(2), 2, 0);
  EXPECT_EQ(swings_free(), before - 1);
  hit(attacker_, defender_, vector(1, 2, 3, 0), 0, record(2), 1, 0);
  EXPECT_EQ(swings_free(), before - 1) << "only kind 2";
  // The system holds a pointer to the matrix, so the address is compared and not the matrix's
  // contents.
  EXPECT_EQ(word(sys_ + 0x384), call(symbols::sym_eft_hit_node, {150, 1})) << "the hit-node matrix: node 150's";
}

TEST_F(HitSheetTest, TheSheetTakesTheCharactersEdgesOrBlockBForCharacterThirtyFour) {
  struct Case {
    i32 character;
    std::vector<std::array<float, 3>> edges;
  };
  const Case cases[] = {
      {0, {{1.0f, 0.0f, 0.02f}, {0.5f, 0.0f, 0.0f}}},
      {50, {{1.58f, 0.5f, 0.0f}, {0.75f, 0.1f, 0.0f}}},
      {15, {{1.26f, 0.1f, 0.0f}, {0.7f, 0.0f, 0.0f}}},  // the edges lie on node 150, not 130
      {60, {{0.35f, 0.955f, 0.01f}, {0.22f, 0.4f, 0.01f}}},
      {34, {{0.95f, -0.05f, 0.005f}, {0.75f, 0.08f, 0.005f}, {0.3f, 0.14f, 0.005f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.character);
    setup(c.character, 0);
    // Calls the swing routine directly, without a hit, so its result is the sheet's address, or 0
    // when none was made.
    const u32 sheet = call(symbols::sym_EftHitSwing, {attacker_, 0});
    ASSERT_NE(sheet, 0u);
    // The count fills the low 16 bits of its word; the mask drops whatever shares the upper half.
    EXPECT_EQ(word(sheet + kSheetEdgeCount) & 0xFFFF, c.edges.size());
    const std::vector<std::array<float, 3>> got = edges(sheet);
    ASSERT_EQ(got.size(), c.edges.size());
    for (u32 i = 0; i < got.size(); ++i) {
      for (u32 k = 0; k < 3; ++k) EXPECT_NEAR(got[i][k], c.edges[i][k], 1e-6f) << "edge " << i;
    }
    // The mask covers two bits and 0x80 must be the one set, so a sheet with both fails as well.
    EXPECT_EQ(word(sheet + kSheetFlags) & 0xC0, 0x80u) << "the picture look, not the screen's";
  }
}

// Each row gives a character and motion, whether a sheet appears, and what I25, I23, I10 and I11
// hold afterwards. Character 1 shows the motion's part: 106 gives no sheet, 105 gives one. M means
// not written, which differs from a written 0, as in I11 for character 45.
TEST_F(HitSheetTest, CharacterRulesHideOrMarkTheHit) {
  struct Case {
    i32 character, motion;
    bool sheet;
    u32 i25, i23, i10, i11;
  };
  const u32 M = kMarker;
  const Case cases[] = {
      {1, 106, false, M, M, M, M}, {1, 105, true, M, M, M, M},   {4, 106, false, 1, 12, M, M},
      {4, 151, false, M, M, M, M}, {9, 0, false, M, M, 33, M},   {23, 0, true, M, M, M, 1},
      {24, 106, false, M, M, M, M}, {24, 0, false, 1, 12, M, M}, {30, 0, false, M, M, M, M},
      {34, 106, false, 1, 12, M, M}, {45, 0, false, M, M, M, 0}, {53, 0, false, 0, M, 33, M},
      {64, 106, false, 1, M, M, M}, {69, 9, false, 1, M, M, 4},  {74, 144, false, 1, M, 33, M},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.character << " motion " << c.motion);
    setup(c.character, c.motion);
    // Has to follow setup, which leaves these two words unmarked.
    for (u32 i : {10u, 11u}) poke(sys_ + kMsgInt + 4 * i, kMarker);
    // The 33 passed here is also the number expected in I10 for characters 9, 53 and 74.
    const u32 sheet = call(symbols::sym_EftHitSwing, {attacker_, 33});
    EXPECT_EQ(sheet != 0, c.sheet);
    EXPECT_EQ(msg_int(25), c.i25);
    EXPECT_EQ(msg_int(23), c.i23);
    EXPECT_EQ(msg_int(10), c.i10);
    EXPECT_EQ(msg_int(11), c.i11);
  }
  // No sheet without a target or without the pose record.
  setup(0, 0);
  poke(attacker_ + 11372, 0);
  EXPECT_EQ(call(symbols::sym_EftHitSwing, {attacker_, 0}), 0u);
  setup(0, 0);
  poke(attacker_ + 92, 0);
  EXPECT_EQ(call(symbols::sym_EftHitSwing, {attacker_, 0}), 0u);
  // Without node 150's matrix nothing shows, and the hit-node matrix is the unit one.
  setup(0, 0);
  call(symbols::sym_eft_hit_drop_body_node, {});
  EXPECT_EQ(call(symbols::sym_EftHitSwing, {attacker_, 0}), 0u);
  // The unit matrix lies at the very start of the system block, so the pointer equals the block's
  // own address.
  EXPECT_EQ(word(sys_ + 0x384), sys_);
}

// Special hits: the character's cell as its events, in order (none for a dash).
struct SpecialCase {
  i32 character, column;
  std::vector<u32> events;
};
// A column is sent as kind 1000 + column. Row {7, 0, {6, 10}} means that kind 1000 from character
// 7 raises event 6 and then event 10, while {2, 8, {}} means that kind 1008 from character 2
// raises nothing.
const SpecialCase kSpecials[] = {
    {1, 0, {1}},        {1, 1, {}},         {2, 7, {15}},          {2, 8, {}},      {7, 0, {6, 10}},
    {7, 1, {10}},       {9, 0, {3, 1}},     {16, 0, {9, 1}},       {47, 0, {5, 25}}, {65, 7, {21}},
    {74, 0, {15, 17}},  {79, 6, {4}},       {79, 7, {}},           {81, 8, {18}},   {87, 1, {2}},
    {4, 0, {}},         {88, 0, {}},        {32, 5, {6}},          {60, 4, {9}},    {10, 9, {}},
};

TEST_F(HitEffectTest, SpecialHitsSendTheCharactersEventsOnceUntilTheLockIsCleared) {
  for (const SpecialCase& c : kSpecials) {
    SCOPED_TRACE(testing::Message() << c.character << " column " << c.column);
    setup(c.character, 0);
    // Special hits are sent without a hit record, so none of these results depend on its level or
    // class.
    hit(attacker_, defender_, vector(1, 2, 3, 0), vector(0, 1, 0, 16), 0, 1000 + c.column);
    const std::vector<Entry> log = heard();
    ASSERT_EQ(log.size(), c.events.size());
    for (u32 i = 0; i < log.size(); ++i) {
      EXPECT_EQ(log[i][kCode], c.events[i]);
      EXPECT_EQ(log[i][kLogTarget], 100u);
      EXPECT_EQ(log[i][kI0], 0u);
      EXPECT_EQ(log[i][kD2], defender_);
    }
    // The lock is set to 4 when the hit raised something; a cell without events leaves it at 0.
    EXPECT_EQ(word(defender_ + kSpecialLock), c.events.empty() ? 0u : 4u);
    // A second special hit on the locked defender raises nothing.
    hit(attacker_, defender_, vector(1, 2, 3, 0), 0, 0, 1000 + c.column);
    EXPECT_EQ(heard().size(), c.events.size());
  }
}

TEST_F(HitEffectTest, SpecialHitsWithoutADefenderAndTheirOddCells) {
  // No defender: no lock to respect, every hit raises its event.
  setup(5, 0);
  // The lock is a field of the defender, so without one the second hit is heard just like the
  // first.
  for (int i = 0; i < 2; ++i) hit(attacker_, 0, 0, 0, 0, 1001);
  ASSERT_EQ(heard().size(), 2u);
  EXPECT_EQ(heard()[1][kCode], 13u);
  // A cleared lock lets the next one through.
  setup(5, 0);
  hit(attacker_, defender_, 0, 0, 0, 1002);
  // Without this write the second hit would be held back and the log would stay at one entry.
  poke(defender_ + kSpecialLock, 0);
  hit(attacker_, defender_, 0, 0, 0, 1002);
  EXPECT_EQ(heard().size(), 2u);
  // Character 10's column 3 names no owner.
  setup(10, 0);
  hit(attacker_, defender_, 0, 0, 0, 1003);
  ASSERT_EQ(heard().size(), 1u);
  EXPECT_EQ(heard()[0][kCode], 0u);
  EXPECT_EQ(heard()[0][kLogTarget], 0u);
  // Character 6's column 0 copies the place and direction into V2 and V3 as well.
  setup(6, 0);
  hit(attacker_, defender_, vector(1, 2, 3, 0), vector(0, 1, 0, 16), 0, 1000);
  // Vectors 2 and 3 repeat what vectors 0 and 1 receive from the same hit.
  EXPECT_EQ(msg_vector(2), (std::array<float, 3>{1, 2, 3}));
  EXPECT_EQ(msg_vector(3), (std::array<float, 3>{0, 1, 0}));
  // Character 7 also raises events from column 0, so the zero vector below is not due to a hit
  // that did nothing.
  setup(7, 0);
  hit(attacker_, defender_, vector(1, 2, 3, 0), vector(0, 1, 0, 16), 0, 1000);
  EXPECT_EQ(msg_vector(2), (std::array<float, 3>{0, 0, 0})) << "only character 6";
}

}  // namespace
