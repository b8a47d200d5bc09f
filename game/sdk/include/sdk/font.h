/* The system font library (sceLibFont), served by the host through import stubs: the
   library with the game's allocation callbacks, the system fonts it lists, their glyph
   descriptions and glyph pictures. */
#ifndef SDK_FONT_H
#define SDK_FONT_H

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

typedef void* (*SceFontAllocFn)(void* user_data, uint32_t size);
typedef void (*SceFontFreeFn)(void* user_data, void* block);

/* What sceFontNewLib is given: 44 bytes; the file callbacks stay null for the system fonts. */
typedef struct {
  void* user_data;
  uint32_t font_count;
  void* cache_data;
  SceFontAllocFn allocate;
  SceFontFreeFn release;
  void* open;
  void* close;
  void* read;
  void* seek;
  void* error;
  void* io_finish;
} SceFontNewLibParams;

/* A glyph's description (60 bytes): its bitmap's size and where it lies from the pen. */
typedef struct {
  uint32_t bitmap_width;
  uint32_t bitmap_height;
  int32_t bitmap_left;
  int32_t bitmap_top;
  uint32_t metrics[10];
  uint16_t shadow_flags;
  uint16_t shadow_id;
} SceFontCharInfo;

enum { SCE_FONT_INFO_BYTES = 264, SCE_FONT_STYLE_BYTES = 168 };

enum { SCE_FONT_PIXEL_8BIT = 2 };

/* Where a glyph is drawn: pixel format, pen position in 26.6 fixed point, the buffer. */
typedef struct {
  uint32_t pixel_format;
  int32_t x_26_6;
  int32_t y_26_6;
  uint16_t buffer_width;
  uint16_t buffer_height;
  uint16_t bytes_per_line;
  uint16_t unused;
  void* buffer;
} SceFontGlyphImage;

uint32_t sceFontNewLib(const SceFontNewLibParams* params, int* error);
int sceFontDoneLib(uint32_t library);
int sceFontGetNumFontList(uint32_t library, int* error);
int sceFontGetFontList(uint32_t library, void* styles, int count);
uint32_t sceFontOpen(uint32_t library, int index, int mode, int* error);
int sceFontClose(uint32_t font);
int sceFontGetFontInfo(uint32_t font, void* info);
int sceFontGetCharInfo(uint32_t font, uint32_t code, SceFontCharInfo* info);
/* Draws the glyph into the image's buffer, cut to the clip rectangle. */
int sceFontGetCharGlyphImage_Clip(uint32_t font, uint32_t code, SceFontGlyphImage* image, int clip_x,
                                  int clip_y, int clip_width, int clip_height);
int sceFontSetAltCharacterCode(uint32_t library, uint32_t code);

SDK_EXTERN_C_END

#endif
