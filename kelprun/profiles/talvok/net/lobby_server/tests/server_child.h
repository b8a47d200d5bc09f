/*
 * Starts the lobby server as a child process on a port the system picks and talks to it over real
 * UDP sockets. A ServerChild reads the port from the child's first output line, and each Client
 * then sends to that port as one player. Waits are bounded, so a server that fails to start or to
 * answer makes a test fail instead of hang.
 */
#pragma once
// The program as a child on the loopback and scripted clients, with bounded waits.
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "service_harness.h"
#include "support/child_process.h"
#include "support/loopback_udp.h"

namespace talvok {

class ServerChild {
 public:
  explicit ServerChild(std::vector<std::string> extra) : child_(arguments(std::move(extra))) {
    const std::string head = "[lobby-server] listening on 127.0.0.1:";
    // Polls for at most 500 * 10 ms = 5 s and gives up early when the child exits. The port then
    // stays 0, which callers must check before making clients.
    for (int waited = 0; waited < 500 && port_ == 0 && child_.running(); ++waited) {
      const std::string out = child_.output_so_far();
      // The line must be complete before it is parsed, or a port such as 41873 could be read as 41
      // from a partial write.
      if (out.starts_with(head) && out.find('\n') != std::string::npos) port_ = std::stoi(out.substr(head.size()));
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  int port() const { return port_; }
  test_support::ChildResult stop() {
    child_.send_signal(SIGTERM);
    return child_.wait(std::chrono::seconds(5));
  }

 private:
  static std::vector<std::string> arguments(std::vector<std::string> extra) {
    // Port 0 lets the system choose a free port, so tests that run side by side do not collide.
    std::vector<std::string> argv = {TALVOK_LOBBY_SERVER_PROGRAM, "--listen", "127.0.0.1:0"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return argv;
  }
  test_support::RunningChild child_;
  int port_ = 0;
};

// One player's socket to the server.
struct Client {
  Client(int server_port, TestPlayer who) : udp(server_port), player(std::move(who)) {}
  // Returns the next datagram to arrive, whatever it is. Anything pushed to this client earlier
  // has to be read with next() first, or it is taken for the answer.
  LobbyMessage ask(const std::string& kind, LobbyFields fields, bool signed_request = true) {
    send(kind, std::move(fields), signed_request);
    return next();
  }
  void send(const std::string& kind, LobbyFields fields, bool signed_request = true) {
    LobbyFields all;
    if (signed_request) all = {{"uuid", player.uuid}, {"token", player.token}};
    for (auto& field : fields) all.push_back(std::move(field));
    // A fixed "t" that the server echoes in its answers.
    all.emplace_back("t", "77");
    udp.send(build_lobby_message(kind, all));
  }
  LobbyMessage next() {
    LobbyMessage message;
    const auto bytes = udp.receive(std::chrono::seconds(2));
    // When nothing arrives within 2 s the message stays empty, and the caller's check of its kind
    // fails.
    if (bytes) parse_lobby_message(bytes->data(), bytes->size(), message);
    return message;
  }
  LobbyMessage register_me() { return ask("REGISTER", {{"name", player.name}}); }
  test_support::LoopbackUdp udp;
  TestPlayer player;
};

// Both clients queue, are matched and report the first one's win, which counts.
inline void play_a_counted_match(Client& winner, Client& loser) {
  // Both clients must be registered already. The winner queues first, and the loser's request
  // makes the match, so the loser reads its QUEUED before its MATCHED.
  EXPECT_EQ(winner.ask("RANKED_QUEUE", {}).kind, "QUEUED");
  EXPECT_EQ(loser.ask("RANKED_QUEUE", {}).kind, "QUEUED");
  const std::string match = get_field(loser.next(), "match");
  EXPECT_EQ(get_field(winner.next(), "match"), match);
  winner.ask("RANKED_REPORT", {{"match", match}, {"winner", winner.player.uuid}});
  EXPECT_EQ(loser.ask("RANKED_REPORT", {{"match", match}, {"winner", winner.player.uuid}}).kind, "REPORTED");
  // Only the second reporter is sent the result, so the winner has nothing left to read.
  EXPECT_EQ(loser.next().kind, "RANKED_RESULT");
}

}  // namespace talvok
