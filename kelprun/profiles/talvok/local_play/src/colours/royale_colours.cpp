/*
 * Lets the rows of the team screen pick colours and carries the picks into the game's memory for
 * the slots this machine plays. The before-call entry notes when the screen's script runs and sets
 * a fighter's colour at creation; the frame function drops picks outside versus, rewrites the
 * player entries, then reads the screen and the button. Both work on the record from
 * royale_colours(), where index n is the row, the entry and the fighter alike. A pick is stored as
 * asked and cut to the character's own colour count only when it is written or viewed.
 */
#include "talvok/local_play/royale_colours.h"

#include <algorithm>
#include <string>

#include "kelprun/runtime.h"
#include "local_context.h"
#include "talvok/ctrl/controller.h"
#include "talvok/game_state/fighter_setup.h"
#include "talvok/game_state/game_state.h"
#include "talvok/game_state/pad_words.h"
#include "talvok/game_state/versus_screens.h"
#include "talvok/input/psp_buttons.h"
#include "talvok/local_play/local_play_hooks.h"
#include "talvok_guest_addresses.h"

namespace talvok {

using kelprun::i32;
using kelprun::u32;
using local_context::log_line;

namespace {

// Caps the last row's count, and stands in for a row whose count is 0.
constexpr u32 kMostRowColours = 4;

bool& full_models() {
  // Kept apart from the RoyaleColours record, so reset_royale_colours() leaves this switch as it
  // was set.
  static bool on = true;
  return on;
}

std::string frame_text() { return " (frame " + std::to_string(local_context::frame()) + ")"; }

bool valid_character(std::optional<i32> c) { return c && *c >= 1 && *c <= 96; }

// A character's colour count; 0 where it cannot be read.
u32 colour_count(const kelprun::GuestMemory& memory, i32 character) {
  return character_colour_count(memory, character).value_or(0);
}

// The colour of the chosen index the character has: its last one when it has fewer.
u32 colour_for(u32 count, u32 chosen) { return std::min(count == 0 ? 0 : count - 1, chosen); }

void write_entries(kelprun::GuestMemory& memory, const RoyaleColours& rc) {
  const u32 mask = local_slot_mask();
  for (u32 n = 0; n < 4; ++n) {
    const auto character = entry_character(memory, n);
    const auto current = entry_colour(memory, n);
    if (((mask >> n) & 1) == 0 || !valid_character(character) || !current) continue;
    const u32 colour = colour_for(colour_count(memory, *character), rc.chosen[n]);
    // This runs every frame, so an entry that already has its colour is neither written nor logged
    // again.
    if (colour == *current) continue;
    set_entry_colour(memory, n, colour);
    log_line("[royale colors] setup record " + std::to_string(n) + " (character " + std::to_string(*character) +
             "): Color " + std::to_string(colour + 1) + frame_text());
  }
}

// For rows 0 to 2 the word is taken as the count itself; for row 3 it is a character number whose
// count is looked up and capped at 4. No value means the word could not be read, which the caller
// treats differently from a count of 0.
std::optional<i32> row_count(const kelprun::GuestMemory& memory, u32 row) {
  const auto word = royale_row_word(memory, row);
  if (!word) return std::nullopt;
  if (row < 3) return static_cast<i32>(*word);
  const i32 character = static_cast<i32>(*word);
  if (!valid_character(character)) return 0;
  return static_cast<i32>(std::min(colour_count(memory, character), kMostRowColours));
}

// The team screen read: shown, each row's count, the row edited. False when its script is
// not loaded.
bool read_team_screen(const kelprun::GuestMemory& memory, RoyaleColours& rc, u32 record) {
  // The inlined before-call test reads this flag, so script fetches are watched only after a frame
  // has found the script loaded.
  rc.screen_pattern = team_screen_script_loaded(memory);
  if (!rc.screen_pattern) return false;
  // A loaded script alone does not mean a visible screen: it must also have run recently, and
  // object slot 0 must be free. True is still returned, but the row stays at the -1 set by the
  // frame function, so no press counts.
  if (!local_context::within(rc.screen_script_frame, 2) || object_slot(memory, 0).in_use) return true;
  rc.screen_shown = true;
  for (u32 row = 0; row < 4; ++row) {
    const auto count = row_count(memory, row);
    // An unreadable row keeps its last count, and only changes are logged.
    if (!count || *count == rc.counts[row]) continue;
    rc.counts[row] = *count;
    log_line("[royale colors] row " + std::to_string(row) + ": " + std::to_string(*count) + " colours" + frame_text());
  }
  const i32 row = select_row(memory, record);
  rc.row = row >= 0 && row < 4 ? row : -1;
  return true;
}

// Needs rc.row in 0 to 3, which the caller checks. The old pick is cut to the row's range before
// stepping, so with 2 colours a leftover pick of 3 counts as 1 and moves on to 0. A negative count
// becomes 0, and fewer than 2 colours leave nothing to cycle.
void cycle_colour(RoyaleColours& rc) {
  const std::size_t row = static_cast<std::size_t>(rc.row);
  const u32 count = rc.counts[row] == 0 ? kMostRowColours : static_cast<u32>(std::max(rc.counts[row], 0));
  if (count < 2) return;
  rc.chosen[row] = (std::min(count - 1, rc.chosen[row]) + 1) % count;
  // From the first press on, picks are applied to every local slot, including rows still at index
  // 0.
  rc.colors_on = true;
  log_line("[royale colors] row " + std::to_string(row) + ": Color " + std::to_string(rc.chosen[row] + 1) + " of " +
           std::to_string(count) + frame_text());
}

void fighter_created(kelprun::GuestMemory& memory, RoyaleColours& rc, u32 fighter, u32 record) {
  const auto character = setup_character(memory, record);
  // The range test comes first, since the fighter number is then used as a shift and as an index
  // into the picks.
  if (fighter > 3 || ((local_slot_mask() >> fighter) & 1) == 0 || !valid_character(character)) return;
  const u32 count = colour_count(memory, *character);
  const u32 colour = colour_for(count, rc.chosen[fighter]);
  set_setup_colour(memory, record, colour);
  // The entry is set along with the setup record, so the two agree and the next frame's pass finds
  // nothing to change.
  set_entry_colour(memory, fighter, colour);
  std::string line = "[royale colors] fighter " + std::to_string(fighter) + " (character " + std::to_string(*character) +
                     "): Color " + std::to_string(colour + 1);
  // With 2 colours and a pick of 3, the line ends with "Color 2 (it has 2, Color 4 asked)".
  if (colour != rc.chosen[fighter]) {
    line += " (it has " + std::to_string(count) + ", Color " + std::to_string(rc.chosen[fighter] + 1) + " asked)";
  }
  log_line(line);
}

}  // namespace

void reset_royale_colours() { royale_colours() = RoyaleColours{}; }

void set_royale_full_models(bool on) { full_models() = on; }
bool royale_full_models() { return full_models(); }

bool royale_versus(const kelprun::GuestMemory& memory) {
  return battle_mode(memory) == kVersusMode && battle_royale(memory);
}

void royale_colours_watch_call(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, u32 pc) {
  RoyaleColours& rc = royale_colours();
  if (pc == TALVOK_GUEST_SEQ_FETCH2) {
    if (rc.screen_pattern && in_team_screen_script(ctx.words[kelprun::AllegrexContext::kT0])) {
      rc.screen_script_frame = local_context::frame();
    }
  } else if (pc == TALVOK_GUEST_CREATE_FIGHTER) {
    // Runs before the creation call itself, with its first two arguments as the fighter number and
    // its setup record's address.
    if (rc.colors_on && full_models() && royale_versus(runtime.memory)) {
      fighter_created(runtime.memory, rc, ctx.a0(), ctx.a1());
    }
  }
}

void local_colours_frame(kelprun::Runtime& runtime) {
  kelprun::GuestMemory& memory = runtime.memory;
  RoyaleColours& rc = royale_colours();
  // Leaving versus clears the picks even when full models are off, so this comes before the checks
  // that return early.
  if (battle_mode(memory) != kVersusMode) {
    if (rc.colors_on) log_line("[royale colors] out of versus: the colours are let go");
    rc.colors_on = false;
    rc.chosen = {};
  }
  // Cleared each frame, so that any early return below leaves the view showing no screen and no
  // row.
  rc.screen_shown = false;
  rc.row = -1;
  if (!royale_versus(memory) || !full_models()) return;
  const bool routine = pad_routine_running();
  // Entries are written before the button is read, so a colour picked in this frame reaches them
  // in the next pass. Nothing is written or read while the pad routine runs.
  if (rc.colors_on && !routine) write_entries(memory, rc);
  if (routine) return;
  const auto record = screen_work_record(memory, kSelectScreenTask, kSelectRecordBytes);
  if (!record || !read_team_screen(memory, rc, *record)) return;
  if (rc.row >= 0 && (first_pad_pressed(memory) & kPspTriangle) != 0) cycle_colour(rc);
}

RoyaleColoursView local_colours_view() {
  const RoyaleColours& rc = royale_colours();
  RoyaleColoursView view{rc.screen_shown, rc.row, {}, rc.counts};
  for (std::size_t n = 0; n < 4; ++n) {
    // Without a known count the pick is shown as stored; with a count of 2, a pick of 3 shows as
    // index 1.
    view.colour[n] = rc.counts[n] <= 0 ? rc.chosen[n] : colour_for(static_cast<u32>(rc.counts[n]), rc.chosen[n]);
  }
  return view;
}

}  // namespace talvok
