#pragma once
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "service/reply_budget.h"
#include "talvok/lobby_server/ranked_store.h"
#include "talvok/lobby_server/room_store.h"
#include "talvok/lobby_server/watch_hub.h"
#include "talvok/lobby_server/lobby_service.h"
#include "talvok/lobby_wire/lobby_message.h"

namespace talvok {

// One request being answered: its message, its sender and where its replies go.
struct Request {
  const LobbyMessage& message;
  const UdpEndpoint& from;
  kelprun::u64 now_ms;
  std::vector<OutDatagram>& out;
};

class LobbyServiceState {
 public:
  LobbyServiceState(PlayerStore& store, ServiceOptions options);

  void handle(const UdpEndpoint& from, std::string_view bytes, kelprun::u64 now_ms, std::vector<OutDatagram>& out);

  ServiceCounters counters;
  WatchHub spectating;

 private:
  // Replies to the requester carry the request's "t" last; messages to a third party carry none.
  void reply(Request& request, std::string_view kind, LobbyFields fields);
  // To a queued player, through its own server.
  void send_to(Request& request, const QueuedPlayer& to, std::string_view kind, const LobbyFields& fields);
  void refuse(Request& request, std::string_view reason);
  // The sender's own record when its uuid is bound and its token matches; else refused.
  const PlayerRecord* owner_of_request(Request& request);

  void on_register(Request& request);
  void on_leaderboard(Request& request);
  void on_host(Request& request);
  void on_unhost(Request& request);
  void on_list(Request& request);
  void on_join(Request& request);
  void on_ranked_queue(Request& request);
  void on_ranked_unqueue(Request& request);
  void on_ranked_report(Request& request);
  void on_spectating(Request& request);

  std::string new_tag(const std::string& name);
  // Stores the record under the name with a tag no other player holds with it, trying fresh
  // tags when another server gives the same one at the same time; false when none was stored.
  bool keep_under_name(PlayerRecord& record, const std::string& name);
  std::string new_match_id();
  std::optional<Room> find_room_to_join(const std::string& id, const std::string& code, kelprun::u64 now_ms) const;
  void expire(kelprun::u64 now_ms);
  void pair_from_queue(Request& request, const std::vector<QueuedPlayer>& waiting, const std::string& uuid);
  void count_result(const RankedMatch& match, const std::string& winner);
  LobbyFields result_fields(const std::string& match_id, const PlayerResult& result) const;

  PlayerStore& store_;
  ServiceOptions options_;
  ReplyBudget budget_;
  FailedJoinLimit failed_joins_;
  MemoryRoomStore own_rooms_;
  RoomStore& rooms_;
  MemoryRankedStore own_ranked_;
  RankedStore& ranked_;
  kelprun::u64 last_expiry_ms_ = 0;
};

}  // namespace talvok
