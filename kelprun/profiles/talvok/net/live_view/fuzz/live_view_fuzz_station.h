#pragma once
#include <memory>
#include <string>

#include "talvok/live_view/live_view_state.h"

// A station that relays a match and watches one, its server a discard port on loopback and its
// clock a counter, so that every reader and handler of both sides takes the fuzzer's bytes.
inline talvok::SpectateSystem fuzz_station_system() {
  talvok::SpectateSystem system;
  auto clock = std::make_shared<kelprun::i64>(1'000'000'000);
  system.steady_ns = [clock] { return *clock += 3'000'000; };
  system.lobby_server_address = [](std::string& host, kelprun::u16& port) {
    host = "127.0.0.1";
    port = 9;
    return true;
  };
  system.build_fingerprint = [] { return kelprun::u64{0x0123456789abcdef}; };
  system.log = [](const std::string&) {};
  system.run_thread = false;
  return system;
}
