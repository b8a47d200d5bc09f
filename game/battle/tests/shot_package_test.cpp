// Shot definitions in a package: binding one to a shot, the records and indexes that lie
// outside the package refused, and the set made from the definition's volume list.
#include <gtest/gtest.h>

#include "battle_guest.h"
#include "shot_record.h"

namespace battle_test {
namespace {

// A script context, its header record, its resource entry and the package's data block.
constexpr u32 kContext = BattleGuest::kScratch, kHeader = kContext + 0x40, kResource = kContext + 0x100,
              kBase = kContext + 0x400;
// Offsets from the package's base, not addresses. The source record takes 168 bytes, so it ends
// well before the volume list.
constexpr u32 kSourceAt = 0x100, kListAt = 0x400;
constexpr u32 kPackageShot = BattleGuest::kScratch + 0x2000, kPackageTaskRecord = BattleGuest::kScratch + 0x3000;
// Shot offsets.
constexpr u32 kShotParams = 1168, kKindParams = 1404, kBuilt = 2860, kSpheres = 2864, kCapsules = 3172;
// Set offsets.
constexpr u32 kSetAttackFlags = 40, kSetOwner = 772, kSetVolumeKind = 788, kSetVolumes = 792, kSetCount = 800;

// The smallest package the loader accepts, with a cleared shot to bind to. Tests spoil one word of
// it at a time.
struct Package {
  BattleGuest g;
  u32 owner;
  // The loader goes from the context to the header, whose word 23 is the data block and word 22
  // the resource entry; that entry repeats the base and adds the size the bounds are checked
  // against.
  Package() {
    owner = g.add(0, 0);
    g.store(kContext + 12, kHeader);
    g.store(kHeader + 4 * 23, kBase);
    g.store(kHeader + 4 * 22, kResource);
    // These header words are what the definition's indexes 29 and 30 resolve to, since 24 is
    // subtracted from an index first.
    g.store(kHeader + 4 * 5, 0x09AA0000);
    g.store(kHeader + 4 * 6, 0x09BB0000);
    g.store(kResource + 52, kBase);
    g.store(kResource + 56, kPackageBytes);
    for (u32 i = 0; i < kPackageBytes; i += 4) g.store(kBase + i, 0);
    // Word 3 is the kind, words 8 and 9 the offsets of the parameter source and the kind block.
    // Words 10 and 11 start at zero because the load writes the resolved header words there.
    const u32 def[] = {0, 29, 30, 1, 0, 0, 0, 1, kSourceAt, kKindsAt, 0, 0};
    for (u32 i = 0; i < 12; ++i) g.store(kBase + kDef + 4 * i, def[i]);
    // Every word differs and carries its own offset, so a word copied from the wrong place shows
    // where it came from.
    for (u32 i = 0; i < 168; i += 4) g.store(kBase + kSourceAt + i, 0x7000 + i);
    for (u32 i = 0; i < 172; i += 4) g.store(kBase + kKindsAt + i, 0x8000 + i);
    for (u32 i = 0; i < 3668; i += 4) g.store(kPackageShot + i, 0);
  }
  void def(u32 word, u32 value) { g.store(kBase + kDef + 4 * word, value); }
  void load(u32 offset = kDef) { g.call(symbols::sym_ShotLoadDef, {kContext, kPackageShot, offset}); }
  // The shot record starts cleared, so a definition address of zero means the load refused.
  bool bound() { return g.load(kPackageShot + kShotDefinition) != 0; }
};

TEST(ShotLoadDef, BindsTheDefinitionWithItsRecordsAndResolvedWords) {
  Package t;
  t.load();
  EXPECT_EQ(t.g.load(kPackageShot + kShotDefinition), kBase + kDef);
  EXPECT_EQ(t.g.load(kPackageShot + kShotParams + 0), 0x7000u);
  EXPECT_EQ(t.g.load(kPackageShot + kShotParams + 228), 0x7000u + 160);
  // A kind 1 block is 132 bytes long. The loop goes on to 172 to show that nothing behind it is
  // copied, though the package holds nonzero words there.
  for (u32 i = 0; i < 172; i += 4)
    EXPECT_EQ(t.g.load(kPackageShot + kKindParams + i), i < 132 ? 0x8000 + i : 0u) << "kind 1 +" << i;
  EXPECT_EQ(t.g.load(kBase + kDef + 40), 0x09AA0000u) << "header word 29 - 24";
  EXPECT_EQ(t.g.load(kBase + kDef + 44), 0x09BB0000u);
}

TEST(ShotLoadDef, RefusesWhatLiesOutsideThePackage) {
  struct Case {
    const char* what;
    u32 word, value, offset;
  };
  // The ends are missed by one word each: the definition needs 48 bytes, the source 168 and a kind
  // 1 block 132. The wrapping offset plus 168 comes to 0x98, which would pass a check of the sum
  // alone.
  const Case cases[] = {
      {"the definition past the end", 0, 0, kPackageBytes - 44},
      {"an unaligned definition", 0, 0, kDef + 2},
      {"the parameter source past the end", 8, kPackageBytes - 164, kDef},
      {"the parameter source wrapping round", 8, 0xFFFFFFF0u, kDef},
      {"the kind blocks past the end", 9, kPackageBytes - 128, kDef},
      {"an owner index below the header", 1, 23, kDef},
      {"an owner index past the header", 1, 48, kDef},
      {"a model index past the header", 2, 100, kDef},
      {"no definition offset", 0, 0, 0},
  };
  for (const Case& c : cases) {
    Package t;
    // Word 0 marks the cases that leave the definition as it is and vary only the offset handed to
    // the load.
    if (c.word != 0) t.def(c.word, c.value);
    t.load(c.offset);
    EXPECT_FALSE(t.bound()) << c.what;
    // A refusal must come before anything is written: the parameters stay zero, and so does the
    // definition's resolved word.
    EXPECT_EQ(t.g.load(kPackageShot + kShotParams), 0u) << c.what;
    EXPECT_EQ(t.g.load(kBase + kDef + 40), 0u) << c.what;
  }
  // The kind block of a kind-5 shot fits where a kind-1 block would not.
  Package t;
  t.def(3, 5);
  // A kind 5 block is 56 bytes, so this one ends exactly at the package's last byte and must still
  // be accepted.
  t.def(9, kPackageBytes - 56);
  t.load();
  EXPECT_TRUE(t.bound());
}

// Fills in by hand the shot words that ShotInitFromDef reads, without a load, so the parameter
// record is zero except for the list's offset.
struct Volumes : Package {
  Volumes(u32 kind, float scale) {
    g.store(kPackageShot + kShotKind, kind);
    g.store(kPackageShot + kShotId, 1004);
    g.store(kPackageShot + kShotOwner, owner);
    g.storef(kPackageShot + kShotVolumeScale, scale);
    g.store(kPackageShot + kShotPackage, kContext);
    g.store(kParamsAt + 228, kListAt);
  }
  static constexpr u32 kParamsAt = kPackageShot + kShotParams;
  void list(std::initializer_list<int32_t> words) {
    u32 at = kBase + kListAt;
    for (int32_t w : words) g.store(at, static_cast<u32>(w)), at += 4;
  }
  void init() { g.call(symbols::sym_ShotInitFromDef, {kPackageShot, kPackageTaskRecord, kParamsAt}); }
  // Sphere slots are 28 bytes and capsule slots 44. Eleven spheres from 2864 end at 3172, just
  // where the capsules begin.
  u32 sphere(u32 slot, u32 offset) { return g.load(kPackageShot + kSpheres + 28 * slot + offset); }
  u32 capsule(u32 slot, u32 offset) { return g.load(kPackageShot + kCapsules + 44 * slot + offset); }
  u32 set(u32 offset) { return g.load(kPackageShot + kShotSet + offset); }
};

TEST(ShotInitFromDef, BuildsTheListsSpheresOnTheDrawnMatrixSkippingMarkedSlots) {
  Volumes t(0, 2.0f);
  // Sphere entries have five words: a type, three offsets in hundredths and a radius. The lone -1
  // at the end closes the list.
  t.list({1, 100, -50, 25, 10, -2, 0, 0, 0, 0, 3, 0, 0, 0, 20, 4, 0, 0, 0, 30, -1});
  t.init();
  EXPECT_EQ(t.set(kSetVolumeKind), 1u);
  EXPECT_EQ(t.set(kSetVolumes), kPackageShot + kSpheres);
  // The marked entry keeps its slot but is not counted, so three volumes are spread over slots 0
  // to 3.
  EXPECT_EQ(t.g.load(kPackageShot + kBuilt), 3u);
  EXPECT_EQ(t.set(kSetCount), 3u);
  EXPECT_EQ(t.sphere(0, 0), 1u) << "a sphere volume";
  EXPECT_EQ(t.sphere(0, 8), kPackageTaskRecord + 96) << "on the drawn matrix";
  EXPECT_FLOAT_EQ(t.g.real(kPackageShot + kSpheres + 12), 1.0f);
  EXPECT_FLOAT_EQ(t.g.real(kPackageShot + kSpheres + 16), -0.5f);
  EXPECT_FLOAT_EQ(t.g.real(kPackageShot + kSpheres + 20), 0.25f);
  // 10 * 0.01 * 2.0. The scale acts on the radius only, as the offset of 100 above stays at 1.0.
  EXPECT_FLOAT_EQ(t.g.real(kPackageShot + kSpheres + 24), 0.2f) << "radius in hundredths times the scale";
  EXPECT_EQ(t.sphere(1, 0), 0u) << "the slot marked -2 stays empty";
  // The entries' types 1, 3 and 4 give different flags under this mask, with 0x8 common to them.
  EXPECT_EQ(t.sphere(0, 4) & 0xC008, 0x8u);
  EXPECT_EQ(t.sphere(2, 4) & 0xC008, 0x4008u);
  EXPECT_EQ(t.sphere(3, 4) & 0xC008, 0x8008u);
  EXPECT_EQ(t.set(kSetOwner), t.owner);
  EXPECT_EQ(t.set(kSetAttackFlags) & 0x4, 0u) << "the attack words are the parameter record's";
  EXPECT_EQ(t.g.load(kPackageShot + kShotBehaviour), 0u);
}

// Neither list is closed by -1, so only the limit of eleven or the package's size can stop the
// reading. A twelfth sphere would fall on the first capsule.
TEST(ShotInitFromDef, ElevenEntriesAtMostAndAListEndsAtThePackagesEnd) {
  Volumes t(1, 1.0f);
  u32 at = kBase + kListAt;
  for (u32 i = 0; i < 12; ++i)
    for (u32 w : {1u, 0u, 0u, 0u, 10u}) t.g.store(at, w), at += 4;
  t.init();
  EXPECT_EQ(t.g.load(kPackageShot + kBuilt), 11u);
  Volumes end(1, 1.0f);
  end.g.store(kResource + 56, kListAt + 2 * 20 + 12);  // the third entry runs past the end
  at = kBase + kListAt;
  // The third entry is written in full and lies readable in memory, so only the size in the
  // resource entry can rule it out.
  for (u32 i = 0; i < 3; ++i)
    for (u32 w : {1u, 0u, 0u, 0u, 10u}) end.g.store(at, w), at += 4;
  end.init();
  EXPECT_EQ(end.g.load(kPackageShot + kBuilt), 2u);
}

// Capsule entries have eight words, the last two being 300 and 50 here, for 3.0 and 0.5. Kind 3
// stops after a first entry of type 2 but goes on after type 5; the other kinds listed build both.
TEST(ShotInitFromDef, CapsulesRunFromTheStartMatrixAndAnAnchoredBeamTakesItsFirst) {
  struct Case {
    u32 kind;
    int32_t first;
    u32 built;
  };
  const Case cases[] = {{2, 2, 2}, {0, 2, 2}, {0, 5, 2}, {3, 2, 1}, {3, 5, 2}};
  for (const Case& c : cases) {
    Volumes t(c.kind, 1.0f);
    t.list({c.first, 0, 0, 0, 0, 0, 300, 50, 3, 0, 0, 0, 0, 0, 100, 25, -1});
    t.init();
    EXPECT_EQ(t.set(kSetVolumeKind), 2u) << c.kind << "," << c.first;
    EXPECT_EQ(t.g.load(kPackageShot + kBuilt), c.built) << c.kind << "," << c.first;
    EXPECT_EQ(t.capsule(0, 8), kPackageTaskRecord + 160) << "from the start matrix";
    EXPECT_EQ(t.capsule(0, 12), kPackageTaskRecord + 96) << "to the drawn matrix";
    EXPECT_FLOAT_EQ(t.g.real(kPackageShot + kCapsules + 36), 3.0f);
    EXPECT_FLOAT_EQ(t.g.real(kPackageShot + kCapsules + 40), 0.5f);
    EXPECT_EQ(t.capsule(0, 4) & 0x190, 0x10u);
    // The later capsule carries 0x80 on top of the first one's 0x10, so the first can be told from
    // those after it.
    if (c.built == 2) EXPECT_EQ(t.capsule(1, 4) & 0x190, 0x90u);
  }
}

TEST(ShotInitFromDef, WithoutAVolumeListTheShotTouchesNothing) {
  Volumes t(0, 1.0f);
  t.g.store(Volumes::kParamsAt + 228, 0);
  t.init();
  // With a list this word stays zero; without one the shot gets these bits, while its set still
  // has an owner and a volume kind but a count of 0.
  EXPECT_EQ(t.g.load(kPackageShot + kShotBehaviour), 0x401Cu);
  EXPECT_EQ(t.set(kSetVolumeKind), 1u);
  EXPECT_EQ(t.set(kSetCount), 0u);
  EXPECT_EQ(t.set(kSetOwner), t.owner);
}

}  // namespace
}  // namespace battle_test
