// The room screen's views: a one-to-one (1v1 or Tag Team) room and a battle royale room.
#include <algorithm>

#include "screens/screen_parts.h"

namespace talvok {

namespace {

// Four seconds in nanoseconds, the unit of client.now(), against which the age of a message is
// measured.
constexpr LobbyTime CHAT_SHOWN_NS = 4'000'000'000ull;

// Zero rounds adds nothing, leaving the format name to stand alone.
std::string rounds_part(int rounds) { return rounds != 0 ? ", rounds: " + rounds_text(rounds) : std::string(); }

std::string room_title(LobbyClient& client) {
  const LobbyState& state = client.state;
  // A guest sees the room under its host's name. That is slot 0 in a battle royale and the one
  // opponent in the other modes.
  if (state.room_role == 2) return (state.room_mode == 2 ? state.slots[0].name : state.opponent.name) + "'s Room";
  return client.room_display_name();
}

std::vector<HintPair> room_hints(const LobbyState& state, bool format_hint, std::string_view chat_label) {
  if (state.quick_chat_open) return {{"↑↓", "Choose"}, {"×", "Send"}, {"○", "Close"}};
  // The label can be a plain "Ready" here because both callers ask for the format hint only while
  // the player is not ready.
  if (format_hint) return {{"×", "Ready"}, {"←→", "Format"}, {"△", std::string(chat_label)}, {"○", "Leave"}};
  return {{"×", state.my_ready ? "Not ready" : "Ready"}, {"△", std::string(chat_label)}, {"○", "Leave"}};
}

void fill_chooser(const LobbyState& state, LobbyScreenView& view) {
  view.chat_open = state.quick_chat_open;
  // The phrases are copied into the view along with the cursor, even when the chooser is closed.
  view.chat_choices.assign(QUICK_CHAT.begin(), QUICK_CHAT.end());
  view.chat_cursor = state.quick_chat_cursor;
}

std::string one_to_one_set_line(LobbyClient& client) {
  const LobbyState& state = client.state;
  const bool guest = state.room_role == 2;
  // Wins are stored by host and joiner, not by viewer, so a guest swaps them: host 1 and joiner 2
  // read as "2 - 1" for the guest and "1 - 2" for the host.
  const int mine = guest ? state.joiner_wins : state.host_wins;
  const int theirs = guest ? state.host_wins : state.joiner_wins;
  // Tested before the opponent's presence, so the result stays on screen even if the opponent has
  // left.
  if (state.set_over) {
    const std::string& winner = mine > theirs ? client.profile.name : state.opponent.name;
    return winner + " wins the set " + std::to_string(std::max(mine, theirs)) + "-" +
           std::to_string(std::min(mine, theirs)) + "! Ready up for a new set.";
  }
  // No score is shown until a game of the set has been won.
  if (!state.opponent.present || mine + theirs < 1) return {};
  // A need of zero or less stands for a set without an end. With 3 needed, a score of 1 to 0 reads
  // "Set: 1 - 0  (first to 3)".
  const int needed = wins_needed(state.room_format);
  return "Set: " + std::to_string(mine) + " - " + std::to_string(theirs) +
         (needed > 0 ? "  (first to " + std::to_string(needed) + ")" : std::string("  (endless)"));
}

std::string one_to_one_status(LobbyClient& client) {
  const LobbyState& state = client.state;
  if (state.opponent.present) {
    if (state.my_ready && state.opponent_ready) return "Both ready! Starting...";
    if (state.my_ready) return "Waiting for " + state.opponent.name + "...";
    // Also shown when only the opponent is ready, since the player's own press is then what is
    // awaited.
    return "Press × when you are ready.";
  }
  // The code is shown only for a private room, where the challenger has to be given it.
  if (state.room_private) return "Waiting for a challenger. Room code: " + state.room_code;
  return "Waiting for a challenger...";
}

// Builds one of the four battle royale cards: the player's own from the profile, the others from
// what the room knows of that slot. An empty slot keeps the default card apart from its host mark
// and wins.
FighterCardView slot_card(LobbyClient& client, int slot) {
  const LobbyState& state = client.state;
  const auto index = static_cast<std::size_t>(slot);
  FighterCardView card;
  if (slot == state.my_slot) {
    card = client.my_card_view();
    card.losses = 0;
    // Slot 0 is the host, who has no ping to itself, hence -1; a guest reaches the host as peer 0.
    card.ping_ms = slot == 0 ? -1 : client.socket().peer_ping_ms(0);
  } else {
    const RoomMember& member = state.slots[index];
    card.present = member.present;
    if (member.present) {
      card.name = member.name;
      card.title = member.title;
      card.fighter = member.icon;
      card.comment = member.comment;
      card.tag = member.tag;
      card.connection = member.conn;
      card.rank_label = member.rank.empty() ? "UNRANKED" : member.rank;
      card.ready = member.ready;
      const bool fresh_chat = !member.chat_text.empty() && client.now() - member.chat_time < CHAT_SHOWN_NS;
      // Once the message is four seconds old the bubble is emptied, though the member still holds
      // the text.
      card.chat_bubble = fresh_chat ? member.chat_text : std::string();
      if (state.my_slot == 0) {
        // The host's peers start at 0 with slot 1, so slot 3 is peer 2. A guest measures only the
        // host and shows -1 for the other guests.
        card.ping_ms = client.socket().peer_ping_ms(slot - 1);
      } else {
        card.ping_ms = slot == 0 ? client.socket().peer_ping_ms(0) : -1;
      }
    }
  }
  card.host = slot == 0;
  card.wins = state.slot_wins[index];
  return card;
}

std::string royale_set_line(LobbyClient& client) {
  const LobbyState& state = client.state;
  // The winner is used as an index below, so a value outside 0 to 3 must not pass; the line then
  // falls back to the leader.
  if (state.set_over && state.set_winner >= 0 && state.set_winner < 4) {
    // The player's own name comes from the profile, as slot_card does for the player's own card,
    // and not from the slot table.
    const std::string& name = state.set_winner == state.my_slot
                                  ? client.profile.name
                                  : state.slots[static_cast<std::size_t>(state.set_winner)].name;
    return "Set won by " + name + "! Ready up for a new set.";
  }
  // Only the highest count is shown: wins of 1, 3, 0 and 2 with 5 needed give "Set: leader 3 of 5
  // wins".
  const int leader = *std::max_element(state.slot_wins.begin(), state.slot_wins.end());
  if (leader < 1) return {};
  const int needed = wins_needed(state.room_format);
  return "Set: leader " + std::to_string(leader) +
         (needed > 0 ? " of " + std::to_string(needed) + " wins" : std::string(" wins (endless)"));
}

std::string royale_status(LobbyClient& client) {
  const LobbyState& state = client.state;
  if (state.go_pending) return "All four ready! Starting...";
  const int present = client.royale_player_count();
  // Readiness is not mentioned before the room is full, since auto_ready too waits for four.
  if (present < 4) {
    return "Waiting for players (" + std::to_string(present) + "/4)" +
           (state.room_private ? ". Room code: " + state.room_code : std::string("..."));
  }
  // The player's own ready is counted here and the own slot skipped in the loop, so it cannot
  // count twice. With the player and two others ready the count is "3/4".
  int ready = state.my_ready ? 1 : 0;
  for (int slot = 0; slot < 4; ++slot) {
    const RoomMember& member = state.slots[static_cast<std::size_t>(slot)];
    if (slot != state.my_slot && member.present && member.ready) ++ready;
  }
  const std::string count = std::to_string(ready) + "/4";
  return state.my_ready ? "Ready " + count + ": waiting for the others..."
                        : "Press × when you are ready (" + count + " ready).";
}

}  // namespace

void room_view(LobbyClient& client, LobbyScreenView& view) {
  const LobbyState& state = client.state;
  const bool ranked = state.ranked_matched;
  view.type = 3;
  // A ranked match hides the room's name and code, as its players were paired by the queue and did
  // not pick a room.
  view.subtitle = ranked ? "Ranked Match" : room_title(client);
  view.room_name = view.subtitle;
  view.room_code = ranked ? std::string() : state.room_code;
  view.format_text = std::string(ranked ? "RANKED, " : "") + std::string(format_name(state.room_format)) +
                     rounds_part(state.room_rounds);
  view.my_card = client.my_card_view();
  view.other_card = client.opponent_card_view();
  view.info_text = one_to_one_set_line(client);
  view.status_line = one_to_one_status(client);
  // The chooser is filled from the same state that room_hints reads, so the hints change to
  // Choose, Send and Close when it opens.
  fill_chooser(state, view);
  const bool format_hint = state.room_role == 1 && !state.my_ready && !state.opponent_ready;
  view.hints = room_hints(state, format_hint, "Quick chat (1-8)");
}

void royale_room_view(LobbyClient& client, LobbyScreenView& view) {
  const LobbyState& state = client.state;
  view.type = 3;
  view.royale = true;
  view.my_slot = state.my_slot;
  view.subtitle = room_title(client);
  view.room_name = view.subtitle;
  view.room_code = state.room_code;
  view.format_text = "[4P BATTLE ROYALE]  " + std::string(format_name(state.room_format)) + rounds_part(state.room_rounds);
  for (int slot = 0; slot < 4; ++slot) view.royale_cards[static_cast<std::size_t>(slot)] = slot_card(client, slot);
  for (const ChatLine& line : state.chat_log) {
    // A negative slot marks a line without a speaker, shown as bare text; other lines begin with
    // the name, as in "Name: text".
    view.chat_log.push_back({line.slot, line.slot < 0 ? line.text : line.name + ": " + line.text});
  }
  view.info_text = royale_set_line(client);
  view.status_line = royale_status(client);
  fill_chooser(state, view);
  view.hints = room_hints(state, state.room_role == 1 && !state.my_ready, "Chat (1-8)");
}

}  // namespace talvok
