/*
 * Builds a temporary disc image, boots the guest program on it with one case selected, and turns
 * the guest's result bytes into signed words cut at the end mark. The audio counters are read from
 * the host's audio state once the run is over. A separate comparison helper reports a length
 * mismatch and then the first differing word.
 */
#include "sound_player_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "kelprun/hle.h"
#include "sound_player_program_program.h"
#include "support/booted_disc.h"
#include "support/booted_run.h"
#include "support/temp_dir.h"
#include "talvok/audio/audio.h"
#include "talvok/audio/audio_state.h"
#include "talvok/disc_writer/game_disc.h"
#include "talvok/io/disc_state.h"

namespace sound_test {

namespace {

using kelprun::i32;
using kelprun::u32;
namespace symbols = recompiled_sound_player_program::symbols;

constexpr u32 kEnd = 0xE0D;

}  // namespace

// On a synthetic disc, where the bank files the cache does not hold are looked for in vain.
PlayerRun run_player_case(Case which) {
  test_support::TempDir dir;
  // The image lives inside the temporary directory, which must outlast the run that reads it.
  const auto path = dir.path() / "disc.iso";
  {
    // The inner scope closes the stream, so the whole image is flushed to the file before the
    // guest mounts it.
    std::ofstream out(path, std::ios::binary);
    talvok::disc_writer::GameDiscSpec spec;
    spec.game_data = true;
    const std::string image = talvok::disc_writer::build_game_disc(spec);
    out.write(image.data(), static_cast<std::streamsize>(image.size()));
  }
  const test_support::RecompiledRun r = test_support::run_booted(
      sound_player_program_program(),
      [&](kelprun::Runtime& runtime) {
        test_support::install_disc(runtime, path);
        talvok::install_audio(runtime);
        runtime.memory.store32(symbols::sym_sp_case, static_cast<u32>(which));
      },
      200000000, [](kelprun::Runtime&) { talvok::close_disc_image(); });
  // This check is not fatal: the words noted so far are still returned, so a caller can compare
  // them too.
  EXPECT_EQ(r.stop_reason, test_support::kAllThreadsEnded);
  PlayerRun run;
  run.channel_outputs = talvok::audio_state().stats.channel_outputs;
  run.peak_sample = talvok::audio_state().stats.peak_output_sample;
  run.words.resize(r.result.size() / 4);
  // The copy is skipped for an empty result, whose data pointers may be null.
  if (!run.words.empty()) std::memcpy(run.words.data(), r.result.data(), run.words.size() * 4);
  for (std::size_t i = 0; i < run.words.size(); ++i) {
    // The first word equal to the mark ends the list, so a case cannot note 0xE0D as a value.
    // Without a mark all the words are kept.
    if (static_cast<u32>(run.words[i]) == kEnd) {
      run.words.resize(i);
      break;
    }
  }
  return run;
}

void expect_words(const std::vector<i32>& words, const std::vector<i32>& expected) {
  EXPECT_EQ(words.size(), expected.size());
  // Only the shared length is compared, so a short list is never read past its end.
  const std::size_t common = std::min(words.size(), expected.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (words[i] == expected[i]) continue;
    ADD_FAILURE() << "word " << i << " is " << words[i] << ", expected " << expected[i];
    return;
  }
}

}  // namespace sound_test
