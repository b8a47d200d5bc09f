// The spectating messages: the live list, a relay's announcements and a watcher's joining.
#include "talvok/lobby_server/watch_hub.h"

#include <algorithm>

#include "service/listed_text.h"
#include "service/reply_text.h"
#include "watching/hub_state.h"
#include "watching/hub_timing.h"

namespace talvok {

namespace {

// The row's texts are cut to these bytes; the names and ranks are cut further when a row
// would pass 96 bytes.
constexpr std::size_t ID_BYTES = 16;
constexpr std::size_t MODE_BYTES = 8;
constexpr std::size_t NAME_BYTES = 24;
constexpr std::size_t RANK_BYTES = 16;
constexpr std::size_t CHARACTER_BYTES = 8;
// Must hold the 7 bytes of "ABORTED", which is compared with the set text after this cut.
constexpr std::size_t SET_BYTES = 8;
constexpr std::size_t FINGERPRINT_BYTES = 16;
constexpr int STAGE_LIMIT = 999;

}  // namespace

void WatchHubState::Reply::send(std::string_view kind, LobbyFields fields) const {
  out.push_back(OutDatagram{to, reply_text(request, kind, std::move(fields))});
}

void WatchHubState::Reply::refuse(std::string_view reason) const {
  send("ERROR", {{"re", request.kind}, {"reason", std::string(reason)}});
}

// The id is cleaned and cut once for the handlers that need it, so an overlong id finds the
// listing that was stored under the same cut form. A message of another kind gets no reply, and
// neither does SPECTATE_LEAVE.
void WatchHubState::take_message(const UdpEndpoint& from, const LobbyMessage& message, kelprun::u64 now_ms,
                                    std::vector<OutDatagram>& out) {
  forget_silent(now_ms);
  const Reply reply{from, message, now_ms, out};
  const std::string id = listed_text(get_field(message, "id"), ID_BYTES);
  if (message.kind == "LIVE_LIST") {
    send_lives(reply);
  } else if (message.kind == "MATCH_LIVE") {
    take_match_live(reply, id);
  } else if (message.kind == "MATCH_LIVE_END") {
    take_match_end(reply, id);
  } else if (message.kind == "SPECTATE_JOIN") {
    take_join(reply, id);
  } else if (message.kind == "SPECTATE_LEAVE") {
    drop_watcher(from);
  }
}

int WatchHubState::watcher_count(kelprun::u32 stream) const {
  const auto count = watching_.find(stream);
  return count == watching_.end() ? 0 : count->second;
}

// Different ids may share a 32-bit stream id, so the full id is compared too before the listing is
// handed out.
const LiveListing* WatchHubState::listing_of(std::string_view match_id) const {
  const auto found = matches_.find(stream_id_of(match_id));
  return found == matches_.end() || found->second.id != match_id ? nullptr : &found->second;
}

// The closing list holds positions in the row counted from 0, so a column inserted before the
// second character shifts them.
std::string WatchHubState::live_row(const LiveAnnouncement& match, int watching, int newest_game) const {
  // Free texts: both names (2, 5), ranks (3, 6) and characters (4, 7).
  return fitted_row({match.id, match.mode, match.name[0], match.rank[0], match.character[0], match.name[1],
                     match.rank[1], match.character[1], std::to_string(match.stage), match.set,
                     std::to_string(watching), std::to_string(newest_game), match.fingerprint},
                    {2, 5, 3, 6, 4, 7});
}

// One LIVES holds the whole list a watcher sees (each one replaces the last), so it has the
// rows that fit a client's buffer: this server's matches first, then the other servers'.
void WatchHubState::send_lives(const Reply& reply) const {
  const std::size_t room = room_for_rows(reply.request, "LIVES");
  LobbyFields rows;
  std::size_t length = 0;
  // Adds a row under the next key, r0, r1 and so on, or leaves the list as it was and returns
  // false when the line would pass the room left. The key's length counts too, as r10 is a byte
  // longer than r9.
  const auto add = [&](std::string row) {
    std::string key = "r" + std::to_string(rows.size());
    if (length + row_line_bytes(key.size(), row.size()) > room) return false;
    length += row_line_bytes(key.size(), row.size());
    rows.emplace_back(std::move(key), std::move(row));
    return true;
  };
  bool fits = true;
  for (const auto& [stream, listing] : matches_) {
    if (!listed_at(listing, reply.now_ms)) continue;
    fits = add(live_row(listing, watcher_count(stream), listing.newest_game()));
    if (!fits) break;
  }
  if (fits && board_ != nullptr) {
    for (const SharedLiveMatch& shared : board_->listed_elsewhere()) {
      // A match held here is not shown twice, and one that has ended here does not come back
      // through another server's entry.
      if (matches_.contains(stream_id_of(shared.match.id))) continue;
      if (!add(live_row(shared.match, shared.watching, shared.newest_game))) break;
    }
  }
  reply.send("LIVES", std::move(rows));
}

void WatchHubState::take_match_live(const Reply& reply, const std::string& id) {
  const kelprun::u32 stream = stream_id_of(id);
  if (id.empty()) {
    reply.refuse("The live match has no id.");
    return;
  }
  auto found = matches_.find(stream);
  // The first announcement binds the match to its sender's address. A different id that falls on
  // the same stream id is refused here as well, since the map has one place for each stream.
  if (found != matches_.end() && (found->second.owner != reply.to || found->second.id != id)) {
    reply.refuse("That live match is announced from another address.");
    return;
  }
  if (found == matches_.end() && board_ != nullptr && board_->listed_elsewhere(id)) {
    reply.refuse("That live match is announced through another lobby server.");
    return;
  }
  if (found == matches_.end()) {
    // A new match needs room in the whole table and in its sender's own share, so one address
    // stops at its share even while the table has room.
    const auto owned = std::count_if(matches_.begin(), matches_.end(),
                                     [&](const auto& entry) { return entry.second.owner == reply.to; });
    if (matches_.size() >= limits_.matches || static_cast<std::size_t>(owned) >= limits_.matches_per_sender) {
      reply.refuse("The server cannot list more live matches.");
      return;
    }
    found = matches_.emplace(stream, LiveListing{}).first;
    found->second.id = id;
    found->second.owner = reply.to;
  }
  LiveListing& listing = found->second;
  const LobbyMessage& m = reply.request;
  const std::string set = listed_text(get_field(m, "set", "0-0"), SET_BYTES);
  // Compared before the listing is overwritten below, or a change could not be seen.
  const bool set_changed = set != listing.set;
  listing.mode = listed_text(get_field(m, "mode"), MODE_BYTES);
  for (int side = 0; side < 2; ++side) {
    // Sides are 0 and 1 here but 1 and 2 in the field names, so side 0 reads name1, rank1 and
    // char1.
    const std::string n = std::to_string(side + 1);
    listing.name[side] = listed_text(get_field(m, "name" + n), NAME_BYTES);
    listing.rank[side] = listed_text(get_field(m, "rank" + n), RANK_BYTES);
    listing.character[side] = listed_text(get_field(m, "char" + n), CHARACTER_BYTES);
  }
  listing.stage = std::clamp(field_int(m, "stage", 0), 0, STAGE_LIMIT);
  listing.set = set;
  listing.fingerprint = listed_text(get_field(m, "fp"), FINGERPRINT_BYTES);
  listing.announced_ms = listing.touched_ms = reply.now_ms;
  if (board_ != nullptr) board_->put({listing, watcher_count(stream), listing.newest_game()});
  reply.send("LIVE_OK", {{"watching", std::to_string(watcher_count(stream))}});
  // A new set score goes to the watchers at once; a broken-off match's every repeat does.
  if (!set_changed && listing.set != "ABORTED") return;
  for (const auto& [address, watcher] : watchers_) {
    if (watcher.stream == stream) send_spectating(address, watcher, nullptr, reply.out);
  }
}

void WatchHubState::take_match_end(const Reply& reply, const std::string& id) {
  const auto found = matches_.find(stream_id_of(id));
  if (found == matches_.end() || found->second.id != id) return;
  if (found->second.owner != reply.to) {
    reply.refuse("That live match is announced from another address.");
    return;
  }
  // The listing stays with its games, so watchers can still be sent what they miss; ending it
  // takes it off the list and closes it to new games.
  found->second.ended = true;
  found->second.touched_ms = reply.now_ms;
  if (board_ != nullptr) board_->remove(id);
}

// A repeated join refreshes the same watcher rather than adding one, and its game field raises the
// last game watched. A refusal for an unknown match leaves an existing watcher as it was; one for
// an ended match removes it.
void WatchHubState::take_join(const Reply& reply, const std::string& id) {
  const auto found = matches_.find(stream_id_of(id));
  if (id.empty() || found == matches_.end() || found->second.id != id) {
    // Its games reach only the watchers of the server that relays it.
    const bool elsewhere = !id.empty() && board_ != nullptr && board_->listed_elsewhere(id);
    reply.refuse(elsewhere ? "That match is relayed by another lobby server and cannot be watched through this one."
                           : "No such live match.");
    return;
  }
  const LiveListing& listing = found->second;
  const auto last = static_cast<kelprun::u32>(std::max(0, field_int(reply.request, "game", 0)));
  const kelprun::u16 newest = listing.newest_game();
  // An ended or silent match can still be joined for a game not yet watched: with newest game 3, a
  // watcher that has seen 2 is let in and one that has seen 3 is refused.
  if (!listed_at(listing, reply.now_ms) && newest <= last) {
    drop_watcher(reply.to);
    reply.refuse(listing.set == "ABORTED" ? "Match ended - opponent disconnected" : "The match has ended.");
    return;
  }
  Watcher* watcher = watcher_on(reply.to, found->first);
  if (watcher == nullptr) {
    reply.refuse("The server cannot take more watchers.");
    return;
  }
  Watcher& w = *watcher;
  w.heard_ms = reply.now_ms;
  w.last_watched = std::max(w.last_watched, last);
  // The game already being sent is not assigned a second time by a repeated join.
  if (newest > w.last_watched && newest != w.game) assign_game(w, newest);
  send_spectating(reply.to, w, &reply.request, reply.out);
}

// Room is needed just for a new address; a known one changes streams even at the limit. Null means
// the hub is full, and nothing has changed then.
Watcher* WatchHubState::watcher_on(const UdpEndpoint& from, kelprun::u32 stream) {
  auto found = watchers_.find(from);
  if (found == watchers_.end()) {
    if (watchers_.size() >= limits_.watchers) return nullptr;
    found = watchers_.emplace(from, Watcher{stream}).first;
    ++watching_[stream];
  } else if (found->second.stream != stream) {
    // The counts must follow each change to watchers_, and an entry that reaches zero is erased so
    // that watcher_counts() does not gather streams nobody watches.
    if (--watching_[found->second.stream] == 0) watching_.erase(found->second.stream);
    ++watching_[stream];
    // Game numbers and acknowledged counts belong to the match left behind, so the whole record
    // starts afresh.
    found->second = Watcher{stream};
  }
  return &found->second;
}

void WatchHubState::drop_watcher(const UdpEndpoint& from) {
  const auto found = watchers_.find(from);
  if (found == watchers_.end()) return;
  if (--watching_[found->second.stream] == 0) watching_.erase(found->second.stream);
  watchers_.erase(found);
}

WatchHub::WatchHub(WatchLimits limits, LiveBoard* board) : state_(std::make_unique<WatchHubState>(limits, board)) {}

// Defined here, where WatchHubState is complete, because unique_ptr needs the full type to delete
// it.
WatchHub::~WatchHub() = default;

// Must name the same kinds as the chain in WatchHubState::take_message, so a new kind has to be
// added in both places.
bool WatchHub::serves_kind(std::string_view kind) {
  return kind == "LIVE_LIST" || kind == "MATCH_LIVE" || kind == "MATCH_LIVE_END" || kind == "SPECTATE_JOIN" ||
         kind == "SPECTATE_LEAVE";
}

void WatchHub::take_message(const UdpEndpoint& from, const LobbyMessage& message, kelprun::u64 now_ms,
                               std::vector<OutDatagram>& out) {
  state_->take_message(from, message, now_ms, out);
}

bool WatchHub::take_datagram(const UdpEndpoint& from, std::string_view datagram, kelprun::u64 now_ms,
                                std::vector<OutDatagram>& out) {
  return state_->take_datagram(from, datagram, now_ms, out);
}

void WatchHub::forward(kelprun::u64 now_ms, std::vector<OutDatagram>& out) { state_->forward(now_ms, out); }

bool WatchHub::forwarding() const { return state_->forwarding(); }

// The id is checked before the count is read, so an id that merely shares a stream id with a
// listed match gives 0.
int WatchHub::watchers_of(std::string_view match_id) const {
  return state_->listing_of(match_id) == nullptr ? 0 : state_->watcher_count(stream_id_of(match_id));
}

int WatchHub::newest_game(std::string_view match_id) const {
  const LiveListing* listing = state_->listing_of(match_id);
  return listing == nullptr ? 0 : listing->newest_game();
}

}  // namespace talvok
