// Every character's chain set-up, recompiled, on a model whose node n is bone n: which
// parts each costume defines, which of them each step updates in two- and four-player
// battles, the shared settle counter, the messages, and a release that frees every array.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "chain_rule_guest.h"

namespace chain_rule_test {
namespace {

// Sets up characters' chains in guest memory, steps them frame by frame and reads the chain,
// joint, owner and node records back. start() picks the battle kind and the fighter, takes the
// step that defines the parts and switches the fighter on; frame() then advances the listed
// fighters and reports which slots were updated. Tests that loop over characters reset the guest
// before each case, so arrays and counters do not carry over. The last two tests use the joint
// driver without start(), so no chain is defined there.
constexpr u32 kFighterBytes = 11712, kAction = 1512, kStopCounter = 10920, kHitStop = 10948;
constexpr u32 kChainBytes = 104, kJointBytes = 192, kOwnerBytes = 12;
constexpr u32 kFourPlayers = 0x80000000u;
constexpr int kOtherCostume = 5;  // an index outside 0-3

// What one slot should hold: its label, and the node number of each joint in joint order.
struct Part {
  int slot;
  const char* label;
  std::vector<int> nodes;
};

class ChainSetupTest : public ::testing::Test {
 protected:
  RuleGuest guest;
  // Goes up before each frame and is not rewound by a guest reset, so a number left in a chain by
  // an earlier frame cannot pass for the current one.
  int action = 100;

  void SetUp() override { guest.call(symbols::sym_setup_reset, {}); }

  // Each fighter owns 16 consecutive chains, so slot 2 of fighter 1 is chain 18, 18 * 104 = 1872
  // bytes into the block.
  u32 chain(int k, int slot) { return symbols::sym_ChainBlock + kChainBytes * static_cast<u32>(16 * k + slot); }
  u32 fighter(int k) { return symbols::sym_setup_fighters + kFighterBytes * static_cast<u32>(k); }
  // The state is the first word of the fighter's 12-byte owner entry. The tests see 1 after the
  // defining step and write 240 or 241 to ask for a release.
  int32_t state(int k) { return static_cast<int32_t>(guest.word(symbols::sym_setup_owners + kOwnerBytes * k)); }
  void set_state(int k, int32_t s) { guest.set_word(symbols::sym_setup_owners + kOwnerBytes * k, static_cast<u32>(s)); }

  // The battle kind has to be set before the defining step because the parts depend on it: 29.0
  // gets seven slots with two players and four with four. Use it only for characters that have a
  // set-up, since it expects the step to answer 0.
  void start(int k, int character, int costume, bool four = false) {
    guest.call(symbols::sym_setup_battle, {four ? kFourPlayers : 0u});
    guest.call(symbols::sym_setup_fighter, {static_cast<u32>(k), static_cast<u32>(character), static_cast<u32>(costume)});
    EXPECT_EQ(step(k), 0);
    EXPECT_EQ(state(k), 1);
    guest.call(symbols::sym_setup_on, {static_cast<u32>(k)});
  }
  // The answer is read as signed: a negative one means that the character has no set-up.
  int32_t step(int k, int32_t message = 0) {
    return static_cast<int32_t>(guest.call(symbols::sym_setup_step, {static_cast<u32>(k), static_cast<u32>(message)}));
  }

  // Slots whose chain holds a joint array.
  std::vector<int> defined(int k) {
    std::vector<int> out;
    for (int s = 0; s < 16; ++s)
      if (guest.word(chain(k, s) + 8) != 0) out.push_back(s);
    return out;
  }
  std::string label(int k, int s) {
    std::string text;
    // The label field is read up to its zero byte, or for 32 bytes if there is none.
    for (u32 i = 0; i < 32; ++i) {
      const char c = static_cast<char>(guest.runtime().memory.load8(chain(k, s) + 52 + i));
      if (c == '\0') break;
      text += c;
    }
    return text;
  }
  std::vector<int> nodes(int k, int s) {
    std::vector<int> out;
    const u32 joints = guest.word(chain(k, s) + 8);
    const u32 n = guest.word(chain(k, s) + 4);
    // The joint count comes from guest memory, so the walk is limited to 16 joints. The node
    // number is the second word of each 192-byte joint.
    for (u32 j = 0; j < n && j < 16; ++j) out.push_back(static_cast<int>(guest.word(joints + kJointBytes * j + 4)));
    return out;
  }

  // One battle frame: a new action for every fighter, then each fighter's step in order;
  // the slots whose chain took this frame's action were updated.
  std::vector<std::vector<int>> frame(const std::vector<int>& fighters) {
    ++action;
    // Every listed fighter gets the new action before the first one steps, so none steps while
    // another still holds the previous frame's number.
    for (int k : fighters) guest.set_word(fighter(k) + kAction, static_cast<u32>(action));
    std::vector<std::vector<int>> updated;
    for (int k : fighters) {
      step(k);
      std::vector<int> slots;
      for (int s = 0; s < 16; ++s)
        if (guest.word(chain(k, s) + 84) == static_cast<u32>(action)) slots.push_back(s);
      // Results follow the order of `fighters`, not the fighter numbers: entry 0 belongs to the
      // first one listed.
      updated.push_back(slots);
    }
    return updated;
  }
  // Per slot, how many of `frames` frames updated it (fighter k alone).
  std::vector<int> counts(int k, int frames) {
    // Has an entry for all 16 slots, so a slot that is undefined or never updated reads 0.
    std::vector<int> n(16, 0);
    for (int f = 0; f < frames; ++f) {
      const auto updated = frame({k});
      for (int s : updated[0]) ++n[s];
    }
    return n;
  }
};

// Slots need not be consecutive: 28.2 defines 0 and 2 but not 1. An empty list, as for 5.2, still
// means that the defining step succeeds and the state becomes 1; it just leaves no joint array.
TEST_F(ChainSetupTest, CostumesDefineTheirOwnParts) {
  struct Case {
    int character, costume;
    bool four;
    std::vector<int> slots;
    std::vector<Part> parts;  // some of them, typed from the parts tables
  };
  const Case cases[] = {
      {1, 2, false, {0}, {{0, "accessory", {120, 121, 122}}}},
      {1, 0, false, {0, 1, 2, 3, 4}, {{1, "sodefl", {126}}, {4, "soder", {123}}}},
      {50, 2, false, {0, 1, 2, 3, 4}, {{4, "susor", {123}}}},
      {12, kOtherCostume, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {{12, "cloakl", {134, 135}}}},
      {20, 2, false, {0, 1, 2, 3, 4}, {{0, "hair3p", {132, 133, 134, 135}}, {1, "skirtf3p", {121, 122}}}},
      {22, 2, true, {0, 1, 2}, {{0, "hair", {120, 121, 122}}, {1, "skirtf3p", {124, 125}}}},
      {22, 0, false, {0, 1, 2, 3, 4, 5, 6}, {{4, "hair", {120, 121, 122}}, {6, "skirtb", {128}}}},
      {29, 0, false, {0, 1, 2, 3, 4, 5, 6}, {{4, "hairb", {120, 121}}}},
      {29, 0, true, {0, 1, 2, 3}, {{3, "skirtr", {128, 129}}}},
      {29, kOtherCostume, false, {0, 1, 2, 3, 4}, {{0, "hair3p", {120}}, {4, "skirtr3p", {132, 133, 134}}}},
      {33, 1, false, {0, 1, 2, 3, 4, 5, 6, 7}, {{5, "soder02", {121}}}},
      {33, 3, false, {}, {}},
      {33, kOtherCostume, false, {}, {}},
      {71, 0, true, {0}, {{0, "skirtb", {120, 121}}}},
      {71, 0, false, {0, 1, 2}, {{2, "skirtr", {122, 123}}}},
      {2, 2, false, {1}, {{1, "skirtb", {121}}}},
      {2, 0, false, {}, {}},
      {58, 0, true, {}, {}},
      {58, 0, false, {0, 1, 2}, {{2, "hairb", {124, 125, 126}}}},
      {26, 1, false, {0, 1, 2}, {{2, "icetail", {122, 123, 124, 125, 126, 127, 128, 129}}}},
      {78, 3, true, {0, 1, 2, 3}, {{1, "loinlb", {102, 103}}, {2, "loinrf", {105}}}},
      {84, 2, false, {0, 1, 2, 3}, {{1, "hairl", {125, 126}}}},
      {5, 2, false, {}, {}},
      {28, 2, false, {0, 2}, {{0, "acc", {124, 125, 126, 127, 128, 129}}, {2, "skirtb", {121}}}},
      {76, 0, true, {0, 1, 2, 3, 4, 5}, {{4, "Lwing", {100, 101, 102}}}},
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.character) + "." + std::to_string(c.costume) + (c.four ? " 4p" : "");
    guest.call(symbols::sym_setup_reset, {});
    start(0, c.character, c.costume, c.four);
    EXPECT_EQ(defined(0), c.slots) << what;
    for (const Part& p : c.parts) {
      EXPECT_EQ(label(0, p.slot), p.label) << what << " slot " << p.slot;
      EXPECT_EQ(nodes(0, p.slot), p.nodes) << what << " slot " << p.slot;
    }
  }
}

TEST_F(ChainSetupTest, ReleaseFreesEveryArrayOfEveryCharacter) {
  int characters = 0;
  for (int ch = 0; ch < 92; ++ch) {
    for (int costume : {0, 1, 2, 3, kOtherCostume}) {
      for (bool four : {false, true}) {
        guest.call(symbols::sym_setup_reset, {});
        // Counted after the reset and before any array exists, so the release has to return to
        // exactly this number.
        const u32 before = guest.call(symbols::sym_setup_vram_blocks, {});
        guest.call(symbols::sym_setup_battle, {four ? kFourPlayers : 0u});
        guest.call(symbols::sym_setup_fighter, {0, static_cast<u32>(ch), static_cast<u32>(costume)});
        // Skipping here also keeps characters without a set-up out of the total below.
        if (step(0) < 0) continue;  // no set-up for this character
        // The bool adds 1 or 0. Only costume 0 with two players counts, so each character counts
        // once rather than ten times.
        characters += costume == 0 && !four;
        guest.call(symbols::sym_setup_on, {0});
        // Runs one update first, so the release is tried on chains that have been in use.
        frame({0});
        // The battle kind changes before the release: the arrays are freed all the same.
        guest.call(symbols::sym_setup_battle, {four ? 0u : kFourPlayers});
        // In state 240 the next step frees the joint arrays and clears their pointers in the
        // chains.
        set_state(0, 240);
        EXPECT_EQ(step(0), 0) << ch;
        EXPECT_TRUE(defined(0).empty()) << ch << "." << costume;
        EXPECT_EQ(guest.call(symbols::sym_setup_vram_blocks, {}), before) << ch << "." << costume;
      }
    }
  }
  EXPECT_EQ(characters, 71);
}

// Costume 0 of character 1 defines slots 0 to 4 and costume 2 only slot 0. A release that went by
// the costume word at that moment would miss the arrays in slots 1 to 4.
TEST_F(ChainSetupTest, ACostumeChangeBeforeReleaseLosesNoArray) {
  const u32 before = guest.call(symbols::sym_setup_vram_blocks, {});
  start(0, 1, 0);
  ASSERT_EQ(defined(0).size(), 5u);
  guest.set_word(fighter(0) + 20, 2);  // the costume word
  // State 241 must empty the slots in a single step, just as 240 does.
  set_state(0, 241);
  step(0);
  EXPECT_TRUE(defined(0).empty());
  EXPECT_EQ(guest.call(symbols::sym_setup_vram_blocks, {}), before);
}

// Three counts occur: 15 is an update every frame, 11 means four frames were skipped, and 0 means
// none. For 60.0, four players bring slots 0 to 4 down to 11 while 5 and 6 stay at 15. A defined
// slot can still count 0: 50.2 defines five slots with two players and updates only the first.
TEST_F(ChainSetupTest, UpdatesPerSlotOverFifteenFrames) {
  struct Case {
    int character, costume;
    bool four;
    std::vector<int> counts;  // slots 0 on
  };
  const Case cases[] = {
      {60, 0, true, {11, 11, 11, 11, 11, 15, 15}},
      {60, 0, false, {15, 15, 15, 15, 15, 15, 15}},
      {12, 0, true, {15, 15, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11}},
      {11, 1, true, {11, 11, 11, 11, 11, 11}},
      {77, 0, true, {15}},
      {77, 2, false, {0}},
      {8, 2, true, {15}},
      {50, 2, false, {15, 0, 0, 0, 0}},
      {50, 0, true, {15, 11, 11, 11, 11}},
      {84, 2, false, {0, 0, 0, 0}},
      {84, 0, true, {15, 15, 15, 15}},
      {22, 2, true, {15, 0, 0}},
      {22, 0, true, {11, 11, 11, 11, 15, 11, 11}},
      {23, 2, true, {15}},
      {36, 2, true, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {36, 2, false, {15, 15, 15, 15, 15, 15, 15, 15, 15}},
      {39, 0, true, {15}},
      {39, 2, true, {0, 0, 0, 0, 0, 0}},
      {29, 1, true, {11, 11, 11, 11, 0, 0, 0, 0}},
      {33, 1, true, {11, 11, 0, 0, 0, 0, 0, 0}},
      {62, 2, true, {15, 11, 11, 11, 11, 11, 11, 0, 0}},
      {74, 0, true, {11, 11, 11, 11, 15, 15, 15, 15, 15}},
  };
  for (const Case& c : cases) {
    guest.call(symbols::sym_setup_reset, {});
    start(0, c.character, c.costume, c.four);
    std::vector<int> want = c.counts;
    // The table lists only the leading slots; the padding requires the remaining ones to have no
    // updates.
    want.resize(16, 0);
    EXPECT_EQ(counts(0, 15), want) << c.character << "." << c.costume << (c.four ? " 4p" : "");
  }
}

// The collision calls each update kind makes per frame, on which joints, and how many
// capsule entries the list it passes holds (counted instead of run in this program).
TEST_F(ChainSetupTest, CollisionCallsPerUpdateKind) {
  struct Case {
    const char* kind;
    int character, costume;
    bool four;
    int slot;
    // Calls expected in one frame; the checks multiply them by the number of frames.
    std::array<int, 3> body, tip;  // calls per frame on joints 0-2
    int entries;
  };
  const Case cases[] = {
      {"S", 22, 0, false, 0, {0, 0, 0}, {0, 0, 0}, 0},
      {"S Rwing", 76, 0, false, 5, {0, 0, 0}, {0, 0, 0}, 0},
      {"B1", 30, 0, false, 0, {0, 1, 0}, {0, 0, 0}, 1},
      {"B1 Lwing", 76, 0, false, 4, {0, 1, 0}, {0, 0, 0}, 0},
      {"B12", 8, 0, false, 0, {0, 1, 1}, {0, 0, 0}, 4},
      {"B1T", 65, 0, false, 0, {0, 1, 0}, {0, 1, 0}, 1},
      {"B12T", 10, 0, false, 0, {0, 1, 1}, {0, 0, 1}, 1},
      {"B1X two players", 22, 0, false, 4, {0, 1, 0}, {0, 0, 0}, 2},
      {"B1X four players", 22, 0, true, 4, {0, 0, 0}, {0, 0, 0}, 0},
      {"none", 84, 2, false, 0, {0, 0, 0}, {0, 0, 0}, 0},
  };
  constexpr int kFrames = 4;
  const auto calls = [&](int slot, int kind, int joint) {
    // The counters are laid out by slot, then kind (0 body, 1 tip), then joint. Slot 4, tip, joint
    // 1 is (4 * 2 + 1) * 3 + 1 = 28, or byte 112.
    const u32 index = static_cast<u32>((slot * 2 + kind) * 3 + joint);
    return static_cast<int>(guest.word(symbols::sym_setup_collide_calls + 4 * index));
  };
  for (const Case& c : cases) {
    guest.call(symbols::sym_setup_reset, {});
    start(0, c.character, c.costume, c.four);
    // Cleared after start(), so calls made while the fighter was being set up are not counted.
    guest.call(symbols::sym_setup_collide_clear, {});
    int updated = 0;
    for (int f = 0; f < kFrames; ++f) {
      const auto slots = frame({0})[0];
      updated += std::count(slots.begin(), slots.end(), c.slot);
    }
    // The "none" case is exempt because 84.2 defines its slots but does not update them with two
    // players. The std::string makes this a comparison of text rather than of pointers.
    if (c.kind != std::string("none")) {
      EXPECT_EQ(updated, kFrames) << c.kind;  // updated every frame
    }
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(calls(c.slot, 0, j), kFrames * c.body[j]) << c.kind << " body joint " << j;
      EXPECT_EQ(calls(c.slot, 1, j), kFrames * c.tip[j]) << c.kind << " tip joint " << j;
    }
    // Not multiplied by the frames: this is the size of the list passed, not a running total.
    EXPECT_EQ(static_cast<int>(guest.word(symbols::sym_setup_collide_entries + 4 * static_cast<u32>(c.slot))), c.entries)
        << c.kind;
  }
}

// Over 15 frames fighter 0 is updated 6 times and fighter 1 5 times. Together that is 11, the
// total many slots reach when their fighter is alone. With a counter for each fighter, the two
// would not have to divide it.
TEST_F(ChainSetupTest, TwoFightersShareTheSettleCounter) {
  start(0, 47, 0, true);
  start(1, 47, 1, true);
  int first = 0, second = 0;
  for (int f = 0; f < 15; ++f) {
    const auto updated = frame({0, 1});
    first += !updated[0].empty();
    second += !updated[1].empty();
    // When fighter 0 is updated at all, its four slots must be updated together.
    if (!updated[0].empty()) {
      EXPECT_EQ(updated[0], (std::vector<int>{0, 1, 2, 3}));
    }
  }
  EXPECT_EQ(first, 6);
  EXPECT_EQ(second, 5);
  // A later define of either restarts the counter for both.
  set_state(1, 0);
  // State 0 followed by a step makes fighter 1 define its parts again; fighter 0 is left alone.
  guest.call(symbols::sym_setup_fighter, {1, 47, 1});
  step(1);
  guest.call(symbols::sym_setup_on, {1});
  // Only the test's tallies are zeroed here. Fighter 0 reaching 6 again, though it was not
  // redefined, shows that the restart reached it too.
  first = second = 0;
  for (int f = 0; f < 15; ++f) {
    const auto updated = frame({0, 1});
    first += !updated[0].empty();
    second += !updated[1].empty();
  }
  EXPECT_EQ(first, 6);
  EXPECT_EQ(second, 5);
}

TEST_F(ChainSetupTest, PausedStoppedAndHitStopFramesCountNothing) {
  start(0, 11, 0, true);
  // Holds a non-zero value in one fighter word for four frames, expects no update in them, then
  // clears the word so that the next check starts clean.
  const auto idle = [&](u32 address, u32 value) {
    guest.set_word(address, value);
    for (int f = 0; f < 4; ++f) EXPECT_TRUE(frame({0})[0].empty());
    guest.set_word(address, 0);
  };
  guest.call(symbols::sym_setup_pause, {15});
  for (int f = 0; f < 4; ++f) EXPECT_TRUE(frame({0})[0].empty());
  guest.call(symbols::sym_setup_pause, {0});
  idle(fighter(0) + kStopCounter, 3);
  idle(fighter(0) + kHitStop, 2);
  std::vector<int> want(16, 0);
  for (int s = 0; s < 6; ++s) want[s] = 11;
  // Twelve idle frames have passed by now. The slots still reach the full 11 out of 15, so those
  // frames did not use up the counter.
  EXPECT_EQ(counts(0, 15), want);
}

// Message 1 splits the characters: 12 and 77 answer 0 and stay in state 1, while 5 and 47 answer 1
// and move to 240, the release state.
TEST_F(ChainSetupTest, MessagesByGroup) {
  struct Case {
    int character;
    int32_t answer, state;
  };
  for (const Case& c : {Case{12, 0, 1}, Case{77, 0, 1}, Case{5, 1, 240}, Case{47, 1, 240}}) {
    guest.call(symbols::sym_setup_reset, {});
    start(0, c.character, 0);
    EXPECT_EQ(step(0, 1), c.answer) << c.character;
    EXPECT_EQ(state(0), c.state) << c.character;
    EXPECT_EQ(step(0, 2), 0) << c.character;  // bit 0 clear: the state machine runs
  }
}

TEST_F(ChainSetupTest, ArmsFollowTheirBodyBonesInClassesSevenAndEight) {
  start(0, 67, 0);
  const auto local = [&](int bone) { return guest.call(symbols::sym_setup_bone_local, {static_cast<u32>(bone)}); };
  // Gives all 16 elements their own value, so a copied matrix reveals its source: bone 9 holds 900
  // to 915 and bone 104 holds 104000 to 104015.
  const auto fill = [&](int bone, float base) {
    for (u32 i = 0; i < 16; ++i) guest.set_word(local(bone) + 4 * i, bits(base + static_cast<float>(i)));
  };
  // Reads the raw words, so the comparisons are bit for bit.
  const auto matrix = [&](int bone) {
    std::vector<u32> m;
    for (u32 i = 0; i < 16; ++i) m.push_back(guest.word(local(bone) + 4 * i));
    return m;
  };
  for (int b : {9, 10, 11, 13, 14, 15}) fill(b, 100.0f * b);
  for (int b = 100; b < 112; ++b) fill(b, 1000.0f * b);
  // Not in class 7 or 8: the arms follow the animation, their matrices stay as they are.
  guest.set_word(fighter(0) + kAction, 0);
  step(0);
  EXPECT_EQ(matrix(104)[0], bits(104000.0f));
  // Action 54 of a moving motion: class 8.
  guest.call(symbols::sym_setup_motion, {0, 0x2000});
  guest.set_word(fighter(0) + kAction, 54);
  // Saved before the step, because the step overwrites these matrices and the expected result
  // needs their old translations.
  const std::vector<u32> own100 = matrix(100), own104 = matrix(104);
  step(0);
  const auto followed = [&](int follow, const std::vector<u32>& own, bool own_translation) {
    std::vector<u32> m = matrix(follow);
    // Elements 12 to 15 hold the translation, so the expected matrix is the body bone's with those
    // four put back from the joint's own.
    if (own_translation) std::copy(own.begin() + 12, own.end(), m.begin() + 12);
    return m;
  };
  // "armld" (AF1): joint 0 keeps its translation, joints 1 and 2 take the bones' too.
  EXPECT_EQ(matrix(100), followed(9, own100, true));
  EXPECT_EQ(matrix(101), matrix(10));
  EXPECT_EQ(matrix(102), matrix(11));
  // "armrd" (AF): every joint keeps its own translation.
  EXPECT_EQ(matrix(104), followed(14, own104, true));
  // Bone 14's translation differs from the one joint 104 keeps, so a plain copy of the whole
  // matrix would fail here.
  EXPECT_NE(matrix(104), matrix(14));
}

TEST_F(ChainSetupTest, AnglesAsTypedFromThePartsTables) {
  struct Joint {
    int slot, joint;
    float rest[3], max[3], min[3], weight[3];
  };
  struct Case {
    int character, costume;
    std::vector<Joint> joints;
  };
  const Case cases[] = {
      {1, 0, {{0, 0, {0, 0, 0}, {180, 90, 130}, {-180, -90, -130}, {1, 1, 1}}}},
      {20, 0, {{3, 0, {3, 0, -5}, {30, 40, -3}, {3, -5, -43}, {3, 2, 2.5f}},
               {0, 2, {5, 5, 0}, {10, 30, -4}, {-10, -30, -45}, {0.75f, 1, 1}}}},
      {44, 0, {{1, 0, {-30, 0, 0}, {10, 10, 20}, {-40, -10, -10}, {0.75f, 1, 1}}}},
      {77, 1, {{0, 1, {0, 0, 0}, {0, 60, 20}, {0, -10, -20}, {0.75f, 1, 1}}}},
      {28, 2, {{0, 5, {0, 0, 0}, {20, 60, 40}, {-20, -60, -40}, {0.75f, 0.1f, 0.1f}}}},
      {34, 2, {{2, 0, {-30, 0, 40}, {10, 10, 60}, {-40, -10, 20}, {0.75f, 1, 1}}}},
      {76, 0, {{4, 1, {0, 0, 0}, {0, 114, 0}, {0, 10, 0}, {0.75f, 1, 1}}, {5, 2, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}}},
      {29, 3, {{4, 0, {0, -12, -8}, {0, -12, -8}, {-10, -20, -60}, {0.75f, 1, 0.6f}}}},
      {26, 0, {{2, 7, {0, 0, 0}, {60, 20, 45}, {-60, -20, -20}, {0.5f, 0.5f, 0.5f}}}},
      {86, 0, {{1, 0, {0, 0, 0}, {240, 60, 155}, {240, -60, -155}, {0, 1, 1}}}},
      {71, 1, {{2, 0, {0, 0, 0}, {10, -10, 30}, {-10, -80, -30}, {0, 1, 1}}}},
      {62, 2, {{7, 1, {0, 20, -10}, {0, 20, -10}, {0, 5, -40}, {0.75f, 1, 0.6f}}}},
      // Chosen: one-joint parts as the sleeve of 33, cloth as the skirt of 54, the rest as
      // the hair of 22, the last joint repeating; hems of the first group weigh 1.
      {4, 0, {{0, 0, {0, 0, 0}, {40, 10, 10}, {-30, -10, 0}, {1, 1, 1}}}},
      {12, 0, {{3, 0, {0, 0, 0}, {40, 10, 10}, {-30, -10, 0}, {1, 1, 1}},
               {9, 1, {0, 0, 0}, {0, 20, 0}, {0, -5, -60}, {0.75f, 1, 1}}}},
      {20, 2, {{0, 3, {0, 0, 0}, {10, 30, 15}, {-10, -30, -45}, {0.75f, 1, 1}}}},
      {76, 1, {{1, 5, {0, 0, 0}, {10, 30, 15}, {-10, -30, -45}, {0.75f, 1, 1}}}},
  };
  for (const Case& c : cases) {
    guest.call(symbols::sym_setup_reset, {});
    start(0, c.character, c.costume);
    for (const Joint& j : c.joints) {
      // Joints are 192 bytes apart in the slot's array, so joint 7 starts 1344 bytes in.
      const u32 at = guest.word(chain(0, j.slot) + 8) + kJointBytes * static_cast<u32>(j.joint);
      const float* want[4] = {j.rest, j.max, j.min, j.weight};
      // The four vectors follow each other from offset 48, 12 bytes apiece: rest at 48, max at 60,
      // min at 72, weight at 84. The z of max is therefore at 48 + 12 + 8 = 68. Comparing bit
      // patterns makes the match exact.
      for (u32 v = 0; v < 4; ++v)
        for (u32 i = 0; i < 3; ++i)
          EXPECT_EQ(guest.word(at + 48 + 12 * v + 4 * i), bits(want[v][i]))
              << c.character << "." << c.costume << " slot " << j.slot << " joint " << j.joint << " vector " << v;
    }
  }
}

TEST_F(ChainSetupTest, TheDriverWritesAndHoldsExactlyTheDrivenJoints) {
  constexpr u32 kNodeStateBytes = 320, kHeld = 0x200000;
  const std::vector<int> arms_legs = {30, 31, 34, 35};
  // Works on a copy, so arms_legs stays the same for the other cases.
  const auto plus = [&](std::initializer_list<int> more) {
    std::vector<int> out = arms_legs;
    out.insert(out.end(), more);
    return out;
  };
  struct Case {
    int character, costume;
    // Must be in ascending order, because the held nodes are collected from 0 to 159 and the
    // vectors are compared element by element.
    std::vector<int> driven;  // typed from the rules and lists
  };
  const Case cases[] = {
      {1, 0, arms_legs},          {29, 0, {30, 31}},          {56, 0, {34, 35}},       {27, 0, plus({100})},
      {32, 0, plus({150})},       {50, 0, plus({100})},       {66, 0, arms_legs},      {2, 2, plus({120})},
      {18, 2, plus({120, 123})},  {22, 2, plus({123, 126})},  {17, 2, plus({124})},    {21, 2, plus({124, 125})},
      {8, 2, plus({125, 126})},   {10, 2, plus({126})},       {40, 2, plus({100})},    {46, 0, {30, 31, 32, 33}},
      {78, 0, {30, 31, 32, 33, 104, 106}}, {75, 0, {100}},   {70, 2, {}},             {33, 0, {}},
  };
  for (const Case& c : cases) {
    guest.call(symbols::sym_setup_reset, {});
    guest.call(symbols::sym_setup_fighter, {0, static_cast<u32>(c.character), static_cast<u32>(c.costume)});
    guest.call(symbols::sym_setup_driver, {0});
    guest.call(symbols::sym_setup_driver_step, {});
    std::vector<int> held;
    // A node counts as held when the kHeld bit is set in the first word of its 320-byte state. All
    // 160 nodes are looked at, so an extra held node fails the case as surely as a missing one.
    for (int n = 0; n < 160; ++n)
      if (guest.word(symbols::sym_setup_states + kNodeStateBytes * static_cast<u32>(n)) & kHeld) held.push_back(n);
    EXPECT_EQ(held, c.driven) << c.character << "." << c.costume;
  }
}

// 22.2 is the one entry whose alternative differs: R30's front skirt and R31's pose joint 123
// differently over level legs. After an action change that calls for it the alternative
// runs three times; a further change while it runs restarts the count.
TEST_F(ChainSetupTest, TheAlternativeRunsThreeTimesAfterAFiringChange) {
  guest.call(symbols::sym_setup_reset, {});
  guest.call(symbols::sym_setup_fighter, {0, 22, 2});
  // Each call is exactly one driver step under action `next`, followed by a read of node 123's
  // local matrix, so the number of calls is the number of runs.
  const auto run = [&](int32_t next) {
    guest.set_word(fighter(0) + kAction, static_cast<u32>(next));
    guest.call(symbols::sym_setup_driver_step, {});
    std::vector<u32> m;
    for (u32 i = 0; i < 16; ++i) m.push_back(guest.word(guest.call(symbols::sym_setup_bone_local, {123}) + 4 * i));
    return m;
  };
  // The record holds 14 before the driver is set up, so the two run(14) calls below involve no
  // change of action and give the normal pose.
  guest.set_word(fighter(0) + kAction, 14);
  guest.call(symbols::sym_setup_driver, {0});
  const std::vector<u32> normal = run(14);
  EXPECT_EQ(run(14), normal);
  // 14 to 0 fires: three alternative runs, then the normal rule again.
  const std::vector<u32> alternative = run(0);
  EXPECT_NE(alternative, normal);
  EXPECT_EQ(run(0), alternative);
  EXPECT_EQ(run(0), alternative);
  EXPECT_EQ(run(0), normal);
  // 0 to 13 does not fire.
  EXPECT_EQ(run(13), normal);
  // Outside the alternative, the change from 0 to 13 has no effect; the same change is used below
  // while the alternative is running.
  EXPECT_EQ(run(13), normal);
  // A change that does not fire, one run into the alternative: three runs more.
  run(14);
  // Going back to 14 first makes this another firing change, and this call uses the first of its
  // three runs.
  EXPECT_EQ(run(0), alternative);
  // Two runs were left when the action became 13. Without the restart the third of these would
  // already be normal; with it the alternative runs four times in all.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(run(13), alternative) << k;
  EXPECT_EQ(run(13), normal);
}

}  // namespace
}  // namespace chain_rule_test
