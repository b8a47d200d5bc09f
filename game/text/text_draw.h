// The text texture: a 512 x 512 atlas of 8-bit indices (white with alpha i) registered as a
// one-picture texture pack under the caller's id, filled by the glyph cache and drawn as 2D
// sprites cut out of it.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct TexDict;

enum : uint32_t {
  kTextTextureSize = 512,
  kTextTextureFlags = 0x200000,
  kTextLineTop = 17,        // a line's y lies this far above its baseline
  kTextScaledMode = 0x2000,
  kTextMaxCharacters = 32767,
  kEllipsis = 0x2026,
};

struct TextTextureState {
  uint32_t id;     // the texture pack's slot id
  TexDict* dict;   // its one-entry dictionary
  int32_t blank;   // the atlas's blank texture, -1 when none
};
extern TextTextureState GameTextTexture;

// Opens the fonts, makes the atlas and its pack, empties the glyph cache and caches the
// ellipsis; returns `value`.
int FontTextureCreate(uint32_t id, int value);
int FontTextureInit(int ignored, uint32_t id, int value);
// Clears the pack's pictures, frees the dictionary and the atlas, closes the fonts.
void FontTextureRelease(void);
// The characters of a UCS-2, UTF-8 or Shift JIS text into the glyph cache; the number added
// (0 for a null or empty UTF-8 text).
int GlyphCacheUcs2(const uint16_t* text);
int GlyphCacheText(const char* text);
int GlyphCacheDataText(const char* text);
// One quad of the atlas at (x, y) on layer `layer`: corners (0, 17 - offset) to (w, h + 17 -
// offset) from the position, texture corners (u, v) to (u + w, v + h), one colour.
void TextBlit(int x, int y, int layer, int ignored, int u, int v, int w, int h, uint32_t colour,
              int ignored2, int offset);
// The same with the corners times scale / 100, drawn in the scaled text's mode.
void TextBlitScaled(int x, int y, int layer, int ignored, int u, int v, int w, int h, uint32_t colour,
                    int ignored2, int offset, int scale);
void TextNullHook(void);

SDK_EXTERN_C_END
