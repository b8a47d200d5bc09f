// The fighter cards of the online and post-match screens.
#include "talvok/lobby/lobby_client.h"
#include "queries/member_card.h"

namespace talvok {

namespace {

// Builds one card from the local profile and one from what the room knows of the opponent, both
// read from the shared room state at the moment of the call. Wins and losses are stored by host
// and joiner, so each builder turns them by the local role. A chat bubble lasts 4 seconds: a text
// said at second 10 is gone at second 14.
constexpr LobbyTime CHAT_SHOWN_NS = 4'000'000'000ull;

std::string shown_chat(const std::string& text, LobbyTime said, LobbyTime now) {
  return !text.empty() && now - said < CHAT_SHOWN_NS ? text : std::string();
}

}  // namespace

FighterCardView LobbyClient::my_card_view() {
  FighterCardView card;
  card.present = true;
  card.name = profile.name;
  card.title = title_text(profile);
  card.fighter = profile.icon;
  card.comment = profile.comment;
  card.rank_label = profile.rank_label;
  card.tag = profile.player_tag;
  card.connection = connection_kind();
  const bool guest = state.room_role == 2;
  card.wins = guest ? state.joiner_wins : state.host_wins;
  // One player's losses are the other's wins; no separate count is kept.
  card.losses = guest ? state.host_wins : state.joiner_wins;
  card.ready = state.my_ready;
  card.host = state.room_role == 1;
  // -1 stands for no ping, since there is none to oneself.
  card.ping_ms = -1;
  card.chat_bubble = shown_chat(state.chat_text, state.chat_time, now());
  return card;
}

FighterCardView LobbyClient::opponent_card_view() const {
  const RoomMember& other = state.opponent;
  FighterCardView card;
  show_member(other, card);
  card.comment = other.comment;
  card.connection = other.conn;
  card.rank_label = other.rank.empty() ? "UNRANKED" : other.rank;
  const bool guest = state.room_role == 2;
  card.wins = guest ? state.host_wins : state.joiner_wins;
  card.losses = guest ? state.joiner_wins : state.host_wins;
  card.ready = state.opponent_ready;
  // The opponent is the host exactly when the local player is the guest.
  card.host = guest;
  card.ping_ms = state.opponent_ping;
  card.chat_bubble = shown_chat(other.chat_text, other.chat_time, now());
  return card;
}

}  // namespace talvok
