// The effects' resource sets over a banked pack of dictionaries: acquired by id, loaded
// through the resource cache, counted, and released whole at their last release.
#include <gtest/gtest.h>

#include "talvok/asset_writer/ttd_writer.h"
#include "texdict_guest.h"

namespace {

namespace aw = talvok::asset_writer;
using texdict_test::plain_picture;
using texdict_test::TexDictGuest;
using texdict_test::u32;
using texdict_test::u8;

class ResSetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    guest.reset({{"eft/a.ttd", aw::write_ttd({{"ring", plain_picture(8, 0x40)}, {"spark", plain_picture(8, 0x40)}})},
                 {"eft/b.ttd", aw::write_ttd({{"flare", plain_picture(8, 0x40)}})}});
    guest.res_sets_clear();
    baseline = guest.heap_used();
  }
  TexDictGuest guest;
  u32 baseline = 0;
};

TEST_F(ResSetsTest, ASetKeepsItsDictionariesUntilItsLastRelease) {
  const u32 set = guest.res_set_acquire(7);
  ASSERT_NE(set, 0u);
  guest.res_set_load(set, 0, "eft/a");
  guest.res_set_load(set, 3, "eft/b");
  guest.res_set_load(set, 8, "eft/b");  // past the set: nothing
  const u32 a = guest.res_dict(7, 0);
  ASSERT_NE(a, 0u);
  EXPECT_NE(guest.res_dict(7, 3), 0u);
  EXPECT_EQ(guest.res_dict(7, 1), 0u);
  EXPECT_EQ(guest.res_dict(8, 0), 0u) << "no set of that id";
  EXPECT_EQ(guest.res_tex_find(7, 0, "spark"), guest.find("spark", a));
  EXPECT_EQ(guest.res_tex_find(7, 3, "spark"), 0u);
  EXPECT_EQ(guest.res_tex_entry(7, 0, 1), guest.entry(a, 1));
  EXPECT_EQ(guest.res_tex_entry(9, 0, 0), 0u);
  // A second acquire of the id only counts: two releases before the dictionaries go.
  EXPECT_EQ(guest.res_set_acquire(7), 0u);
  guest.res_set_release(7);
  EXPECT_EQ(guest.res_dict(7, 0), a);
  guest.res_set_release(7);
  EXPECT_EQ(guest.res_dict(7, 0), 0u);
  EXPECT_EQ(guest.heap_used(), baseline) << "both dictionaries released";
  guest.res_set_release(7);  // a missing id does nothing
}

TEST_F(ResSetsTest, EightSetsAreAllThereAre) {
  for (int id = 0; id < 8; ++id) EXPECT_NE(guest.res_set_acquire(id), 0u) << id;
  EXPECT_EQ(guest.res_set_acquire(8), 0u);
  guest.res_set_release(3);
  EXPECT_NE(guest.res_set_acquire(8), 0u) << "a released set is free again";
}

}  // namespace
