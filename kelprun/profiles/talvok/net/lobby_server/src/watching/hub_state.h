#pragma once
#include <array>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "talvok/lobby_server/live_board.h"
#include "talvok/lobby_server/watch_hub.h"
#include "talvok/lobby_wire/spectate_datagram.h"

namespace talvok {

// One game of a match as its relay uploaded it.
struct HeldGame {
  std::vector<std::string> chunks;
  std::vector<bool> present;
  std::vector<std::string> ticks;  // encoded, in order without gaps
  bool over = false;
  kelprun::u32 final_ticks = 0;

  kelprun::u16 chunks_in_order() const;
  bool complete() const { return !chunks.empty() && chunks_in_order() == chunks.size() && over; }
};

// A live match: what its relay last announced, cleaned for the rows, and its newest games.
struct LiveListing : LiveAnnouncement {
  UdpEndpoint owner;
  bool ended = false;
  kelprun::u64 announced_ms = 0;  // the last MATCH_LIVE
  kelprun::u64 touched_ms = 0;    // the last MATCH_LIVE, MATCH_LIVE_END or upload
  std::map<kelprun::u16, HeldGame> games;

  kelprun::u16 newest_game() const { return games.empty() ? 0 : games.rbegin()->first; }
};

struct Watcher {
  kelprun::u32 stream = 0;
  kelprun::u16 game = 0;  // the game it is sent, 0 while it waits for one
  kelprun::u32 last_watched = 0;
  kelprun::u16 chunks_acked = 0;
  kelprun::u32 ticks_acked = 0;
  kelprun::u32 next_tick = 0;
  bool final_sent = false;
  kelprun::u64 sent_ms = 0;
  kelprun::u64 heard_ms = 0;
};

class WatchHubState {
 public:
  WatchHubState(WatchLimits limits, LiveBoard* board) : limits_(limits), board_(board) {}

  void take_message(const UdpEndpoint& from, const LobbyMessage& message, kelprun::u64 now_ms,
                    std::vector<OutDatagram>& out);
  bool take_datagram(const UdpEndpoint& from, std::string_view datagram, kelprun::u64 now_ms,
                     std::vector<OutDatagram>& out);
  void forward(kelprun::u64 now_ms, std::vector<OutDatagram>& out);

  bool forwarding() const;
  int watcher_count(kelprun::u32 stream) const;
  // Every stream's watchers.
  const std::unordered_map<kelprun::u32, int>& watcher_counts() const { return watching_; }
  const LiveListing* listing_of(std::string_view match_id) const;

 private:
  struct Reply {
    const UdpEndpoint& to;
    const LobbyMessage& request;
    kelprun::u64 now_ms;
    std::vector<OutDatagram>& out;
    void send(std::string_view kind, LobbyFields fields) const;
    void refuse(std::string_view reason) const;
  };

  void send_lives(const Reply& reply) const;
  void take_match_live(const Reply& reply, const std::string& id);
  void take_match_end(const Reply& reply, const std::string& id);
  void take_join(const Reply& reply, const std::string& id);
  void drop_watcher(const UdpEndpoint& from);
  // The watcher of this address, new (when there is room) or moved to the stream.
  Watcher* watcher_on(const UdpEndpoint& from, kelprun::u32 stream);

  void take_upload(const UdpEndpoint& from, const SpectateHeader& header, std::string_view datagram,
                   kelprun::u64 now_ms, std::vector<OutDatagram>& out);
  void take_watcher_ack(const UdpEndpoint& from, const SpectateHeader& header, std::string_view datagram,
                        kelprun::u64 now_ms);
  void take_chunk(HeldGame& game, std::string_view datagram) const;
  void take_ticks(HeldGame& game, std::string_view datagram) const;
  void offer_new_game(kelprun::u32 stream, kelprun::u16 game, std::vector<OutDatagram>& out);

  void assign_game(Watcher& watcher, kelprun::u16 game) const;
  void send_spectating(const UdpEndpoint& to, const Watcher& watcher, const LobbyMessage* request,
                       std::vector<OutDatagram>& out) const;
  void forward_game(const UdpEndpoint& to, Watcher& watcher, const HeldGame& game, int watching, kelprun::u64 now_ms,
                    std::vector<OutDatagram>& out) const;
  void forget_silent(kelprun::u64 now_ms);
  std::string live_row(const LiveAnnouncement& match, int watching, int newest_game) const;

  WatchLimits limits_;
  LiveBoard* board_;
  std::map<kelprun::u32, LiveListing> matches_;  // by stream id
  std::unordered_map<UdpEndpoint, Watcher, UdpEndpointHash> watchers_;
  std::unordered_map<kelprun::u32, int> watching_;  // the watchers of each stream
  kelprun::u64 last_sweep_ms_ = 0;
};

}  // namespace talvok
