// The title menu's mailbox: the game's menu scripts write "PML" (local battle) or "LNO"
// (online versus) and wait; the host opens its screen and answers 1 (go on) or 2 (back).
#include <string>

#include "kelprun/format.h"
#include "kelprun/guest_memory.h"
#include "local_context.h"
#include "players/players_internal.h"
#include "talvok/game_state/versus_screens.h"

namespace talvok::local_players_detail {

namespace {

using kelprun::u32;

constexpr u32 kLocalCode = 0x004C4D50;   // "PML"
constexpr u32 kOnlineCode = 0x004F4E4C;  // "LNO"
constexpr u32 kRoyaleSelection = 14;

void first_frame_of_choice(LocalPlayers& lp, bool online) {
  lp.menu_choice_handled = true;
  ++lp.chosen_count;
  lp.answer = 0;
  lp.active = false;
  local_context::log_line(std::string("[local] ") + (online ? "オンライン対戦" : "ローカル対戦") + " chosen (frame " +
                          std::to_string(local_context::frame()) + ")");
  if (!local_context::window_open()) {
    set_players_from_screen({4, -1, -1, -1});
  } else if (online) {
    lp.lobby_wanted = true;
  } else {
    lp.assignment_wanted = true;
  }
}

// An online battle royale's hand-over turns the title menu's selection into the royale's.
void select_royale(kelprun::GuestMemory& memory, LocalPlayers& lp) {
  if (lp.royale_next && lp.answer == 1) {
    if (const auto record = screen_work_record(memory, kTitleMenuTask, kTitleRecordBytes)) {
      const u32 old = title_selection_code(memory, *record);
      set_title_selection_code(memory, *record, kRoyaleSelection);
      local_context::log_line("[local] online Battle Royale: selection code " + kelprun::format_hex32(old) + " -> " +
                              kelprun::format_hex32(kRoyaleSelection));
    }
  }
  if (screen_pointer_readable(memory)) lp.royale_next = false;
}

}  // namespace

void title_mailbox_frame(kelprun::GuestMemory& memory) {
  LocalPlayers& lp = local_players();
  const auto word = title_mailbox(memory);
  if (!word || (*word != kLocalCode && *word != kOnlineCode)) {
    lp.menu_choice_handled = false;
    return;
  }
  if (!lp.menu_choice_handled) first_frame_of_choice(lp, *word == kOnlineCode);
  if (lp.answer == 0) return;
  select_royale(memory, lp);
  write_title_mailbox(memory, static_cast<u32>(lp.answer));
  lp.answer = 0;
  lp.menu_choice_handled = false;
}

}  // namespace talvok::local_players_detail
