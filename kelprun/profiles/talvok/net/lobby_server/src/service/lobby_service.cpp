/*
 * Takes each datagram from a client or relay and appends whatever should be sent in answer to a
 * list the caller transmits. LobbyServiceState::handle sorts spectate datagrams from lobby
 * messages, finds the message's handler by its kind, and charges the replies to the sender's
 * budget. The handlers share the player store, rooms and ranked state, and answer through reply,
 * send_to and refuse. LobbyService is the outer shell that owns this state and passes calls on to
 * it.
 */
#include "talvok/lobby_server/lobby_service.h"

#include <array>

#include "service/reply_text.h"
#include "service/service_state.h"
#include "service/token_check.h"
#include "talvok/lobby_wire/hex_text.h"
#include "talvok/lobby_wire/spectate_datagram.h"

namespace talvok {

namespace {

using Handler = void (LobbyServiceState::*)(Request&);

// Listed rooms, queued players and unreported matches are dropped this long after they were
// last kept alive.
constexpr kelprun::u64 EXPIRY_SWEEP_MS = 1000;

}  // namespace

// Members initialise in the order of their declaration, not of this list, so those built from
// options_ must be declared after it. Rooms and ranked play come from the options when given
// there, else from this state's own.
LobbyServiceState::LobbyServiceState(PlayerStore& store, ServiceOptions options)
    : spectating(WatchLimits{}, options.live),
      store_(store),
      options_(std::move(options)),
      budget_(options_.replies_per_second, options_.reply_burst),
      failed_joins_(options_.failed_joins_per_minute),
      rooms_(options_.rooms != nullptr ? *options_.rooms : own_rooms_),
      ranked_(options_.ranked != nullptr ? *options_.ranked : own_ranked_) {}

void LobbyServiceState::handle(const UdpEndpoint& from, std::string_view bytes, kelprun::u64 now_ms,
                               std::vector<OutDatagram>& out) {
  if (bytes.size() > LOBBY_DATAGRAM_CAPACITY) {
    ++counters.ignored;
    return;
  }
  // A relay's uploads and a watcher's acknowledgements: answered only with an acknowledgement
  // no longer than the upload, to the match's own relay, so they pass outside the reply budget.
  if (bytes.starts_with(SPECTATE_MAGIC)) {
    // The caller's list may already hold datagrams, so only those added from here on are counted.
    const std::size_t first_reply = out.size();
    if (spectating.take_datagram(from, bytes, now_ms, out)) {
      ++counters.spectate_datagrams;
    } else {
      ++counters.ignored;
    }
    counters.replies += out.size() - first_reply;
    return;
  }
  LobbyMessage message;
  if (!parse_lobby_message(bytes.data(), bytes.size(), message)) {
    ++counters.ignored;
    return;
  }
  static const std::map<std::string, Handler, std::less<>> HANDLERS = {
      {"REGISTER", &LobbyServiceState::on_register},
      {"LEADERBOARD", &LobbyServiceState::on_leaderboard},
      {"HOST", &LobbyServiceState::on_host},
      {"UNHOST", &LobbyServiceState::on_unhost},
      {"LIST", &LobbyServiceState::on_list},
      {"JOIN", &LobbyServiceState::on_join},
      {"RANKED_QUEUE", &LobbyServiceState::on_ranked_queue},
      {"RANKED_UNQUEUE", &LobbyServiceState::on_ranked_unqueue},
      {"RANKED_REPORT", &LobbyServiceState::on_ranked_report},
      {"LIVE_LIST", &LobbyServiceState::on_spectating},
      {"MATCH_LIVE", &LobbyServiceState::on_spectating},
      {"MATCH_LIVE_END", &LobbyServiceState::on_spectating},
      {"SPECTATE_JOIN", &LobbyServiceState::on_spectating},
      {"SPECTATE_LEAVE", &LobbyServiceState::on_spectating},
  };
  // Unknown kinds are dropped without an answer and before the budget is touched, so they create
  // no bucket for the sender.
  const auto handler = HANDLERS.find(message.kind);
  if (handler == HANDLERS.end()) {
    ++counters.ignored;
    return;
  }
  ++counters.requests;
  // One reply left is enough to run the handler; the real cost is taken afterwards. A sender with
  // 1 left whose LIST yields 3 ROOMS replies ends at -2 and is not answered again until refilled
  // to 1.
  if (!budget_.has_room(from, now_ms)) {
    ++counters.over_budget;
    return;
  }
  // Expiry has no timer here: it runs ahead of a request that passed the budget, at most once per
  // EXPIRY_SWEEP_MS, so the handler below sees the swept state.
  if (now_ms >= last_expiry_ms_ + EXPIRY_SWEEP_MS) {
    expire(now_ms);
    last_expiry_ms_ = now_ms;
  }
  const std::size_t first_reply = out.size();
  Request request{message, from, now_ms, out};
  (this->*handler->second)(request);
  int to_sender = 0;
  for (std::size_t i = first_reply; i < out.size(); ++i) {
    // Datagrams to others, such as an INTRO to a host or a MATCHED to a partner, are not charged
    // to the sender, though counters.replies includes them.
    if (out[i].to == from) ++to_sender;
  }
  budget_.spend(from, to_sender);
  counters.replies += out.size() - first_reply;
}

void LobbyServiceState::reply(Request& request, std::string_view kind, LobbyFields fields) {
  request.out.push_back(OutDatagram{request.from, reply_text(request.message, kind, std::move(fields))});
}

// For a player who did not send this request, so no "t" is echoed. The server name stays empty
// when that player queued on this very server.
void LobbyServiceState::send_to(Request& request, const QueuedPlayer& to, std::string_view kind,
                                const LobbyFields& fields) {
  request.out.push_back(OutDatagram{to.pub, build_lobby_message(kind, fields),
                                    to.server == options_.server_id ? std::string() : to.server});
}

void LobbyServiceState::refuse(Request& request, std::string_view reason) {
  ++counters.errors;
  reply(request, "ERROR", {{"re", request.message.kind}, {"reason", std::string(reason)}});
}

void LobbyServiceState::on_spectating(Request& request) {
  spectating.take_message(request.from, request.message, request.now_ms, request.out);
}

// On null the ERROR has already been queued, so callers just return. The uuid's form is checked
// before the store is asked, and a malformed uuid gets the same answer as an unknown one.
const PlayerRecord* LobbyServiceState::owner_of_request(Request& request) {
  const std::string uuid = get_field(request.message, "uuid");
  const PlayerRecord* player = is_hex_of_length(uuid, 32) ? store_.find(uuid) : nullptr;
  if (player == nullptr) {
    refuse(request, "This player is not registered yet.");
    return nullptr;
  }
  if (!token_matches(*player, get_field(request.message, "token"))) {
    refuse(request, "The identity token does not match this player.");
    return nullptr;
  }
  return player;
}

// The tag is only seen to be free, not reserved: another server may take it before the record is
// put, which is why keep_under_name tries again. An empty result means all 10000 tags of the name
// are held.
std::string LobbyServiceState::new_tag(const std::string& name) {
  for (int attempt = 0; attempt < 64; ++attempt) {
    std::array<char, 8> digits{};
    std::snprintf(digits.data(), digits.size(), "%04u", static_cast<unsigned>(options_.random() % 10000));
    if (!store_.tag_taken(name, digits.data())) return digits.data();
  }
  // Random draws may miss when few tags are left: with 9900 held, 64 draws all fail about half the
  // time. This scan then finds any free one.
  for (int number = 0; number < 10000; ++number) {
    std::array<char, 8> digits{};
    std::snprintf(digits.data(), digits.size(), "%04d", number);
    if (!store_.tag_taken(name, digits.data())) return digits.data();
  }
  return {};
}

// Eight hex digits, the same length on_ranked_report cuts a reported id to; a longer id would no
// longer be found there.
std::string LobbyServiceState::new_match_id() {
  while (true) {
    std::array<char, 12> digits{};
    std::snprintf(digits.data(), digits.size(), "%08x", static_cast<unsigned>(options_.random() & 0xFFFFFFFFu));
    if (!ranked_.match(digits.data())) return digits.data();
  }
}

LobbyService::LobbyService(PlayerStore& store, ServiceOptions options)
    : state_(std::make_unique<LobbyServiceState>(store, std::move(options))) {}

// Defaulted here because unique_ptr needs the complete LobbyServiceState to delete it.
LobbyService::~LobbyService() = default;

void LobbyService::handle(const UdpEndpoint& from, std::string_view bytes, kelprun::u64 now_ms,
                          std::vector<OutDatagram>& out) {
  state_->handle(from, bytes, now_ms, out);
}

// Sends on what is due to watchers without any incoming datagram, so these replies are counted
// here rather than in handle.
void LobbyService::pass(kelprun::u64 now_ms, std::vector<OutDatagram>& out) {
  const std::size_t first = out.size();
  state_->spectating.forward(now_ms, out);
  state_->counters.replies += out.size() - first;
}

bool LobbyService::forwarding() const { return state_->spectating.forwarding(); }

const ServiceCounters& LobbyService::counters() const { return state_->counters; }

}  // namespace talvok
