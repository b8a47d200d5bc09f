// The music and voice streams and the sound player's remaining checks, on the booted kernel
// (guest/sound_stream_cases.cpp, sound_voice_cases.cpp, sound_level_cases.cpp): the busy test
// by the first record naming the stream, the stream table the player's start creates and its
// stop deletes (stream 0's buffers taken from the main heap and given back), seventeen music
// picks that cover 5 to 21, voice requests by priority with the 45- and 22-frame rules, voice
// banks and mapped ids, pans from screen points, levels by kind, the stops by bank, and one
// silent 256-sample block on the player's channel per 5.8 ms of virtual time.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "sound_player_run.h"

namespace {

using kelprun::i32;
using sound_test::run_player_case;

TEST(SndStreams, BusyTestAndTableAroundTheStartAndStop) {
  const std::vector<i32> expected = {
      0, -1,                    // sound off: no stream busy, no track
      1, 1, 0, 1, 2, 2,         // the thread made and never started; the channels
      131072 + 51200, 2, 0,     // stream 0's buffers: two main-heap blocks on 64 bytes
      1, 4,                     // none for stream 1; four clear flags
      0, 1, 0, 0, 0, 1, 0, 1,   // the busy cases in order
      1, 0,                     // a request for stream 0 in record 0, then cleared
      -1, -1, -1, -1,           // no stream active, no track
      0,                        // the wait bits change no flag
      2,                        // the signal sets bit 2 of "waitFlag1"
      0, 0,                     // a voice stream does not start
      1, 0, 0, -1,              // a fade stored, not pending on an inactive stream, and stopped
      1, -1,                    // streams outside 0-3
      0, 1, 0,                  // music busy by its request, then idle; no unpicked track
      0, 5,                     // the stop deletes the thread and the four flags
      0, 0};                    // and gives stream 0's buffers back to the heap
  sound_test::expect_words(run_player_case(sound_test::kStreams).words, expected);
}

TEST(SndStreams, SeventeenPicksCoverTheTracksAndTheNextStartsOver) {
  const std::vector<i32> words = run_player_case(sound_test::kPicks).words;
  ASSERT_EQ(words.size(), 20u);
  std::vector<i32> first(words.begin(), words.begin() + 17);
  std::sort(first.begin(), first.end());
  std::vector<i32> tracks(17);
  std::iota(tracks.begin(), tracks.end(), 5);
  EXPECT_EQ(first, tracks) << "a permutation of 5 to 21";
  EXPECT_GE(words[17], 5);
  EXPECT_LE(words[17], 21);
  EXPECT_EQ(words[18], 1) << "the eighteenth pick cleared the marks and set one";
  EXPECT_EQ(words[19], 0);
}

TEST(SndVoices, RequestsUpkeepBanksAndMappedIds) {
  // current voice, priority, frames, flags, action after each request
  const std::vector<i32> expected = {
      0, 0x105, 3, 10, 0, -1,  // priority 5 while 3 plays: refused
      0, 0x106, 5, 0, 8, 77,   // flag 8: taken
      0, 0x106, 2, 0, 0, 77,   // more important: taken
      0, 0x105, 3, 44, 0, -1,  // equal with flag 4 at 44 frames: refused
      0, 0x106, 3, 0, 4, 77,   // at 45 frames: taken
      0, 0x106, 3, 0, 0, 77,   // equal without flag 4
      0, 0, 99, 0, 0, -1,      // negative voice
      0, -1, 5, 0, 1, 77,      // streamed
      0, 0, 99, 0, 0, -1,      // an assist while its owner streams
      0, -1, 5, 0, 1, 77,      // an assist while its owner plays no stream
      0, 0x107, 5, 0, 0, 77,   // an assist's plain voice
      0, 99, 0, 0, -1,         // no bank for character 92
      // upkeep: current voice, priority
      0x105, 3, 0, 99, 0, 99, -1, 3, -1, 3,
      0x109, 99, 0, 0, 0,      // priority 99 after the voice expired
      0, 99, 0x105,            // stream stopped; a plain voice is not
      0, 99, 0, 4,             // a cancel frees bank 22's held request only
      0, 99, -1,               // a linked fighter's stream gives way
      0, 22, 66, 44, 22, -1, -1, -1, -1, -1, 51, 53,  // banks
      0x1f05, 0x8e05, 5 + 256 * 22, 127 + 256 * 22, -5, 5 - 256,  // mapped ids
      -1, -1, -1, -1, -1};     // system-voice banks
  sound_test::expect_words(run_player_case(sound_test::kVoices).words, expected);
}

TEST(SndPlayer, PanFromPointLevelsAndStopsByBank) {
  const std::vector<i32> expected = {
      96, 80, 32, 64, 127, 1,       // pans from points at x 360, 360, 0, 240, 720
      127, 63, 127, 0, 31, 63, 31,  // levels: fixed, by setting and mix, clamped; mixes halved
      1,                            // a null record
      4, 5, 4, 2, 1, 5,             // stop of kind 0
      0, 0, 4, 2, 1, 5,             // bank 5's held records
      0, 5, 0, 0, 1, 5,             // all but state 5 and the plain
      0, 0, 0, 0, 1, 0};            // all
  sound_test::expect_words(run_player_case(sound_test::kLevels).words, expected);
}

TEST(SndPlayer, TheBootLoadAndTheStartClearTheRequestRecords) {
  const std::vector<i32> expected = {1, 0,        // the common bank loaded, no record left
                                     0x105, 0,    // a record and a pending id before the start
                                     0};          // both cleared by it
  sound_test::expect_words(run_player_case(sound_test::kClears).words, expected);
}

// The library at boot and the player after it both run. Started the other way round, the
// library refuses (the wave library already runs) and leaves the player's channel to it, so
// the player's thread still waits on each write and virtual time passes.
TEST(SndPlayer, ALibraryStartBesideARunningPlayerLeavesThePlayerItsChannel) {
  const std::vector<i32> expected = {1, 1,      // the game's order: the library runs, so does the channel
                                     0, 1, 1};  // player first: the library off, the channel kept, time passes
  const sound_test::PlayerRun run = run_player_case(sound_test::kLateLibrary);
  sound_test::expect_words(run.words, expected);
  EXPECT_GE(run.channel_outputs, 3u) << "20 ms of the player's 5.8 ms blocks";
}

// 256 samples at 44,100 a second: 5,805 µs a block.
TEST(SndPlayer, ChannelOneTakesOneSilentBlockPerGrain) {
  const sound_test::PlayerRun run = run_player_case(sound_test::kOutput);
  ASSERT_EQ(run.words.size(), 1u);
  const kelprun::u64 elapsed = static_cast<kelprun::u64>(run.words[0]);
  EXPECT_GE(elapsed, 200000u);
  const kelprun::u64 blocks = elapsed * 44100 / 256 / 1000000;
  EXPECT_GE(run.channel_outputs, blocks);
  EXPECT_LE(run.channel_outputs, blocks + 3) << "two blocks queued at the start, one in flight at the stop";
  EXPECT_EQ(run.peak_sample, 0) << "the player keys no voice";
}

}  // namespace
