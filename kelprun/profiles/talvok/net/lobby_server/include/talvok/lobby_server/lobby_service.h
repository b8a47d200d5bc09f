#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kelprun/types.h"
#include "talvok/lobby_server/live_board.h"
#include "talvok/lobby_server/player_store.h"
#include "talvok/lobby_server/ranked_store.h"
#include "talvok/lobby_server/room_store.h"
#include "talvok/lobby_server/udp_endpoint.h"

namespace talvok {

struct ServiceOptions {
  std::string season = "Season 1";
  // Random 64-bit numbers for tags and match ids (the program takes them from the system).
  std::function<kelprun::u64()> random;
  // Replies each sender address may get: a bucket of `reply_burst` refilled at this rate.
  int replies_per_second = 50;
  int reply_burst = 100;
  // JOINs that find no room, per sender address and minute (guessed codes).
  int failed_joins_per_minute = 10;
  // Rooms and the ranked queue and matches that several servers share, and this server's name
  // among them; the service keeps its own in memory when none are given.
  RoomStore* rooms = nullptr;
  RankedStore* ranked = nullptr;
  // The live matches the servers list for each other; none when this server is alone.
  LiveBoard* live = nullptr;
  std::string server_id;
};

struct ServiceCounters {
  kelprun::u64 requests = 0;    // datagrams that parsed as lobby messages
  kelprun::u64 ignored = 0;     // datagrams that did not parse, were too long or not ours
  kelprun::u64 replies = 0;     // datagrams sent
  kelprun::u64 over_budget = 0; // requests dropped by a sender's reply budget
  kelprun::u64 errors = 0;      // ERROR replies
  kelprun::u64 spectate_datagrams = 0;  // TNS1 datagrams (uploads and acknowledgements)
};

class LobbyServiceState;

// The lobby server's whole behaviour, without a socket: one datagram in, its replies out
// (spectating included: WatchHub).
// Times are the server's steady clock in milliseconds.
class LobbyService {
 public:
  LobbyService(PlayerStore& store, ServiceOptions options);
  ~LobbyService();
  LobbyService(const LobbyService&) = delete;
  LobbyService& operator=(const LobbyService&) = delete;

  void handle(const UdpEndpoint& from, std::string_view bytes, kelprun::u64 now_ms, std::vector<OutDatagram>& out);
  // Once a pass of the server, whether datagrams came or not: the watchers' games go out.
  void pass(kelprun::u64 now_ms, std::vector<OutDatagram>& out);
  // Whether watchers are sent games, so that passes should come often.
  bool forwarding() const;
  const ServiceCounters& counters() const;

 private:
  std::unique_ptr<LobbyServiceState> state_;
};

}  // namespace talvok
