#pragma once
#include <string>
#include <vector>

#include "talvok/canvas/canvas.h"
#include "talvok/menu_pages/lobby_views.h"

// The lobby's full-screen pictures over a still of the game (pixels 0x??RRGGBB of any size,
// null for none): each fills `out` with the 480 x 272 canvas, alpha bytes cleared, and returns
// true; false, with `out` untouched, when the handheld's system font cannot draw.
namespace talvok {

// The screen the view's type names, with the on-screen keyboard over it when that is open.
bool lobby_screen(const LobbyScreenView& view, const u32* pixels, int width, int height, std::vector<u32>& out);
// A one-line banner at the top (waiting for the host, an unstable link).
bool draw_banner(const std::string& text, const u32* pixels, int width, int height, std::vector<u32>& out);
// The "MATCH ENDED" notice after a broken online match, with the seconds left to continue.
bool draw_match_ended(const std::string& message, int seconds_left, const u32* pixels, int width, int height,
                      std::vector<u32>& out);
// The post-match screen: the two-player result or the battle royale's standings.
bool draw_post_match(const PostMatchView& view, const u32* pixels, int width, int height, std::vector<u32>& out);

}  // namespace talvok
