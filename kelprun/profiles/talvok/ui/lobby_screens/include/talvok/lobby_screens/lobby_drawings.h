#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "talvok/canvas/canvas.h"
#include "talvok/menu_pages/lobby_views.h"

// The lobby's screens and their parts, each a pure drawing of a view on the canvas.
namespace talvok {

// The lobby's background picture dimmed, with the title bar of the view's heading and title.
void draw_lobby_backdrop(Canvas& canvas, const LobbyScreenView& view);
// A menu page built from the view (Online Versus and its sub-menus); with the card preview
// the player's own fighter card sits where the notes would.
void draw_lobby_menu_screen(Canvas& canvas, const LobbyScreenView& view, bool card_preview);
void draw_room_list_screen(Canvas& canvas, const LobbyScreenView& view);
void draw_lobby_message_screen(Canvas& canvas, const LobbyScreenView& view);
// A 1v1 room, or the battle royale's when the view's royale is set.
void draw_room_screen(Canvas& canvas, const LobbyScreenView& view);
void draw_royale_room_screen(Canvas& canvas, const LobbyScreenView& view);
void draw_live_list_screen(Canvas& canvas, const LobbyScreenView& view);
void draw_live_match_screen(Canvas& canvas, const LobbyScreenView& view);
void draw_ranking_screen(Canvas& canvas, const LobbyScreenView& view);
// The on-screen keyboard over what the canvas holds.
void draw_text_entry(Canvas& canvas, const TextEntryView& entry);

// The large card; `show_status` adds the record, ping and ready strip; an absent card shows
// `empty_text` and "...".
void draw_fighter_card(Canvas& canvas, int x, int y, int w, int h, const FighterCardView& card, bool show_status,
                       const std::string& empty_text);
// A battle-royale slot's card (slot 0-3).
void draw_royale_slot_card(Canvas& canvas, int x, int y, int w, int h, const FighterCardView& card, int slot,
                           bool is_you);

// The band behind a result title, tinted once the set is over.
void draw_result_title_band(Canvas& canvas, int y, int h, bool set_over);
void draw_royale_results(Canvas& canvas, const PostMatchView& post);

// The monotonic clock (nanoseconds) the live match's dots follow; the steady clock unless set.
void set_lobby_clock(std::function<std::uint64_t()> clock);

}  // namespace talvok
