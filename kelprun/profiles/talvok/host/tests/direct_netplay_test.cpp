// The direct netplay screen on a scripted fake link: the form from the switches (read once),
// typing and pasting into the address and port, the port's limits, opening as host and joiner
// with the fake line's seeds, the link's states, the joiner's time-out and leaving.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_test.h"
#include "support/scoped_environment.h"
#include "talvok/host/direct_netplay.h"
#include "talvok/input/key_codes.h"
#include "talvok/input/keyboard.h"
#include "talvok/live_switches/feature_hooks.h"

namespace talvok {
namespace {

constexpr kelprun::u64 kGolden = 0x9E3779B97F4A7C15ull;

// The link's side as the screen sees it: what it was asked and what it answers.
struct FakeLink {
  bool opens = true;
  std::vector<NetplaySocketRequest> opened;
  int started = 0;
  bool start_host = false;
  int start_delay = -1;
  int polls = 0;
  int leaves = 0;
  std::vector<bool> ready_asked;
  // The poll's answer by the number of polls so far.
  std::function<bool(int poll, NetplayLobbyPoll&)> answer = [](int, NetplayLobbyPoll&) { return true; };

  void install() {
    HostFeatureHooks& hooks = host_feature_hooks();
    hooks.netplay_open_socket = [this](const NetplaySocketRequest& r) {
      opened.push_back(r);
      return opens;
    };
    hooks.netplay_start_from_lobby = [this](bool host, int delay, int) {
      ++started;
      start_host = host;
      start_delay = delay;
    };
    hooks.netplay_lobby_poll = [this](bool ready, NetplayLobbyPoll& out) {
      ready_asked.push_back(ready);
      return answer(polls++, out);
    };
    hooks.netplay_leave = [this] { ++leaves; };
    hooks.netplay_peer_address_text = [] { return std::string("10.0.0.9:40000"); };
  }
};

class DirectNetplay : public ScreenTest {
 protected:
  DirectNetplay() {
    reset_screen_switches();
    reset_direct_netplay_form();
    reset_host_feature_hooks();
  }
  ~DirectNetplay() override {
    reset_screen_switches();
    reset_direct_netplay_form();
    reset_host_feature_hooks();
  }

  // Scripted keys for typed text: digits as they are, the dot as the main key's code.
  void queue_text(const std::string& text) {
    for (char c : text) menu_key_queue().push_back(c == '.' ? vk::kOemPeriod : c);
  }
  void queue_repeat(kelprun::i32 key, int count) {
    for (int n = 0; n < count; ++n) menu_key_queue().push_back(key);
  }
  void run() {
    clock_.iterations = 0;
    run_direct_netplay(opening());
  }
  bool logged(const std::string& line) { return log_.str().find(line + "\n") != std::string::npos; }

  test_support::ScopedEnvironment env_;
  FakeLink link_;
};

TEST_F(DirectNetplay, TheSwitchesAreReadOnceAndFillTheFirstOpening) {
  env_.set("TALVOK_NETPLAY_ROLE", "join")
      .set("TALVOK_NETPLAY_HOST", "10.1.2.3")
      .set("TALVOK_NETPLAY_PORT", "99999999999999999999")
      .set("TALVOK_NETPLAY_DELAY", "9")
      .set("TALVOK_NETPLAY_TIMEOUT_MS", "50");
  link_.install();
  queue({13, 27});  // the cursor starts on "Connect to host"
  run();
  const DirectNetplayForm& form = direct_netplay_form();
  EXPECT_FALSE(form.is_host);
  EXPECT_EQ(form.host_address, "10.1.2.3");
  EXPECT_EQ(form.port, 65535);  // saturated, then clamped
  EXPECT_EQ(form.input_delay, 5);
  ASSERT_EQ(link_.opened.size(), 1u);
  EXPECT_EQ(link_.opened[0].peer_host, "10.1.2.3");
  EXPECT_EQ(link_.opened[0].bind_port, 0);
  EXPECT_EQ(netplay_timeout_ms(screen_switches()), 200);

  // Changed later, the environment is not read again.
  env_.set("TALVOK_NETPLAY_ROLE", "host").set("TALVOK_NETPLAY_HOST", "10.9.9.9");
  EXPECT_EQ(netplay_role(), "join");
  EXPECT_EQ(screen_switches().netplay_host, "10.1.2.3");
}

TEST_F(DirectNetplay, SwitchValuesAndTimeOuts) {
  struct Case {
    ScreenSwitches s;
    bool role_set;
    bool host;
    int port;
    int delay;
    int timeout;
  };
  const Case cases[] = {
      {{}, false, true, 27800, 2, 8000},
      {{"host", "", "0", "-3", "70000"}, true, true, 1, 0, 60000},
      {{"join", "", "27801x", "3", "1500"}, true, false, 27801, 3, 1500},
      {{"anything", "", "", "", "abc"}, true, true, 27800, 2, 200},
  };
  for (const Case& c : cases) {
    DirectNetplayForm form;
    EXPECT_EQ(apply_netplay_switches(form, c.s), c.role_set) << c.s.netplay_role;
    EXPECT_EQ(form.is_host, c.host) << c.s.netplay_role;
    EXPECT_EQ(form.port, c.port) << c.s.netplay_port;
    EXPECT_EQ(form.input_delay, c.delay) << c.s.netplay_delay;
    EXPECT_EQ(netplay_timeout_ms(c.s), c.timeout) << c.s.netplay_timeout_ms;
  }
}

TEST_F(DirectNetplay, TypingKeepsEachFieldToItsLimitAndThePortInRange) {
  link_.install();
  // Join, then the address: erase "127.0.0.1", type sixteen characters (fifteen are kept).
  queue({13, 40});
  queue_repeat(vk::kBack, 9);
  queue_text("10.200.300.4001");
  queue_text("9");
  // The port: erase "27800", type 70000 (65535), then 0 (1).
  queue({40});
  queue_repeat(vk::kBack, 5);
  queue_text("700009");
  queue({27});
  run();
  DirectNetplayForm form = direct_netplay_form();
  EXPECT_FALSE(form.is_host);
  EXPECT_EQ(form.host_address, "10.200.300.4001");
  EXPECT_EQ(form.port, 65535);

  queue({40, 40});  // from row 0 to the port
  queue_repeat(vk::kBack, 5);
  queue_text("0");
  queue({27});
  run();
  EXPECT_EQ(direct_netplay_form().port, 1);
  // The host's address row takes no typing and the arrows leave it.
  reset_direct_netplay_form();
  direct_netplay_form().env_read = true;
  queue({40, vk::kBack, '5', 37, 39, 27});
  run();
  EXPECT_EQ(direct_netplay_form().host_address, "127.0.0.1");
}

TEST_F(DirectNetplay, ArrowsHoldThePortWithin1024And65535) {
  struct Case {
    int start;
    std::initializer_list<kelprun::i32> arrows;
    int port;
  };
  const Case cases[] = {
      {1024, {37, 37}, 1024}, {1024, {39}, 1025}, {65535, {39}, 65535}, {5, {39}, 1024}, {27800, {37}, 27799}};
  for (const Case& c : cases) {
    reset_direct_netplay_form();
    direct_netplay_form().env_read = true;
    direct_netplay_form().port = c.start;
    queue({40, 40});
    queue(c.arrows);
    queue({27});
    run();
    EXPECT_EQ(direct_netplay_form().port, c.port) << c.start;
  }
}

TEST_F(DirectNetplay, PastingAnAddressWithAPort) {
  struct Case {
    std::string clipboard;
    int ups;  // from "Connect to host" to the row pasted on
    std::string address;
    int port;
  };
  const Case cases[] = {
      {"10.0.0.5:27801", 4, "10.0.0.5", 27801},        // the address row takes both
      {"10.0.0.5:27801", 3, "127.0.0.1", 27801},       // the port row only the port
      {"10.0.0.5", 4, "10.0.0.5", 27800},              // no port: all of it is the address
      {"192.168.100.2000000:2780199999", 4, "192.168.100.200", 27801},  // each part cut
      {"99999999999", 3, "127.0.0.1", 65535},          // five digits, then the range
  };
  env_.set("TALVOK_NETPLAY_ROLE", "join");
  for (const Case& c : cases) {
    reset_direct_netplay_form();
    window_->set_clipboard(c.clipboard);
    queue_repeat(38, c.ups);
    const int paste_at = 6 * c.ups + 2;
    clock_.between = [&, paste_at](int done) {
      key_table().set(vk::kControl, done >= paste_at);
      key_table().set('V', done == paste_at);
      if (done == paste_at + 2) queue({27});
    };
    run();
    EXPECT_EQ(direct_netplay_form().host_address, c.address) << c.clipboard;
    EXPECT_EQ(direct_netplay_form().port, c.port) << c.clipboard;
  }
}

TEST_F(DirectNetplay, HostAndJoinerOpenWithTheirSeeds) {
  link_.install();
  direct_netplay_form().env_read = true;
  queue({40, 40, 40, 40, 40, 13, 27});  // host on 27800
  run();
  ASSERT_EQ(link_.opened.size(), 1u) << log_.str();
  EXPECT_EQ(link_.opened[0].bind_port, 27800);
  EXPECT_EQ(link_.opened[0].peer_host, "");
  EXPECT_EQ(link_.opened[0].seed, 27800 * kGolden);
  EXPECT_EQ(netplay_line_seed(27800, true), 27800 * kGolden);
  EXPECT_EQ(netplay_line_seed(27800, false), 27801 * kGolden);
  EXPECT_EQ(netplay_line_seed(65535, false), 65536 * kGolden);  // modulo 2^64
  EXPECT_TRUE(link_.start_host);
  EXPECT_EQ(link_.start_delay, 2);
  EXPECT_EQ(link_.leaves, 1);  // left by Escape with the session open
}

TEST_F(DirectNetplay, TheJoinerOpensOnTheHostsPortPlusOneSeed) {
  env_.set("TALVOK_NETPLAY_ROLE", "join").set("TALVOK_NETPLAY_HOST", "localhost");
  link_.install();
  queue({13, 27});
  run();
  ASSERT_EQ(link_.opened.size(), 1u);
  EXPECT_EQ(link_.opened[0].peer_host, "127.0.0.1");
  EXPECT_EQ(link_.opened[0].peer_port, 27800);
  EXPECT_EQ(link_.opened[0].seed, 27801 * kGolden);
  EXPECT_FALSE(link_.start_host);
}

TEST_F(DirectNetplay, FailuresAreSaidAndTheFormStaysOpen) {
  struct Case {
    const char* role;
    const char* host;
    bool hooks;
    const char* line;
  };
  const Case cases[] = {
      {"host", "", false, "[netplay] lobby: Could not bind UDP port 27800."},
      {"join", "10.0.0.5", false, "[netplay] lobby: Could not open UDP socket for 10.0.0.5:27800."},
      {"join", "10.0.0", true, "[netplay] lobby: Invalid IP address: 10.0.0"},
  };
  for (const Case& c : cases) {
    reset_screen_switches();
    reset_direct_netplay_form();
    reset_host_feature_hooks();
    test_support::ScopedEnvironment env;
    env.set("TALVOK_NETPLAY_ROLE", c.role).set("TALVOK_NETPLAY_HOST", c.host);
    FakeLink link;
    if (c.hooks) link.install();
    log_.str("");
    queue({13, 27});
    run();
    EXPECT_TRUE(logged(c.line)) << log_.str();
    EXPECT_EQ(link.started, 0);
    EXPECT_TRUE(logged("[local] backed out of the assignment screen")) << log_.str();
  }
}

TEST_F(DirectNetplay, TheLinksStatesToBothReady) {
  link_.install();
  // Connected at the 10th poll, the peer ready at the 20th, go once this side is ready too.
  link_.answer = [this](int poll, NetplayLobbyPoll& out) {
    out.connected = poll >= 10;
    out.peer_ready = poll >= 20;
    out.ping = poll >= 10 ? 12 : -1;
    out.both_ready = out.peer_ready && !link_.ready_asked.empty() && link_.ready_asked.back();
    return true;
  };
  direct_netplay_form().env_read = true;
  queue({38, 38, 13});  // row 6, row 5, open
  clock_.between = [this](int done) {
    if (done == 160) queue({13});  // ready
  };
  run();
  EXPECT_TRUE(logged("[netplay] lobby: local ready on")) << log_.str();
  EXPECT_TRUE(logged("[netplay] lobby: both players ready, advancing to character select")) << log_.str();
  EXPECT_EQ(link_.leaves, 0);
  EXPECT_EQ(resumes_, 1);
  EXPECT_FALSE(logged("[local] backed out of the assignment screen"));
}

TEST_F(DirectNetplay, APollFailureClosesTheSession) {
  link_.install();
  link_.answer = [](int poll, NetplayLobbyPoll& out) {
    if (poll < 3) return true;
    out.error = "The other player left the lobby.";
    return false;
  };
  direct_netplay_form().env_read = true;
  queue({38, 38, 13, 27});
  run();
  EXPECT_TRUE(logged("[netplay] lobby: The other player left the lobby.")) << log_.str();
  EXPECT_EQ(link_.polls, 4);
  EXPECT_EQ(link_.leaves, 1);
}

TEST_F(DirectNetplay, AJoinerThatHearsNothingTimesOut) {
  struct Case {
    const char* timeout;
    kelprun::i64 ms;
  };
  const Case cases[] = {{nullptr, 8000}, {"1000", 1000}};
  for (const Case& c : cases) {
    reset_screen_switches();
    reset_direct_netplay_form();
    test_support::ScopedEnvironment env;
    env.set("TALVOK_NETPLAY_ROLE", "join").set("TALVOK_NETPLAY_TIMEOUT_MS", c.timeout);
    FakeLink link;
    link.install();
    log_.str("");
    kelprun::i64 opened_at = 0;
    kelprun::i64 failed_at = 0;
    clock_.between = [&](int) {
      if (opened_at == 0 && !link.opened.empty()) opened_at = clock_.now;
      if (failed_at == 0 && link.leaves == 1) {
        failed_at = clock_.now;
        queue({27});
      }
    };
    queue({13});
    run();
    EXPECT_TRUE(logged("[netplay] lobby: Connection timed out: no response from 127.0.0.1:27800.")) << log_.str();
    // The poll of the iteration that opened at its start; the time-out when at least that long passed.
    EXPECT_GE(failed_at - opened_at, c.ms * 1'000'000);
    EXPECT_LT(failed_at - opened_at, c.ms * 1'000'000 + 32'000'000);
  }
  // A host waits without a time-out.
  reset_screen_switches();
  reset_direct_netplay_form();
  direct_netplay_form().env_read = true;
  link_.install();
  clock_.between = [this](int done) {
    if (done == 700) queue({27});
  };
  queue({38, 38, 13});
  run();
  EXPECT_EQ(link_.leaves, 1);  // by Escape only
  EXPECT_GT(link_.polls, 600);
}

}  // namespace
}  // namespace talvok
