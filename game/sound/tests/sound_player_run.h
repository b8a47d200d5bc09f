// One case of the sound player's guest program (sound_player_program.cpp and its case files)
// run on the booted kernel over a synthetic disc: the words it noted up to its end mark and
// what the host's audio service saw.
#pragma once

#include <vector>

#include "kelprun/types.h"

namespace sound_test {

// The cases, as the program's sp_case word picks them.
enum Case : kelprun::u32 { kOff, kRequests, kBanks, kCycles, kStreams, kPicks, kVoices, kLevels, kOutput, kClears, kLateLibrary };

struct PlayerRun {
  std::vector<kelprun::i32> words;
  kelprun::u64 channel_outputs = 0;  // blocks written to any audio channel
  kelprun::i32 peak_sample = 0;      // the loudest sample mixed
};

PlayerRun run_player_case(Case which);

// The words against the expected ones, naming the first that differs.
void expect_words(const std::vector<kelprun::i32>& words, const std::vector<kelprun::i32>& expected);

}  // namespace sound_test
