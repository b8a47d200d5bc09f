// Host features' reads of the game's packs.
#include "talvok/io/pack_reads.h"

#include <gtest/gtest.h>

#include "io_fixture.h"
#include "talvok/disc_writer/fpk_writer.h"
#include "talvok/disc_writer/iso_writer.h"
#include "talvok/merge/merge_config.h"

namespace talvok::test {
namespace {

using disc_writer::write_fpk;
using kelprun::u8;

constexpr const char* kTitle = "disc0:/PSP_GAME/USRDIR/data/fpack/2d/title/0000.fpk";

class PackReadsTest : public IoTest {
 protected:
  std::string disc_image() const override {
    disc_writer::IsoWriter iso;
    // The mixed case of "a.TTD" and the odd one out "c.gim" let the suffix search below show both
    // that it ignores case and that it filters.
    iso.add_file("PSP_GAME/USRDIR/data/fpack/2d/title/0000.fpk",
                 write_fpk({{"a.TTD", "first", true}, {"b.ttd", "second", true}, {"c.gim", "third", true}}));
    iso.add_file("PSP_GAME/USRDIR/data/fpack/bad.fpk", "not a pack at all");
    return iso.build();
  }
  // The merge configuration outlives the fixture, so a pack added by a test would otherwise still
  // be there for the next one.
  void TearDown() override {
    IoTest::TearDown();
    merge_config() = MergeConfig{};
  }
};

TEST_F(PackReadsTest, EntriesFromTheDiscOrFromTheMergesCopy) {
  std::string error;
  EXPECT_EQ(read_pack_entry(rt, kTitle, "b.ttd", error), bytes_of("second"));
  // A single entry is looked up by its exact name, case included, unlike the suffix search further
  // down.
  EXPECT_FALSE(read_pack_entry(rt, kTitle, "B.TTD", error));
  EXPECT_EQ(error, "no entry \"B.TTD\" that unpacks");
  EXPECT_FALSE(read_pack_entry(rt, "disc0:/PSP_GAME/USRDIR/data/fpack/none.fpk", "a", error));
  EXPECT_EQ(error, "no such pack on the disc");
  EXPECT_FALSE(read_pack_entry(rt, "disc0:/PSP_GAME/USRDIR/data/fpack/bad.fpk", "a", error));
  EXPECT_EQ(error, "not a pack");
  EXPECT_FALSE(read_pack_entry(rt, "ms0:/x.fpk", "a", error));
  EXPECT_FALSE(error.empty());

  // Matches come in pack order under the names the pack gives them, so the first is still "a.TTD".
  const auto found = find_pack_entries(rt, kTitle, ".ttd", error);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].first, "a.TTD");
  EXPECT_EQ(found[1].second, bytes_of("second"));
  EXPECT_TRUE(find_pack_entries(rt, "disc0:/none.fpk", ".ttd", error).empty());
  EXPECT_EQ(error, "no such pack");

  // The merge's rebuilt copy serves find_pack_entries; only a translated pack serves read_pack_entry.
  MergePack& rebuilt = find_or_add_pack("fpack/2d/title/0000.fpk");
  // The copy holds only "z.ttd", an entry the disc's pack lacks, so the result tells which of the
  // two was read.
  rebuilt.bytes = bytes_of(write_fpk({{"z.ttd", "rebuilt", true}}));
  // The path is in capitals on purpose: it must still reach the pack kept under its lower-case
  // name without the "disc0:/PSP_GAME/USRDIR/data/" part.
  const auto merged = find_pack_entries(rt, "DISC0:/PSP_GAME/USRDIR/DATA/FPACK/2D/TITLE/0000.FPK", ".ttd", error);
  ASSERT_EQ(merged.size(), 1u);
  EXPECT_EQ(merged[0].second, bytes_of("rebuilt"));
  // The rebuilt copy is there but not marked as a translation, so this read still goes to the
  // disc.
  EXPECT_EQ(read_pack_entry(rt, kTitle, "b.ttd", error), bytes_of("second"));
  rebuilt.from_translation = true;
  rebuilt.translation_bytes = bytes_of(write_fpk({{"b.ttd", "translated", true}}));
  EXPECT_EQ(read_pack_entry(rt, kTitle, "b.ttd", error), bytes_of("translated"));
  // With no rebuilt bytes left, the search falls back to the translation's bytes, not to the
  // disc's "second". The suffix may also be a whole name.
  rebuilt.bytes.clear();
  EXPECT_EQ(find_pack_entries(rt, kTitle, "b.ttd", error).at(0).second, bytes_of("translated"));
}

}  // namespace
}  // namespace talvok::test
