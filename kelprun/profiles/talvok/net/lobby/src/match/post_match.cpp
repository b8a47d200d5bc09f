// The post-match choices: the picks exchanged with the room and one decision agreed on.
#include "talvok/lobby/lobby_client.h"
#include "queries/member_card.h"

namespace talvok {

namespace {

// Collects each player's pick after a match and turns the picks into one decision.
// lobby_post_match_begin clears the picks and restarts the silence clocks; after that the step
// method runs once a frame, pumps the lobby, takes the local pick, looks for players who left or
// fell silent, decides, and fills the view. Two-player rooms compare my_pick with opponent_pick,
// while battle royale rooms gather four picks in slot_picks, with the host removing guests. The
// step returns UNDECIDED until there is an outcome.
constexpr int UNDECIDED = 0;
constexpr int REMATCH = 1;
constexpr int CHARACTER_SELECT = 2;
constexpr int BACK_TO_ROOM = 3;
constexpr int LEFT = 4;
constexpr int NO_ROOM = 5;
// Picks and decisions are two separate scales that share numbers. Picks run from 0 to 3 in the
// order of the labels, so pick 2 is the return to the room, while decision 2 is the character
// select.
constexpr int LEAVE_PICK = 3;
constexpr int ROOM_PICK = 2;
constexpr kelprun::i64 PICK_RESEND_MS = 300;
// Compared with a strict greater-than, so 4999 ms of silence still passes and 5000 ms does not.
constexpr long long PEER_SILENCE_MS = 4999;
constexpr kelprun::i64 ROYALE_GUEST_SILENCE_MS = 6001;

const char* decision_text(int decision) {
  return decision == REMATCH ? "rematch" : decision == CHARACTER_SELECT ? "character select" : "back to the room";
}

std::vector<std::string> choice_labels() {
  std::vector<std::string> labels;
  for (int choice = 0; choice < 4; ++choice) labels.emplace_back(post_match_choice_label(choice));
  return labels;
}

std::string format_label(int format) {
  return format >= 0 && format < static_cast<int>(FORMAT_NAMES.size()) ? std::string(FORMAT_NAMES[format]) : "";
}

}  // namespace

std::string_view post_match_choice_label(int choice) {
  static constexpr std::string_view LABELS[] = {"Rematch", "Character Select", "Return to Room", "Leave to Main Menu"};
  return choice >= 0 && choice < 4 ? LABELS[choice] : std::string_view();
}

// Must run before the first step of a new post-match screen: a pick left from the last match would
// block the new one, since take_local_pick accepts a pick only while my_pick is -1.
void LobbyClient::lobby_post_match_begin() {
  state.my_pick = -1;
  state.opponent_pick = -1;
  state.slot_picks.fill(-1);
  const LobbyTime t = now();
  // Restarted here so that time spent in the match does not count as silence.
  for (RoomMember& slot : state.slots) slot.last_heard = t;
  state.opponent.last_heard = t;
  state.last_pick_sent = 0;
}

// The first valid pick is final. The caller may pass -1 or repeat a pick in later frames without
// effect; a new pick goes out at once instead of waiting for the resend.
void LobbyClient::take_local_pick(int local_pick) {
  if (local_pick < 0 || local_pick > 3 || state.my_pick != -1) return;
  state.my_pick = local_pick;
  log("[lobby] post-match: picked " + std::string(post_match_choice_label(local_pick)));
  send_pick(local_pick);
}

int LobbyClient::lobby_post_match_step(int local_pick, PostMatchView& view) {
  lobby_lan_pump();
  lobby_tick();
  if (state.room_mode == 2) return royale_post_match_step(local_pick, view);
  take_local_pick(local_pick);
  // Repeated every 300 ms, also while my_pick is still -1, so one lost message does not leave the
  // other side without the pick.
  if (state.opponent.present && ms_since(state.last_pick_sent) >= PICK_RESEND_MS) send_pick(state.my_pick);
  int result = UNDECIDED;
  // Leaving is handled before any decision, so the other side's pick cannot hold this player in
  // the room.
  if (state.my_pick == LEAVE_PICK) {
    lobby_leave(true);
    close_lan_socket();
    result = LEFT;
  } else {
    if (state.opponent.present) {
      if (state.opponent_pick == LEAVE_PICK)
        lobby_peer_gone("left the room.");
      else if (socket_.ms_since_peer_heard() > PEER_SILENCE_MS)
        lobby_peer_gone("stopped answering.");
    }
    // Checked after the departures above, so a room or opponent dropped there gives NO_ROOM in the
    // same frame.
    result = state.room_role != 0 && state.opponent.present ? decide_one_to_one() : NO_ROOM;
  }
  fill_post_match_view(view);
  return result;
}

// Both picks decide; taken again in every frame the picks allow it.
int LobbyClient::decide_one_to_one() {
  // One vote for the room is enough, even if the other side has not picked: 2 and -1 go back to
  // the room. Otherwise both picks are needed: 0 and 0 give a rematch, 0 and 1 the character
  // select.
  int decision = UNDECIDED;
  if (state.my_pick == ROOM_PICK || state.opponent_pick == ROOM_PICK)
    decision = BACK_TO_ROOM;
  else if (state.my_pick == -1 || state.opponent_pick == -1)
    return UNDECIDED;
  else
    decision = state.my_pick == 0 && state.opponent_pick == 0 ? REMATCH : CHARACTER_SELECT;
  // Sent three times because the caller may stop stepping once it has a decision, which would end
  // the resends. An undecided player sends the room pick, so the other side reaches the same
  // decision.
  for (int i = 0; i < 3; ++i) send_pick(state.my_pick == -1 ? ROOM_PICK : state.my_pick);
  // A finished set starts again from 0-0 when play goes on. An unfinished set keeps its score, and
  // going back to the room leaves the finished score in place.
  if (decision != BACK_TO_ROOM && state.set_over) {
    state.host_wins = 0;
    state.joiner_wins = 0;
    state.set_over = false;
  }
  log(std::string("[lobby] post-match: ") + decision_text(decision) + ", set " + std::to_string(state.host_wins) +
      "-" + std::to_string(state.joiner_wins));
  return decision;
}

void LobbyClient::fill_post_match_view(PostMatchView& view) {
  view.my_card = my_card_view();
  view.other_card = opponent_card_view();
  view.my_card.ready = false;
  view.other_card.ready = false;
  view.format_text = format_label(state.room_format);
  const bool guest = state.room_role == 2;
  // The counts are stored by host and joiner and turned here to the local player's side: at host
  // 2, joiner 1, a guest sees 1 and 2.
  view.my_wins = guest ? state.joiner_wins : state.host_wins;
  view.other_wins = guest ? state.host_wins : state.joiner_wins;
  view.set_over = state.set_over;
  view.winner_name.clear();
  if (state.set_over) {
    view.winner_name = view.my_wins > view.other_wins ? tagged_name(profile.name, profile.player_tag)
                                                      : tagged_name(state.opponent.name, state.opponent.tag);
  }
  view.choice_labels = choice_labels();
  view.picked = state.my_pick;
  view.other_picked = state.opponent_pick;
  // A pending report hides the result text until report_pending is dropped.
  view.notice = state.report_pending ? "RANKED  Reporting the result to the lobby server..." : state.ranked_result_text;
  const std::string other = state.opponent.name.empty() ? "The other player" : state.opponent.name;
  if (state.my_pick == -1) {
    view.status_line = state.opponent_pick == -1
                           ? "What next?"
                           : other + " picked " + std::string(post_match_choice_label(state.opponent_pick)) + ".";
  } else {
    view.status_line = state.opponent_pick == -1 ? "Waiting for " + other + "..." : "";
  }
}

int LobbyClient::royale_post_match_step(int local_pick, PostMatchView& view) {
  take_local_pick(local_pick);
  const bool host = state.room_role == 1;
  // Guests repeat their picks here; the host shares its state through the roster when a decision
  // falls.
  if (state.room_role == 2 && ms_since(state.last_pick_sent) >= PICK_RESEND_MS) send_pick(state.my_pick);
  // The local pick is copied into the shared array, also as -1, so that decide_royale and the view
  // can read all four players from one place.
  if (state.my_slot >= 0 && state.my_slot < 4) state.slot_picks[static_cast<std::size_t>(state.my_slot)] = state.my_pick;
  int result = UNDECIDED;
  if (state.my_pick == LEAVE_PICK) {
    lobby_leave(true);
    close_lan_socket();
    result = LEFT;
  } else if (state.room_role == 0) {
    result = NO_ROOM;
  } else {
    if (host) {
      // Starts at 1 because slot 0 is the host's own.
      for (int slot = 1; slot < 4; ++slot) {
        const RoomMember& guest = state.slots[static_cast<std::size_t>(slot)];
        if (!guest.present) continue;
        if (state.slot_picks[static_cast<std::size_t>(slot)] == LEAVE_PICK)
          remove_royale_guest(slot, "left the room.");
        else if (ms_since(guest.last_heard) >= ROYALE_GUEST_SILENCE_MS)
          remove_royale_guest(slot, "stopped answering.");
      }
    }
    result = decide_royale();
  }
  fill_royale_post_match_view(view);
  return result;
}

// All four must be there and agree for a rematch; anyone back to the room takes all back.
int LobbyClient::decide_royale() {
  // Fewer than four players already means back to the room, whatever the picks are. With four
  // present, 0, 0, 0, 1 gives the character select, and 0, -1, 2, 0 goes back to the room without
  // waiting for the undecided player.
  bool any_room = royale_player_count() < 4;
  bool any_undecided = false;
  bool all_rematch = true;
  for (int pick : state.slot_picks) {
    any_room = any_room || pick == ROOM_PICK || pick == LEAVE_PICK;
    any_undecided = any_undecided || pick == -1;
    all_rematch = all_rematch && pick == 0;
  }
  int decision = BACK_TO_ROOM;
  if (!any_room) {
    if (any_undecided) return UNDECIDED;
    decision = all_rematch ? REMATCH : CHARACTER_SELECT;
  }
  // Repeated for the same reason as in a two-player room. A guest can speak only for its own pick,
  // while the host sends the roster.
  for (int i = 0; i < 3; ++i) {
    if (state.room_role == 2)
      send_pick(state.my_pick == -1 ? ROOM_PICK : state.my_pick);
    else
      send_roster();
  }
  if (decision != BACK_TO_ROOM && state.set_over) {
    state.slot_wins.fill(0);
    state.set_over = false;
  }
  log(std::string("[lobby] battle royale post-match: ") + decision_text(decision));
  return decision;
}

void LobbyClient::fill_royale_post_match_view(PostMatchView& view) {
  view.royale = true;
  view.my_slot = state.my_slot;
  view.winner_slot = state.set_winner;
  view.first_to = wins_needed(state.room_format);
  view.format_text = "[4P BATTLE ROYALE]  " + format_label(state.room_format);
  view.set_over = state.set_over;
  int waiting = 0;
  for (std::size_t slot = 0; slot < 4; ++slot) {
    FighterCardView& card = view.royale_cards[slot];
    if (static_cast<int>(slot) == state.my_slot) {
      card = my_card_view();
    } else {
      show_member(state.slots[slot], card);
      card.rank_label = state.slots[slot].rank;
    }
    card.host = slot == 0;
    view.royale_wins[slot] = state.slot_wins[slot];
    view.royale_choices[slot] = state.slot_picks[slot];
    // Counts the local player too, but the waiting line is built only after the local pick. Picks
    // of 0, -1, -1, 1 with all present read as waiting for 2.
    if (card.present && state.slot_picks[slot] == -1) ++waiting;
  }
  if (state.my_slot >= 0 && state.my_slot < 4) view.my_card = view.royale_cards[static_cast<std::size_t>(state.my_slot)];
  // set_winner keeps whatever winner the match gave, so it is checked before it is used as an
  // index.
  view.winner_name = state.set_over && state.set_winner >= 0 && state.set_winner < 4
                         ? view.royale_cards[static_cast<std::size_t>(state.set_winner)].name
                         : std::string();
  view.choice_labels = choice_labels();
  view.picked = state.my_pick;
  if (state.my_pick == -1)
    view.status_line = "What next? Rematch needs all four.";
  else
    view.status_line = waiting == 0 ? "" : "Waiting for " + std::to_string(waiting) + " player(s)...";
}

}  // namespace talvok
