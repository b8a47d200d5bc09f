// Two TalvokNative children on 127.0.0.1 play the demo's battle against each other: each arms
// the recorded replay (its set-up, seed and length) and plays its own slots from its own input
// script, the other's come over the network through the fake line, with a blackout on one side.
// Both must reach the end with rollbacks, none too far back, and every check tick the same on
// both sides; a fault flipped in one copy is reported at the next check tick.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <regex>
#include <string>

#include "demo_child.h"
#include "demo_netplay_replay.h"
#include "support/loopback_udp.h"
#include "support/temp_dir.h"

namespace demo_child {
namespace {

namespace fs = std::filesystem;

constexpr auto kBound = std::chrono::minutes(4);

// Each side walks, punches and steps back at its own times (virtual milliseconds), on the host
// controller: the device a developer match gives its local slots.
constexpr const char* kScriptHere = "2000-2800:RIGHT,3000-3100:X,3600-3700:X,4200-5000:LEFT,6000-6100:X,7000-7600:RIGHT,"
                                    "8000-8100:X";
constexpr const char* kScriptThere = "2400-3000:LEFT,3300-3400:X,4000-4700:RIGHT,5200-5300:X,6500-6600:X,7300-8000:LEFT,"
                                     "8500-8600:X";

// Two loopback ports that were free a moment ago.
std::pair<int, int> two_free_ports() {
  int first = 0, second = 0;
  const int a = test_support::open_loopback_udp(first);
  const int b = test_support::open_loopback_udp(second);
  ::close(a);
  ::close(b);
  return {first, second};
}

struct Copy {
  test_support::TempDir dir;
  std::unique_ptr<test_support::RunningChild> child;
  test_support::ChildResult result;
};

struct Side {
  const char* mask;
  const char* script;
  test_support::ChildEnvironment extra;
  const char* delay = "2";  // input delay in ticks
};

// Both copies started at once, then waited for within the bound.
void play_match(const char* dispatches, Side here, Side there, Copy& a, Copy& b) {
  const auto [port_a, port_b] = two_free_ports();
  const auto start = [&](Copy& copy, Side& side, int port, int peer_port) {
    side.extra.emplace_back("TALVOK_DEV_REPLAY_PLAY", recorded_demo_replay().string());
    side.extra.emplace_back("TALVOK_DEV_NETPLAY", std::string(side.mask) + ":" + std::to_string(port) + ":127.0.0.1:" +
                                                      std::to_string(peer_port) + ":" + side.delay);
    side.extra.emplace_back("TALVOK_PAD_SCRIPT", side.script);
    side.extra.emplace_back("TALVOK_DEV_REPLAY_LOG", (copy.dir.path() / "ticks.log").string());
    copy.child = demo_child::start(copy.dir.path(), dispatches, side.extra);
  };
  start(a, here, port_a, port_b);
  start(b, there, port_b, port_a);
  const auto began = std::chrono::steady_clock::now();
  a.result = a.child->wait(kBound);
  const auto left = kBound - std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
  b.result = b.child->wait(std::max(left, std::chrono::milliseconds(1000)));
}

// Per check tick, each slot's check word and the random word as the copy last played the tick
// (a tick run again after a rollback is logged again; its last line is the corrected one).
std::map<long long, std::string> check_ticks(const Copy& copy) {
  std::map<long long, std::string> words;
  const std::regex line("^t ([0-9]+) s ([0-3]) .* chk ([0-9a-f]{8}) .* rng ([0-9a-f]{8}) .*$");
  std::map<std::pair<long long, std::string>, std::string> last;
  for (const std::string& text : lines_of(read_text(copy.dir.path() / "ticks.log"))) {
    std::smatch m;
    if (!std::regex_match(text, m, line) || std::stoll(m[1]) % 30 != 0) continue;
    last[{std::stoll(m[1]), m[2]}] = m[3].str() + " " + m[4].str();
  }
  for (const auto& [key, value] : last) words[key.first] += "slot " + key.second + " " + value + "; ";
  return words;
}

std::string both(const Copy& a, const Copy& b) { return "--- slots 5:\n" + a.result.out + "\n--- slots a:\n" + b.result.out; }

TEST(DemoNetplay, TwoCopiesOverALossyLineWithABlackoutStayTheSameThroughTheBattle) {
  ASSERT_FALSE(recorded_demo_replay().empty());
  Copy a, b;
  play_match("720000", {"5", kScriptHere, {{"TALVOK_DEV_NETPLAY_FAKE", "40:10:8"}, {"TALVOK_DEV_NETPLAY_BLACKOUT", "200:2000"}}},
             {"a", kScriptThere, {{"TALVOK_DEV_NETPLAY_FAKE", "40:10:8"}}}, a, b);
  long long checks = 0;
  for (const Copy* copy : {&a, &b}) {
    const std::string& out = copy->result.out;
    ASSERT_FALSE(copy->result.timed_out) << both(a, b);
    ASSERT_EQ(copy->result.exit_code, 0) << both(a, b) << copy->result.err;
    EXPECT_FALSE(has(out, "DESYNC")) << out;
    const std::regex rollback("\\[rollback\\] netsim: ([0-9]+) ticks guessed, ([0-9]+) guessed wrong, ([0-9]+) rollbacks "
                              "[^\n]*, ([0-9]+) too far back");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, rollback)) << out;
    EXPECT_GT(std::stoll(m[3]), 0) << m[0];
    EXPECT_EQ(m[4], "0") << m[0];
    EXPECT_FALSE(has(out, "no snapshot is that old")) << out;
    // The match's own battle (its inputs are not the recording's) ends when the game takes it
    // down; the replay counts the check ticks it played.
    const std::regex played("ended with the battle: ([0-9]+) checks");
    ASSERT_TRUE(std::regex_search(out, m, played)) << out;
    if (copy == &a) checks = std::stoll(m[1]);
    EXPECT_EQ(std::stoll(m[1]), checks) << both(a, b);
    // The check ticks compared with the peer's during the match were the same; the last may
    // come after the match has ended.
    const std::regex compared("checks with the peer: ([0-9]+) the same, ([0-9]+) different");
    ASSERT_TRUE(std::regex_search(out, m, compared)) << out;
    EXPECT_GE(std::stoll(m[1]), checks - 1) << m[0];
    EXPECT_EQ(m[2], "0") << m[0];
  }
  // Every 30th tick through the end played the same in both copies.
  EXPECT_GE(checks, 20) << both(a, b);
  const std::map<long long, std::string> here = check_ticks(a), there = check_ticks(b);
  ASSERT_EQ(here.size(), static_cast<std::size_t>(checks)) << both(a, b);
  EXPECT_EQ(here, there);
  EXPECT_TRUE(has(a.result.out, "[netplay] slots 5 here, a from the peer; input delay 2 ticks, at most 8 ticks past the "
                                "last confirmed; a snapshot every frame\n"))
      << a.result.out;
  EXPECT_TRUE(has(b.result.out, "[netplay] slots a here, 5 from the peer;")) << b.result.out;
  EXPECT_TRUE(has(a.result.out, "[netplay] test: nothing goes or comes for 2000 ms\n")) << a.result.out;
}

TEST(DemoNetplay, AFaultInOneCopyIsReportedAtTheNextCheckTickByBoth) {
  ASSERT_FALSE(recorded_demo_replay().empty());
  Copy a, b;
  // The game sets a fighter's place again from its body within a frame or two, so the fault is
  // made at a check tick: its words are taken at the tick's end, after the change. With 8 ticks
  // of input delay the peer's inputs are far ahead, so the tick is confirmed when it is played.
  play_match("190000", {"5", kScriptHere, {{"TALVOK_DEV_NETPLAY_FAULT", "150"}}, "8"}, {"a", kScriptThere, {}, "8"}, a, b);
  EXPECT_TRUE(has(a.result.out, "[netplay] fault: fighter 0's position changed in this copy only, after tick 150\n"))
      << both(a, b);
  EXPECT_FALSE(has(b.result.out, "[netplay] fault:")) << b.result.out;
  constexpr int check = 150;
  for (const Copy* copy : {&a, &b}) {
    ASSERT_FALSE(copy->result.timed_out) << both(a, b);
    ASSERT_EQ(copy->result.exit_code, 0) << both(a, b) << copy->result.err;
    // Every check tick before agreed; at this one fighter 0 is somewhere else in one copy.
    const std::string& out = copy->result.out;
    const std::size_t at = out.find("[netplay] DESYNC at tick ");
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_TRUE(std::regex_match(out.substr(at, out.find('\n', at) - at),
                                 std::regex("\\[netplay\\] DESYNC at tick " + std::to_string(check) +
                                            ": fighter 0 \\(here [0-9a-f]{8}, peer [0-9a-f]{8}\\)")))
        << out.substr(at, 200);
    // The run ends in the battle with the match still live: its summaries come at exit.
    EXPECT_TRUE(has(out, "[rollback] netsim: ")) << out;
    EXPECT_TRUE(std::regex_search(out, std::regex("\\[netplay\\] [0-9]+ frames; datagrams: [0-9]+ sent"))) << out;
    EXPECT_FALSE(has(out, "ended with the battle")) << out;
  }
}

}  // namespace
}  // namespace demo_child
