// Spawning from a definition: the trigger filter, spawning once, the kind blocks one after
// another or placed from the package's offset list, the tag and parent words, and a kind
// outside 0-5 making nothing.
#include <gtest/gtest.h>

#include "shot_field.h"

namespace battle_test {
namespace {

// Builds a small shot package in guest memory, points a live parent shot at it, calls the spawn
// routine and reads the outcome from the fighter's shot list. The Spawn fixture sets up one parent
// and one definition with three kind blocks, and the tests change single definition words before
// they call spawn. A successful spawn leaves a mark on the parent, so cases that must start
// unmarked build a new fixture.
constexpr u32 kSpawnContext = BattleGuest::kScratch + 0x1000, kSpawnHeader = kSpawnContext + 0x40,
              kSpawnResource = kSpawnContext + 0x100, kSpawnBase = kSpawnContext + 0x400, kKindBytes = 72;
constexpr u32 kSpawned = 0x200000;

struct Spawn : ShotField {
  u32 parent;
  Spawn() {
    g.store(kSpawnContext + 12, kSpawnHeader);
    g.store(kSpawnHeader + 4 * 23, kSpawnBase);
    g.store(kSpawnHeader + 4 * 22, kSpawnResource);
    g.store(kSpawnResource + 52, kSpawnBase);
    g.store(kSpawnResource + 56, kPackageBytes);
    // Clearing has to come before the definition and kind blocks are written, since both lie
    // inside this range.
    for (u32 i = 0; i < kPackageBytes; i += 4) g.store(kSpawnBase + i, 0);
    life(10, 0);
    parent = make(0);
    g.store(parent + kShotPackage, kSpawnContext);
    // By index: word 0 holds the flags, 3 the kind, 6 the tag, 7 the count of three shots, 9 the
    // kind blocks' offset from the package base and 10 the owner word.
    const u32 def[] = {0, 29, 30, 0, static_cast<u32>(-1), 0, 7, 3, 0x100, kKindsAt, a, 0};
    for (u32 i = 0; i < 12; ++i) g.store(kSpawnBase + kDef + 4 * i, def[i]);
    for (u32 b = 0; b < 3; ++b) {
      for (u32 i = 0; i < kKindBytes; i += 4) g.store(kSpawnBase + kKindsAt + kKindBytes * b + i, g.load(kBlock + i));
      // The three copies differ only in life (10, 11, 12), so a child's life tells which block it
      // was made from.
      g.store(kSpawnBase + kKindsAt + kKindBytes * b + kBlockLife, 10 + b);
    }
  }
  void def(u32 word, u32 value) { g.store(kSpawnBase + kDef + 4 * word, value); }
  void spawn(u32 trigger) { g.call(symbols::sym_ShotSpawn, {parent, 0, kSpawnBase + kDef, kParams, kBlock, trigger}); }
  std::vector<u32> children() {
    std::vector<u32> shots;
    // A node holds its shot in word 0 and the next node at +8; a first word of 1 ends the list.
    // The limit of 100 stops the walk if a broken list loops.
    for (u32 node = g.load(a + 11012 + 8); g.load(node) != 1 && shots.size() < 100; node = g.load(node + 8))
      if (g.load(node) != parent) shots.push_back(g.load(node));
    return shots;
  }
};

TEST(ShotSpawn, TriggersPassByTheDefinitionsFlags) {
  struct Case {
    const char* what;
    u32 flags, trigger;
    size_t made;
  };
  // Trigger 4 passes with 0x4 or with 0x10, while trigger 5 is refused with 0x10 alone. Trigger 9
  // passes with no flags at all, so a number outside the filter is not blocked.
  const Case cases[] = {{"trigger 0 always", 0, 0, 3},      {"life out without 0x2", 0, 1, 0},
                        {"life out with 0x2", 0x2, 1, 3},   {"a contact with 0x4", 0x4, 2, 3},
                        {"a stage contact without 0x8", 0x4, 3, 0}, {"an ending contact with 0x10", 0x10, 4, 3},
                        {"an ending contact with 0x4", 0x4, 4, 3},  {"an ending stage contact with 0x20", 0x20, 5, 3},
                        {"an ending stage contact with 0x10", 0x10, 5, 0}, {"another trigger passes", 0, 9, 3}};
  for (const Case& c : cases) {
    Spawn t;
    t.def(0, c.flags);
    t.spawn(c.trigger);
    EXPECT_EQ(t.children().size(), c.made) << c.what;
    // A refused trigger must leave the mark clear, or it would use up the parent's single spawn.
    EXPECT_EQ((t.g.load(t.parent + kShotState) & kSpawned) != 0, c.made != 0) << c.what;
  }
}

TEST(ShotSpawn, EachShotTakesTheNextKindBlockTheTagAndTheParent) {
  Spawn t;
  t.spawn(0);
  const std::vector<u32> kids = t.children();
  ASSERT_EQ(kids.size(), 3u);
  for (u32 i = 0; i < 3; ++i) {
    EXPECT_EQ(t.g.sload(t.task(kids[i]) + kTaskLife), static_cast<int32_t>(10 + i)) << "block " << i;
    EXPECT_EQ(t.g.load(kids[i] + kShotTag), 7u);
    EXPECT_EQ(t.g.load(kids[i] + kShotParent), t.parent);
    EXPECT_EQ(t.g.load(kids[i] + kShotPackage), kSpawnContext);
  }
  t.spawn(0);
  EXPECT_EQ(t.children().size(), 3u) << "without flag 0x1 a parent spawns once";
  // The parent is still marked from the first spawn, so the count going from 3 to 6 shows that 0x1
  // overrides the mark.
  t.def(0, 0x1);
  t.spawn(0);
  EXPECT_EQ(t.children().size(), 6u) << "with flag 0x1 again";
}

TEST(ShotSpawn, AnOffsetListPlacesTheLaterShotsAndABadKindMakesNone) {
  Spawn t;
  t.def(0, 0x40);
  // With flag 0x40 the space after the first block is read as 36-byte entries. Two of them fill
  // the 72 bytes of the former second block and serve shots 1 and 2; shot 0 uses the first block
  // itself.
  const u32 list = kSpawnBase + kKindsAt + kKindBytes;
  for (u32 i = 0; i < 2; ++i) {
    t.g.store(list + 36 * i + 4, 100 * (i + 1));
    t.g.store(list + 36 * i + 20, 0x4000);
  }
  t.spawn(0);
  const std::vector<u32> kids = t.children();
  ASSERT_EQ(kids.size(), 3u);
  for (u32 i = 0; i < 3; ++i) {
    // Entry values of 100 and 200 come out as x positions 1.0 and 2.0, and shot 0 stays at 0.
    EXPECT_FLOAT_EQ(t.pos(kids[i], 0), static_cast<float>(i)) << "shot " << i << " starts at its entry's offset";
    EXPECT_EQ(t.g.sload(t.task(kids[i]) + kTaskLife), 10) << "the scratch block keeps the first block's life";
  }
  Spawn bad;
  bad.def(3, 9);
  bad.spawn(0);
  EXPECT_TRUE(bad.children().empty()) << "a kind outside 0-5";
}

TEST(ShotSpawn, TheOwnerWordNamesTheSetUpsFighterOnlyWhenItIsAnObject) {
  struct Case {
    const char* what;
    bool named_is_d, named_is_object;
  };
  for (const Case& c : {Case{"the other fighter", true, true}, Case{"a word that is no object", false, false}}) {
    Spawn t;
    // The resource address is nonzero but holds no object, so this case shows that the word is
    // checked for being an object, not just for being set.
    t.def(10, c.named_is_object ? t.d : kSpawnResource);
    t.spawn(0);
    const std::vector<u32> kids = t.children();
    ASSERT_EQ(kids.size(), 3u) << c.what;
    EXPECT_EQ(t.g.load(t.task(kids[0]) + 332), c.named_is_d ? t.d : t.a) << c.what;
    EXPECT_EQ(t.g.load(kids[0] + kShotOwner), t.a) << c.what << ": the shot stays the parent owner's";
  }
}

}  // namespace
}  // namespace battle_test
