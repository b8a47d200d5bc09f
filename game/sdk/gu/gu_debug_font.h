/* The debug text print's glyphs: characters 32 to 126, eight rows of eight pixels each (bit 7
   the leftmost), written from debug_font.txt by the build. */
#ifndef SDK_GU_DEBUG_FONT_H
#define SDK_GU_DEBUG_FONT_H

#include "sdk/types.h"

enum { GU_DEBUG_FIRST_GLYPH = 32, GU_DEBUG_GLYPHS = 95 };

extern const uint8_t gu_debug_font[GU_DEBUG_GLYPHS][8];

#endif
