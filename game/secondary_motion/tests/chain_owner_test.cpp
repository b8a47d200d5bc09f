// Chain owners and the chain switches, recompiled: which fighters get an owner, the handler
// calls of creation, the per-frame pass, refresh and release, and the node hand-over.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "chain_guest.h"
#include "chain_test_words.h"

namespace chain_test {
namespace {

constexpr u32 kModelBytes = 832;
constexpr u32 kNodeBytes = 320;
constexpr u32 kChainBytes = 104, kJointBytes = 192;
constexpr u32 kCostume = 20, kFighterModel = 88;
// States given to a character's handler: 0 while the owner is created, 1 on a frame pass, 240 on
// release.
constexpr u32 kCreated = 0, kRunning = 1, kRelease = 240;

// One handler call as the guest logs it: three words, 12 bytes. The comparison lets whole logs be
// checked at once, order included.
struct Call {
  u32 owner, state, character;
  bool operator==(const Call&) const = default;
};

class ChainOwnerTest : public ::testing::Test {
 protected:
  ChainGuest guest;
  void SetUp() override { guest.call(symbols::sym_owner_setup, {}); }

  u32 fighter(int f) const { return symbols::sym_fixture_fighters + kFighterBytes * f; }
  u32 model(int f) const { return symbols::sym_fixture_instances + kModelBytes * f; }
  u32 node_flags(int n) { return guest.word(symbols::sym_fixture_states + kNodeBytes * n); }
  void set_node_flags(int n, u32 flags) { guest.set_word(symbols::sym_fixture_states + kNodeBytes * n, flags); }
  // Each slot has 16 consecutive chains, so slot 2, chain 3 is entry 35 of the block. An index of
  // 16 or more would land in the next slot.
  u32 chain(u32 slot, u32 k) const { return symbols::sym_ChainBlock + (16 * slot + k) * kChainBytes; }
  u32 chain_flags(u32 slot, u32 k) { return guest.word(chain(slot, k)); }
  void set(int f, u32 offset, u32 value) { guest.set_word(fighter(f) + offset, value); }

  u32 create(int f) { return guest.call(symbols::sym_ChainOwnerCreate, {fighter(f)}); }
  // Reading does not clear the log, so expected lists and sizes count from the last owner_setup.
  std::vector<Call> calls() {
    std::vector<Call> out;
    const u32 count = guest.word(symbols::sym_owner_log_count);
    for (u32 i = 0; i < count; ++i) {
      const u32 at = symbols::sym_owner_log + 12 * i;
      out.push_back({guest.word(at), guest.word(at + 4), guest.word(at + 8)});
    }
    return out;
  }
  u32 live_blocks() { return guest.call(symbols::sym_SysVramLiveBlocks, {}); }
  u32 nodes() { return guest.call(symbols::sym_owner_nodes_in_use, {}); }
  // Follows the joint array pointer at byte 8 of the chain, so the chain must hold joints. The x
  // velocity is at byte 36 of a joint.
  float velocity_x(u32 slot, u32 k, u32 joint) {
    return from_bits(guest.word(guest.word(chain(slot, k) + 8) + kJointBytes * joint + 36));
  }
};

TEST_F(ChainOwnerTest, OnlyFightersWhoseCostumeAndCharacterHaveChainsGetAnOwner) {
  // With four costumes to a character, costume -1 of character 1 would index 4 - 1 = 3, an entry
  // of character 0, and costume 4 of character 56 would index 228, costume 0 of character 57.
  // Neither of those entries yields an owner, so getting one here shows that the costume is
  // replaced by 0 before the lookup.
  const struct {
    const char* what;
    int32_t character, costume, slot;
    bool owner;
  } cases[] = {
      {"character 1 costume 2", 1, 2, 2, true},     {"character 0", 0, 0, 2, false},
      {"character 53 (no handler)", 53, 1, 2, false}, {"character 55 (no handler)", 55, 3, 2, false},
      {"character 57 (enable 0)", 57, 0, 2, false},  {"character 59 costume 3", 59, 3, 2, true},
      {"character 77", 77, 0, 2, true},              {"costume 7 reads costume 0", 10, 7, 2, true},
      {"costume -1 reads costume 0", 10, -1, 2, true}, {"costume 9 of character 0", 0, 9, 2, false},
      {"costume -1 of character 1 (not character 0's costume 3)", 1, -1, 2, true},
      {"costume 4 of character 56 (not character 57's costume 0)", 56, 4, 2, true},
      {"slot 12", 1, 0, 12, false},                  {"slot -1", 1, 0, -1, false},
      {"slot 255", 1, 0, 255, false},
      {"character 92", 92, 0, 2, false},             {"character -1", -1, 0, 2, false},
  };
  for (const auto& c : cases) {
    // Starts each case from an empty list and a cleared owner word, without which a model that
    // once had an owner would refuse the next.
    guest.call(symbols::sym_owner_setup, {});
    set(0, kCharacter, static_cast<u32>(c.character));
    set(0, kCostume, static_cast<u32>(c.costume));
    set(0, kSlot, static_cast<u32>(c.slot));
    const u32 owner = create(0);
    EXPECT_EQ(owner != 0, c.owner) << c.what;
    EXPECT_EQ(guest.word(model(0) + kChainOwnerWord), owner) << c.what;
    EXPECT_EQ(nodes(), c.owner ? 1u : 0u) << c.what;
    EXPECT_EQ(live_blocks(), c.owner ? 3u : 0u) << c.what;  // the owner and two joint arrays
  }
  guest.call(symbols::sym_owner_setup, {});
  EXPECT_EQ(guest.call(symbols::sym_ChainOwnerCreate, {0}), 0u);
  set(0, kFighterModel, 0);
  EXPECT_EQ(create(0), 0u);
  // The refusals happen before the handler is reached.
  EXPECT_TRUE(calls().empty());
}

TEST_F(ChainOwnerTest, CreationSetsUpDestroyReleasesAndTheModelKeepsItsOwnerWord) {
  const u32 first = create(0);
  ASSERT_NE(first, 0u);
  // The handler saw the created state, but the owner is already running once creation returns. Its
  // next two words are the fighter and the first chain of the fighter's slot, here 2.
  EXPECT_EQ(guest.word(first), kRunning);
  EXPECT_EQ(guest.word(first + 4), fighter(0));
  EXPECT_EQ(guest.word(first + 8), chain(2, 0));
  // Creation is refused while the model's owner word is not 0. Destroying the owner does not clear
  // that word, so the refusal lasts beyond the owner's life.
  EXPECT_EQ(create(0), 0u) << "a second owner while the model holds one";
  const u32 second = create(1);
  ASSERT_NE(second, 0u);
  guest.call(symbols::sym_ChainOwnerDestroy, {first});
  EXPECT_EQ(calls(), (std::vector<Call>{{first, kCreated, 1}, {second, kCreated, 1}, {first, kRelease, 1}}));
  EXPECT_EQ(guest.word(model(0) + kChainOwnerWord), first) << "destroy leaves the model's word";
  EXPECT_EQ(create(0), 0u) << "also after the first owner was destroyed";
  // What remains belongs to the second owner: one node, and three blocks made up of the owner and
  // its two joint arrays.
  EXPECT_EQ(nodes(), 1u);
  EXPECT_EQ(live_blocks(), 3u);
  // Unknown and null owners are left alone; the last one empties the list.
  guest.call(symbols::sym_ChainOwnerDestroy, {first});
  guest.call(symbols::sym_ChainOwnerDestroy, {0});
  // Still three calls: destroying an owner that is no longer listed, or a null one, does not run
  // the release handler again.
  EXPECT_EQ(calls().size(), 3u);
  guest.call(symbols::sym_ChainOwnerDestroy, {second});
  EXPECT_EQ(guest.word(symbols::sym_ChainOwnerList), 0u);
  EXPECT_EQ(nodes(), 0u);
  EXPECT_EQ(live_blocks(), 0u);
}

TEST_F(ChainOwnerTest, TheFramePassSkipsFightersOutOfPlayAndReleaseAllEmptiesEverything) {
  const u32 a = create(0);
  const u32 b = create(1);
  for (const int32_t action : {0, 19, 388, 20}) {
    set(1, kAction, static_cast<u32>(action));
    guest.call(symbols::sym_ChainOwnersStep, {});
  }
  // Of fighter 1's four actions, 19 and 388 keep its owner out of the pass while 0 and 20 let it
  // run. Fighter 0's owner runs all four times, so one skipped owner does not end the walk.
  EXPECT_EQ(calls(), (std::vector<Call>{{a, kCreated, 1}, {b, kCreated, 1}, {a, kRunning, 1}, {b, kRunning, 1},
                                        {a, kRunning, 1}, {a, kRunning, 1}, {a, kRunning, 1}, {b, kRunning, 1}}));
  guest.call(symbols::sym_ChainOwnerReleaseAll, {});
  const auto log = calls();
  ASSERT_EQ(log.size(), 10u);
  // Owners are released in the order they were created, each through its handler.
  EXPECT_EQ(log[8], (Call{a, kRelease, 1}));
  EXPECT_EQ(log[9], (Call{b, kRelease, 1}));
  EXPECT_EQ(guest.word(symbols::sym_ChainOwnerList), 0u);
  EXPECT_EQ(nodes(), 0u);
  EXPECT_EQ(live_blocks(), 0u);
  // A pass over the emptied list must call nothing.
  guest.call(symbols::sym_ChainOwnersStep, {});
  EXPECT_EQ(calls().size(), 10u);
}

TEST_F(ChainOwnerTest, RefreshRunsOneExtraPassAndStopsTheDefinedChainsJoints) {
  EXPECT_EQ(guest.call(symbols::sym_ChainOwnerRefresh, {fighter(0)}), 0u);
  const u32 owner = create(0);
  EXPECT_EQ(guest.call(symbols::sym_ChainOwnerRefresh, {fighter(1)}), 0u) << "no owner: no chain touched";
  EXPECT_EQ(guest.call(symbols::sym_ChainOwnerRefresh, {fighter(0)}), 1u);
  EXPECT_EQ(calls().back(), (Call{owner, kRunning, 1}));
  // The extra pass runs the handler once more, after which the velocities of the defined chain's
  // joints must be 0. Chain 3 does hold joints, but without its defined bit they keep their 1.0.
  EXPECT_EQ(velocity_x(2, 0, 0), 0.0f);
  EXPECT_EQ(velocity_x(2, 0, 1), 0.0f);
  EXPECT_EQ(velocity_x(2, 3, 0), 1.0f) << "chain 3 is not defined";
  // Not running: no extra pass, the velocities still stop.
  guest.set_word(owner, kCreated);
  EXPECT_EQ(guest.call(symbols::sym_ChainOwnerRefresh, {fighter(0)}), 1u);
  // Two calls are creation and the single extra pass; the refresh just made added none, although
  // it answered 1.
  EXPECT_EQ(calls().size(), 2u);
}

TEST_F(ChainOwnerTest, SwitchesSetTheActiveBitAndHandNodesOver) {
  create(0);
  // Switching on adds 0x400000 to a node's flags and must keep the 0x1 that was there.
  const u32 kept = 0x400001;
  for (int n = 0; n < 3; ++n) set_node_flags(n, 0x1);
  guest.call(symbols::sym_ChainOn, {fighter(0), 0});
  EXPECT_EQ(node_flags(0), kept);
  EXPECT_EQ(node_flags(2), kept);
  EXPECT_EQ(node_flags(1), 0x1u) << "not a joint of chain 0";
  guest.call(symbols::sym_ChainOff, {fighter(0), 0});
  // Switching off clears the active bit 0x2 and leaves the defined bit 0x1. The nodes lose
  // 0x400000 and gain 0xE00, with their own 0x1 kept.
  EXPECT_EQ(chain_flags(2, 0), 0x1u);
  EXPECT_EQ(node_flags(0), 0xE01u);
  EXPECT_EQ(node_flags(2), 0xE01u);
  // Chain 3 is switched although it is not defined; all-on leaves it alone.
  guest.call(symbols::sym_ChainOn, {fighter(0), 3});
  EXPECT_EQ(chain_flags(2, 3), 0x2u);
  EXPECT_EQ(node_flags(1), 0x400001u);
  guest.call(symbols::sym_ChainOff, {fighter(0), 3});
  // Chain 3 is at 0 here, so the pass over all chains shows that it needs the defined bit: chain 0
  // goes from 0x1 to 0x3 and chain 3 stays 0.
  guest.call(symbols::sym_ChainAllOn, {fighter(0)});
  EXPECT_EQ(chain_flags(2, 0), 0x3u);
  EXPECT_EQ(chain_flags(2, 3), 0x0u);
  EXPECT_EQ(node_flags(0), 0xE01u) << "all-on touches no node";
  guest.call(symbols::sym_ChainAllOff, {fighter(0)});
  EXPECT_EQ(chain_flags(2, 0), 0x1u);
  // Chain slots outside 0-15 change nothing.
  for (const int32_t k : {16, -1}) {
    guest.call(symbols::sym_ChainOn, {fighter(0), static_cast<u32>(k)});
    EXPECT_EQ(chain_flags(2, 0), 0x1u) << k;
    // Chain 16 of slot 2 would be entry 2 * 16 + 16 = 48, the first chain of slot 3, so an
    // unchecked index would show up here.
    EXPECT_EQ(chain_flags(3, 0), 0x0u) << k;
    EXPECT_EQ(node_flags(0), 0xE01u) << k;
  }
}

TEST_F(ChainOwnerTest, ReleaseFreesTheJointsAndKeepsTheRestOfTheChain) {
  const u32 owner = create(0);
  const u32 c = chain(2, 0);
  // A value written by hand, to show that the release leaves the parameters alone.
  guest.set_word(c + 24, bits(0.25f));  // p1
  EXPECT_EQ(guest.call(symbols::sym_ChainRelease, {0, c}), 0u);
  // A null owner or a null chain makes the release answer 0 and free nothing.
  EXPECT_EQ(guest.call(symbols::sym_ChainRelease, {owner, 0}), 0u);
  EXPECT_EQ(live_blocks(), 3u);
  EXPECT_EQ(guest.call(symbols::sym_ChainRelease, {owner, c}), 1u);
  EXPECT_EQ(guest.word(c + 8), 0u);
  EXPECT_EQ(guest.word(c), 0x3u);
  // The count stays 2 with no joints behind it, so only the pointer at byte 8 tells whether the
  // chain still has any.
  EXPECT_EQ(guest.word(c + 4), 2u);
  EXPECT_EQ(from_bits(guest.word(c + 24)), 0.25f);
  EXPECT_EQ(live_blocks(), 2u);
  // The cleared pointer keeps a second release from freeing the block again; it still answers 1.
  EXPECT_EQ(guest.call(symbols::sym_ChainRelease, {owner, c}), 1u) << "a chain without joints";
  EXPECT_EQ(live_blocks(), 2u);
}

}  // namespace
}  // namespace chain_test
