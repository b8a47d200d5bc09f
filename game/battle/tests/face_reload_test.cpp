// The face data loaded again: what the first load took from the resource cache and the two
// picture copies are given back before the second takes its own, so that loading twice holds
// what loading once does, and the free gives everything back.
#include <gtest/gtest.h>

#include <vector>

#include "battle_guest.h"

namespace battle_test {
namespace {

constexpr u32 kFaceAnims = 96, kFacePoses = 352, kFaceMouths = 384, kEyeImage = 480, kMouthImage = 488;
constexpr u32 kEntryData = 52, kEntrySize = 56;  // in a cache entry
constexpr u32 kBankFile = BattleGuest::kScratch, kFileBytes = 64;  // whole units of the bank
constexpr u32 kCharacterId = 12, kAnims = 64, kPoses = 8, kMouths = 8;  // every table full

struct ReloadedFace {
  BattleGuest g;
  u32 f = g.add(0, 0), o = g.add(1, 1);

  ReloadedFace() {
    g.store(f + kCharacter, kCharacterId);
    g.call(symbols::sym_face_fixture, {f, o});
    // The fighter starts with nothing loaded: the fixture's own entries and pictures are not its.
    for (u32 i = 0; i < 64; ++i) g.store(f + kFaceAnims + 4 * i, 0);
    for (u32 i = 0; i < 8; ++i) g.store(f + kFacePoses + 4 * i, 0), g.store(f + kFaceMouths + 4 * i, 0);
    g.store(f + kEyeImage, 0), g.store(f + kMouthImage, 0);
    for (u32 i = 0; i < kFileBytes; i += 4) g.store(kBankFile + i, 0x01010101u * (i + 1));
  }
  bool bank() {
    return g.call(symbols::sym_face_files, {kCharacterId, kAnims, kPoses, kMouths, kBankFile, kFileBytes}) == 1;
  }
  u32 heap_used() { return g.call(symbols::sym_HeapUsedBlocks, {symbols::sym_MainHeap}); }
  u32 cached() { return g.call(symbols::sym_face_files_cached, {}); }
  void load() { g.call(symbols::sym_ChrFaceDataLoad, {f}); }
  // The table's entries up to its first empty one.
  std::vector<u32> table(u32 offset, u32 size) {
    std::vector<u32> out;
    for (u32 i = 0; i < size && g.load(f + offset + 4 * i) != 0; ++i) out.push_back(g.load(f + offset + 4 * i));
    return out;
  }
  void expect_loaded(const char* when) {
    EXPECT_EQ(table(kFaceAnims, 64).size(), kAnims) << when;
    EXPECT_EQ(table(kFacePoses, 8).size(), kPoses) << when;
    EXPECT_EQ(table(kFaceMouths, 8).size(), kMouths) << when;
    for (const u32 offset : {kFaceAnims, kFacePoses, kFaceMouths}) {
      for (const u32 entry : table(offset, offset == kFaceAnims ? 64 : 8)) {
        EXPECT_EQ(g.load(entry + kEntrySize), kFileBytes) << when;
        const u32 data = g.load(entry + kEntryData);
        ASSERT_NE(data, 0u) << when;
        EXPECT_EQ(g.load(data + 4), 0x05050505u) << when << ": the file's bytes";
      }
    }
    EXPECT_NE(g.load(f + kEyeImage), 0u) << when;
    EXPECT_NE(g.load(f + kMouthImage), 0u) << when;
    EXPECT_NE(g.load(f + kEyeImage), g.call(symbols::sym_face_fixture_part, {1})) << when << ": a copy of the eye";
  }
};

TEST(FaceReload, ASecondLoadGivesBackWhatTheFirstHeld) {
  ReloadedFace x;
  ASSERT_TRUE(x.bank());
  const u32 heap_before = x.heap_used();
  EXPECT_EQ(x.cached(), 0);
  x.load();
  x.expect_loaded("the first load");
  EXPECT_EQ(x.cached(), kAnims + kPoses + kMouths);
  const u32 heap_once = x.heap_used();
  EXPECT_GT(heap_once, heap_before) << "the files' data and the two picture copies";

  x.load();
  x.expect_loaded("the second load");
  EXPECT_EQ(x.cached(), kAnims + kPoses + kMouths) << "each entry released and loaded again";
  EXPECT_EQ(x.heap_used(), heap_once) << "nothing of the first load kept";

  x.g.call(symbols::sym_ChrFaceDataFree, {x.f});
  EXPECT_EQ(x.cached(), 0);
  EXPECT_EQ(x.heap_used(), heap_before);
  EXPECT_TRUE(x.table(kFaceAnims, 64).empty());
  EXPECT_EQ(x.g.load(x.f + kEyeImage), 0u);
}

}  // namespace
}  // namespace battle_test
