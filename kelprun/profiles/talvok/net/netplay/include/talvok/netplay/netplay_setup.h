#pragma once
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "talvok/rollback/netplay_state.h"
#include "talvok/rollback/rollback_setup.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// A developer's direct match as TALVOK_DEV_NETPLAY gives it.
struct DirectMatch {
  kelprun::u32 local_mask = 0;
  int local_port = 0;
  std::string peer_host;
  int peer_port = 0;
  kelprun::i64 input_delay = 2;
  kelprun::i64 max_ahead = 8;
};

// "slots:port:host:port[:delay[:max ahead]]"; none when it does not parse or fails its checks
// (a delay so long that delay + max ahead + 2 would lap the 1024-tick rings is refused).
std::optional<DirectMatch> parse_direct_match(const std::string& text);
// A developer's battle royale as TALVOK_DEV_NETPLAY_ROYALE gives it: the host (slot 0) names
// its three joiners, a joiner its host.
struct RoyaleMatch {
  kelprun::u32 slot = 0;
  int local_port = 0;
  kelprun::i64 input_delay = 2;
  kelprun::i64 max_ahead = 8;
  std::vector<std::pair<std::string, int>> addresses;
};
// "slot:port:delay:max ahead:host:port[,host:port...]"; none when it fails its checks.
std::optional<RoyaleMatch> parse_royale_match(const std::string& text);

// The developer's fake line: "delay:loss:jitter", fields that do not parse stay 0.
struct FakeLine {
  int delay_ms = 0;
  int loss_percent = 0;
  int jitter_ms = 0;
};
FakeLine parse_fake_line(const std::string& text);

// Once at start-up: the rollback hooks, then the first developer switch set: a battle royale
// (TALVOK_DEV_NETPLAY_ROYALE), a direct match
// (TALVOK_DEV_NETPLAY, with _FAKE, _FAULT and _BLACKOUT), else the network simulation or the
// rollback test.
void netplay_setup_with(kelprun::Runtime& runtime, const SwitchText& text);
// The program's: the switches from the environment.
void netplay_setup(kelprun::Runtime& runtime);
void netplay_exit_summary(std::ostream& out);

}  // namespace talvok
