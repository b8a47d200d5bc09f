// Fuzzed bytes as the views a lobby peer fills (texts, counts, slots, wins, pings, places):
// every screen type, the keyboard and both post-match layouts drawn from them, in the system
// font. Every output pixel's alpha byte is 0.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kelprun/env.h"
#include "support/fuzz_reader.h"
#include "support/pgf_builder.h"
#include "talvok/canvas/canvas_text_state.h"
#include "talvok/lobby_screens/lobby_pictures.h"

namespace {

using namespace talvok;

// One byte gives the length, taken modulo 48, so a text has 0 to 47 bytes: a byte of 50 gives two
// characters. The bytes go in unfiltered, so broken UTF-8 and embedded zero bytes reach the
// drawing code too.
std::string text_of(FuzzReader& in) {
  std::string s;
  for (std::uint32_t n = in.byte() % 48; n > 0; --n) s.push_back(static_cast<char>(in.byte()));
  return s;
}

// No range is applied here, so rows, cursors, pings and slots get whatever number the input holds,
// related or not to the lists they point into.
std::int32_t number_of(FuzzReader& in) { return static_cast<std::int32_t>(in.word()); }

// The order of the reads decides which input bytes land in which field. Moving or adding a read
// changes what an already saved input draws.
FighterCardView card_of(FuzzReader& in) {
  FighterCardView card;
  card.present = in.byte() & 1;
  card.name = text_of(in);
  card.title = text_of(in);
  card.fighter = text_of(in);
  card.comment = text_of(in);
  card.rank_label = text_of(in);
  card.wins = number_of(in);
  card.losses = number_of(in);
  card.ping_ms = number_of(in);
  card.ready = in.byte() & 1;
  card.host = in.byte() & 1;
  card.chat_bubble = text_of(in);
  card.tag = text_of(in);
  return card;
}

// Each list takes its length from one byte with a small modulus, which bounds the work of a run
// however long the input is. Counts, cursors and selected rows are read independently, so a cursor
// can point past its list.
LobbyScreenView view_of(FuzzReader& in) {
  LobbyScreenView v;
  v.title = text_of(in);
  v.subtitle = text_of(in);
  v.help_text = text_of(in);
  for (std::uint32_t n = in.byte() % 8; n > 0; --n) v.row_labels.push_back(text_of(in));
  // The values have a count of their own, so there can be more or fewer of them than labels.
  for (std::uint32_t n = in.byte() % 8; n > 0; --n) v.row_values.push_back(text_of(in));
  v.selected_row = number_of(in);
  for (std::uint32_t n = in.byte() % 9; n > 0; --n) {
    RoomRow room;
    room.room_name = text_of(in);
    room.host_fighter = text_of(in);
    room.format_text = text_of(in);
    room.status_text = text_of(in);
    room.ping_ms = number_of(in);
    room.mode_tag = text_of(in);
    room.royale = in.byte() & 1;
    room.players = number_of(in);
    room.max_players = number_of(in);
    v.rooms.push_back(room);
  }
  v.my_card = card_of(in);
  v.other_card = card_of(in);
  v.format_text = text_of(in);
  v.room_code = text_of(in);
  v.status_line = text_of(in);
  v.status_detail = text_of(in);
  v.info_text = text_of(in);
  v.chat_open = in.byte() & 1;
  for (std::uint32_t n = in.byte() % 12; n > 0; --n) v.chat_choices.push_back(text_of(in));
  v.chat_cursor = number_of(in);
  TextEntryView& entry = v.text_entry;
  entry.active = in.byte() & 1;
  entry.label = text_of(in);
  entry.text = text_of(in);
  entry.max_length = in.word();
  // Key rows are built one by one with their own lengths, 0 to 11 keys, so the keyboard can be
  // ragged, have empty rows or have no row at all.
  for (std::uint32_t r = in.byte() % 7; r > 0; --r) {
    entry.key_rows.emplace_back();
    for (std::uint32_t c = in.byte() % 12; c > 0; --c) entry.key_rows.back().push_back(text_of(in));
  }
  entry.cursor_row = number_of(in);
  entry.cursor_column = number_of(in);
  entry.shifted = in.byte() & 1;
  entry.fixed_case = in.byte() & 1;
  v.my_place = number_of(in);
  v.my_tag = text_of(in);
  v.my_rank = text_of(in);
  for (std::uint32_t n = in.byte() % 16; n > 0; --n) {
    BoardRow row;
    row.place = number_of(in);
    row.name = text_of(in);
    row.tag = text_of(in);
    row.rank_label = text_of(in);
    row.sp = number_of(in);
    row.sr = number_of(in);
    v.board.push_back(row);
  }
  for (std::uint32_t n = in.byte() % 8; n > 0; --n) {
    LiveMatch match;
    match.mode = text_of(in);
    match.set = text_of(in);
    // A braced list evaluates its items from left to right, so the first text read belongs to
    // player 0. Plain function arguments would leave that order open, and one input could then
    // draw differently between builds.
    match.name = {text_of(in), text_of(in)};
    match.rank_label = {text_of(in), text_of(in)};
    match.character = {text_of(in), text_of(in)};
    match.watching = number_of(in);
    match.compatible = in.byte() & 1;
    v.live_matches.push_back(match);
  }
  v.watched_match.match.set = text_of(in);
  v.watched_match.match.watching = number_of(in);
  v.royale = in.byte() & 1;
  for (FighterCardView& card : v.royale_cards) card = card_of(in);
  v.my_slot = number_of(in);
  for (std::uint32_t n = in.byte() % 20; n > 0; --n) v.chat_log.push_back({number_of(in), text_of(in)});
  return v;
}

// Cards, row labels and royale cards are copied from the view instead of being read again; the
// rest continues from where the reader stands. The royale flag is left to the caller, which draws
// both layouts from one result.
PostMatchView post_of(FuzzReader& in, const LobbyScreenView& v) {
  PostMatchView p;
  p.my_card = v.my_card;
  p.other_card = v.other_card;
  p.format_text = text_of(in);
  p.winner_name = text_of(in);
  p.status_line = text_of(in);
  p.my_wins = number_of(in);
  p.other_wins = number_of(in);
  p.set_over = in.byte() & 1;
  p.choice_labels = v.row_labels;
  p.cursor = number_of(in);
  p.picked = number_of(in);
  p.other_picked = number_of(in);
  p.notice = text_of(in);
  p.replay_status = in.byte() & 1 ? "Save replay" : "Replay saved";
  p.royale_cards = v.royale_cards;
  for (auto& w : p.royale_wins) w = number_of(in);
  for (auto& c : p.royale_choices) c = number_of(in);
  p.my_slot = number_of(in);
  p.winner_slot = number_of(in);
  p.first_to = number_of(in);
  return p;
}

// Stops the run on a picture of the wrong size or on a pixel whose top byte is set. The size is
// tested first, since an empty vector would pass the loop.
void check_cleared(const std::vector<u32>& out) {
  if (out.size() != Canvas::kPixels) std::abort();
  for (const u32 pixel : out) {
    if ((pixel >> 24) != 0) std::abort();
  }
}

}  // namespace

// The fuzzer calls this once before the first input, so the font setting is in place before any
// text is drawn.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kelprun::env_default("FONTCONFIG_FILE", TALVOK_PINNED_FONTS);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Built on the first input and kept for the whole process: building it again for each input
  // would be slow, and the canvas code is handed a pointer to it.
  static const PgfFont font = [] {
    const std::string file = test_support::build_pgf(test_support::menu_page_pgf_spec());
    PgfFont f;
    if (!parse_pgf(f, {reinterpret_cast<const u8*>(file.data()), file.size()})) std::abort();
    return f;
  }();
  use_canvas_pgf_font(&font);
  FuzzReader in{data, size};
  // The view must be read first: the post-match data takes the bytes after it and copies parts of
  // it.
  LobbyScreenView view = view_of(in);
  const PostMatchView post = post_of(in, view);
  std::vector<u32> out;
  // Only the type changes between the calls, so all nine screens draw the same data. With a font
  // installed, a false result counts as a failure.
  for (int type = 0; type <= 8; ++type) {
    view.type = type;
    if (!lobby_screen(view, nullptr, 0, 0, out)) std::abort();
    check_cleared(out);
  }
  for (const bool royale : {false, true}) {
    PostMatchView layout = post;
    layout.royale = royale;
    if (!draw_post_match(layout, nullptr, 0, 0, out)) std::abort();
    check_cleared(out);
  }
  return 0;
}
