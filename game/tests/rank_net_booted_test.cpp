// The ranking session's connection on the booted kernel with the host's network answers and
// message dialog: without a network it fails at its first step, shows the refusal in the
// message dialog and ends; with the hub's hooks the dialog waits for the hub; with a station
// (the network library started) it fails one step later.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game_rank_net_booted_program_program.h"
#include "kelprun/runtime.h"
#include "support/booted_run.h"
#include "talvok/display/display.h"
#include "talvok/display/display_state.h"
#include "talvok/gpu/ge.h"
#include "talvok/net/net_answers.h"
#include "talvok/system/system.h"
#include "talvok/utility/utility.h"

namespace {

using kelprun::u32;
using kelprun::u8;

constexpr u32 kEnd = 0xEE;
constexpr u32 kNetRefused = 0x8041020B;
constexpr u32 kNoUrl = static_cast<u32>(-105);
constexpr u32 kErrorDialogInit = 6, kErrorDialog = 7, kFinished = 9;

struct Options {
  u8 frames = 120;
  bool station = false;  // sceNetInit answered 0, as with the ad hoc air on
  bool hub = false;      // the online hub's hooks, the hub always open
  bool direct = false;   // the machine started without its error dialog
};

struct BootedRun {
  std::vector<u32> words;
  std::vector<std::string> calls;  // the network rows called, in order
  std::string out;
  std::string stop;
  int hub_requests = 0;
};

BootedRun boot(const Options& options) {
  BootedRun run;
  const auto install = [&](kelprun::Runtime& runtime) {
    talvok::install_system(runtime);
    talvok::install_display(runtime);
    talvok::install_ge(runtime);
    talvok::install_utility(runtime);
    talvok::install_net(runtime);
    talvok::NetAnswerHooks hooks;
    hooks.answer = [&](kelprun::Runtime&, kelprun::AllegrexContext& ctx, const talvok::NetCallEntry& row) {
      run.calls.emplace_back(row.name);
      if (!options.station || std::string(row.name) != "sceNetInit") return false;
      ctx.v0() = 0;
      return true;
    };
    talvok::set_net_answer_hooks(hooks);
    if (options.hub) {
      talvok::UtilityHooks utility;
      utility.host_window_open = [] { return true; };
      utility.request_online_hub = [&] { run.hub_requests += 1; };
      utility.online_hub_requested = [] { return true; };
      talvok::set_utility_hooks(utility);
    }
  };
  talvok::reset_display_state();
  talvok::reset_net_answers();
  testing::internal::CaptureStdout();
  const std::vector<u8> input = {options.frames, static_cast<u8>(options.direct)};
  const test_support::RecompiledRun result =
      test_support::run_booted(game_rank_net_booted_program_program(), install, 200000000, {}, input);
  run.out = testing::internal::GetCapturedStdout();
  run.stop = result.stop_reason;
  talvok::reset_utility();
  talvok::reset_net_answers();
  run.words.resize(result.result.size() / 4);
  std::memcpy(run.words.data(), result.result.data(), run.words.size() * 4);
  return run;
}

// The statuses after each frame's end, from word `at` to the end mark.
std::vector<u32> statuses(const BootedRun& run, std::size_t& at) {
  std::vector<u32> seen;
  if (at == 0) at = 1;
  while (at < run.words.size() && run.words[at] != kEnd) seen.push_back(run.words[at++]);
  ++at;
  return seen;
}

// What ending the machine calls: only the library ends, which the host answers with 0.
const std::vector<std::string> kEnds = {"sceNpServiceTerm",   "sceNpAuthTerm",  "sceNpTerm", "sceNetApctlTerm",
                                        "sceNetResolverTerm", "sceNetInetTerm", "sceNetTerm"};

// The connection's frames: the error dialog's start, the dialog open for a while, then the
// end; nothing else in between.
void expect_failed_connection(const std::vector<u32>& seen) {
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.front(), kErrorDialogInit);
  EXPECT_EQ(seen.back(), kFinished);
  for (std::size_t i = 1; i + 1 < seen.size(); ++i) EXPECT_EQ(seen[i], kErrorDialog) << "frame " << i;
}

TEST(RankNetBooted, WithoutANetworkTheConnectionShowsTheRefusalAndEnds) {
  const BootedRun run = boot({});
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded) << run.out;
  std::size_t at = 0;
  expect_failed_connection(statuses(run, at));
  EXPECT_EQ(run.words.at(at++), kNetRefused) << "the result word";
  EXPECT_EQ(run.words.at(at++), 1u) << "RankNetEnd";
  EXPECT_EQ(run.words.at(at++), 0u) << "the status after the end";
  EXPECT_EQ(run.words.at(at++), 0u) << "the next poll";
  EXPECT_EQ(run.words.at(at++), 0u) << "the frame step is no longer forwarded";
  EXPECT_EQ(run.words.at(at++), kNoUrl) << "no keys: the client does not start";
  EXPECT_EQ(run.words.at(at++), kNoUrl) << "no server: the server information is not asked for";
  EXPECT_EQ(run.words.at(at++), run.words.at(0)) << "the heap's blocks before and after";
  EXPECT_NE(run.out.find("[msgdialog] init start: size 708, error 0x8041020B, options 0x00000000 -> answered at once"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("Missing HLE import"), std::string::npos);
  EXPECT_EQ(run.out.find("network play is not available"), std::string::npos) << "sceNetInit shows no notice";
  ASSERT_FALSE(run.calls.empty());
  EXPECT_EQ(run.calls.front(), "sceNetInit");
  EXPECT_EQ(std::count(run.calls.begin(), run.calls.end(), "sceNetInit"), 1) << "started once";
  EXPECT_EQ(std::count(run.calls.begin(), run.calls.end(), "sceNetInetInit"), 0);
  EXPECT_EQ(std::count(run.calls.begin(), run.calls.end(), "sceNpGetOnlineId"), 0);
  const std::vector<std::string> after(run.calls.begin() + 1, run.calls.end());
  EXPECT_EQ(after, kEnds) << "no HTTP, SSL or sign-in start: only the library ends";
}

TEST(RankNetBooted, WithTheHubsHooksTheErrorDialogWaitsForTheHub) {
  const BootedRun run = boot({.frames = 40, .hub = true});
  EXPECT_EQ(run.stop, test_support::kAllThreadsEnded) << run.out;
  std::size_t at = 0;
  const std::vector<u32> seen = statuses(run, at);
  ASSERT_EQ(seen.size(), 40u);
  EXPECT_EQ(seen.front(), kErrorDialogInit);
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], kErrorDialog) << "frame " << i;
  EXPECT_EQ(run.words.at(at), 0u) << "no result word yet";
  EXPECT_EQ(run.hub_requests, 1);
  EXPECT_NE(run.out.find("error 0x8041020B, options 0x00000000 -> the Ranking & Leaderboard hub"), std::string::npos)
      << run.out;
}

TEST(RankNetBooted, WithAStationTheInternetLibraryRefusesAndTheNetworkIsEnded) {
  const BootedRun run = boot({.station = true});
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded) << run.out;
  std::size_t at = 0;
  expect_failed_connection(statuses(run, at));
  EXPECT_EQ(run.words.at(at), kNetRefused);
  std::vector<std::string> expected = {"sceNetInit", "sceNetInetInit", "sceNetTerm"};
  expected.insert(expected.end(), kEnds.begin(), kEnds.end());
  EXPECT_EQ(run.calls, expected) << "the internet library's refusal ends the network library at once";
  EXPECT_NE(run.out.find("error 0x8041020B, options 0x00000000 -> answered at once"), std::string::npos);
}

TEST(RankNetBooted, WithoutItsErrorDialogAFailureEndsAtOnceAndASecondStartIsRefused) {
  const BootedRun run = boot({.direct = true});
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded) << run.out;
  EXPECT_EQ(run.words.at(1), 0x80110001u) << "a second start without the end";
  std::size_t at = 2;
  EXPECT_EQ(statuses(run, at), (std::vector<u32>{kErrorDialogInit, kFinished}));
  EXPECT_EQ(run.words.at(at), kNetRefused);
  EXPECT_EQ(run.out.find("[msgdialog] init start"), std::string::npos) << "no dialog";
}

}  // namespace
