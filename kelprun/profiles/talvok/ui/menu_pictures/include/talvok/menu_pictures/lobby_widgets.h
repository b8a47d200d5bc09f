#pragma once
#include <string>

#include "talvok/canvas/canvas.h"

// The lobby's small widgets: badges, the fighter's face and name plate, the ping bars and the
// speech callout.
namespace talvok {

// The text on a one-pixel-cornered badge of the background colour; returns its width.
int draw_badge(Canvas& canvas, int x, int y, const std::string& text, u32 background, u32 colour, float scale);
// "RANKED" in gold for the mode text "RANKED", else "CASUAL" in blue; returns the width.
int draw_mode_badge(Canvas& canvas, int x, int y, const std::string& mode, float scale);
// The rank ("UNRANKED" when empty) on its ladder colour; returns the width.
int draw_rank_badge(Canvas& canvas, int x, int y, const std::string& rank, float scale);
// The fighter's face in a gold frame, size x size (the list's first face for an unknown code);
// a dark square without faces or with a face outside its sheet.
void draw_face(Canvas& canvas, const std::string& code, int x, int y, int size);
// The fighter's name plate 1:1 on a light ground; nothing without one inside its sheet.
void draw_face_plate(Canvas& canvas, const std::string& code, int x, int y);
// Four signal bars lit by the ping (negative: none lit).
void draw_ping_bars(Canvas& canvas, int x, int y, int ping_ms);
// A speech bubble whose point sits just above (px, py), its box kept on the canvas.
void draw_callout(Canvas& canvas, int px, int py, const std::string& text);

}  // namespace talvok
