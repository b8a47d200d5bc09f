// Bytes as the datagrams a copy in the handshake takes: a first byte picks the role and
// whether the local player is ready, then each datagram is a length byte and that many
// bytes, with a poll (10 ms later) after each. The outputs stay consistent: an end always
// has its text, go only after this copy sent go, the joiner's delay at most 8, the ping below
// 10 s.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "../tests/fake_peer_line.h"
#include "talvok/netplay/lobby_poll.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static std::ostringstream log;
  log.str({});
  auto state = std::make_unique<talvok::NetplayState>();
  state->log = &log;
  kelprun::i64 clock = 1'000'000'000;
  state->now = [&clock] { return clock; };
  state->is_host = (data[0] & 1) != 0;
  state->lobby_fingerprint = 0;  // a fuzzed hello can match it
  state->input_delay = 2;
  const bool ready = (data[0] & 2) != 0;
  talvok::testing::FakePeerLine line;
  line.known = !state->is_host;
  std::size_t at = 1;
  while (at + 1 <= size) {
    const std::size_t length = std::min<std::size_t>(data[at], size - at - 1);
    line.incoming.push_back({0, {data + at + 1, data + at + 1 + length}});
    at += 1 + length;
    clock += 10'000'000;
    talvok::LobbyPoll out;
    const bool going = talvok::netplay_lobby_poll(*state, line, ready, out);
    if (going != out.error.empty()) std::abort();
    if (!going) return 0;
    if (out.go && !state->go_sent) std::abort();
    if (out.connected != state->lobby_connected) std::abort();
    if (state->input_delay > 8 && !state->is_host) std::abort();
    if (out.ping < -1 || out.ping >= 10000) std::abort();
  }
  return 0;
}
