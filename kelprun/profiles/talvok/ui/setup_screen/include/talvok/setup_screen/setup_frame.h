#pragma once
#include <string>
#include <vector>

#include "talvok/canvas/canvas.h"
#include "talvok/setup_screen/setup_screen_model.h"

namespace talvok {

// One 480 x 272 frame of the disc setup screen (0x00RRGGBB): the backdrop, the header, the
// status panel with its buttons, the notice strip and the footer. Always true.
bool setup_screen_frame(const SetupScreenModel& model, std::vector<u32>& out);
// The same drawn on a canvas of the caller.
void draw_setup_screen(Canvas& canvas, const SetupScreenModel& model);

// The button at a point of the 480 x 272 picture: 0, 1, 2 at y 190 to 213 and x 22 to 110,
// 117 to 205, 212 to 300; -1 elsewhere.
int setup_button_at(int x, int y);

// The whole canvas filled with the backdrop: the disc's background in the screen's duotone
// (or a violet gradient and a glow), a cyan glow, the rising specks of frame `anim_tick`, and
// the character at the bottom right.
void draw_setup_backdrop(Canvas& canvas, int anim_tick);
// Every canvas pixel turned into the backdrop's duotone, opaque.
void setup_duotone(Canvas& canvas);

void draw_setup_header(Canvas& canvas);
// The status panel: the required disc, the image's and the executable's chips and lines, and
// the three buttons.
void setup_status_lines(Canvas& canvas, const SetupScreenModel& model);
// A chip of text at most `max_width` wide, cut to fit; returns its width.
int draw_status_chip(Canvas& canvas, int x, int y, const std::string& text, u32 chip_colour, u32 text_colour,
                     int max_width);
// The transient message in its strip above the footer; nothing for an empty one.
void draw_setup_notice(Canvas& canvas, const std::string& message);
void draw_setup_footer(Canvas& canvas);

}  // namespace talvok
