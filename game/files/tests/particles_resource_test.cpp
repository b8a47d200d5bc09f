// Effect data sets through the resource cache (type 0x20): the dictionary and the ".par" file
// loaded into one set, its sections found by name, its groups given their textures when the
// set is bound, and every set that cannot be used refused with nothing kept.
#include <gtest/gtest.h>

#include "talvok/asset_writer/par_writer.h"
#include "talvok/asset_writer/ttd_writer.h"
#include "texdict_guest.h"

namespace texdict_test {
namespace {

namespace aw = talvok::asset_writer;

constexpr u32 kParticles = 0x20;
constexpr u32 kEntryName = 16, kEntryData = 52;  // ResEntry
constexpr u32 kGroupTexture = 24;                // EftpsTexGroup

std::vector<u8> dictionary() { return aw::write_ttd({{"1000", plain_picture(8, 0x7F)}, {"other", plain_picture(8, 0x7F)}}); }

aw::ParPtl ptl() {
  aw::ParDef d;
  d.group = 1;
  return {0, 9, 0, {d, d}};
}

std::vector<u8> par(std::vector<u8> ptl_bytes) {
  return aw::write_par({{"ptl", std::move(ptl_bytes)},
                        {"txg", aw::write_txg_section({aw::ParGroup{4}, aw::ParGroup{1}})},
                        {"ref", aw::write_ref_section({1, 0})}});
}

struct Loaded {
  u32 entry;
  std::vector<u32> set;  // the six words
};

Loaded load(TexDictGuest& guest, const std::string& name, u32 flags) {
  Loaded out{guest.resource(name, flags), {}};
  if (out.entry == 0) return out;
  const u32 set = guest.word(out.entry + kEntryData);
  for (u32 i = 0; i < 6; ++i) out.set.push_back(guest.word(set + 4 * i));
  return out;
}

TEST(ParticleResources, ASetHoldsItsFilesAndSectionsAndEveryRequestLoadsAnotherOne) {
  TexDictGuest guest;
  guest.reset({{"eft/a_psp.ttd", dictionary()}, {"eft/a.par", par(aw::write_ptl_section(ptl()))}});
  const u32 before = guest.heap_used();
  const Loaded first = load(guest, "eft/a", kParticles);
  ASSERT_NE(first.entry, 0u);
  EXPECT_EQ(guest.text(first.entry + kEntryName), "eft/a.par");
  const u32 dict = first.set[0], file = first.set[1];
  ASSERT_NE(dict, 0u);
  ASSERT_NE(file, 0u);
  EXPECT_EQ(first.set[2], file + 32) << "ptl, the first section's data";
  EXPECT_NE(first.set[3], 0u) << "ref";
  EXPECT_GT(first.set[4], first.set[2]) << "txg";
  EXPECT_EQ(first.set[5], 0u) << "no extra table";
  // Bound, group 0 has the dictionary's "1000" and group 1 no "1001".
  ASSERT_EQ(guest.particles_load(guest.word(first.entry + kEntryData)), 9);
  const u32 found = guest.find("1000", dict);
  ASSERT_NE(found, 0u);
  EXPECT_EQ(guest.word(guest.particles_group(9, 0) + kGroupTexture), guest.word(found));
  EXPECT_EQ(guest.word(guest.particles_group(9, 1) + kGroupTexture), 0u);
  EXPECT_EQ(guest.particles_group(9, 2), 0u) << "past the group count";
  // A name with the "ptl" extension asks for the same type; each request is a new set.
  const Loaded second = load(guest, "eft/a.ptl", 0);
  ASSERT_NE(second.entry, 0u);
  EXPECT_NE(second.entry, first.entry);
  EXPECT_NE(second.set[1], file);
  guest.release_entry(first.entry);
  guest.release_entry(second.entry);
  EXPECT_EQ(guest.heap_used(), before) << "a released set gives back its dictionary, file and record";
  // The fuzzer's whole run on this set: bound in its slot and everything given back.
  EXPECT_EQ(guest.particles_run("eft/a", aw::write_batch_specs({{3, 0x100}, {-1, 0}})), 9);
  EXPECT_EQ(guest.heap_used(), before);
}

TEST(ParticleResources, ASecondRequestOfOneSetFindsTheLoadedEntryAndLoadsNothing) {
  TexDictGuest guest;
  guest.reset({{"eft/a_psp.ttd", dictionary()}, {"eft/a.par", par(aw::write_ptl_section(ptl()))}});
  const u32 before = guest.heap_used();
  const u32 first = guest.resource("eft/a", kParticles);
  ASSERT_NE(first, 0u);
  const u32 loaded = guest.heap_used();
  // The same set by its name, with another extension and by its file's name: one entry.
  for (const char* name : {"eft/a", "eft/a.ptl", "eft/a.par"}) {
    EXPECT_EQ(guest.resource(name, kParticles), first) << name;
    EXPECT_EQ(guest.heap_used(), loaded) << name << " loaded again";
  }
  const u32 fresh = guest.resource("eft/a", kParticles | 0x100000);
  EXPECT_NE(fresh, first) << "skipping the lookup loads anew";
  EXPECT_GT(guest.heap_used(), loaded);
  guest.release_entry(fresh);
  guest.release_entry(first);
  ASSERT_EQ(guest.heap_used(), before);
  EXPECT_NE(guest.resource("eft/a", kParticles), 0u);
  EXPECT_EQ(guest.heap_used(), loaded) << "a released set is loaded again";
}

TEST(ParticleResources, SetsThatCannotBeUsedAreRefusedWithNothingKept) {
  std::vector<u8> outside = aw::write_ptl_section(ptl());
  outside[4] = 3;  // three offsets, the third over the first definition's bytes
  const std::vector<u8> txg_only = aw::write_par({{"txg", aw::write_txg_section({aw::ParGroup{}})}});
  const std::vector<u8> ptl_only = aw::write_par({{"ptl", aw::write_ptl_section(ptl())}});
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::vector<u8>>> files;
  };
  const Case cases[] = {
      {"a dictionary of more entries than it holds",
       {{"eft/a_psp.ttd", std::vector<u8>(16, 0xFF)}, {"eft/a.par", par(aw::write_ptl_section(ptl()))}}},
      {"a .par file shorter than its head", {{"eft/a_psp.ttd", dictionary()}, {"eft/a.par", std::vector<u8>(8, 1)}}},
      {"no ptl", {{"eft/a_psp.ttd", dictionary()}, {"eft/a.par", txg_only}}},
      {"no txg", {{"eft/a_psp.ttd", dictionary()}, {"eft/a.par", ptl_only}}},
      {"a table that reaches its definitions", {{"eft/a_psp.ttd", dictionary()}, {"eft/a.par", par(outside)}}},
  };
  TexDictGuest guest;
  for (const Case& c : cases) {
    guest.reset(c.files);
    const u32 before = guest.heap_used();
    EXPECT_EQ(guest.resource("eft/a", kParticles), 0u) << c.what;
    EXPECT_EQ(guest.heap_used(), before) << c.what;
  }
}

}  // namespace
}  // namespace texdict_test
