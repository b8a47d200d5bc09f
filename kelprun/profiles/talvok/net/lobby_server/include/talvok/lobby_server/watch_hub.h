#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "kelprun/types.h"
#include "talvok/lobby_server/udp_endpoint.h"
#include "talvok/lobby_wire/lobby_message.h"

namespace talvok {

// What the hub holds at most, so that no sender can make it grow without bound.
struct WatchLimits {
  std::size_t matches = 256;
  std::size_t matches_per_sender = 2;
  std::size_t watchers = 4096;
  // The newest games of a match that are kept for its watchers.
  std::size_t games_kept = 3;
  kelprun::u32 ticks_per_game = 1u << 17;
};

class LiveBoard;
class WatchHubState;

// Live spectating as the lobby server serves it: the live list, the relays' announcements and
// uploads (TNS1 kinds 1 and 2, acknowledged with kind 3), the watchers and their games (kinds 5
// and 6 from what each acknowledges with kind 4). A match belongs to the address that first
// announced it: only that address updates, ends or uploads it. With a board, the matches are
// listed by the other servers on it too, and theirs here. Times are milliseconds of the
// server's steady clock.
class WatchHub {
 public:
  explicit WatchHub(WatchLimits limits = {}, LiveBoard* board = nullptr);
  ~WatchHub();
  WatchHub(const WatchHub&) = delete;
  WatchHub& operator=(const WatchHub&) = delete;

  // LIVE_LIST, MATCH_LIVE, MATCH_LIVE_END, SPECTATE_JOIN and SPECTATE_LEAVE.
  static bool serves_kind(std::string_view kind);
  // One of those messages; replies to the sender carry its "t".
  void take_message(const UdpEndpoint& from, const LobbyMessage& message, kelprun::u64 now_ms,
                    std::vector<OutDatagram>& out);
  // A datagram that begins with "TNS1"; false when it is not a relay's upload or a watcher's
  // acknowledgement (then nothing changes).
  bool take_datagram(const UdpEndpoint& from, std::string_view datagram, kelprun::u64 now_ms,
                     std::vector<OutDatagram>& out);
  // Once a pass: each watcher's game from what it acknowledged (header first, then ticks,
  // again after 100 ms without news); silent watchers and matches are forgotten.
  void forward(kelprun::u64 now_ms, std::vector<OutDatagram>& out);

  // Whether some watcher is sent a game (the server then passes often).
  bool forwarding() const;
  int watchers_of(std::string_view match_id) const;
  // The newest game held of the match, 0 when none.
  int newest_game(std::string_view match_id) const;

 private:
  std::unique_ptr<WatchHubState> state_;
};

}  // namespace talvok
