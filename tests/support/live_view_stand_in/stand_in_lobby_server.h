#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace test_support {

// What the stand-in does to the datagrams it sends (and drops of those it receives), from a
// seeded generator.
struct StandInLine {
  int drop_percent = 0;
  int max_delay_ms = 0;  // each sent datagram waits 0..max: later ones overtake earlier ones
  int repeat_percent = 0;
  std::uint64_t seed = 1;
};

// The lobby server's spectating as the server program serves it, on one UDP socket on
// 127.0.0.1 with a thread of its own and a seeded bad line in front.
class StandInLobbyServer {
 public:
  explicit StandInLobbyServer(StandInLine line = {});
  ~StandInLobbyServer();
  StandInLobbyServer(const StandInLobbyServer&) = delete;
  StandInLobbyServer& operator=(const StandInLobbyServer&) = delete;

  int port() const { return port_; }
  // How often a message kind has come in (after the line's drops).
  int messages_of_kind(const std::string& kind);
  // The watchers joined to the match.
  int watchers_of(const std::string& match_id);
  // The newest game the server holds of the match, 0 when none.
  int newest_game(const std::string& match_id);

  struct State;

 private:
  void loop();

  int fd_ = -1;
  int port_ = 0;
  std::unique_ptr<State> state_;
  std::mutex lock_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace test_support
