/*
 * Builds fixed sample views from a few shared helpers: card() and base_view() fill the common
 * parts, and each screen's function then overrides what makes its case different. Some samples
 * stand on others, the chat on the room and the keyboard on the room list, so a change to the
 * lower one alters both. The values reach the golden pictures, so changing a text or number here
 * can mean new goldens. Nothing depends on time or chance, and the functions are inline so that
 * several sources can include them.
 */
#pragma once
#include <string>
#include <vector>

#include "talvok/menu_pages/lobby_views.h"

// Full views of every lobby screen and of both post-match layouts, as a lobby in use fills them.
namespace talvok::lobby_samples {

// A fully filled card. The name, fighter and rank vary by argument, and an empty rank gives a card
// without a rank label. The rest is the same for each card, so callers that need a contrast
// overwrite fields such as `ready` or `ping_ms` afterwards.
inline FighterCardView card(const std::string& name, const std::string& fighter, const std::string& rank) {
  FighterCardView c;
  c.present = true;
  c.name = name;
  c.title = "Storm Caller";
  c.fighter = fighter;
  c.comment = "Looking for long sets tonight, any stage is fine.";
  c.rank_label = rank;
  c.wins = 12;
  c.losses = 7;
  c.ping_ms = 48;
  c.ready = true;
  c.tag = "KR7";
  return c;
}

inline std::vector<HintPair> lobby_hints() {
  return {{"\xE2\x86\x91\xE2\x86\x93", "Move"}, {"\xC3\x97", "Select"}, {"\xE2\x97\x8B", "Back"}};
}

// `type` picks the screen: 0 menu, 1 room list, 2 fighter card, 3 room, 4 message, 5 ranking, 6
// live list, 7 live match. Both room samples use 3 and differ by `royale`.
inline LobbyScreenView base_view(int type, const std::string& subtitle) {
  LobbyScreenView v;
  v.type = type;
  v.title = "\xE3\x82\xAA\xE3\x83\xB3\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\xB3";
  v.subtitle = subtitle;
  v.hints = lobby_hints();
  v.my_card = card("Aleksa", "la0", "CAPTAIN");
  return v;
}

inline LobbyScreenView menu_view() {
  LobbyScreenView v = base_view(0, "Online Versus");
  v.row_labels = {"Search Rooms", "Create Room", "Join by Code", "Ranked", "Live Spectate", "Fighter Card"};
  // Values pair with labels by index, so the empty strings keep "Season 3" beside "Ranked", which
  // is also the selected row.
  v.row_values = {"", "", "", "Season 3", "", ""};
  v.selected_row = 3;
  v.status_line = "Connected to the lobby";
  v.help_text = "Play sets against players online. Ranked sets move you up the season's ladder.";
  v.status_detail = "12 players online";
  return v;
}

inline LobbyScreenView card_menu_view() {
  LobbyScreenView v = base_view(2, "Fighter Card");
  v.row_labels = {"Display name", "Fighter", "Title", "Comment"};
  v.row_values = {"Aleksa", "Laixoa", "Storm Caller", "Looking for long sets"};
  v.selected_row = 1;
  v.help_text = "Others see this card in rooms and on the leaderboard.";
  return v;
}

inline LobbyScreenView room_list_view() {
  LobbyScreenView v = base_view(1, "Search Rooms");
  v.status_line = "6 rooms";
  // One tag for each pass of the loop below, so the two counts must change together. The empty one
  // gives a room without a mode tag.
  const char* tags[] = {"[1v1]", "[2v2 TAG]", "[4P BATTLE ROYALE]", "", "[1v1]", "[1v1]"};
  for (int i = 0; i < 6; ++i) {
    RoomRow r;
    r.room_name = "Room number " + std::to_string(i + 1) + " with a long name";
    r.host_name = "Host" + std::to_string(i);
    r.host_fighter = i % 2 ? "shn" : "vlr";
    r.format_text = "First to 3";
    // Rooms 1 and 4 are full with 2 of 2 players; the others wait with one. Room 2 is the royale
    // room, so it shows 1 of 4.
    r.waiting = i % 3 != 1;
    r.status_text = r.waiting ? "Waiting" : "Full";
    // Gives 30, 90, 150, -1, 270 and 330, so the list covers quick and slow links and one room
    // without a usable time.
    r.ping_ms = i == 3 ? -1 : 30 + 60 * i;
    r.mode_tag = tags[i];
    r.royale = i == 2;
    r.players = r.waiting ? 1 : 2;
    r.max_players = r.royale ? 4 : 2;
    v.rooms.push_back(r);
  }
  v.row_labels = {"Refresh", "Back"};
  // Past the two labels, so the rooms count as rows too and the selection falls on one of them.
  v.selected_row = 4;
  v.status_detail = "The list is a few seconds old";
  return v;
}

inline LobbyScreenView room_view() {
  LobbyScreenView v = base_view(3, "Room");
  v.format_text = "First to 3";
  v.room_code = "QX7K2M";
  v.info_text = "Stage: random";
  v.other_card = card("Borin", "vlr", "");
  // My own card keeps the ready mark and 48 ms from card(), so the two sides of the room show
  // different states.
  v.other_card.ready = false;
  v.other_card.ping_ms = 130;
  v.other_card.host = true;
  v.other_card.chat_bubble = "Good luck!";
  v.status_line = "Both players ready? Press START";
  v.status_detail = "The host picks the stage";
  return v;
}

inline LobbyScreenView chat_view() {
  LobbyScreenView v = room_view();
  v.chat_open = true;
  v.chat_choices = {"Hello!", "Good luck!", "Good game!", "One more?", "Thanks!", "Wait a moment", "Ready!",
                    "See you"};
  v.chat_cursor = 2;
  return v;
}

inline LobbyScreenView royale_room_view() {
  LobbyScreenView v = base_view(3, "Room");
  v.royale = true;
  v.format_text = "[4P BATTLE ROYALE]  First to 3";
  v.room_code = "ROY4LE";
  v.royale_cards[0] = card("Aleksa", "la0", "CAPTAIN");
  v.royale_cards[1] = card("Borin", "vlr", "ACADEMY");
  v.royale_cards[1].ready = false;
  // Slot 2 is skipped on purpose of the sample's layout: it keeps its default card, so an empty
  // seat is drawn between filled ones.
  v.royale_cards[3] = card("Dana", "shn", "");
  v.my_slot = 1;
  for (int i = 0; i < 14; ++i) {
    v.chat_log.push_back({i % 5 - 1, "Line " + std::to_string(i + 1) + " of the room's chat"});
  }
  v.status_line = "Waiting for players";
  v.status_detail = "The host starts when all are ready";
  return v;
}

inline LobbyScreenView message_view() {
  LobbyScreenView v = base_view(4, "Connecting");
  v.status_line = "Connecting to the lobby server. This can take a few seconds on a slow link.";
  // A hex escape takes in every hex digit that follows it, so the space after the last one is
  // needed to end it; a letter such as "a" there would become part of the escape.
  v.help_text = "Press \xE2\x97\x8B to stop.";
  return v;
}

inline LobbyScreenView ranking_view() {
  LobbyScreenView v = base_view(5, "Ranking & Leaderboard");
  v.season_text = "Season 3";
  v.ranked_players = 412;
  v.my_rank = "CAPTAIN";
  v.my_place = 2;
  v.my_tag = "KR7";
  v.my_sp = 1840;
  v.my_sr = 1712;
  v.my_wins = 31;
  v.my_losses = 12;
  v.row_labels = {"Find Set", "Back"};
  v.help_text = "Standings update after every ranked set.";
  v.status_line = "Season ends in 12 days";
  const char* ranks[] = {"VELDRANOX", "CAPTAIN", "HEAD CAPTAIN", "LIEUTENANT", "3RD SEAT", "ACADEMY"};
  for (int i = 0; i < 12; ++i) {
    BoardRow r;
    r.place = i + 1;
    // The second row is the player's own: its name, tag, place 2 and rank "CAPTAIN" agree with the
    // `my_` fields above.
    r.name = i == 1 ? "Aleksa" : "Player" + std::to_string(i + 1);
    // Rows 0, 3, 6 and 9 have no tag; the others get one from the index, such as "T2".
    r.tag = i == 1 ? "KR7" : (i % 3 ? "T" + std::to_string(i) : "");
    r.rank_label = ranks[i % 6];
    r.sp = 2000 - 40 * i;
    r.sr = 1800 - 20 * i;
    v.board.push_back(r);
  }
  return v;
}

inline LiveMatch live(int i) {
  LiveMatch m;
  m.mode = i % 2 ? "CASUAL" : "RANKED";
  // The six matches of the list read 0-1, 1-2, 2-1, 0-2, 1-1 and 2-2.
  m.set = std::to_string(i % 3) + "-" + std::to_string(1 + i % 2);
  // Match 2 has no right-hand name, odd matches have no right-hand rank, and match 3 is the
  // incompatible one, so the gaps fall on different rows.
  m.name = {"Left" + std::to_string(i), i == 2 ? "" : "Right player " + std::to_string(i)};
  m.rank_label = {"CAPTAIN", i % 2 ? "" : "ACADEMY"};
  m.character = {"la0", "shn"};
  m.watching = 3 * i;
  m.compatible = i != 3;
  return m;
}

inline LobbyScreenView live_list_view() {
  LobbyScreenView v = base_view(6, "Live Spectate");
  v.status_line = "6 live";
  for (int i = 0; i < 6; ++i) v.live_matches.push_back(live(i));
  v.row_labels = {"Refresh", "Back"};
  v.selected_row = 4;
  v.status_detail = "Matches run a moment behind";
  return v;
}

inline LobbyScreenView live_match_view() {
  LobbyScreenView v = base_view(7, "Live Spectate");
  v.watched_match.match = live(0);
  v.watched_match.match.name[1] = "";
  v.watched_match.match.watching = 0;
  v.status_line = "Joining the match";
  v.info_text = "Spectators see the match a moment late";
  v.help_text = "Press \xE2\x97\x8B to stop watching";
  return v;
}

inline LobbyScreenView keyboard_view() {
  LobbyScreenView v = room_list_view();
  // A reference into `v`, so the lines below fill the view that is returned.
  TextEntryView& e = v.text_entry;
  e.active = true;
  e.label = "Room code";
  e.text = "QX7K2M";
  // The text already has six characters, so the entry is shown full.
  e.max_length = 6;
  e.key_rows = {{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"}, {"K", "L", "M", "N", "O", "P", "Q", "R", "S", "T"},
                {"U", "V", "W", "X", "Y", "Z", "-", "_", ".", "!"}, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"},
                {"SHIFT", "SPACE", "BACKSPACE", "CONFIRM"}};
  e.cursor_row = 4;
  e.cursor_column = 4;
  e.fixed_case = true;
  return v;
}

inline PostMatchView post_match_view(bool chosen) {
  PostMatchView p;
  p.my_card = card("Aleksa", "la0", "CAPTAIN");
  p.other_card = card("Borin", "vlr", "ACADEMY");
  p.format_text = "You won the match";
  p.winner_name = "Aleksa";
  p.my_wins = 2;
  p.other_wins = 1;
  p.set_over = chosen;
  p.choice_labels = {"Rematch", "Character select", "Back to the room", "Leave"};
  p.cursor = 1;
  // -1 stands for no choice yet. When chosen, 0 is "Rematch" while the cursor rests on 1, so the
  // two marks can be told apart; the other player's 2 is "Back to the room", as the notice says.
  p.picked = chosen ? 0 : -1;
  p.other_picked = 2;
  p.notice = chosen ? "Borin wants to go back to the room" : "";
  p.status_line = "What next?";
  p.replay_status = chosen ? "Replay saved" : "Save replay";
  return p;
}

inline PostMatchView royale_results_view() {
  PostMatchView p;
  p.royale = true;
  p.set_over = false;
  p.status_line = "Waiting for the others";
  p.choice_labels = {"Rematch", "Character select", "Back to the room", "Leave"};
  p.cursor = 0;
  p.picked = 1;
  p.royale_cards[0] = card("Aleksa", "la0", "CAPTAIN");
  p.royale_cards[1] = card("Borin", "vlr", "");
  p.royale_cards[2] = card("Cyra", "shn", "LIEUTENANT");
  // Slots 1 and 2 tie at 3 wins, so `winner_slot` has to name the winner. All counts are below
  // `first_to`, which fits `set_over` being false.
  p.royale_wins = {2, 3, 3, 0};
  // Indexes into the choice labels, with -1 for slot 1, which has not chosen. Slot 0 is the
  // player's own and repeats `picked`. Slot 3 has a choice but keeps its default card.
  p.royale_choices = {1, -1, 0, 3};
  p.my_slot = 0;
  p.winner_slot = 2;
  p.first_to = 7;
  return p;
}

}  // namespace talvok::lobby_samples
