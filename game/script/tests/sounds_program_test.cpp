// Group 28 booted (sounds_program.cpp) on the test disc's sound data and a bank of character 1,
// the driver in a pack: 28/90 loads the bank into slot 2, 28/33 plays its entry 3 through the
// sound manager, 28/92 closes the slot again.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "character_codes.h"
#include "game_script_sounds_program_program.h"
#include "script_disc.h"
#include "support/booted_disc.h"
#include "support/iso_builder.h"
#include "support/temp_dir.h"
#include "talvok/audio/audio.h"
#include "tone_bank.h"

namespace {

using kelprun::i32;

constexpr i32 kSlot = 2, kEntry = 3;


std::string sounds_disc() {
  const std::string data(talvok::disc_writer::kGameDataFolder);
  test_support::GameDiscSpec spec;
  spec.game_data = true;
  spec.extra_files = {
      {data + "fpack/cmn/0000.fpk",
       talvok::disc_writer::write_fpk(
           {{"sounds/driver.seq", script_tests::read_file(std::string(SCRIPT_SOUNDS_BUILT) + "/sounds_driver.seq")}})},
      {data + "snd/se/chr/" + zqv_test::character_code(SCRIPT_GAME_DATA_DIR, 1) + "/3000.sgd", zqv_test::tone_bank(4)}};
  return test_support::build_game_disc(spec);
}

TEST(GameScriptSounds, ABankLoadedIntoItsSlotPlayedThroughTheSoundManagerAndClosed) {
  test_support::TempDir dir;
  const auto path = test_support::write_image(dir.path() / "disc.iso", sounds_disc());
  testing::internal::CaptureStderr();
  const auto run = test_support::run_booted_on_disc(game_script_sounds_program_program(), path, 200000000,
                                                    [](kelprun::Runtime& runtime) { talvok::install_audio(runtime); });
  const std::string printed = testing::internal::GetCapturedStderr();
  ASSERT_EQ(run.stop_reason, test_support::kAllThreadsEnded) << printed;
  std::vector<i32> w(run.result.size() / 4);
  std::memcpy(w.data(), run.result.data(), w.size() * 4);
  ASSERT_GE(w.size(), 2u + 2 * 5 + 1 + 3) << printed;
  EXPECT_EQ(w[0], 1) << "the sound library runs";
  EXPECT_EQ(w[1], 1) << "the driver started";
  // Frame 1: the slot holds the bank, opened, and its last sound is entry 3 of that resource,
  // in use.
  EXPECT_GE(w[2], 0) << "the slot's resource";
  EXPECT_EQ(w[3], 1) << "the slot's data";
  EXPECT_GE(w[4], 0) << "the slot's last sound";
  EXPECT_EQ(w[5], w[2]) << "the sound plays the slot's resource";
  EXPECT_EQ(w[6], kEntry);
  // Frame 2: closed.
  EXPECT_EQ(std::vector<i32>(w.begin() + 7, w.begin() + 12), (std::vector<i32>{-1, 0, -1, -1, -1}));
  EXPECT_EQ(w[12], 1) << "the driver got to its end";
  EXPECT_EQ(w[13], kSlot) << "28/90 answers the slot";
  EXPECT_EQ(w[14], 1) << "28/33 answers 1";
  EXPECT_EQ(w[15], 1) << "28/92 answers 1";
}

}  // namespace
