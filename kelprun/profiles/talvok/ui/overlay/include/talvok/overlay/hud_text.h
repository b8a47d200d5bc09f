#pragma once
#include <memory>
#include <string>

#include "talvok/font/pgf_font.h"
#include "talvok/overlay/overlay_layer.h"
#include "talvok/text/text_rasterizer.h"

// One line of overlay text in the system font, rendered once per string at the font's own size
// and scaled to the size asked for, so it looks the same at every render scale; in the
// machine's fonts when the system font cannot draw. Emulation thread only.
namespace talvok {

// Draws UTF-8 text (or measures it: no pixels) with its box's top at y and returns the width.
// Colours are 24-bit RGB; an outline of that width replaces the shadow. Marks the rows drawn.
int hud_text_drawn(const OverlaySurface& s, int x, int y, const std::string& text, u32 colour, int size, bool bold,
                   u32 outline_colour = 0, int outline = 0);
// The same in the machine's fonts ("Segoe UI", 700 bold else 600), through the overlay's own
// rasterizer; bad UTF-8 bytes are drawn as U+FFFD.
int hud_text_raster(const OverlaySurface& s, int x, int y, const std::string& text, u32 colour, int size, bool bold);

// The overlay text's state: the system font (default the host's jpn0.pgf), the masks made so
// far, the measured capital height and the machine-font rasterizer; tests choose their own.
void use_hud_text_font(const PgfFont* font);
void use_hud_text_rasterizer(std::unique_ptr<TextRasterizer> rasterizer);
void reset_hud_text();
// Distinct strings whose masks are kept (the cache empties before the 513th).
std::size_t hud_text_cached_masks();

// UTF-8 as UTF-16 with every byte that starts no valid sequence taken as U+FFFD.
std::u16string utf8_to_utf16_replacing(const std::string& text);

}  // namespace talvok
