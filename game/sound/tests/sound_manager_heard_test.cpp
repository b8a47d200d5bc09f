// The game sound manager heard through TalvokNative itself: the sound-manager program run as
// a child with the WAV capture on a test-made game disc with its banks. The program starts the
// library and loads the boot's slots as the boot does, then plays one sound after another,
// each once the one before has gone silent. Each is found in the capture from its first sound
// on and compared, sample for sample, with the SAS reference program fed the bank's ADPCM at
// the volumes and pitch the sound's levels give. Two runs give one capture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "sound_manager_program_program.h"
#include "support/child_process.h"
#include "support/iso_builder.h"
#include "support/temp_dir.h"
#include "talvok/disc_writer/sound_banks.h"
#include "talvok/sound_writer/zqvd_writer.h"
#include "zqv_heard_support.h"
#include "zqv_pan_model.h"

namespace {

using namespace zqv_test;
namespace symbols = recompiled_sound_manager_program::symbols;

constexpr u32 kHeardCase = 8;
constexpr std::size_t kBlock = 2 * 256;  // samples of a stereo block

std::vector<i16> samples_of(const std::string& wav) {
  std::vector<i16> out((wav.size() - 44) / 2);
  std::memcpy(out.data(), wav.data() + 44, out.size() * 2);
  return out;
}

std::vector<u8> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

// The capture of one run of the heard case on the disc.
std::string heard_capture(const test_support::TempDir& dir, const std::string& image, int run) {
  const auto wav = dir.path() / ("heard" + std::to_string(run) + ".wav");
  const test_support::ChildResult r = test_support::run_child(
      {SOUND_NATIVE_PATH, SOUND_EBOOT_PATH, image, (dir.path() / "input.bin").string()},
      {{"TALVOK_WINDOW", "0"},
       {"TALVOK_CLOCK_BASE", "1262304000"},
       {"TALVOK_AUDIO_WAV", wav.string()},
       {"TALVOK_SETTINGS_FILE", (dir.path() / "settings.ini").string()}},
      {"TALVOK_ISO", "TALVOK_MAX_DISPATCHES", "TALVOK_AUDIO", "TALVOK_AUDIO_LOG", "SDL_AUDIODRIVER"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Runtime stopped: All PSP threads have ended"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("sound-heard end"), std::string::npos) << r.err;
  return test_support::read_file(wav);
}

// A bank wave as the reference plays it: its ADPCM from the start, at its volumes and pitch,
// with the envelope the wave's record gives.
struct Voice {
  std::vector<u8> adpcm;
  std::vector<i32> volume;  // left, right, effect left, effect right
  i32 pitch = 4096;
  u32 adsr1 = 0x80FF, adsr2 = 0x9FC3;
};

// A mono bank wave of the writer's defaults (rate, levels, no envelope) played by a sound at
// `level` (1/128 steps) in the middle: the sound's levels (level x 32 times master, category,
// fade and tuning at their defaults), times the wave's, through the pan law, all dry.
Voice bank_voice(const std::string& adpcm, int level) {
  const talvok::sound_writer::ZqvdWave wave;
  const int sound = level * 32;
  const Gains g = model_pan(sound * wave.left >> 12, sound * wave.right >> 12, 0, 1, 0, false);
  Voice v;
  v.adpcm = bytes_of(adpcm);
  v.volume = {g.left, g.right, 0, 0};
  v.pitch = static_cast<i32>(wave.rate * 4096 / 44100);
  return v;
}

std::vector<i16> reference_of(const Voice& v, int blocks) {
  const std::vector<i32> calls = {0, kSetAdsr,   static_cast<i32>(v.adsr1), static_cast<i32>(v.adsr2), 0, 0,
                                  0, kSetVolume, v.volume[0], v.volume[1], v.volume[2], v.volume[3],
                                  0, kSetPitch,  v.pitch, 0, 0, 0,
                                  0, kSetVoice,  0, 0, 0, 0,
                                  0, kKeyOnCall, 0, 0, 0, 0};
  const Heard r = run_reference(calls, blocks, v.adpcm);
  EXPECT_EQ(r.log.at(0), kHeardEnd) << r.stop;
  return r.stream;
}

TEST(SoundManagerHeard, TheCaptureHoldsEachSoundAsComputedAndRepeats) {
  test_support::TempDir dir;
  test_support::GameDiscSpec disc;
  disc.game_data = true;
  const auto image = test_support::write_image(dir.path() / "disc.iso", test_support::build_game_disc(disc));
  GuestWrites input;
  input.put_word(symbols::sym_snd_case, kHeardCase);
  input.save(dir.path() / "input.bin");

  std::string captures[2];
  for (int run = 0; run < 2; ++run) {
    captures[run] = heard_capture(dir, image.string(), run);
    ASSERT_GT(captures[run].size(), 44u);
  }
  EXPECT_EQ(captures[0], captures[1]) << "two runs, one capture";
  const std::vector<i16> capture = samples_of(captures[0]);

  // SndPlay(6): slot 0's wave 6 (five blocks, shift 6) at the scaled level 100 x 128 / 100.
  const Voice pause_sound = bank_voice(talvok::disc_writer::square_tone_adpcm(5, 6), 128);
  const std::size_t length = kBlock * 8;
  std::size_t at = 0;
  const std::vector<i16> heard = from_first_sound(capture, length, 0, &at);
  const std::vector<i16> expected = from_first_sound(reference_of(pause_sound, 12), length);
  ASSERT_GT(std::count_if(expected.begin(), expected.end(), [](i16 s) { return s != 0; }), 100);
  for (std::size_t i = 0; i < length; ++i) ASSERT_EQ(heard[i], expected[i]) << "SndPlay(6) sample " << i;
}

}  // namespace
