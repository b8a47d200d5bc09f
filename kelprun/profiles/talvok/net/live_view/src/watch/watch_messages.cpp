// The lobby server's answers to a watcher: "SPECTATING", "ERROR" and the live list.
#include <algorithm>

#include "talvok/live_view/live_view_state.h"

namespace talvok {

namespace {

// A key that is present but empty still overwrites; only an absent one keeps the old text.
void keep_if_given(const LobbyMessage& message, std::string_view key, std::string& into) {
  if (message.fields.count(std::string(key)) != 0) into = get_field(message, key);
}

}  // namespace

// Takes the answer to a join, and ignores one for a match other than the one being watched.
void SpectateState::take_spectating(const LobbyMessage& message) {
  if (!watch_.watching || get_field(message, "id") != watch_.match_id) return;
  watch_.heard_at = now();
  const kelprun::i32 given = field_int(message, "game", 0);
  const kelprun::u32 game = given > 0 ? static_cast<kelprun::u32>(given) : 0;
  // While a game is showing only a later one replaces it: with game 3 on the screen, 4 is taken
  // and 2 is not. Before showing, any game above last_watched will do, even a lower one than
  // wanted.
  if (game > 0 && game > watch_.last_watched && game != watch_.wanted_game &&
      (!watch_.showing || game > watch_.wanted_game)) {
    if (watch_.wanted_game == 0) {
      log("[spectate] joined live match " + watch_.match_id + ": waiting for game " + std::to_string(game) +
          " (game " + get_field(message, "current") + " is the newest)");
    }
    watch_.wanted_game = game;
    watch_.showing = false;
    // The server hears of the new game on the next pass, through an acknowledgement of zeros.
    watch_.ack_sent_at = 0;
  }
  keep_if_given(message, "set", watch_.set);
  // The word stays in the score, so the flag keeps repeated answers from handling the abort again.
  if (watch_.set == "ABORTED" && !watch_.abort_noted) {
    watch_.abort_noted = true;
    watch_.end_message = "Match ended - opponent disconnected";
    watch_.match_ended = true;
    log("[spectate] " + watch_.end_message);
    // With no game showing the watch ends here. Otherwise the shown game may play out, and
    // spectate_game_watched ends it.
    if (!watch_.showing) {
      end_watching();
      return;
    }
  }
  // The present count is the fallback, so an answer without the field does not reset it.
  watch_.watchers = static_cast<kelprun::u32>(std::max(0, field_int(message, "watching", static_cast<int>(watch_.watchers))));
  keep_if_given(message, "mode", watch_.match.mode);
  for (int side = 0; side < 2; ++side) {
    const std::string n = std::to_string(side + 1);
    keep_if_given(message, "name" + n, watch_.match.name[side]);
    keep_if_given(message, "rank" + n, watch_.match.rank_label[side]);
    keep_if_given(message, "char" + n, watch_.match.character[side]);
  }
  watch_.match.set = watch_.set;
}

void SpectateState::take_error(const LobbyMessage& message) {
  if (!watch_.watching || get_field(message, "re") != "SPECTATE_JOIN") return;
  // The message of an abort is kept, since the refusal that may follow it would say less.
  if (!watch_.abort_noted) watch_.end_message = get_field(message, "reason", "The match has ended.");
  // The join is repeated during a game, so a refusal can come in the middle of one; the end then
  // waits until the game was watched.
  if (watch_.showing) {
    if (!watch_.match_ended) log("[spectate] " + watch_.end_message + " (after the game on the screen)");
    watch_.match_ended = true;
    return;
  }
  log("[spectate] " + watch_.end_message);
  end_watching();
}

void SpectateState::take_lives(const LobbyMessage& message) {
  // The new list replaces the old one whole, so matches that are gone disappear, and an answer
  // without rows empties it.
  live_list_ = read_live_rows(message, our_fingerprint_);
  list_received_ = true;
  list_received_at_ = now();
}

}  // namespace talvok
