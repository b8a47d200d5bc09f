/*
 * Checks the jukebox's settings, start-up lines, pack lists, dump switch and statistics through
 * its public functions. The jukebox is global state, which the fixture resets around each test. A
 * test usually writes tracks, calls start() to scan them and get the printed lines, then sends
 * requests and music inputs.
 */
#include "talvok/bgm/bgm_jukebox.h"

#include <cstdlib>

#include "jukebox_fixture.h"
#include "talvok/audio/audio_hooks.h"

namespace talvok {
namespace {

using testing::JukeboxTest;

TEST_F(JukeboxTest, StartsWithTheGamesOwnMusicWithoutSettingsOrPacks) {
  EXPECT_EQ(start(), "[bgm] 0 pack(s) in " + packs().string() + "; music: the game's own\n");
  EXPECT_EQ(bgm_pack(), "ORIGINAL");
  EXPECT_EQ(bgm_battle_mode(), 0);
  EXPECT_EQ(bgm_volume(), 100);
  EXPECT_TRUE(bgm_final_round());
  EXPECT_EQ(bgm_now_playing(), "nothing yet");
  // Both hooks are installed even though no pack is chosen.
  EXPECT_TRUE(audio_hooks().bgm_music_input && audio_hooks().replaced_music_samples);
}

TEST_F(JukeboxTest, StartUpLineNamesThePackOrWhyNot) {
  add_track("Night/a.ogg", 3000);
  add_file("Night/pack.ini", "[pack]\nname=Night Drive\n");
  // The pack is asked for as "night" and found in the folder "Night": folder names match ignoring
  // case.
  EXPECT_EQ(start("night"),
            "[bgm] pack \"Night Drive\" (Night): 1 tracks, a playlist for every menu and battle\n"
            "[bgm] 1 pack(s) in " + packs().string() + "; music: pack \"Night Drive\"\n");
  // The reset forgets the first start's choice, while the files stay in the temporary folder for
  // the second scan.
  reset_bgm_jukebox();
  const std::string missing = start("Gone");
  EXPECT_NE(missing.find("; music: the game's own (pack \"Gone\" is not installed)\n"), std::string::npos) << missing;
  // A pack that is not installed shows the name it was asked by, with a suffix, instead of an
  // empty title.
  EXPECT_EQ(bgm_pack_title("Gone"), "Gone (missing)");
  EXPECT_EQ(bgm_pack_title("night"), "Night Drive");
  EXPECT_EQ(bgm_pack_title("original"), "ORIGINAL");
  EXPECT_EQ(bgm_pack_tracks("NIGHT"), std::vector<std::string>{"a"});
  EXPECT_TRUE(bgm_pack_tracks("ORIGINAL").empty());
}

TEST_F(JukeboxTest, DumpSwitch) {
  struct Case {
    const char* value;
    bool dumping;
    bool file;
  };
  // "1" dumps to standard output alone, "0" and the empty string are off, and another value such
  // as "log.txt" also names a file to write.
  for (const Case c : {Case{"1", true, false}, Case{"0", false, false}, Case{"", false, false},
                       Case{"log.txt", true, true}}) {
    reset_bgm_jukebox();
    // File names are made absolute so that the dump lands in the temporary folder, not in the
    // working directory.
    setenv("TALVOK_DUMP_BGM", c.file ? (dir_.path() / c.value).c_str() : c.value, 1);
    const std::string line = start();
    EXPECT_EQ(line.ends_with("; dumping tracks (TALVOK_DUMP_BGM)\n"), c.dumping) << c.value;
    ::testing::internal::CaptureStdout();
    bgm_dump_line("hello");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.dumping ? "[bgm] hello\n" : "") << c.value;
    if (c.file) {
      // The file gets the bare line; the "[bgm] " prefix is for standard output only.
      EXPECT_EQ(test_support::read_file(dir_.path() / c.value), "hello\n");
    }
  }
}

TEST_F(JukeboxTest, SettersClampAndAskForOnePick) {
  // Volume is held to 0..150 and battle mode to 0..2, at both ends.
  set_bgm_volume(200);
  EXPECT_EQ(bgm_volume(), 150);
  set_bgm_volume(-5);
  EXPECT_EQ(bgm_volume(), 0);
  set_bgm_battle_mode(7);
  EXPECT_EQ(bgm_battle_mode(), 2);
  set_bgm_battle_mode(-1);
  EXPECT_EQ(bgm_battle_mode(), 0);
  EXPECT_FALSE(bgm_jukebox().repick_pending);  // no stage track is current

  set_bgm_pack("A");
  EXPECT_TRUE(bgm_jukebox().repick_pending);
  // Cleared by hand so that setting the same pack again can show that an unchanged choice asks for
  // no new pick.
  bgm_jukebox().repick_pending = false;
  set_bgm_pack("A");
  EXPECT_FALSE(bgm_jukebox().repick_pending);
  set_bgm_pack("");
  EXPECT_EQ(bgm_pack(), "ORIGINAL");
  set_bgm_final_round(false);
  EXPECT_FALSE(bgm_final_round());
}

TEST_F(JukeboxTest, PageListsScanOnceAndRescanAsksForAPick) {
  add_track("B/t.ogg", 3000);
  // start() is not used here, so the first call for the names has to do the scan itself.
  setenv("TALVOK_BGM_DIR", packs().c_str(), 1);
  bgm_jukebox().pack_folder = packs();
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(bgm_pack_names(), (std::vector<std::string>{"ORIGINAL", "B"}));
  add_track("A/t.ogg", 3000);
  EXPECT_EQ(bgm_pack_names(), (std::vector<std::string>{"ORIGINAL", "B"}));  // scanned already
  rescan_bgm_packs();
  ::testing::internal::GetCapturedStdout();
  // ORIGINAL stays first and the packs follow in order, so A comes before B although it was added
  // later.
  EXPECT_EQ(bgm_pack_names(), (std::vector<std::string>{"ORIGINAL", "A", "B"}));
  EXPECT_TRUE(bgm_jukebox().repick_pending);
}

TEST_F(JukeboxTest, NowPlayingAndStatistics) {
  add_track("P/STG_01.ogg", 20000);
  start("P");
  // The pack's only file maps to STG_01, so this request finds no replacement and the game's ID is
  // shown.
  request("MENU_TITLE");
  EXPECT_EQ(bgm_now_playing(), "MENU_TITLE");  // the game's own
  ::testing::internal::CaptureStdout();
  bgm_stats();
  // With no buffer replaced the statistics print nothing, not a zero.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  ::testing::internal::CaptureStdout();
  request("STG_01");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "[bgm] STG_01 -> STG_01.ogg (P)\n");
  EXPECT_EQ(bgm_now_playing(), "STG_01");  // the title is the stem
  // Both inputs use one address, so the 2 below counts inputs, not distinct buffers.
  mix(0x09000000, 256, 1000);
  mix(0x09000000, 256, 1000);
  ::testing::internal::CaptureStdout();
  bgm_stats();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "[bgm] 2 music buffers replaced from the pack\n");
}

}  // namespace
}  // namespace talvok
