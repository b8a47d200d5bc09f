// The zqv library heard through TalvokNative itself: the heard program run as a child with
// the WAV capture, on a test-made game disc that holds the ATRAC3 file. One script plays a
// SAS voice, then an ATRAC3 wave from the disc file at pitch 0x1800, then a stereo audio-out
// slot ended with a partial block, each after the one before has gone silent. Each is found
// in the capture from its first sound on and compared with the samples the test computes:
// the SAS reference program's output at the blocks the child printed, libavcodec's decode of
// the wave's frames at the slot's pitch and volume, the samples written. Two runs give one
// capture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/iso_builder.h"
#include "support/temp_dir.h"
#include "zqv_heard_program_program.h"
#include "zqv_heard_support.h"

namespace {

using namespace zqv_test;
namespace heard = recompiled_zqv_heard_program::symbols;

constexpr int kTicks = 120, kAt3Tick = 48, kAoTick = 100, kAoFrames = 1000;
constexpr u32 kAt3Frames = 16, kAt3Fact = 1024 * (kAt3Frames - 2);
constexpr std::size_t kBlock = 2 * 256;  // samples of a stereo block

// The log the child printed through the kernel's debug output, as the booted runs keep it.
// The library's own messages go out the same way without line ends, so a line may hold
// several; the program's lines are found by their mark.
std::vector<u32> printed_log(const std::string& err) {
  std::vector<u32> log;
  const std::string mark = "[guest printf] zqv-heard ";
  for (std::size_t at = err.find(mark); at != std::string::npos; at = err.find(mark, at + 1)) {
    unsigned tick = 0, commit = 0;
    const char* text = err.c_str() + at + mark.size();
    if (std::sscanf(text, "tick %u commit %u", &tick, &commit) == 2) {
      log.push_back(tick);
      log.push_back(commit);
    } else if (std::strncmp(text, "end\n", 4) == 0) {
      log.push_back(kHeardEnd);
    }
  }
  return log;
}

std::vector<i16> samples_of(const std::string& wav) {
  std::vector<i16> out((wav.size() - 44) / 2);
  std::memcpy(out.data(), wav.data() + 44, out.size() * 2);
  return out;
}

TEST(ZqvHeardNative, TheWavCaptureHoldsEachSourceAsComputedAndRepeats) {
  test_support::TempDir dir;
  const At3Wave wave = heard_atrac3_wave(kAt3Frames, kAt3Fact);
  test_support::GameDiscSpec disc;
  disc.extra_files.emplace_back(kAt3DiscFile, std::string(wave.file.begin(), wave.file.end()));
  const auto image = test_support::write_image(dir.path() / "disc.iso", test_support::build_game_disc(disc));

  const std::vector<Step> sas = {{2, kKeyOn, {1, 0}}, {2, kLevels, {3000, 3600, 512, 4096, 1024}}, {14, kQuickStop, {}}};
  std::vector<Step> script = sas;
  script.push_back({kAt3Tick, kAt3PlayFile, {66, -1, 0, 0, 0x1800}});
  script.push_back({kAoTick, kAoOpen, {2}});
  script.push_back({kAoTick + 1, kAoWrite, {0, 4 * kAoFrames}});
  script.push_back({kAoTick + 8, kAoTerm, {}});
  const std::vector<u8> vag = test_vag();
  const std::vector<i16> ao_samples = ao_test_samples();
  GuestWrites input = heard_input("", script, kTicks, vag, ao_samples, true);
  input.put_word(heard::sym_zqv_heard_at3_size, static_cast<u32>(wave.file.size()));
  input.put_text(heard::sym_zqv_heard_at3_path, kAt3Path);
  input.save(dir.path() / "input.bin");

  std::string captures[2];
  std::vector<u32> log;
  for (int run = 0; run < 2; ++run) {
    const auto wav = dir.path() / ("heard" + std::to_string(run) + ".wav");
    const test_support::ChildResult r = test_support::run_child(
        {ZQV_HEARD_NATIVE_PATH, ZQV_HEARD_EBOOT_PATH, image.string(), (dir.path() / "input.bin").string()},
        {{"TALVOK_WINDOW", "0"},
         {"TALVOK_CLOCK_BASE", "1262304000"},
         {"TALVOK_AUDIO_WAV", wav.string()},
         {"TALVOK_SETTINGS_FILE", (dir.path() / "settings.ini").string()}},
        {"TALVOK_ISO", "TALVOK_MAX_DISPATCHES", "TALVOK_AUDIO", "TALVOK_AUDIO_LOG", "SDL_AUDIODRIVER"});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Runtime stopped: All PSP threads have ended"), std::string::npos) << r.out;
    log = printed_log(r.err);
    ASSERT_EQ(log.size(), 2u * kTicks + 1) << r.err;
    ASSERT_EQ(log.back(), kHeardEnd);
    captures[run] = test_support::read_file(wav);
    ASSERT_GT(captures[run].size(), 44u);
  }
  EXPECT_EQ(captures[0], captures[1]) << "two runs, one capture";
  const std::vector<i16> capture = samples_of(captures[0]);

  // The SAS voice, against the reference program's calls at the blocks the child printed.
  Heard printed;
  printed.log = log;
  const std::vector<int> blocks = blocks_of(printed, kTicks);
  const Heard reference = run_reference(reference_calls(sas, blocks), blocks.at(14) + 40, vag);
  ASSERT_EQ(reference.log.at(0), kHeardEnd) << reference.stop;
  const std::size_t sas_length = kBlock * 40;
  std::size_t sas_at = 0;
  const std::vector<i16> voice = from_first_sound(capture, sas_length, 0, &sas_at);
  const std::vector<i16> voice_expected = from_first_sound(reference.stream, sas_length);
  ASSERT_NE(std::count(voice_expected.begin(), voice_expected.end(), 0), static_cast<long>(sas_length));
  EXPECT_EQ(std::count(voice_expected.end() - static_cast<long>(kBlock) * 8, voice_expected.end(), 0),
            static_cast<long>(kBlock) * 8)
      << "the voice has stopped before the next source";
  for (std::size_t i = 0; i < sas_length; ++i) ASSERT_EQ(voice[i], voice_expected[i]) << "SAS sample " << i;

  // The ATRAC3 wave from the disc: its whole sound and the silence after it.
  const std::size_t at3_frames = kAt3Fact * 2 / 3 + 1024;
  std::size_t at3_at = 0;
  const std::vector<i16> at3 = from_first_sound(capture, 2 * at3_frames, sas_at + sas_length, &at3_at);
  EXPECT_GT(at3_at, sas_at + sas_length);
  const std::vector<i16> at3_expected =
      from_first_sound(slot_output(layer_samples(wave, kAt3Fact), 0x1800, at3_frames + 4096), 2 * at3_frames);
  ASSERT_GT(std::count_if(at3_expected.begin(), at3_expected.end(), [](i16 v) { return v != 0; }), 2 * 8192);
  for (std::size_t i = 0; i < 2 * at3_frames; ++i) ASSERT_EQ(at3[i], at3_expected[i]) << "ATRAC3 sample " << i;

  // The audio-out slot's frames as written, its last partial block once terminated.
  std::size_t ao_at = 0;
  const std::vector<i16> ao = from_first_sound(capture, kBlock * 12, at3_at + 2 * at3_frames, &ao_at);
  EXPECT_GT(ao_at, at3_at + 2 * at3_frames);
  expect_ao_heard(ao, ao_written(ao_samples, 2, kAoFrames));
}

}  // namespace
