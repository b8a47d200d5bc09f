// Ghosts: the .ghost bytes, the folder's loading, the recorder with its saving and names, the
// timed recording, and the player's choice by distance and its tick-rate conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sys/resource.h>

#include "ghosts/ghost_codec.h"
#include "ghosts/ghost_player.h"
#include "smart_ai_fixture.h"

namespace talvok::smart_ai_test {
namespace {

namespace fs = std::filesystem;

// The layout is 8 bytes of magic, then rate, count and the distance's bits at 4 bytes each, 20
// bytes in all, then the words. The claimed count and the number of words written are separate
// arguments, so a test can make a header that promises more than the file holds. The words are
// numbered from 0x100, so a lost or shifted word shows.
std::string ghost_bytes(u32 rate, u32 count, float distance, std::size_t words) {
  std::string bytes = "TKGHOST1";
  for (const u32 word : {rate, count, std::bit_cast<u32>(distance)}) {
    bytes.append(reinterpret_cast<const char*>(&word), 4);
  }
  for (std::size_t i = 0; i < words; ++i) {
    const u32 word = static_cast<u32>(0x100 + i);
    bytes.append(reinterpret_cast<const char*>(&word), 4);
  }
  return bytes;
}

// The span only views the string's bytes, so the string has to live through the call. A temporary
// argument does, until the end of the full expression.
std::optional<GhostFile> decode(const std::string& bytes) {
  return decode_ghost(std::span(reinterpret_cast<const kelprun::u8*>(bytes.data()), bytes.size()));
}

// Each case breaks one thing. The 1201 file carries all 1201 words, so only the upper limit can
// refuse it, and the cut header has 19 of its 20 bytes with the magic whole.
TEST(GhostCodec, RefusesWhatCannotBeAGhost) {
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"count 0", ghost_bytes(30, 0, 1, 0)},
      {"count 1201", ghost_bytes(30, 1201, 1, 1201)},
      {"words cut short", ghost_bytes(30, 20, 1, 19)},
      {"header cut short", ghost_bytes(30, 1, 1, 1).substr(0, 19)},
      {"foreign magic", "TKGHOST2" + ghost_bytes(30, 1, 1, 1).substr(8)},
      {"empty", ""},
  };
  for (const Case& c : cases) EXPECT_FALSE(decode(c.bytes)) << c.name;
}

TEST(GhostCodec, ReadsRatesDistancesAndIgnoresTrailingBytes) {
  // The tail is 4 bytes, exactly the size of one more word. The result must still hold three
  // words, so the header's count decides and not the file's size.
  const std::optional<GhostFile> at_60 = decode(ghost_bytes(60, 3, 2.5f, 3) + "tail");
  ASSERT_TRUE(at_60);
  EXPECT_EQ(at_60->rate, 60);
  EXPECT_EQ(at_60->start_distance, 2.5f);
  EXPECT_EQ(at_60->words, (std::vector<u32>{0x100, 0x101, 0x102}));
  // Only 60 is taken as written. Zero, 45 and the largest u32 all read as 30 instead of refusing
  // the file.
  for (const u32 rate : {0u, 45u, 30u, 0xFFFFFFFFu}) EXPECT_EQ(decode(ghost_bytes(rate, 1, 1, 1))->rate, 30) << rate;
  // A distance that is not finite becomes 0.0 and the rest of the file stays usable.
  EXPECT_EQ(decode(ghost_bytes(30, 1, NAN, 1))->start_distance, 0.0f);
  EXPECT_EQ(decode(ghost_bytes(30, 1, INFINITY, 1))->start_distance, 0.0f);
  // 1200 words is the largest count accepted, the other side of the 1201 case refused above.
  ASSERT_TRUE(decode(ghost_bytes(30, 1200, 1, 1200)));

  const std::vector<u32> words = {1, 0x80, 0x030000F0};
  const std::optional<GhostFile> back = decode(encode_ghost(60, 1.25f, words));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->words, words);
  EXPECT_EQ(back->start_distance, 1.25f);
  // Three words take 12 bytes behind the 20-byte header, 32 in all, with nothing after them.
  EXPECT_EQ(encode_ghost(30, 1.0f, words).size(), 20u + 12u);
}

TEST(GhostCodec, ConvertsTheTickRate) {
  const std::vector<u32> words = {0x10, 0x20, 0x40};
  // The queue starts with an entry of its own, and the result is read from the second entry on, so
  // the words must be appended behind what is already queued. The scale is the number of ticks per
  // thirtieth of a second: 1 at 30 Hz, 2 at 60 Hz.
  const auto converted = [&](i32 rate, i32 scale) {
    std::deque<u32> queue{7};
    append_ghost_words(queue, rate, words, scale);
    return std::vector<u32>(queue.begin() + 1, queue.end());
  };
  EXPECT_EQ(converted(30, 1), words);
  EXPECT_EQ(converted(60, 2), words);
  EXPECT_EQ(converted(30, 2), (std::vector<u32>{0x10, 0x10, 0x20, 0x20, 0x40, 0x40})) << "lasts as long at 60 Hz";
  // Two recorded ticks fold into one by OR: 0x10 | 0x20 gives 0x30. The odd third word has no
  // partner and goes in alone as 0x40.
  EXPECT_EQ(converted(60, 1), (std::vector<u32>{0x30, 0x40})) << "a one-tick press survives";
}

struct Ghosts : SmartAiFixture {
  fs::path folder() const { return dir.path() / "ghosts"; }
  // The folder is made on the first write, so a test that has written nothing yet runs without
  // one.
  void write(const std::string& name, const std::string& bytes) {
    fs::create_directories(folder());
    std::ofstream(folder() / name, std::ios::binary) << bytes;
  }
  std::vector<std::string> loaded_names() {
    std::vector<std::string> names;
    for (const LoadedGhost& ghost : smart_ai_state().ghosts) names.push_back(ghost.name);
    return names;
  }
  // Bare file names, sorted because directory iteration has no fixed order. A missing folder
  // counts as no files.
  std::vector<fs::path> files() const {
    std::vector<fs::path> out;
    if (!fs::exists(folder())) return out;
    for (const auto& entry : fs::directory_iterator(folder())) out.push_back(entry.path().filename());
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(Ghosts, TheFolderLoadsGoodFilesInPathOrderUpTo64) {
  start();
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(ghost_count(), 0) << "no folder";
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  // Written from 65 down to 1, so the order of creation differs from the order of the names. The
  // zero padding makes path order equal number order, and each distance equals its file's number.
  for (int n = 65; n >= 1; --n) {
    char name[32];
    std::snprintf(name, sizeof name, "g%02d.ghost", n);
    write(name, ghost_bytes(30, 15, static_cast<float>(n), 15));
  }
  // The "a_" names sort before g01, so any of these files that loaded would come first in the
  // list. With g64 as the last name loaded, they also use up none of the 64 places.
  write("a_count0.ghost", ghost_bytes(30, 0, 1, 0));
  write("a_count1201.ghost", ghost_bytes(30, 1201, 1, 1201));
  write("a_short.ghost", ghost_bytes(30, 20, 1, 10));
  write("a_upper.GHOST", ghost_bytes(30, 15, 1, 15));
  write("a_backup.ghost.bak", ghost_bytes(30, 15, 1, 15));
  // The earlier count already looked for the folder. Dropping the flag makes the next count look
  // again.
  smart_ai_state().ghosts_loaded = false;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(ghost_count(), 64);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "[smart-ai] 64 ghost(s) loaded from " + folder().string() + "\n");
  const std::vector<std::string> names = loaded_names();
  EXPECT_EQ(names.front(), "g01");
  EXPECT_EQ(names.back(), "g64") << "the 65th good file is not loaded";
  // Index 6 is g07, whose distance was written as 7.
  EXPECT_EQ(smart_ai_state().ghosts[6].start_distance, 7.0f);
}

TEST_F(Ghosts, SavingNamesEachGhostApartAndKeepsNoPartialFile) {
  start();
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(set_ghost_recording(true));
  EXPECT_EQ(ghost_status_text(), "recording a ghost, 0 ticks");
  // The words are put in directly instead of ticking the recorder. 14 is one below the shortest
  // ghost kept; the loop below starts at 15.
  smart_ai_state().recorded_words.assign(14, 0x80);
  ASSERT_TRUE(set_ghost_recording(false));
  EXPECT_EQ(ghost_status_text(), "ghost too short: not kept");
  EXPECT_TRUE(files().empty());
  // Lengths of 15, 16 and 17 words give files of 80, 84 and 88 bytes. The sizes tell the ghosts
  // apart, so an overwritten file would leave a size missing from the set.
  for (int i = 0; i < 3; ++i) {
    set_ghost_recording(true);
    smart_ai_state().recorded_words.assign(15 + i, 0x80);
    set_ghost_recording(false);
  }
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("[smart-ai] recording a ghost of player 1\n[smart-ai] ghost too short: not kept\n"),
            std::string::npos);
  const std::vector<fs::path> saved = files();
  ASSERT_EQ(saved.size(), 3u) << "three ghosts in one second are three files";
  std::set<std::size_t> sizes;
  for (const fs::path& name : saved) {
    EXPECT_EQ(name.extension(), ".ghost");
    sizes.insert(fs::file_size(folder() / name));
  }
  EXPECT_EQ(sizes, (std::set<std::size_t>{20 + 60, 20 + 64, 20 + 68})) << "none replaced another";
  EXPECT_EQ(ghost_status_text().substr(0, 12), "ghost ghost-");
  // Named by the second they were saved in, which a run may cross: of the ghosts of one second
  // the first takes the stamp itself and each later one "_2", "_3", ...; three ghosts share a
  // second with at least one other.
  std::map<std::string, std::vector<std::string>> by_second;
  // The first 21 characters of the stem are the part made from the second; a "_2" or "_3" comes
  // after them.
  for (const fs::path& name : saved) by_second[name.stem().string().substr(0, 21)].push_back(name.stem().string());
  EXPECT_LT(by_second.size(), saved.size());
  // A second with three ghosts must hold exactly the stamp, stamp_2 and stamp_3. A gap or a number
  // that starts elsewhere fails.
  for (const auto& [stamp, stems] : by_second) {
    std::set<std::string> expected{stamp};
    for (std::size_t n = 2; n <= stems.size(); ++n) expected.insert(stamp + "_" + std::to_string(n));
    EXPECT_EQ(std::set<std::string>(stems.begin(), stems.end()), expected);
  }
  // The last 11 characters are the tick count of the latest ghost, 15 + 2 = 17 words.
  EXPECT_EQ(ghost_status_text().substr(ghost_status_text().size() - 11), " (17 ticks)");
  EXPECT_NE(out.find(" -> " + (folder() / saved[0]).string()), std::string::npos);

  // A write that fails: the status says so and no file is left under any name.
  fs::remove_all(folder());
  // With a regular file at the folder's path, neither the folder nor a file inside it can be
  // created.
  std::ofstream(folder()) << "a file where the folder should be";
  ::testing::internal::CaptureStdout();
  set_ghost_recording(true);
  smart_ai_state().recorded_words.assign(20, 0x80);
  set_ghost_recording(false);
  const std::string failed = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(ghost_status_text(), "ghost NOT written");
  EXPECT_NE(failed.find("[smart-ai] ghost NOT written -> "), std::string::npos);
  // The file in the way must survive: a failed save does not clear its path by deleting things.
  EXPECT_TRUE(fs::is_regular_file(folder()));
  fs::remove(folder());

  // A write cut off part way (the file size limit): nothing under the final name or beside it.
  fs::create_directories(folder());
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  // Passing the file size limit raises SIGXFSZ, which ends the process by default. Ignored, it
  // turns into a failed write that the saving code can report.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // 40 bytes hold the header and five words, while this ghost needs 20 + 400, so the write starts
  // and then fails. Only the soft limit is lowered, which lets the old value be set again without
  // privileges.
  small.rlim_cur = 40;
  setrlimit(RLIMIT_FSIZE, &small);
  set_ghost_recording(true);
  smart_ai_state().recorded_words.assign(100, 0x80);
  ::testing::internal::CaptureStdout();
  set_ghost_recording(false);
  ::testing::internal::GetCapturedStdout();
  // The limit and the signal handling belong to the whole process, so both go back before later
  // tests write files. The captured output was under the same limit and is not compared.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, SIG_DFL);
  EXPECT_EQ(ghost_status_text(), "ghost NOT written");
  EXPECT_TRUE(files().empty());
}

TEST_F(Ghosts, TheDistanceWindowPicksTheCandidates) {
  // The values sit in pairs 0.01 to either side of a window's edge. At 1.0 the largest gap
  // accepted lies between 0.59 and 0.61, at 10.0 between 3.49 and 3.51, so the window widens with
  // the distance.
  const float distances[] = {0.39f, 0.41f, 1.59f, 1.61f, 6.49f, 6.51f, 13.49f, 13.51f};
  for (std::size_t i = 0; i < std::size(distances); ++i) {
    // Every word of ghost i is 0x10 + i, so the first queued word names the ghost that was picked.
    write("d" + std::to_string(i) + ".ghost", encode_ghost(30, distances[i], std::vector<u32>(15, 0x10 + i)));
  }
  start();
  ::testing::internal::CaptureStdout();
  const auto picked = [&](float distance) {
    std::set<float> seen;
    // The pick is a draw, and each fighter address gives its brain another seed. 300 brains are
    // enough to see every candidate, and the same addresses give the same picks on each run.
    for (u32 n = 0; n < 300; ++n) {
      AiBrain brain = init_ai_brain(1, 0x09000000 + 16 * n);
      EXPECT_TRUE(play_ghost(smart_ai_state(), brain, distance));
      EXPECT_TRUE(brain.playing_ghost);
      EXPECT_EQ(brain.stats.ghosts, 1u);
      seen.insert(distances[brain.queue.front() - 0x10]);
    }
    return seen;
  };
  EXPECT_EQ(picked(1.0f), (std::set<float>{0.41f, 1.59f}));
  EXPECT_EQ(picked(10.0f), (std::set<float>{6.51f, 13.49f}));
  // The farthest ghost starts at 13.51, far outside the window around 40, so the choice falls back
  // to all eight.
  EXPECT_EQ(picked(40.0f).size(), std::size(distances)) << "none near: every ghost";
  ::testing::internal::GetCapturedStdout();
}

TEST_F(Ghosts, TheTimedRecordingNeedsItsEndFrame) {
  seat_battle();
  for (const char* value : {"600", "600:1200"}) {
    env.set("TALVOK_DEV_AI_GHOST_REC", value);
    start();
    ::testing::internal::CaptureStdout();
    // The loop runs one frame past both ends of the range. The frame step comes before the input
    // call, so recording is already on for the input of frame 600 and already off for that of
    // frame 1200.
    for (u64 frame = 599; frame <= 1201; ++frame) {
      gpu_state().frame_number = frame;
      smart_ai_frame(rt);
      // The frame number serves as the player's word, so the first recorded word tells on which
      // frame the recording began.
      put_word(kPlayer, 7064, static_cast<u32>(frame));
      input_call(kPlayer);
      if (frame == 900) {
        EXPECT_EQ(ghost_recording_active(), std::string(value) != "600") << value;
      }
    }
    ::testing::internal::GetCapturedStdout();
  }
  EXPECT_EQ(smart_ai_state().recorded_words.size(), 600u) << "frames 600 to 1199";
  EXPECT_EQ(smart_ai_state().recorded_words.front(), 600u);
  // One file from two passes: the value without an end frame recorded nothing.
  EXPECT_EQ(files().size(), 1u);
  // A start too large for the range is clamped to 2147483647 and a negative end to 0.
  env.set("TALVOK_DEV_AI_GHOST_REC", "99999999999999999999999:-5");
  start();
  EXPECT_EQ(smart_ai_state().ghost_rec_start_frame, 2147483647u);
  EXPECT_EQ(smart_ai_state().ghost_rec_end_frame, 0u);
}

TEST_F(Ghosts, ARecordingSavesItselfAfterTwentySecondsOrWhenTheBattleEnds) {
  seat_battle(2.0f);
  start();
  ::testing::internal::CaptureStdout();
  set_ghost_recording(true);
  for (int t = 0; t < 600; ++t) input_call(kPlayer);
  EXPECT_FALSE(ghost_recording_active()) << "600 words at 30 ticks a second";
  set_ghost_recording(true);
  // 20 words are above the minimum of 15, so the end of the battle saves this ghost instead of
  // dropping it as too short.
  for (int t = 0; t < 20; ++t) input_call(kPlayer);
  set_slot(0, kPlayer, false);
  // Emptying the slot does nothing to the recorder by itself; the next frame step sees that the
  // battle is over and saves.
  smart_ai_frame(rt);
  EXPECT_FALSE(ghost_recording_active());
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(files().size(), 2u);
  EXPECT_EQ(smart_ai_state().recording_start_distance, 2.0f);
}

struct GhostRoundTrip : Ghosts, ::testing::WithParamInterface<bool> {};

TEST_P(GhostRoundTrip, ThePlayersWordsComeBackOnTheDummy) {
  const bool sixty = GetParam();
  seat_battle(1.5f);
  set_mode(8);
  start();
  ::testing::internal::CaptureStdout();
  set_ghost_recording(true);
  std::vector<u32> played;
  for (u32 t = 0; t < 300; ++t) {
    // Periods of 7, 5 and 11 give single presses, overlaps and empty ticks: tick 0 is 0x01000084,
    // tick 1 is 0, tick 35 is 0x84. A playback shifted by a tick would not match.
    const u32 pressed = (t % 7 == 0 ? 0x80 : 0) | (t % 5 == 0 ? 0x4 : 0) | (t % 11 == 0 ? 0x01000000 : 0);
    played.push_back(pressed);
    put_word(kPlayer, 7064, pressed);
    input_call(kPlayer);
    EXPECT_EQ(word(kCpu, 7064), 0u) << "the dummy stays the game's while the mode is 0";
  }
  set_ghost_recording(false);
  const std::string saved = ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(files().size(), 1u) << saved;
  std::ifstream in(folder() / files()[0], std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::optional<GhostFile> ghost = decode(bytes);
  ASSERT_TRUE(ghost);
  EXPECT_EQ(ghost->words, played) << "exactly the player's words";
  EXPECT_EQ(ghost->rate, 30);
  EXPECT_EQ(ghost->start_distance, 1.5f);

  // The rate changes only after the recording, so the file says 30 in both variants and only the
  // playback differs.
  set_sixty_hz(sixty);
  set_training_dummy_ai(2);
  ::testing::internal::CaptureStdout();
  std::vector<u32> dummy;
  for (std::size_t t = 0; t < played.size() * (sixty ? 2 : 1); ++t) dummy.push_back(input_call(kCpu));
  ::testing::internal::GetCapturedStdout();
  std::vector<u32> expected;
  // At 60 Hz each recorded word is expected twice in a row, 600 inputs for 300 words, so the ghost
  // lasts as long as the recording did.
  for (const u32 word : played) expected.insert(expected.end(), sixty ? 2 : 1, word);
  EXPECT_EQ(dummy, expected);
  // One ghost covered the whole run. A second start part way would raise this count.
  EXPECT_EQ(brain(kCpu).stats.ghosts, 1u);
}

INSTANTIATE_TEST_SUITE_P(Rates, GhostRoundTrip, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "at60Hz" : "at30Hz"; });

}  // namespace
}  // namespace talvok::smart_ai_test
