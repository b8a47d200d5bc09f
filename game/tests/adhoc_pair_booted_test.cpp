// Two booted copies of the game, each in a process and kernel of its own (this test program run
// again as a child), play lock-step pads with each other on the loopback air at 10 % loss; in
// a second pair both watch their session and one is killed mid-play.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include "adhoc_copies.h"
#include "game_adhoc_pair_booted_program_program.h"

namespace {

using namespace adhoc_test;

constexpr u32 kAgreedFrames = 600;
constexpr u32 kLossPercent = 10;
constexpr u32 kDisconnected = 0x8041070C;
constexpr u32 kSessionLostFlag = 0x100;

// Station n's k-th pad sample has buttons 0x1000 (n + 1) + k.
u32 sample_base(u8 station) { return 0x1000u * (station + 1u); }

// Both copies started together, each as station n on `base`, and waited for; station 1 kills
// itself when it reads its `kill_at`-th pad sample (0: never). Killed copies watch their
// session.
std::vector<CopyEnd> run_pair(u16 base, u32 kill_at = 0) {
  const u32 watched = kill_at != 0 ? 1 : 0;
  std::vector<std::string> lines;
  for (u8 station = 0; station < 2; ++station) {
    lines.push_back(std::to_string(station) + " " + std::to_string(base) + " " +
                    std::to_string(station == 1 ? kill_at : 0) + " " + std::to_string(watched));
  }
  return run_copies("AdhocPairBooted.DISABLED_OneCopy", lines);
}

// One agreed frame as a copy recorded it.
struct Agreed {
  u32 own_buttons, peer_buttons, own_x, peer_x, same_frame;
};

// A copy's record: its agreed frames, the steps it played, its link's error by the last
// agreed frame, and the words its run ends with (an unwatched copy's link end, a watched
// copy's session end).
struct Record {
  std::vector<Agreed> frames;
  u32 steps = 0;
  u32 error = 0;
  std::vector<u32> end;
};

constexpr std::size_t kLinkEndWords = 2;
constexpr std::size_t kSessionEndWords = 13;

// The record in a copy's words: two start words (joined, linked), the agreed frames, then
// 0xE0, frames agreed, steps, the link's error and `end_words` more (a frame's first word,
// this console's buttons, is never 0xE0); false when the copy did not link or its record is
// not whole.
bool read_record(const std::vector<u32>& words, std::size_t end_words, Record& record) {
  std::size_t at = 2;
  if (words.size() < at || words[0] != 1 || words[1] != 1) return false;
  for (; at + 3 <= words.size() && words[at] != 0xE0; at += 3) {
    const u32 sticks = words[at + 2];
    record.frames.push_back({words[at], words[at + 1], sticks & 0xFF, (sticks >> 8) & 0xFF, sticks >> 16});
  }
  if (at + 4 + end_words > words.size() || words[at + 1] != record.frames.size()) return false;
  record.steps = words[at + 2];
  record.error = words[at + 3];
  record.end.assign(words.begin() + static_cast<std::ptrdiff_t>(at + 4),
                    words.begin() + static_cast<std::ptrdiff_t>(at + 4 + end_words));
  return true;
}

// A record's start and end words, for a failure's message.
std::string record_summary(const std::vector<u32>& words) {
  if (words.size() < 2) return "no record";
  std::string text = "joined " + std::to_string(words[0]) + ", linked " + std::to_string(words[1]);
  std::size_t at = 2;
  while (at + 3 <= words.size() && words[at] != 0xE0) at += 3;
  if (at + 4 > words.size()) return text + ", no end";
  text += "; " + std::to_string(words[at + 1]) + " frames in " + std::to_string(words[at + 2]) +
          " steps, link error " + std::to_string(words[at + 3]) + ", then";
  for (std::size_t i = at + 4; i < words.size(); ++i) text += " " + std::to_string(words[i]);
  return text;
}

// A copy that exited 0 with a whole record.
void finished_copy(const CopyEnd& end, u8 station, std::size_t end_words, Record& record) {
  ASSERT_FALSE(end.child.timed_out) << "station " << int{station} << " ran past its time";
  ASSERT_EQ(end.child.exit_code, 0) << "station " << int{station} << ":\n" << end.child.out << end.child.err;
  ASSERT_TRUE(read_record(end.words, end_words, record))
      << "station " << int{station} << " joined, linked and ended its record: " << record_summary(end.words);
}

// Agreed frame j holds each console's j-th sample: this console's in slot 0, the peer's in
// slot 1, both at the same frame of their pairs.
void expect_samples(const std::vector<Agreed>& frames, u8 station) {
  const u8 peer = station == 0 ? 1 : 0;
  for (u32 j = 0; j < frames.size(); ++j) {
    EXPECT_EQ(frames[j].own_buttons, sample_base(station) + j) << "station " << int{station} << ", frame " << j;
    EXPECT_EQ(frames[j].peer_buttons, sample_base(peer) + j) << "station " << int{station} << ", frame " << j;
    EXPECT_EQ(frames[j].own_x, j & 0xFF) << "station " << int{station} << ", frame " << j;
    EXPECT_EQ(frames[j].peer_x, j & 0xFF) << "station " << int{station} << ", frame " << j;
    EXPECT_EQ(frames[j].same_frame, 1u) << "station " << int{station} << ", frame " << j;
  }
}

// The child's part: one copy on the air as the station its parent named.
TEST(AdhocPairBooted, DISABLED_OneCopy) {
  std::ifstream air(kAirFile);
  int station = -1, port = 0;
  u32 kill_at = 0, watched = 0;
  ASSERT_TRUE(air >> station >> port >> kill_at >> watched) << "no air file: this test is a child of the pair's";
  talvok::AirConfig config;
  config.station = static_cast<u8>(station);
  config.base_port = static_cast<u16>(port);
  config.loss_percent = kLossPercent;
  auto link = talvok::open_loopback_link(config.base_port, config.station);
  ASSERT_NE(link, nullptr) << "the station's port is taken";
  const CopyRun run = run_copy_with(game_adhoc_pair_booted_program_program(),
                                    {config.station, static_cast<u8>(watched)}, sample_base(config.station),
                                    [&](kelprun::Runtime& runtime) {
                                      talvok::start_adhoc(runtime, config, std::move(link));
                                      if (kill_at == 0) return;
                                      auto& sample = talvok::input_hooks().input_replay_sample;
                                      sample = [next = sample, kill_at, taken = u32{0}](u32& buttons, u8& x,
                                                                                        u8& y) mutable {
                                        if (++taken == kill_at) ::raise(SIGKILL);
                                        next(buttons, x, y);
                                      };
                                    });
  write_words(run);
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded);
}

TEST(AdhocPairBooted, TwoCopiesAgreeOnEveryLockStepFrameAtTenPercentLoss) {
  const u16 base = free_base_port(2);
  ASSERT_NE(base, 0) << "no free ports for the air";
  SCOPED_TRACE("air base port " + std::to_string(base));
  const std::vector<CopyEnd> ends = run_pair(base);
  for (u8 station = 0; station < 2; ++station) {
    Record record;
    ASSERT_NO_FATAL_FAILURE(finished_copy(ends[station], station, kLinkEndWords, record));
    EXPECT_EQ(record.error, 0u) << "station " << int{station} << "'s link error";
    EXPECT_EQ(record.end[0], 0u) << "station " << int{station} << ": the peer's close is no error";
    EXPECT_EQ(record.frames.size(), kAgreedFrames)
        << "station " << int{station} << ": " << record_summary(ends[station].words);
    expect_samples(record.frames, station);
  }
}

// Both copies watch their session as the main loop does, with the stream worker on; station 1
// is killed at its 300th sample. The other's watch finds the vanished peer's link closed and
// ends the wireless game: the connection-lost dialog, the worker ended, every link and socket
// closed, the ad hoc layer shut down, the pause words cleared and the options handed back.
TEST(AdhocPairBooted, WhenOneCopyIsKilledMidPlayTheOtherEndsTheWirelessGameWithTheLostDialog) {
  constexpr u32 kKillAt = 300;
  const u16 base = free_base_port(2);
  ASSERT_NE(base, 0) << "no free ports for the air";
  SCOPED_TRACE("air base port " + std::to_string(base));
  const std::vector<CopyEnd> ends = run_pair(base, kKillAt);
  EXPECT_FALSE(ends[1].child.timed_out);
  EXPECT_EQ(ends[1].child.exit_code, -1) << "station 1 was killed:\n" << ends[1].child.out << ends[1].child.err;
  Record record;
  ASSERT_NO_FATAL_FAILURE(finished_copy(ends[0], 0, kSessionEndWords, record));
  // The killed copy had taken fewer samples than it read; every one it sent was agreed.
  EXPECT_LT(record.frames.size(), kKillAt) << record_summary(ends[0].words);
  EXPECT_GT(record.frames.size(), kKillAt - 10) << record_summary(ends[0].words);
  expect_samples(record.frames, 0);
  // An answer sent after the peer vanished meets the disconnection: that, or no error.
  EXPECT_TRUE(record.error == 0 || record.error == kDisconnected) << record_summary(ends[0].words);
  struct EndWord {
    const char* what;
    u32 expected;
  };
  const EndWord kEnd[kSessionEndWords] = {
      {"the watch ended the session", 1},
      {"the dialog's options: one OK button", 0},
      {"the dialog shows the lost text", 1},
      {"the worker's running mark", 0},
      {"the worker's thread", 0},
      {"the worker's lock", 0},
      {"every link and socket closed", 1},
      {"the link kind after the shutdown", 0},
      {"the battle state's first word", kSessionLostFlag},
      {"the first pause word", 0},
      {"the second pause word", 0},
      {"the speed setting from system variable 12", 2},
      {"both players' option rows hold the own values", 1},
  };
  for (std::size_t i = 0; i < kSessionEndWords; ++i) EXPECT_EQ(record.end[i], kEnd[i].expected) << kEnd[i].what;
  EXPECT_NE(ends[0].child.out.find("[msgdialog] init start: size 708, text \"Connection lost."), std::string::npos)
      << ends[0].child.out;
}

}  // namespace
