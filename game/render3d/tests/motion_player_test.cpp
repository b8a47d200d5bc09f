// The motion player over a writer-made skeleton: the players' block and the fighter set-up,
// the remap tables, motion choice over bank slots, and MotStep against a double-precision
// model (exact key hits, brackets, the loop wrap, mirroring, RESREV, blends from the capture,
// groups, entry adjustments), the root's move and MotCopyState.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "instance_guest.h"
#include "instance_models.h"
#include "motion_model.h"

namespace {

using namespace instance_test;
using namespace talvok::asset_writer;
using motion_test::MotionModel;
using motion_test::ModelEntry;

// MotionPlayer's fields, a node entry's, a channel's and a node state's.
constexpr u32 kPlayerBytes = 56, kPlayerFlags = 0, kEntries = 4, kTime = 8, kSpeed = 12, kMotion = 24, kNumber = 28,
              kRemap = 32, kMirror = 36, kPlayerEntryCount = 40, kBanks = 44, kBankCount = 48, kPlayerModel = 52;
// An entry is a 16-byte head and three 48-byte channels, 16 + 3 * 48 = 160, in the order
// translation, scale, rotation.
constexpr u32 kEntryBytes = 160, kFactor = 4, kOffset = 8, kState = 12, kChannel0 = 16, kChannelBytes = 48;
// Offset inside a channel of the four floats a blend starts from.
constexpr u32 kCaptured = 16;
// Offsets in a node state, indexed by channel number: translation, scale, rotation.
constexpr u32 kFields[3] = {32, 48, 80};
// Bits of the player's flag word. Those that MotionModel also names have the same values there,
// which lets a test OR one set of flags into both.
constexpr u32 kEnd = 0x2, kRev = 0x4, kLoop = 0x8, kDebug1 = 0x10, kMove = 0x40, kGroup = 0x200, kResRev = 0x400;

MotTrackSpec track(u32 flags, kelprun::i16 node, std::vector<float> times, std::vector<std::array<float, 4>> values) {
  return MotTrackSpec{flags, node, std::move(times), std::move(values)};
}

// Motions 3-5: 3 moves nodes 3 and 8 and turns node 5; 4 (none); 5 moves node 3 elsewhere and
// scales node 4, with no track for node 5's rotation or node 8.
MotBankSpec sample_bank() {
  // The key times are exact in binary, so steps of 0.25 land on them, while 0.75 falls half way
  // between two keys of node 3. Nodes 8 and 12 are mirror partners: under kRev the translation
  // track of 8 drives 12 and the rotation track of 12 drives 8. Nodes 3 and 5 keep their own
  // tracks.
  MotMotionSpec walk{true, 0.0f, 1.0f,
                     {track(0x1, 3, {0.0f, 0.25f, 0.5f, 1.0f}, {{{10, -20, 30, 0}}, {{20, 5, -10, 0}}, {{-5, 15, 40, 0}}, {{0, 0, 0, 0}}}),
                      track(0x2000004, 5, {0.0f, 0.5f, 1.0f}, {{{0, 1, 0, 90}}, {{0, 0, 1, -45}}, {{1, 0, 0, 170}}}),
                      track(0x1, 8, {0.0f, 1.0f}, {{{4, 8, 12, 0}}, {{-4, -8, -12, 0}}}),
                      track(0x4, 12, {0.0f, 1.0f}, {{{0, 1, 0, 30}}, {{0, 1, 0, 60}}})}};
  // The blend-in of 0.125 counts when play is given a blend of 0. Node 4's last key is at 0.5,
  // before the end at 0.75, so its scale holds from there on.
  MotMotionSpec turn{true, 0.125f, 0.75f,
                     {track(0x1, 3, {0.0f, 0.75f}, {{{-30, 10, 0, 0}}, {{30, -10, 5, 0}}}),
                      track(0x2, 4, {0.0f, 0.5f}, {{{2, 2, 2, 0}}, {{0.5f, 1, 1.5f, 0}}})}};
  return {3, 0, {walk, MotMotionSpec{false, 0.0f, 1.0f, {}}, turn}};
}

// Runs the guest's motion calls on a fresh guest. load comes first in a test: it resets the guest
// and sets model and bank, which are guest addresses that hold until the next load.
class MotionPlayerTest : public testing::Test {
 public:
  // Adds the skeleton and the sample bank to the caller's files, then creates the model before
  // asking for the bank by name. A test that needs a second model or bank passes its file in
  // extra.
  void load(int bones = 30, std::vector<std::pair<std::string, std::vector<u8>>> extra = {}) {
    extra.push_back({"f.gmo", named_model(bone_names(bones), {})});
    extra.push_back({"a.mot", write_mot(sample_bank())});
    g.reset(extra);
    g.call(symbols::sym_MdlSystemInit, {});
    model = g.call(symbols::sym_MdlCreate, {g.string("f"), 0, 1});
    ASSERT_NE(model, 0u);
    bank = g.call(symbols::sym_MotFindData, {g.string("a", 1), 0});
    ASSERT_NE(bank, 0u) << "the bank loads and converts";
  }
  // Puts the sample bank in slot 0, so playing a motion of that bank answers 0. Returns 0, with no
  // bank set, when no players could be made.
  u32 create(u32 on, u32 count, u32 slots) {
    const u32 players = g.call(symbols::sym_MotCreate, {on, count, slots});
    if (players != 0) g.call(symbols::sym_MotSetBank, {players, count, 0, bank});
    return players;
  }
  // The blend travels as the float's bit pattern. The answer is the slot whose bank has the
  // motion, or -1, hence the signed cast.
  i32 play(u32 player, i32 number, float blend = 0.0f) {
    return static_cast<i32>(g.call(symbols::sym_instance_mot_play, {player, static_cast<u32>(number), bits(blend)}));
  }
  u32 entry(u32 player, u32 n) { return g.word(player + kEntries) + n * kEntryBytes; }
  u32 node_state(u32 on, u32 n) { return g.word(on + kNodeStates) + n * kNodeBytes; }
  // Reads flags, factor and offset back from the guest so that the model works with the same
  // adjustments. Call it after changing entries and before building the model; excluded stays
  // false and is for the caller to set.
  std::vector<ModelEntry> entries(u32 player, u32 count) {
    std::vector<ModelEntry> out;
    for (u32 n = 0; n < count; ++n) {
      const u32 e = entry(player, n);
      out.push_back({g.word(e), g.real(e + kFactor), g.real(e + kOffset)});
    }
    return out;
  }
  // Every node state of the model against the model's, after each of `steps` steps.
  void expect_steps(u32 player, MotionModel& m, int steps, u32 nodes) {
    // Steps the guest and the model in turn, so both must have had the same flags, speed and plays
    // beforehand. The first wrong component ends this call, since later steps would repeat the
    // error.
    for (int s = 0; s < steps; ++s) {
      SCOPED_TRACE("step " + std::to_string(s));
      ASSERT_EQ(g.call(symbols::sym_MotStep, {player}), 1u);
      m.step();
      EXPECT_NEAR(g.real(player + kTime), m.time, 1e-5);
      // 0x80 is the model's kInter: the end of a blend and the end of the motion have to show on
      // the same step in both.
      EXPECT_EQ(g.word(player + kPlayerFlags) & (kEnd | 0x80), m.flags & (kEnd | 0x80));
      for (u32 n = 0; n < nodes; ++n) {
        for (int c = 0; c < 3; ++c) {
          const std::vector<float> got = g.floats(node_state(model, n) + kFields[c], 4);
          for (int i = 0; i < 4; ++i) {
            const double want = m.node(static_cast<int>(n), c)[i];
            // The tolerance grows with the value: 1e-5 around 0, but about 0.0017 for an angle of
            // 170, where a float is coarser.
            ASSERT_NEAR(got[i], want, 1e-5 * (1 + std::fabs(want))) << "node " << n << " channel " << c << " [" << i << "]";
          }
        }
      }
    }
  }
  InstanceGuest g;
  u32 model = 0;
  u32 bank = 0;
};

// Checks the layout of the block by offsets, the starting values of the players and entries, and
// that destroying it returns the heap to its earlier use.
TEST_F(MotionPlayerTest, CreateLaysOutPlayersSlotsAndTheSkeletonSetUp) {
  load();
  const u32 used = g.heap_used();
  const u32 players = g.call(symbols::sym_MotCreate, {model, 2, 3});
  ASSERT_NE(players, 0u);
  const u32 entries = g.word(players + kEntries);
  // Two players and three slots take 2 * 56 + 3 * 4 = 124 bytes, rounded up to 128 for 16-byte
  // alignment.
  EXPECT_EQ(entries, players + ((2 * kPlayerBytes + 3 * 4 + 15) & ~15u)) << "entries after the players and slots";
  for (u32 p = 0; p < 2; ++p) {
    const u32 at = players + p * kPlayerBytes;
    EXPECT_EQ(g.word(at + kPlayerFlags), kEnd);
    EXPECT_EQ(g.word(at + kEntries), entries) << "one shared array of entries";
    EXPECT_FLOAT_EQ(g.real(at + kSpeed), 1.0f / 60.0f);
    EXPECT_EQ(g.word(at + kMotion), 0u);
    EXPECT_EQ(g.word(at + kPlayerEntryCount), 30u);
    // Both players refer to the same slots, which start 112 bytes in, right behind the second
    // player.
    EXPECT_EQ(g.word(at + kBanks), players + 2 * kPlayerBytes);
    EXPECT_EQ(g.word(at + kBankCount), 3u);
    EXPECT_EQ(g.word(at + kPlayerModel), model);
  }
  EXPECT_EQ(g.words(players + 2 * kPlayerBytes, 3), (std::vector<u32>{0, 0, 0}));
  struct Want {
    u32 n, flags;
    float factor, offset;
  };
  // Nodes 0 to 2 have set-ups of their own, and 21 and 22 stand on either side of the last special
  // node. The model shows what the bits do: in 0x40004C0, 0x400 is 0x100 << 2 and 0x40 is 0x10 <<
  // 2, so mirroring negates the third component of translation and of the rotation axis, and 0x80
  // negates the angle. Node 0's 0x4000 multiplies by the offset and node 1's 0x2000 by the factor,
  // so their values of 1 change nothing.
  for (const Want& w : {Want{0, 0x50041C1, 0, 1}, Want{1, 0x4802140, 1, 0}, Want{2, 0x60004C0, 0, 0},
                        Want{3, 0x40004C0, 0, 0}, Want{21, 0x40004C0, 0, 0}, Want{22, 0x4000000, 0, 0}}) {
    SCOPED_TRACE("entry " + std::to_string(w.n));
    const u32 e = entries + w.n * kEntryBytes;
    EXPECT_EQ(g.word(e), w.flags);
    EXPECT_EQ(g.real(e + kFactor), w.factor);
    EXPECT_EQ(g.real(e + kOffset), w.offset);
    EXPECT_EQ(g.word(e + kState), node_state(model, w.n));
    // Scale and rotation start from the rest pose, the same values as default_pose in the model.
    EXPECT_EQ(g.floats(e + kChannel0 + 1 * kChannelBytes + kCaptured, 4), (std::vector<float>{1, 1, 1, 0}));
    EXPECT_EQ(g.floats(e + kChannel0 + 2 * kChannelBytes + kCaptured, 4), (std::vector<float>{1, 0, 0, 0}));
  }
  g.call(symbols::sym_MotDestroy, {players});
  EXPECT_EQ(g.heap_used(), used);
}

TEST_F(MotionPlayerTest, RemapTablesAreTheIdentityAndTheLeftRightSwap) {
  load();
  const u32 players = create(model, 1, 1);
  // A table is 91 halfwords: the count of 90, then the target of each node, so node n is read at
  // index 1 + n.
  auto table = [&](u32 at) {
    std::vector<i32> out;
    for (u32 i = 0; i < 91; ++i) out.push_back(static_cast<kelprun::i16>(g.runtime().memory.load16(at + 2 * i)));
    return out;
  };
  const std::vector<i32> normal = table(g.word(players + kRemap)), mirror = table(g.word(players + kMirror));
  ASSERT_EQ(normal[0], 90);
  ASSERT_EQ(mirror[0], 90);
  for (i32 n = 0; n < 90; ++n) {
    EXPECT_EQ(normal[1 + n], n);
    EXPECT_EQ(mirror[1 + mirror[1 + n]], n) << "the swap undoes itself at " << n;
    // The nodes outside the left and right runs map to themselves; the rest must move.
    const bool kept = n < 8 || (n >= 22 && n < 30) || (n >= 52 && n < 60);
    EXPECT_EQ(mirror[1 + n] == n, kept) << n;
  }
  // Pins actual partners, mostly at the ends of the runs: pairing 8 with 15 instead of 12 would
  // still undo itself and pass the checks above.
  const std::pair<i32, i32> pairs[] = {{8, 12}, {9, 13}, {11, 15}, {16, 19}, {18, 21}, {30, 35},
                                       {34, 39}, {40, 46}, {45, 51}, {60, 75}, {74, 89}};
  for (const auto& [left, right] : pairs) EXPECT_EQ(mirror[1 + left], right) << left;
}

// Five nodes are fewer than the special set-ups cover, so the set-up has to stop at the model's
// own count; the heap check would show a write past the end.
TEST_F(MotionPlayerTest, FewNodesGetOnlyTheirOwnEntriesAndNoNodesNoPlayers) {
  load(5);
  const u32 players = create(model, 1, 1);
  ASSERT_NE(players, 0u);
  EXPECT_EQ(g.word(entry(players, 4)), 0x40004C0u);
  EXPECT_EQ(g.call(symbols::sym_instance_heap_check, {}), 1u) << "no set-up written past the five entries";
  // Zeroes the word that holds the model's node count, after which no players are created.
  g.set_word(model + 76, 0);
  EXPECT_EQ(g.call(symbols::sym_MotCreate, {model, 1, 1}), 0u);
}

// Slot 0 is left empty, slot 1 holds motions 3 to 5 and slot 2 holds 5 and 6, so a search has to
// pass an empty slot and choose between two banks for 5.
TEST_F(MotionPlayerTest, PlaySearchesTheSlotsInOrderAndFindBankClearsTheMotion) {
  const MotMotionSpec still{true, 0.0f, 1.0f, {track(0x1, 3, {0.0f}, {{{1, 2, 3, 0}}})}};
  MotBankSpec other{5, 0, {still, still}};  // 5 and 6
  load(30, {{"b.mot", write_mot(other)}});
  const u32 second = g.call(symbols::sym_MotFindData, {g.string("b", 2), 0});
  const u32 players = g.call(symbols::sym_MotCreate, {model, 1, 3});
  g.call(symbols::sym_MotSetBank, {players, 1, 1, bank});
  g.call(symbols::sym_MotSetBank, {players, 1, 2, second});
  g.call(symbols::sym_MotSetBank, {players, 1, 3, second});  // past the slots: nothing
  EXPECT_EQ(g.words(players + kPlayerBytes, 3), (std::vector<u32>{0, bank, second}));
  EXPECT_EQ(play(players, 5), 1) << "both banks have 5: the first slot wins";
  EXPECT_EQ(g.word(players + kNumber), 5u);
  // The first bank's range covers 4 but has no motion there, so the play fails and also clears the
  // motion that was playing.
  EXPECT_EQ(play(players, 4), -1) << "a null table entry";
  EXPECT_EQ(g.word(players + kMotion), 0u);
  EXPECT_EQ(g.call(symbols::sym_MotStep, {players}), 0u) << "nothing to play";
  EXPECT_EQ(play(players, 6), 2);
  EXPECT_EQ(g.call(symbols::sym_MotAnyBankHas, {players, 3}), 1u);
  EXPECT_EQ(g.call(symbols::sym_MotAnyBankHas, {players, 7}), 0u);
  EXPECT_NE(g.word(players + kMotion), 0u) << "asking whether any bank has it changes nothing";
  EXPECT_EQ(static_cast<i32>(g.call(symbols::sym_MotFindBank, {players, 6})), 2);
  EXPECT_EQ(g.word(players + kMotion), 0u) << "a bank asked clears the motion";
  EXPECT_EQ(static_cast<i32>(g.call(symbols::sym_MotFindBank, {players, 9})), -1);
  // The single slot of plain is empty, so an answer of 2 shows that the search went through the
  // other player's slots, while the motion number is stored in plain.
  const u32 plain = g.call(symbols::sym_MotCreate, {model, 1, 1});
  EXPECT_EQ(static_cast<i32>(g.call(symbols::sym_MotFindBankWith, {plain, players, 6})), 2);
  EXPECT_EQ(static_cast<i32>(g.call(symbols::sym_instance_mot_play_with, {plain, players, 6, 0})), 2);
  EXPECT_EQ(g.word(plain + kNumber), 6u);
}

// Plays the same motions on the guest and on the model and compares them after each step. A case
// gets a fresh load, so changed entries and flags do not carry over to the next.
TEST_F(MotionPlayerTest, StepFollowsTheModel) {
  struct Case {
    const char* what;
    u32 flags;
    float speed;
    std::vector<std::pair<i32, float>> plays;  // motion and blend, each followed by the steps
    // Steps taken after each play, not in total: a case with two plays and 60 steps runs 120.
    int steps;
    std::function<void(MotionPlayerTest&, u32)> adjust;  // entries changed before the first play
  };
  // The counts are chosen against the motions' lengths. Ten steps of 0.25 run 2.5 seconds through
  // motion 3's one second and wrap twice; twelve of 0.125 reach 1.5 without a loop, where the last
  // keys must hold. The cases that go on to motion 5 leave the rotations of nodes 5 and 12 and the
  // translation of node 8 without tracks, so these fade to the default.
  const Case cases[] = {
      {"exact key hits, brackets and the loop wrap", kLoop, 0.25f, {{3, 0.0f}}, 10, nullptr},
      {"forward at a frame a step", kLoop, 1.0f / 60, {{3, 0.0f}}, 75, nullptr},
      {"held at the end without a loop", 0, 0.125f, {{3, 0.0f}}, 12, nullptr},
      {"a switch blends bound channels to the new pose and unbound ones to the default",
       kLoop, 1.0f / 60, {{3, 0.0f}, {5, 0.2f}}, 60, nullptr},
      {"the motion's own blend-in", 0, 1.0f / 60, {{3, 0.0f}, {5, 0.0f}}, 30, nullptr},
      {"mirrored: remapped nodes and negations", kRev | kLoop, 1.0f / 30, {{3, 0.0f}, {5, 0.1f}}, 40, nullptr},
      {"RESREV toggles REV once", kResRev, 1.0f / 30, {{3, 0.0f}, {5, 0.1f}}, 20, nullptr},
      {"entry adjustments", kLoop, 1.0f / 20, {{3, 0.0f}, {5, 0.1f}}, 30,
       [](MotionPlayerTest& t, u32 player) {
         // Node 3 combines three adjustments, in order: its first key converts to {1, -2, 3}, the
         // negative second component is halved to -1 and lowered by 2 to -3, and the first is
         // doubled, giving {2, -3, 3}. Node 5 turns by a quarter, node 8's second component is
         // tripled, and node 12 has 0x800, which keeps it from being stepped. The model has no
         // rule for node 4's bits, so its scale must come out unadjusted.
         const struct {
           u32 n, flags;
           float factor, offset;
         } set[] = {{3, 0x40004C0 | 0x2000 | 0x80000 | 0x8000, 0.5f, 2.0f},
                    {5, 0x4001000, 0.25f, 0.0f}, {8, 0x4004000, 0.0f, 3.0f}, {12, 0x4000801, 0.0f, 0.0f},
                    {4, 0x4000000 | 0x800000 | 0x2000000, 0.0f, 0.0f}};
         for (const auto& s : set) {
           t.g.set_word(t.entry(player, s.n), s.flags);
           t.g.set_real(t.entry(player, s.n) + kFactor, s.factor);
           t.g.set_real(t.entry(player, s.n) + kOffset, s.offset);
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load();
    const u32 player = create(model, 1, 1);
    // Has to come before entries(), which copies the guest's entries into the model.
    if (c.adjust) c.adjust(*this, player);
    MotionModel m(entries(player, 30));
    m.load(sample_bank());
    // OR keeps the kEnd that creation set; the model starts with the same bit.
    g.set_word(player + kPlayerFlags, g.word(player + kPlayerFlags) | c.flags);
    g.set_real(player + kSpeed, c.speed);
    m.flags |= c.flags;
    m.speed = c.speed;
    for (const auto& [number, blend] : c.plays) {
      ASSERT_EQ(play(player, number, blend), 0);
      m.play(number, blend);
      expect_steps(player, m, c.steps, 30);
    }
    // The first play turns REV on and drops RESREV. The second finds no request, so REV must still
    // be on; a second toggle would have cleared it.
    if (c.flags & kResRev) {
      EXPECT_EQ(g.word(player + kPlayerFlags) & (kRev | kResRev), kRev) << "toggled at the first play only";
    }
  }
}

TEST_F(MotionPlayerTest, GroupsLeaveOtherEntriesAlone) {
  load();
  const u32 player = create(model, 1, 1);
  constexpr u32 kGroup2 = 0x8000000;
  // The group bit stands in both the entry and the player's flags. With kGroup set, the player
  // handles entries that share the bit, here node 3 alone.
  g.set_word(entry(player, 3), 0x40004C0 | kGroup2);
  std::vector<ModelEntry> e = entries(player, 30);
  // The model has no group bits of its own, so the other nodes are marked by hand; capture, apply
  // and step then pass over them.
  for (u32 n = 0; n < 30; ++n) e[n].excluded = n != 3;
  MotionModel m(e);
  m.load(sample_bank());
  g.set_word(player + kPlayerFlags, g.word(player + kPlayerFlags) | kGroup | kGroup2);
  ASSERT_EQ(play(player, 3), 0);
  m.play(3, 0);
  expect_steps(player, m, 20, 30);
  // Motion 3 has a rotation track for node 5, so the rest pose here shows that the track was left
  // unbound.
  EXPECT_EQ(g.floats(node_state(model, 5) + kFields[2], 4), (std::vector<float>{1, 0, 0, 0})) << "node 5 held at rest";
}

// With kMove, play moves the root's turn into the model's placement and puts the root back to
// rest, so the new motion starts from where the model stands.
TEST_F(MotionPlayerTest, MoveCarriesTheRootIntoThePlacement) {
  load();
  const u32 player = create(model, 1, 1);
  g.set_word(player + kPlayerFlags, g.word(player + kPlayerFlags) | kMove);
  const u32 root = node_state(model, 0);
  // The root stood turned and moved: its orientation a quarter turn about y.
  const std::vector<float> orientation = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};
  const std::vector<float> placement = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 7, 1};
  g.put_floats(model + kMatrices + 3 * 64, orientation);
  g.put_floats(model + kMatrices + 2 * 64, placement);
  g.put_floats(root + kFields[0], {3, 4, 5, 0});
  // Sets the bit beforehand so that the check below can see play clear it.
  g.set_word(root, g.word(root) | 0x80);
  ASSERT_EQ(play(player, 3), 0);
  EXPECT_EQ(g.floats(root + kFields[0], 4), (std::vector<float>{0, 0, 0, 0}));
  EXPECT_EQ(g.floats(root + kFields[1], 4), (std::vector<float>{1, 1, 1, 0}));
  EXPECT_EQ(g.floats(root + kFields[2], 4), (std::vector<float>{1, 0, 0, 0}));
  EXPECT_EQ(g.word(root) & 0x80, 0u);
  const std::vector<float> got = g.floats(model + kMatrices + 2 * 64, 16);
  // The rotation rows are those of the root's orientation, while the last row keeps the
  // placement's own 5, 0, 7: the root's translation of 3, 4, 5 is not added.
  const std::vector<float> want = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 5, 0, 7, 1};
  for (u32 i = 0; i < 16; ++i) EXPECT_NEAR(got[i], want[i], 1e-6) << i;
  // A locked root is left where it is.
  g.set_word(root, g.word(root) | 0x1);
  g.put_floats(root + kFields[0], {3, 4, 5, 0});
  ASSERT_EQ(play(player, 3), 0);
  EXPECT_EQ(g.floats(root + kFields[0], 4), (std::vector<float>{3, 4, 5, 0}));
}

// Copies in the middle of a blend: five steps of 1/60 into a blend of 0.25 is a third of the way.
// The 30 steps that follow cross the blend's end, so the copy needs the captured values as well as
// the motion and time.
TEST_F(MotionPlayerTest, CopiedStatePlaysOnAsTheSource) {
  load(30, {{"t.gmo", named_model(bone_names(30), {})}});
  const u32 twin = g.call(symbols::sym_MdlCreate, {g.string("t", 3), 0, 1});
  const u32 from = create(model, 1, 1);
  // This player has played nothing, so what it plays afterwards comes from the copy.
  const u32 to = create(twin, 1, 1);
  g.set_word(from + kPlayerFlags, g.word(from + kPlayerFlags) | kLoop);
  ASSERT_EQ(play(from, 3), 0);
  for (int s = 0; s < 20; ++s) g.call(symbols::sym_MotStep, {from});
  ASSERT_EQ(play(from, 5, 0.25f), 0);
  for (int s = 0; s < 5; ++s) g.call(symbols::sym_MotStep, {from});
  g.call(symbols::sym_MotCopyState, {to, from, 1, 0xDEAD, 30});
  EXPECT_EQ(g.word(to + kMotion), g.word(from + kMotion));
  EXPECT_EQ(g.word(to + kTime), g.word(from + kTime));
  for (int s = 0; s < 30; ++s) {
    g.call(symbols::sym_MotStep, {from});
    g.call(symbols::sym_MotStep, {to});
    // The channels motion 5 binds: node 3's translation, node 4's scale.
    for (const auto& [n, c] : {std::pair<u32, u32>{3, 0}, {4, 1}}) {
      // Compared for exact equality, because both players do the same float arithmetic from the
      // same state.
      ASSERT_EQ(g.floats(node_state(twin, n) + kFields[c], 4), g.floats(node_state(model, n) + kFields[c], 4))
          << "step " << s << " node " << n << " channel " << c;
    }
  }
}

TEST_F(MotionPlayerTest, Debug1DumpsEachStepUnlessLogicStepsRemain) {
  load();
  g.call(symbols::sym_DbgInit, {0, 32});
  const u32 console = g.call(symbols::sym_instance_console, {});
  const u32 player = create(model, 1, 1);
  ASSERT_EQ(play(player, 3), 0);
  g.set_word(player + kPlayerFlags, g.word(player + kPlayerFlags) | kDebug1 | kLoop);
  // The console's first word is the address of its records and the word at 8 their count. A record
  // is 136 bytes, with zero-terminated text from offset 4.
  const auto lines = [&] {
    std::vector<std::string> out;
    const u32 records = g.word(console), count = g.word(console + 8);
    for (u32 i = 0; i < count; ++i) {
      std::string text;
      for (u32 at = records + i * 136 + 4; g.runtime().memory.load8(at) != 0; ++at) text += static_cast<char>(g.runtime().memory.load8(at));
      out.push_back(text);
    }
    return out;
  };
  // A nonzero count at this offset stands for logic steps still to run. The player steps all the
  // same, but prints nothing.
  g.set_word(g.call(symbols::sym_instance_sys_work, {}) + 0x4C, 2);
  g.call(symbols::sym_MotStep, {player});
  EXPECT_TRUE(lines().empty()) << "silent while logic steps remain";
  g.set_word(g.call(symbols::sym_instance_sys_work, {}) + 0x4C, 0);
  g.call(symbols::sym_MotStep, {player});
  // The flags 0018 are kLoop and kDebug1, kEnd having been cleared by play. The time is 2/60 =
  // 0.033 because the silent step counted too, and the last line gives frame 2 between the keys at
  // frame 0 and frame 59, 59/60 = 0.983.
  EXPECT_EQ(lines(), (std::vector<std::string>{"MOTF", " LOOP", " DEBUG1", "flag0018 act_no0003 time0.033 fps0.017",
                                               "  2 (  0:0.000)-( 59:0.983)"}));
}

}  // namespace
