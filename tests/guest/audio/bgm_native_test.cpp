// TalvokNative run as a child on the music-replacement program: the jukebox's start-up line
// without packs and with one, the track it chose and its statistics at exit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/child_process.h"
#include "support/iso_builder.h"
#include "support/ogg/ogg_writer.h"
#include "support/temp_dir.h"

namespace {

using test_support::ChildResult;

// Each test gets a fresh fixture, so the pack one test writes under dir_ is not there for the
// other. The constructor leaves the packs directory empty, and a test that wants music has to
// write its pack before it calls run().
class BgmNativeTest : public ::testing::Test {
 protected:
  BgmNativeTest() {
    test_support::GameDiscSpec spec;
    // The explicit lengths on the strings below matter: the header holds zero bytes, and a
    // std::string built from the bare literal would stop at the first of them. The three pieces
    // add up to 28 + 8 + 8 = 44 bytes.
    spec.disc_id = "QXRV52804";
    spec.app_version = "1.01";
    // A music file's header as far as the watch reads it: RIFF WAVE with a fmt chunk.
    spec.extra_files.emplace_back("PSP_GAME/USRDIR/data/snd/bgm/STG_01.sgb",
                                  std::string("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x70\x02\x02\0\x44\xAC\0\0", 28) +
                                      std::string(8, '\0') + std::string("data\0\0\0\0", 8));
    disc_ = test_support::write_image(dir_.path() / "disc.iso", test_support::build_game_disc(spec));
    std::filesystem::create_directories(dir_.path() / "packs");
  }

  ChildResult run(const std::string& pack) {
    return test_support::run_child(
        {BGM_NATIVE_PATH, BGM_EBOOT_PATH, disc_.string()},
        {{"TALVOK_WINDOW", "0"},
         {"TALVOK_CLOCK_BASE", "1262304000"},
         {"TALVOK_BGM_DIR", (dir_.path() / "packs").string()},
         {"TALVOK_BGM_PACK", pack},
         {"TALVOK_SETTINGS_FILE", (dir_.path() / "settings.ini").string()}},
        {"TALVOK_ISO", "TALVOK_MAX_DISPATCHES", "TALVOK_AUDIO", "TALVOK_DUMP_BGM", "SDL_AUDIODRIVER"});
  }

  test_support::TempDir dir_;
  std::filesystem::path disc_;
};

TEST_F(BgmNativeTest, WithoutPacksTheGamesOwnPlaysAndNothingIsCounted) {
  const ChildResult r = run("");
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("[bgm] 0 pack(s) in " + (dir_.path() / "packs").string() + "; music: the game's own\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("music buffers replaced"), std::string::npos) << r.out;
}

TEST_F(BgmNativeTest, APackReplacesTheStageMusicAndIsCounted) {
  test_support::OggSpec spec;
  spec.frames = 20000;
  const auto bytes = test_support::write_ogg(spec);
  // The directory is named "Night" while run() asks for "night", so the test also holds the lookup
  // to ignoring case and the messages to showing the directory's own spelling.
  dir_.write_file("packs/Night/STG_01.ogg", std::string(bytes.begin(), bytes.end()));
  const ChildResult r = run("night");
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  const std::string announced = "[bgm] pack \"Night\" (Night): 1 tracks, 1 mapped IDs\n[bgm] 1 pack(s) in " +
                                (dir_.path() / "packs").string() + "; music: pack \"Night\"\n";
  EXPECT_NE(r.out.find(announced), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[bgm] STG_01 -> STG_01.ogg (Night)\n"), std::string::npos) << r.out;
  const std::size_t audio = r.out.find("\nAudio: ");
  // 40 is the grain count the guest program falls back to when the host stores none, with one
  // replaced buffer per grain. They need 40 * 256 = 10240 frames, which the 20000 frame track
  // covers.
  const std::size_t stats = r.out.find("\n[bgm] 40 music buffers replaced from the pack\n");
  ASSERT_NE(stats, std::string::npos) << r.out;
  // This also fails when the audio line is missing: find then returns npos, the largest value,
  // which is not below stats.
  EXPECT_LT(audio, stats);
  EXPECT_EQ(r.out.find("crossfade"), std::string::npos);
}

}  // namespace
