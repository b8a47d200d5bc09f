#include "support/live_view_stand_in/stand_in_lobby_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "support/loopback_udp.h"
#include "talvok/lobby_wire/lobby_message.h"
#include "talvok/live_view/live_match.h"
#include "talvok/live_view/live_view_wire.h"

namespace test_support {

using talvok::LobbyFields;
using talvok::LobbyMessage;
using talvok::SpectateHeader;
using talvok::SpectateKind;

namespace {

constexpr std::int64_t RESEND_MS = 100;
constexpr std::size_t CHUNKS_PER_PASS = 4;

std::int64_t clock_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct Address {
  std::uint32_t ip = 0;
  std::uint16_t port = 0;
  bool operator<(const Address& other) const { return ip != other.ip ? ip < other.ip : port < other.port; }
};

// One game as the relay uploaded it.
struct HeldGame {
  std::vector<std::string> chunks;
  std::vector<bool> present;
  std::vector<std::string> ticks;  // encoded, in order without gaps
  bool over = false;
  std::uint32_t final_ticks = 0;
  std::uint16_t chunks_in_order() const {
    std::uint16_t n = 0;
    while (n < present.size() && present[n]) ++n;
    return n;
  }
  bool complete() const { return !chunks.empty() && chunks_in_order() == chunks.size() && over; }
};

struct Listing {
  LobbyMessage announcement;  // the last "MATCH_LIVE"
  bool ended = false;
};

struct Watcher {
  std::string match_id;
  std::uint16_t game = 0;         // the game it is sent, 0 while it waits for one
  std::uint32_t last_watched = 0;
  std::uint16_t chunks_acked = 0;
  std::uint32_t ticks_acked = 0;
  std::uint32_t next_tick = 0;
  bool final_sent = false;
  std::int64_t sent_at = 0;
};

struct Delayed {
  std::int64_t due = 0;
  Address to;
  std::string bytes;
};

}  // namespace

struct StandInLobbyServer::State {
  StandInLine line;
  std::mt19937_64 random;
  std::map<std::uint32_t, std::map<std::uint16_t, HeldGame>> games;  // by stream id, then game number
  std::map<std::string, Listing> listings;
  std::map<Address, Watcher> watchers;
  std::map<std::string, int> kinds;
  std::vector<Delayed> delayed;
  int fd = -1;

  bool roll(int percent) { return percent > 0 && static_cast<int>(random() % 100) < percent; }

  void send_now(const Address& to, const std::string& bytes) const {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = to.ip;
    address.sin_port = htons(to.port);
    ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  }

  void emit(const Address& to, const std::string& bytes) {
    if (roll(line.drop_percent)) return;
    const int copies = roll(line.repeat_percent) ? 2 : 1;
    for (int n = 0; n < copies; ++n) {
      const std::int64_t wait = line.max_delay_ms > 0 ? static_cast<std::int64_t>(random() % (line.max_delay_ms + 1)) : 0;
      if (wait == 0) {
        send_now(to, bytes);
      } else {
        delayed.push_back({clock_ms() + wait, to, bytes});
      }
    }
  }

  void flush_delayed() {
    const std::int64_t now = clock_ms();
    auto due = std::stable_partition(delayed.begin(), delayed.end(), [now](const Delayed& d) { return d.due > now; });
    for (auto it = due; it != delayed.end(); ++it) send_now(it->to, it->bytes);
    delayed.erase(due, delayed.end());
  }

  void reply(const Address& to, std::string_view kind, LobbyFields fields) {
    emit(to, talvok::build_lobby_message(kind, fields));
  }

  int watcher_count(const std::string& id) const {
    return static_cast<int>(std::count_if(watchers.begin(), watchers.end(),
                                          [&](const auto& w) { return w.second.match_id == id; }));
  }

  std::uint16_t newest_game(std::uint32_t stream) const {
    const auto found = games.find(stream);
    return found == games.end() || found->second.empty() ? 0 : found->second.rbegin()->first;
  }

  // Datagrams from the relay and the watchers.
  void take_datagram(const Address& from, std::string_view datagram) {
    SpectateHeader header;
    if (!talvok::read_spectate_header(datagram, header)) return;
    if (header.kind == SpectateKind::relay_chunk || header.kind == SpectateKind::relay_ticks) {
      take_upload(from, header, datagram);
    } else if (header.kind == SpectateKind::watcher_ack) {
      take_watcher_ack(from, header, datagram);
    }
  }

  void take_upload(const Address& from, const SpectateHeader& header, std::string_view datagram) {
    const bool fresh = games[header.stream_id].count(header.game) == 0;
    HeldGame& game = games[header.stream_id][header.game];
    if (header.kind == SpectateKind::relay_chunk) {
      take_chunk(game, datagram);
    } else {
      take_ticks(game, datagram);
    }
    if (fresh) offer_new_game(header.stream_id, header.game);
    const talvok::RelayAck ack{game.chunks_in_order(), static_cast<std::uint32_t>(game.ticks.size()), game.complete(),
                               static_cast<std::uint16_t>(watchers_of_stream(header.stream_id))};
    emit(from, talvok::relay_ack_datagram(header, ack));
  }

  static void take_chunk(HeldGame& game, std::string_view datagram) {
    talvok::ChunkPayload chunk;
    if (!talvok::read_chunk_payload(datagram, chunk) || chunk.count == 0 || chunk.index >= chunk.count) return;
    if (chunk.count > talvok::MAX_HEADER_CHUNKS) return;
    if (game.chunks.size() != chunk.count) {
      game.chunks.assign(chunk.count, {});
      game.present.assign(chunk.count, false);
    }
    game.chunks[chunk.index].assign(chunk.bytes);
    game.present[chunk.index] = true;
  }

  static void take_ticks(HeldGame& game, std::string_view datagram) {
    talvok::TicksPayload head;
    if (!talvok::read_ticks_payload(datagram, head)) return;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(head.rest.data());
    std::size_t at = 0;
    for (std::uint32_t j = 0; j < head.count; ++j) {
      talvok::SpectateTick tick;
      const std::size_t used = talvok::decode_tick(bytes + at, head.rest.size() - at, tick);
      if (used == 0) break;
      if (std::uint64_t{head.first} + j == game.ticks.size() && game.ticks.size() < talvok::MAX_GAME_TICKS) {
        game.ticks.emplace_back(head.rest.substr(at, used));
      }
      at += used;
    }
    if (head.final && game.ticks.size() >= head.final_ticks) {
      game.over = true;
      game.final_ticks = head.final_ticks;
    }
  }

  int watchers_of_stream(std::uint32_t stream) const {
    for (const auto& [id, listing] : listings) {
      if (talvok::stream_id_of(id) == stream) return watcher_count(id);
    }
    return 0;
  }

  void take_watcher_ack(const Address& from, const SpectateHeader& header, std::string_view datagram) {
    talvok::WatcherAck ack;
    const auto found = watchers.find(from);
    if (found == watchers.end() || !talvok::read_watcher_ack(datagram, ack)) return;
    Watcher& w = found->second;
    if (header.game != w.game) return;
    w.chunks_acked = std::max(w.chunks_acked, ack.chunks);
    w.ticks_acked = std::max(w.ticks_acked, ack.ticks);
  }

  // Lobby messages.
  void take_message(const Address& from, const LobbyMessage& message) {
    ++kinds[message.kind];
    const std::string id = talvok::get_field(message, "id");
    if (message.kind == "LIVE_LIST") {
      send_lives(from);
    } else if (message.kind == "MATCH_LIVE") {
      take_match_live(from, id, message);
    } else if (message.kind == "MATCH_LIVE_END") {
      if (const auto found = listings.find(id); found != listings.end()) found->second.ended = true;
    } else if (message.kind == "SPECTATE_JOIN") {
      take_join(from, id, message);
    } else if (message.kind == "SPECTATE_LEAVE") {
      watchers.erase(from);
    }
  }

  void send_lives(const Address& to) {
    LobbyFields rows;
    for (const auto& [id, listing] : listings) {
      if (listing.ended) continue;
      const LobbyMessage& m = listing.announcement;
      talvok::LiveMatch match;
      match.id = id;
      match.mode = talvok::get_field(m, "mode");
      for (int side = 0; side < 2; ++side) {
        const std::string n = std::to_string(side + 1);
        match.name[side] = talvok::get_field(m, "name" + n);
        match.rank_label[side] = talvok::get_field(m, "rank" + n);
        match.character[side] = talvok::get_field(m, "char" + n);
      }
      match.stage = talvok::field_int(m, "stage", 0);
      match.set = talvok::get_field(m, "set");
      match.watching = watcher_count(id);
      match.extra = newest_game(talvok::stream_id_of(id));
      rows.emplace_back("r" + std::to_string(rows.size()), talvok::live_row_text(match, talvok::get_field(m, "fp")));
    }
    reply(to, "LIVES", rows);
  }

  void take_match_live(const Address& from, const std::string& id, const LobbyMessage& message) {
    Listing& listing = listings[id];
    const bool set_changed = talvok::get_field(listing.announcement, "set") != talvok::get_field(message, "set");
    listing.announcement = message;
    reply(from, "LIVE_OK", {{"watching", std::to_string(watcher_count(id))}});
    // A new set score goes to the watchers at once; a broken-off match's every repeat does.
    if (!set_changed && talvok::get_field(message, "set") != "ABORTED") return;
    for (const auto& [address, w] : watchers) {
      if (w.match_id == id) send_spectating(address, w);
    }
  }

  void take_join(const Address& from, const std::string& id, const LobbyMessage& message) {
    const auto listing = listings.find(id);
    const std::uint32_t last = static_cast<std::uint32_t>(std::max(0, talvok::field_int(message, "game", 0)));
    const std::uint16_t newest = newest_game(talvok::stream_id_of(id));
    if (listing == listings.end()) {
      reply(from, "ERROR", {{"re", "SPECTATE_JOIN"}, {"reason", "No such live match."}});
      return;
    }
    if (listing->second.ended && newest <= last) {
      watchers.erase(from);
      const bool broken_off = talvok::get_field(listing->second.announcement, "set") == "ABORTED";
      reply(from, "ERROR", {{"re", "SPECTATE_JOIN"},
                            {"reason", broken_off ? "Match ended - opponent disconnected" : "The match has ended."}});
      return;
    }
    Watcher& w = watchers[from];
    if (w.match_id != id) w = Watcher{id};
    w.last_watched = std::max(w.last_watched, last);
    if (newest > w.last_watched && newest != w.game) assign_game(w, newest);
    send_spectating(from, w);
  }

  static void assign_game(Watcher& w, std::uint16_t game) {
    const std::uint32_t last = w.last_watched;
    w = Watcher{w.match_id, game, last};
  }

  // A new game goes at once to the match's watchers that wait for one.
  void offer_new_game(std::uint32_t stream, std::uint16_t game) {
    for (auto& [address, w] : watchers) {
      if (talvok::stream_id_of(w.match_id) != stream || game <= w.last_watched || w.game >= game) continue;
      if (w.game != 0 && w.game > w.last_watched) continue;  // still on its game: it asks again when done
      assign_game(w, game);
      send_spectating(address, w);
    }
  }

  void send_spectating(const Address& to, const Watcher& w) {
    const LobbyMessage& m = listings[w.match_id].announcement;
    LobbyFields fields{{"id", w.match_id}};
    if (w.game > 0) fields.emplace_back("game", std::to_string(w.game));
    fields.emplace_back("current", std::to_string(newest_game(talvok::stream_id_of(w.match_id))));
    fields.emplace_back("set", talvok::get_field(m, "set", "0-0"));
    fields.emplace_back("watching", std::to_string(watcher_count(w.match_id)));
    for (const char* key : {"mode", "name1", "name2", "rank1", "rank2", "char1", "char2"}) {
      fields.emplace_back(key, talvok::get_field(m, key));
    }
    reply(to, "SPECTATING", fields);
  }

  // Every pass: each watcher's game, header first, then ticks from what it acknowledged.
  void forward() {
    const std::int64_t now = clock_ms();
    for (auto& [address, w] : watchers) {
      if (w.game == 0) continue;
      const std::uint32_t stream = talvok::stream_id_of(w.match_id);
      const auto held = games.find(stream);
      if (held == games.end() || held->second.count(w.game) == 0) continue;
      forward_game(address, w, stream, held->second.at(w.game), now);
    }
  }

  void forward_game(const Address& to, Watcher& w, std::uint32_t stream, const HeldGame& game, std::int64_t now) {
    const SpectateHeader header{SpectateKind::watcher_chunk, stream, w.game};
    const bool resend_due = now - w.sent_at >= RESEND_MS;
    if (game.chunks.empty()) return;
    if (w.chunks_acked < game.chunks.size()) {
      if (!resend_due) return;
      const std::size_t end = std::min<std::size_t>(w.chunks_acked + CHUNKS_PER_PASS, game.chunks.size());
      for (std::size_t i = w.chunks_acked; i < end; ++i) {
        if (!game.present[i]) continue;
        emit(to, talvok::chunk_datagram(SpectateKind::watcher_chunk, header, static_cast<std::uint16_t>(i),
                                        static_cast<std::uint16_t>(game.chunks.size()), game.chunks[i]));
      }
      w.sent_at = now;
      return;
    }
    const auto held = static_cast<std::uint32_t>(game.ticks.size());
    const bool something_new = w.next_tick < held || (game.over && !w.final_sent);
    std::uint32_t first = 0;
    if (something_new) {
      first = std::max(w.ticks_acked, std::min(held, w.next_tick));
    } else if (resend_due && (w.ticks_acked < held || game.over)) {
      first = w.ticks_acked;  // the tail again, and the final flag until the watcher moves on
    } else {
      return;
    }
    std::string encoded;
    const std::uint32_t taken = talvok::take_tick_batch(game.ticks, first, encoded);
    talvok::TicksPayload head;
    head.first = first;
    head.count = static_cast<std::uint16_t>(taken);
    head.final = game.over && first + taken >= held;
    head.final_ticks = game.over ? game.final_ticks : 0;
    emit(to, talvok::ticks_datagram(SpectateKind::watcher_ticks, {SpectateKind::watcher_ticks, stream, w.game}, head,
                                    encoded, watcher_count(w.match_id)));
    w.sent_at = now;
    w.next_tick = first + taken;
    if (head.final) w.final_sent = true;
  }
};

StandInLobbyServer::StandInLobbyServer(StandInLine line) : state_(std::make_unique<State>()) {
  state_->line = line;
  state_->random.seed(line.seed);
  fd_ = test_support::open_loopback_udp(port_);
  fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL, 0) | O_NONBLOCK);
  state_->fd = fd_;
  thread_ = std::thread([this] { loop(); });
}

StandInLobbyServer::~StandInLobbyServer() {
  stop_ = true;
  thread_.join();
  ::close(fd_);
}

void StandInLobbyServer::loop() {
  char buffer[talvok::SPECTATE_DATAGRAM_CAPACITY];
  while (!stop_) {
    pollfd readable{fd_, POLLIN, 0};
    ::poll(&readable, 1, 1);
    std::lock_guard held(lock_);
    while (true) {
      sockaddr_in from{};
      socklen_t from_length = sizeof from;
      const ssize_t got = ::recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &from_length);
      if (got <= 0) break;
      if (state_->roll(state_->line.drop_percent)) continue;
      const Address sender{from.sin_addr.s_addr, ntohs(from.sin_port)};
      const std::string_view datagram(buffer, static_cast<std::size_t>(got));
      LobbyMessage message;
      if (datagram.substr(0, 4) == talvok::SPECTATE_MAGIC) {
        state_->take_datagram(sender, datagram);
      } else if (talvok::parse_lobby_message(datagram.data(), datagram.size(), message)) {
        state_->take_message(sender, message);
      }
    }
    state_->forward();
    state_->flush_delayed();
  }
}

int StandInLobbyServer::messages_of_kind(const std::string& kind) {
  std::lock_guard held(lock_);
  return state_->kinds[kind];
}

int StandInLobbyServer::watchers_of(const std::string& match_id) {
  std::lock_guard held(lock_);
  return state_->watcher_count(match_id);
}

int StandInLobbyServer::newest_game(const std::string& match_id) {
  std::lock_guard held(lock_);
  return state_->newest_game(talvok::stream_id_of(match_id));
}

}  // namespace test_support
