#pragma once
#include "talvok/overlay/overlay_layer.h"

// The small drawn marks of the nameplates: the PC emblem, the rank badge and the link badge.
namespace talvok {

// The PC emblem of a player with a lobby card, in units of u, at (x, y).
void draw_nameplate_emblem(const OverlaySurface& s, double u, int x, int y);
// The diamond rank badge of half-size q centred at (cx, cy) in colour c; marks its rows.
void draw_rank_badge(const OverlaySurface& s, double cx, double cy, double q, double d, u32 c);
// The link's state badge of size g at (x, y): 0 no figures, 1 good, 2 warn, 3 bad.
void draw_connection_badge(const OverlaySurface& s, float x, float y, float g, int state);

}  // namespace talvok
