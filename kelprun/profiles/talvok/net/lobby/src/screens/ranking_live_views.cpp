// The views of Ranking & Leaderboard, Live Matches and Live Spectate.
#include <algorithm>

#include "kelprun/saturating_numbers.h"
#include "screens/screen_parts.h"

namespace talvok {

namespace {

// The status text below spells out the same 20 as its total, so the two must be changed together.
constexpr kelprun::u32 BUFFERED_TICKS_SHOWN = 20;

BoardRow board_row(const LeaderboardRow& row) {
  // The values are matched by position, so their order has to follow the fields of BoardRow; the
  // row built by hand in ranking_view depends on the same order.
  return {row.position, row.name, row.tag, row.rank_label, row.sp, row.elo, row.wins, row.losses, row.present};
}

// An empty text is refused, which is what turns a score with one side absent, such as "2-", into
// "0 - 0".
bool all_digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "A - B" from a set score text of two numbers joined by "-"; "0 - 0" for any other text.
std::string set_score_text(const std::string& set) {
  // Only the first dash splits the text: "2-1" gives "2 - 1", while "2-1-0" leaves "1-0" as its
  // second part, fails the digit test and gives "0 - 0".
  const std::size_t dash = set.find('-');
  int a = 0, b = 0;
  if (dash != std::string::npos && all_digits(std::string_view(set).substr(0, dash)) &&
      all_digits(std::string_view(set).substr(dash + 1))) {
    a = kelprun::read_decimal(set.substr(0, dash));
    b = kelprun::read_decimal(set.substr(dash + 1));
  }
  return std::to_string(a) + " - " + std::to_string(b);
}

// Goes from the least known to the most: no word and no game yet, then a game whose chunks are
// arriving, and otherwise the wait for the next game.
std::string spectate_status_line(const WatchStatus& status) {
  if (!status.heard && status.wanted_game < 1) return "Connecting to the live match...";
  // The chunk count must be within 1 and the total before progress is shown. With game 2 wanted, 3
  // of 5 chunks in order and 35 ticks held, the line reads "Game 2 starting — buffering 20 / 20",
  // as the ticks are capped.
  if (status.wanted_game >= 1 && status.chunks_in_order >= 1 && status.chunks_in_order <= status.chunk_count) {
    return "Game " + std::to_string(status.wanted_game) + " starting — buffering " +
           std::to_string(std::min(status.ticks_held, BUFFERED_TICKS_SHOWN)) + " / 20";
  }
  return "Connecting to Live Match — Joining at Start of Next Game";
}

}  // namespace

void ranking_view(LobbyClient& client, LobbyScreenView& view) {
  const LobbyState& state = client.state;
  const PlayerProfile& profile = client.profile;
  view.type = 5;
  view.title = "ランキング";
  view.subtitle = "Ranking & Leaderboard";
  // An empty season name falls back to a fixed one, so the heading is not blank.
  view.season_text = state.season.empty() ? "Season 1" : state.season;
  view.row_labels = {"Refresh", "Back"};
  for (const LeaderboardRow& row : state.board_rows) view.board.push_back(board_row(row));
  view.ranked_players = state.board_players;
  BoardRow own = board_row(state.my_board_row);
  // Without a row of the player's own on the board, the figures of the local profile stand in,
  // with place 0 and marked as not filled.
  if (!state.my_board_row.present) {
    own = BoardRow{0, profile.name, profile.player_tag, profile.rank_label, profile.ranked_sp, profile.ranked_elo,
                   profile.ranked_wins, profile.ranked_losses, false};
  }
  view.my_place = own.place;
  view.my_name = own.name;
  view.my_tag = own.tag;
  view.my_rank = own.rank_label;
  view.my_sp = own.sp;
  view.my_sr = own.sr;
  view.my_wins = own.wins;
  view.my_losses = own.losses;
  view.my_filled = own.filled;
  view.my_card = client.my_card_view();
  // The card takes its wins and losses from the row chosen above, so the two cannot disagree on
  // the same screen.
  view.my_card.wins = own.wins;
  view.my_card.losses = own.losses;
  // Tested first, because without a known server the other lines would promise standings that are
  // not going to arrive.
  if (!state.server_known) {
    view.status_line = "LAN mode: the standings are kept by the lobby server (lobby_server=lan in talvok_profile.ini).";
  } else if (state.board_loaded) {
    view.status_line =
        std::to_string(state.board_players) + " ranked player(s) this season.  " + server_status_line(client);
  } else {
    // Once the server has been heard from, the standings are merely awaited; before that it counts
    // as not answering.
    view.status_line = state.server_heard ? "Asking the lobby server for the standings..." : "Lobby server: not answering";
  }
  view.help_text = "Play ranked from Online Versus > Ranked Match (FT2).";
  view.hints = {{"←→", "Move"}, {"×", "OK"}, {"□", "Refresh"}, {"○", "Back"}};
}

void live_list_view(LobbyClient& client, LobbyScreenView& view) {
  const LobbySystem& system = client.system();
  // Starts as false so that with no hook set the screen says it is waiting, instead of claiming
  // that no matches are on.
  bool fresh = false;
  if (system.live_matches) view.live_matches = system.live_matches(fresh);
  view.type = 6;
  view.subtitle = "Live Matches";
  view.row_labels = {"Back"};
  std::string host;
  kelprun::u32 port = 0;
  // Only the result counts here; host and port are filled because the call asks for them.
  if (!client.lobby_server_address(host, port)) {
    view.status_line = "No lobby server set";
  } else if (fresh) {
    const std::size_t n = view.live_matches.size();
    // One match takes the singular; 0 and 2 both take "matches".
    view.status_line = std::to_string(n) + (n == 1 ? " match" : " matches") + " on now";
  } else {
    view.status_line = "Asking the lobby server...";
  }
  view.help_text = fresh ? "No Ranked or public Casual sets are being played right now. Square asks again."
                         : "Waiting for the lobby server's list.";
  view.hints = {{"↑↓", "Move"}, {"×", "Spectate"}, {"□", "Refresh"}, {"○", "Back"}};
}

void live_spectate_view(LobbyClient& client, LobbyScreenView& view) {
  const LobbySystem& system = client.system();
  // Without the hook a default status is used, so the texts below need no test of their own.
  const WatchStatus status = system.spectate_status ? system.spectate_status() : WatchStatus{};
  view.type = 7;
  view.subtitle = "Live Spectate";
  view.watched_match = status;
  const std::string& first = status.match.name[0];
  const std::string& second = status.match.name[1];
  // A player without a name is shown by side: with both names empty and a set of "2-1" the line is
  // "Current Set: P1  2 - 1  P2".
  view.info_text = "Current Set: " + (first.empty() ? std::string("P1") : first) + "  " + set_score_text(status.set) +
                   "  " + (second.empty() ? std::string("P2") : second);
  view.status_line = spectate_status_line(status);
  // A wanted game below 1 means that none has been settled yet, so no game number is promised.
  view.help_text = status.wanted_game < 1 ? "Asking the lobby server for the match."
                                          : "You will see game " + std::to_string(status.wanted_game) +
                                                " from its first frame, a moment behind the players.";
  view.hints = {{"○", "Leave"}};
}

}  // namespace talvok
