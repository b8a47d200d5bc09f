// Two booted copies of the game, each in a process and kernel of its own (this test program run
// again as a child), play lock-step pads with each other on the loopback air at 10 % loss.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "adhoc_test_station.h"
#include "game_adhoc_pair_booted_program_program.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

using namespace adhoc_test;

constexpr u32 kAgreedFrames = 600;
constexpr u32 kLossPercent = 10;
constexpr u32 kDisconnected = 0x8041070C;
// A child finds its station and base port in this file of its working folder and leaves its
// record beside it.
constexpr const char* kAirFile = "air";
constexpr const char* kWordsFile = "words";

// Station n's k-th pad sample has buttons 0x1000 (n + 1) + k.
u32 sample_base(u8 station) { return 0x1000u * (station + 1u); }

// A base port whose stations 0 and 1 are free now (the children bind them).
u16 free_base_port() {
  for (int attempt = 0; attempt < 20; ++attempt) {
    const auto base = static_cast<u16>(36000 + ((::getpid() + attempt * 131) % 1000) * 16);
    if (talvok::open_loopback_link(base, 0) && talvok::open_loopback_link(base, 1)) return base;
  }
  return 0;
}

struct CopyEnd {
  test_support::ChildResult child;
  std::vector<u32> words;
};

std::vector<u32> read_words(const std::filesystem::path& path) {
  const std::string bytes = test_support::read_file(path);
  std::vector<u32> words(bytes.size() / 4);
  std::memcpy(words.data(), bytes.data(), words.size() * 4);
  return words;
}

// Both copies started together, each as station n on `base`, and waited for; station 1 kills
// itself when it reads its `kill_at`-th pad sample (0: never).
std::vector<CopyEnd> run_pair(u16 base, u32 kill_at = 0) {
  const test_support::TempDir dir;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::vector<std::unique_ptr<test_support::RunningChild>> children;
  for (u8 station = 0; station < 2; ++station) {
    const std::filesystem::path folder = dir.path() / std::to_string(station);
    std::filesystem::create_directory(folder);
    std::ofstream(folder / kAirFile) << int{station} << " " << base << " " << (station == 1 ? kill_at : 0) << "\n";
    children.push_back(std::make_unique<test_support::RunningChild>(
        std::vector<std::string>{self, "--gtest_filter=AdhocPairBooted.DISABLED_OneCopy",
                                 "--gtest_also_run_disabled_tests"},
        test_support::ChildEnvironment{}, std::vector<std::string>{}, folder.string()));
  }
  std::vector<CopyEnd> ends;
  for (u8 station = 0; station < 2; ++station) {
    CopyEnd end;
    end.child = children[station]->wait(std::chrono::minutes(3));
    const std::filesystem::path words = dir.path() / std::to_string(station) / kWordsFile;
    if (std::filesystem::exists(words)) end.words = read_words(words);
    ends.push_back(std::move(end));
  }
  return ends;
}

// One agreed frame as a copy recorded it.
struct Agreed {
  u32 own_buttons, peer_buttons, own_x, peer_x, same_frame;
};

// How a copy's link ended: its error by the last agreed frame, and after the frames that
// followed (in which the peer may close its end) its error and whether it was still open.
struct LinkEnd {
  u32 error = 0;
  u32 error_after = 0;
  u32 open_after = 0;
};

// The agreed frames of a copy's words, between its two start words (joined, linked) and its
// end words (0xE0, frames agreed, steps, then the link's end; a frame's first word, this
// console's buttons, is never 0xE0); false when the copy did not link or its record is not
// whole.
bool agreed_frames(const std::vector<u32>& words, std::vector<Agreed>& frames, LinkEnd& link) {
  std::size_t at = 2;
  if (words.size() < at || words[0] != 1 || words[1] != 1) return false;
  for (; at + 3 <= words.size() && words[at] != 0xE0; at += 3) {
    const u32 sticks = words[at + 2];
    frames.push_back({words[at], words[at + 1], sticks & 0xFF, (sticks >> 8) & 0xFF, sticks >> 16});
  }
  if (at + 6 > words.size() || words[at + 1] != frames.size()) return false;
  link = {words[at + 3], words[at + 4], words[at + 5]};
  return true;
}

// A record's start and end words, for a failure's message.
std::string record_summary(const std::vector<u32>& words) {
  if (words.size() < 2) return "no record";
  std::string text = "joined " + std::to_string(words[0]) + ", linked " + std::to_string(words[1]);
  std::size_t at = 2;
  while (at + 3 <= words.size() && words[at] != 0xE0) at += 3;
  if (at + 6 > words.size()) return text + ", no end";
  return text + "; " + std::to_string(words[at + 1]) + " frames in " + std::to_string(words[at + 2]) +
         " steps, link errors " + std::to_string(words[at + 3]) + " and " + std::to_string(words[at + 4]) +
         ", open " + std::to_string(words[at + 5]);
}

// A copy that exited 0 with a whole record: its agreed frames and its link's end.
void finished_copy(const CopyEnd& end, u8 station, std::vector<Agreed>& frames, LinkEnd& link) {
  ASSERT_FALSE(end.child.timed_out) << "station " << int{station} << " ran past its time";
  ASSERT_EQ(end.child.exit_code, 0) << "station " << int{station} << ":\n" << end.child.out << end.child.err;
  ASSERT_TRUE(agreed_frames(end.words, frames, link))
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
  u32 kill_at = 0;
  ASSERT_TRUE(air >> station >> port >> kill_at) << "no air file: this test is a child of the pair's";
  talvok::AirConfig config;
  config.station = static_cast<u8>(station);
  config.base_port = static_cast<u16>(port);
  config.loss_percent = kLossPercent;
  auto link = talvok::open_loopback_link(config.base_port, config.station);
  ASSERT_NE(link, nullptr) << "the station's port is taken";
  const CopyRun run = run_copy_with(game_adhoc_pair_booted_program_program(), {config.station},
                                    sample_base(config.station), [&](kelprun::Runtime& runtime) {
                                      talvok::start_adhoc(runtime, config, std::move(link));
                                      if (kill_at == 0) return;
                                      auto& sample = talvok::input_hooks().input_replay_sample;
                                      sample = [next = sample, kill_at, taken = u32{0}](u32& buttons, u8& x,
                                                                                        u8& y) mutable {
                                        if (++taken == kill_at) ::raise(SIGKILL);
                                        next(buttons, x, y);
                                      };
                                    });
  std::ofstream out(kWordsFile, std::ios::binary);
  out.write(reinterpret_cast<const char*>(run.words.data()), static_cast<std::streamsize>(run.words.size() * 4));
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded);
}

TEST(AdhocPairBooted, TwoCopiesAgreeOnEveryLockStepFrameAtTenPercentLoss) {
  const u16 base = free_base_port();
  ASSERT_NE(base, 0) << "no free ports for the air";
  SCOPED_TRACE("air base port " + std::to_string(base));
  const std::vector<CopyEnd> ends = run_pair(base);
  for (u8 station = 0; station < 2; ++station) {
    std::vector<Agreed> frames;
    LinkEnd link;
    ASSERT_NO_FATAL_FAILURE(finished_copy(ends[station], station, frames, link));
    EXPECT_EQ(link.error, 0u) << "station " << int{station} << "'s link error";
    EXPECT_EQ(link.error_after, 0u) << "station " << int{station} << ": the peer's close is no error";
    EXPECT_EQ(frames.size(), kAgreedFrames) << "station " << int{station} << ": " << record_summary(ends[station].words);
    expect_samples(frames, station);
  }
}

TEST(AdhocPairBooted, WhenOneCopyIsKilledMidPlayTheOtherSeesItsLinkCloseAndEndsCleanly) {
  constexpr u32 kKillAt = 300;
  const u16 base = free_base_port();
  ASSERT_NE(base, 0) << "no free ports for the air";
  SCOPED_TRACE("air base port " + std::to_string(base));
  const std::vector<CopyEnd> ends = run_pair(base, kKillAt);
  EXPECT_FALSE(ends[1].child.timed_out);
  EXPECT_EQ(ends[1].child.exit_code, -1) << "station 1 was killed:\n" << ends[1].child.out << ends[1].child.err;
  std::vector<Agreed> frames;
  LinkEnd link;
  ASSERT_NO_FATAL_FAILURE(finished_copy(ends[0], 0, frames, link));
  // The killed copy had taken fewer samples than it read; every one it sent was agreed.
  EXPECT_LT(frames.size(), kKillAt) << record_summary(ends[0].words);
  EXPECT_GT(frames.size(), kKillAt - 10) << record_summary(ends[0].words);
  expect_samples(frames, 0);
  EXPECT_EQ(link.open_after, 0u) << "the vanished peer's link is closed";
  // An answer sent after the peer vanished meets the disconnection: that, or no error.
  EXPECT_TRUE(link.error == 0 || link.error == kDisconnected) << record_summary(ends[0].words);
}

}  // namespace
