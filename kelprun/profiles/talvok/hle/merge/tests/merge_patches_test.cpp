/*
 * Checks the changes made in guest memory and registers, the patches the port adds itself, and the
 * fingerprint text of a merge. The tests set the environment switches and host parts, call one
 * step on a runtime or on the merge record, and compare memory, record and log. Memory words have
 * to be applied before holds take effect, and the tests keep to that order or check what happens
 * without it.
 */
#include "talvok/merge/merge_patches.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "kelprun/runtime.h"
#include "merge_fixture.h"
#include "talvok/merge/merge_fingerprint.h"

namespace talvok::test {
namespace {

class MergePatchesTest : public MergeTest {
 protected:
  kelprun::Runtime rt{0x2000000};
};

// The three lines cover a match, another value, and an address that is reported as not matching
// although the expected word is 0.
TEST_F(MergePatchesTest, MemoryWordsAreWrittenOnceWhereTheyHoldTheirOldValue) {
  rt.memory.store32(kWord, 5);
  rt.memory.store32(kWord + 4, 6);
  load("memory 0x08900000 5 0x55\nmemory 0x08900004 7 0x77\nmemory 0x0FFFFFFE 0 1\n");
  testing::internal::CaptureStdout();
  apply_merge_memory_words(rt);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "[merge] memory 0x08900000: 0x00000005 -> 0x00000055\n"
            "[merge] memory 0x08900004 does not hold 0x00000007, left alone\n"
            "[merge] memory 0x0FFFFFFE does not hold 0x00000000, left alone\n");
  EXPECT_EQ(rt.memory.load32(kWord), 0x55u);
  EXPECT_EQ(rt.memory.load32(kWord + 4), 6u);
  EXPECT_EQ(merge().words_changed, 1u);
  // The old value is put back so that the word would match again; it has to stay 5, since the
  // words are written once for a load.
  rt.memory.store32(kWord, 5);
  apply_merge_memory_words(rt);
  EXPECT_EQ(rt.memory.load32(kWord), 5u);
}

// The mask is added to what the byte holds: 0x01 with 0x81 gives 0x81. The last call finds the
// bits in place, so times stays at 1.
TEST_F(MergePatchesTest, HeldBitsAreForcedAfterTheWordsAndCountedWhenMissing) {
  load("hold 0x08900000 0x81\nhold 0x0FFFFFFF 1\n");
  rt.memory.store8(kWord, 0x01);
  apply_merge_holds(rt);
  EXPECT_EQ(rt.memory.load8(kWord), 0x01);  // not before the first open
  apply_merge_memory_words(rt);
  apply_merge_holds(rt);
  EXPECT_EQ(rt.memory.load8(kWord), 0x81);
  apply_merge_holds(rt);
  EXPECT_EQ(merge().holds[0].times, 1u);
}

// Only the exact text "1" together with TALVOK_DEV turns the fast boot on, so "11" leaves it to
// the skip_intro setting. The last case has the text but not the developer switch.
TEST_F(MergePatchesTest, FastBootBySwitchOrSettingAndLeftOutOfTheFingerprint) {
  struct Case {
    const char* dev;
    const char* fastboot;
    bool skip_intro;
    const char* log;
  } cases[] = {
      {"1", "1", false, "[merge] developer fast boot: the notice, the logos and the title are skipped\n"},
      {"1", "11", true, "[merge] skip intro: the notice, the logos and the title are skipped\n"},
      {"1", "11", false, ""},
      {nullptr, "1", false, ""},
  };
  for (const Case& c : cases) {
    merge_config() = MergeConfig{};
    if (c.dev) setenv("TALVOK_DEV", c.dev, 1); else unsetenv("TALVOK_DEV");
    setenv("TALVOK_DEV_FASTBOOT", c.fastboot, 1);
    set_merge_host_parts({.skip_intro = c.skip_intro});
    testing::internal::CaptureStdout();
    add_fast_boot_patch();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.log) << c.fastboot;
    // An expected log that is empty also stands for a merge that stays off.
    EXPECT_EQ(merge().on, *c.log != '\0');
    // Stays empty even in the cases where the patch has been added and the merge is on.
    EXPECT_EQ(merge_fingerprint(), "");
  }
  // The last case added nothing, so the two packs below come from the next call alone.
  ASSERT_EQ(merge_config().packs.size(), 0u);
  setenv("TALVOK_DEV_FASTBOOT", "1", 1);
  setenv("TALVOK_DEV", "1", 1);
  add_fast_boot_patch();
  ASSERT_EQ(merge().packs.size(), 2u);
  EXPECT_EQ(merge().packs[0].path, "fpack/cmn/1000.fpk");
  EXPECT_EQ(merge().packs[1].base_sector, 0x410000u);
}

// The switch drops the config's memory line but not the menu patch, which turns the merge on by
// itself.
TEST_F(MergePatchesTest, TheTitleMenuIsAddedEvenWithTheMergeTurnedOff) {
  setenv("TALVOK_MERGE", "0", 1);
  load("memory 0 0 1\n");
  add_title_menu_patch();
  EXPECT_TRUE(merge().on);
  ASSERT_EQ(merge().packs.size(), 1u);
  const MergePack& script = merge().packs[0];
  EXPECT_EQ(script.path, "fpack/cmn/0000.fpk");
  ASSERT_EQ(script.patches.size(), 95u);
  EXPECT_EQ(script.patches.front().offset, 0x253D0u);
  EXPECT_EQ(script.patches.back().value, 0x00049110u);
  EXPECT_EQ(script.patches[48].old, 0x3F000602u);  // the 49th row
  // Without a painter the picture is not touched.
  EXPECT_TRUE(script.pictures.empty());
  // With a painter the second call adds the pack of the picture; the script's pack is found again
  // and not listed twice.
  set_merge_host_parts({.local_battle_label = [](std::vector<u8>&, std::string&) { return true; }});
  add_title_menu_patch();
  ASSERT_EQ(merge().packs.size(), 2u);
  EXPECT_EQ(merge().packs[1].pictures.at(0).picture, "menu_mode_03");
}

TEST_F(MergePatchesTest, TheReplayMenuTakesTheRowsItIsGivenUnlessSwitchedOff) {
  // The numbers of a row are offset, old word and new word, as in a patch line.
  set_merge_host_parts({.replay_menu_words = {{"fpack/r.fpk", "menu.seq", 8, 1, 2}},
                        .replay_card_pictures = {{"fpack/r.fpk", "cards.ttd", "card",
                                                  [](const std::vector<u8>&, std::vector<u8>&, std::string&) { return true; }}}});
  setenv("TALVOK_REPLAY_MENU", "0", 1);
  add_replay_menu_patch();
  EXPECT_TRUE(merge().packs.empty());
  unsetenv("TALVOK_REPLAY_MENU");
  add_replay_menu_patch();
  ASSERT_EQ(merge().packs.size(), 1u);
  EXPECT_EQ(merge().packs[0].patches.at(0).section, "replays");
  EXPECT_TRUE(merge().packs[0].pictures.at(0).make);
}

TEST_F(MergePatchesTest, BattleRoyaleLoadsTakeTheOneOnOneModel) {
  std::vector<std::pair<u32, u32>> catalogued;
  set_merge_host_parts({.catalog_costume = [&](kelprun::Runtime&, u32 character, u32 costume) {
    catalogued.emplace_back(character, costume);
  }});
  // Puts the mode in guest memory and the arguments in the registers, then returns the costume the
  // hook leaves in a3. The default ra is the caller whose loads are redirected; passing 0 stands
  // for another one.
  auto load_call = [&](u32 costume, u32 mode, u32 ra = 0x08966FA4) {
    rt.memory.store32(0x08A40A60, mode);
    auto& ctx = rt.context;
    ctx.words[kelprun::AllegrexContext::kRa] = ra;
    ctx.a1() = 1;
    ctx.a2() = 12;
    ctx.a3() = costume;
    ctx.words[kelprun::AllegrexContext::kT0] = 0;
    redirect_battle_royale_models(rt, ctx, 0x0886ADA8);
    return ctx.a3();
  };
  testing::internal::CaptureStdout();
  // In mode 6 costume 5 becomes 1, which the log shows as 100 in place of 500.
  EXPECT_EQ(load_call(5, 6), 1u);
  EXPECT_TRUE(battle_royale_models_in_force(rt));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "[models] battle royale: character 12 costume 2 given its 1v1 model and textures (100, not 500)\n");
  rt.memory.store32(0x08A40A60, 1);
  EXPECT_FALSE(battle_royale_models_in_force(rt));
  EXPECT_EQ(load_call(5, 1), 5u);        // one-on-one
  EXPECT_EQ(load_call(5, 6, 0), 5u);     // another caller
  EXPECT_EQ(load_call(2, 6), 2u);        // a one-on-one costume
  // The first entry holds costume 1, the value after the redirect and not the 5 that was asked
  // for.
  EXPECT_EQ(catalogued, (std::vector<std::pair<u32, u32>>{{12, 1}, {12, 5}, {12, 2}}));
  testing::internal::CaptureStdout();
  for (int i = 0; i < 9; ++i) load_call(7, 6);
  const std::string log = testing::internal::GetCapturedStdout();
  // One line was logged by the first redirect above, so nine more calls add only seven before the
  // limit of eight.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 7);  // eight logged in all

  setenv("TALVOK_BR_FULL_MODELS", "0", 1);
  reset_battle_royale_redirect();
  EXPECT_EQ(load_call(5, 6), 5u);
}

// Numbers appear in decimal here: 0x10 and 0x20 in the patch become @16=32, and the hold's 0x80
// becomes &128. The old words are not part of the text.
TEST_F(MergePatchesTest, FingerprintTexts) {
  load("memory 0x100 0 1\nhold 0x100 0x80\npatch fpack/cmn/0000.fpk 2d/title/0000.seq 0x10 0 0x20\n");
  EXPECT_EQ(merge_fingerprint(), "p:fpack/cmn/0000.fpk:0;2d/title/0000.seq@16=32;m:256=1;h:256&128;");
  merge_config().packs[0].left_as_on_disc = true;
  // A pack left as on the disc drops out together with its patches.
  EXPECT_EQ(merge_fingerprint(), "m:256=1;h:256&128;");
  MergePack& supplied = find_or_add_pack("fpack/x.fpk");
  supplied.data_file = "x.fpk";
  supplied.bytes = bytes_of("abc");
  supplied.pictures.resize(2);
  // The 2 counts the pictures and the 3 is the length of "abc", followed by a number for its
  // content.
  EXPECT_EQ(merge_fingerprint(), "p:fpack/x.fpk:2;3:" + std::to_string(0x44BC2CF5AD770999ull) + ";m:256=1;h:256&128;");
}

}  // namespace
}  // namespace talvok::test
