/* The graphics library's debug text print (sdk/gu.h): characters become textured sprites
   over a font texture built once from the glyph table. */
#include "gu_context.h"
#include "gu_debug_font.h"

enum {
  kGlyphSize = 8,
  kFontColumns = 16, /* glyphs a texture row */
  kFontWidth = 128,
  kFontHeight = 64,
  kBatch = 512, /* characters a flush draws at once */
  kListWords = kBatch * 8 + 256
};

typedef struct PendingChar {
  int16_t x, y;
  uint32_t colour;
  uint8_t glyph;
} PendingChar;

/* A sprite corner: texel, colour, screen position (through mode). */
typedef struct TextVertex {
  uint16_t u, v;
  uint32_t colour;
  int16_t x, y, z;
  int16_t pad;
} TextVertex;

enum {
  kTextVertexType =
      GE_VERTEX_TEXTURE_16 | GE_VERTEX_COLOUR_8888 | GE_VERTEX_POSITION_16 | GE_VERTEX_THROUGH
};

static PendingChar pending[kBatch];
static int pending_count;
static uint16_t font_texture[kFontWidth * kFontHeight] __attribute__((aligned(16)));
static int font_ready;
static uint32_t text_list[kListWords] __attribute__((aligned(16)));

/* White where a glyph's pixel is lit, clear elsewhere (4444). */
static void build_font_texture(void) {
  for (int glyph = 0; glyph < GU_DEBUG_GLYPHS; ++glyph) {
    const int left = glyph % kFontColumns * kGlyphSize;
    const int top = glyph / kFontColumns * kGlyphSize;
    for (int row = 0; row < kGlyphSize; ++row) {
      const uint8_t bits = gu_debug_font[glyph][row];
      for (int column = 0; column < kGlyphSize; ++column) {
        const int lit = (bits >> (7 - column)) & 1;
        font_texture[(top + row) * kFontWidth + left + column] = lit ? 0xFFFFu : 0u;
      }
    }
  }
  font_ready = 1;
}

void gu_debug_print(int x, int y, uint32_t colour, const char* text) {
  for (; *text != '\0'; ++text, x += kGlyphSize) {
    const unsigned c = (unsigned char)*text;
    /* Spaces and characters without a glyph only advance. */
    if (c <= GU_DEBUG_FIRST_GLYPH || c >= GU_DEBUG_FIRST_GLYPH + GU_DEBUG_GLYPHS) continue;
    if (pending_count == kBatch) gu_debug_flush();
    PendingChar* next = &pending[pending_count++];
    next->x = (int16_t)x;
    next->y = (int16_t)y;
    next->colour = colour;
    next->glyph = (uint8_t)(c - GU_DEBUG_FIRST_GLYPH);
  }
}

static void put_sprites(GeListWriter* writer) {
  TextVertex* corners =
      (TextVertex*)ge_list_data(writer, (size_t)pending_count * 2 * sizeof(TextVertex));
  if (corners == 0) return;
  for (int i = 0; i < pending_count; ++i) {
    const PendingChar* c = &pending[i];
    const uint16_t u = (uint16_t)(c->glyph % kFontColumns * kGlyphSize);
    const uint16_t v = (uint16_t)(c->glyph / kFontColumns * kGlyphSize);
    const TextVertex from = {u, v, c->colour, c->x, c->y, 0, 0};
    const TextVertex to = {(uint16_t)(u + kGlyphSize),
                           (uint16_t)(v + kGlyphSize),
                           c->colour,
                           (int16_t)(c->x + kGlyphSize),
                           (int16_t)(c->y + kGlyphSize),
                           0,
                           0};
    corners[2 * i] = from;
    corners[2 * i + 1] = to;
  }
  ge_list_vertex_type(writer, kTextVertexType);
  ge_list_address(writer, GE_CMD_VERTEX_ADDRESS, ge_address(corners));
  ge_list_primitive(writer, GE_PRIM_RECTANGLES, (unsigned)pending_count * 2);
}

void gu_debug_flush(void) {
  if (pending_count == 0) return;
  if (!font_ready) build_font_texture();
  const uint32_t states = gu_enabled_states();
  /* A list the GE refuses drops the batch, so that the print always finds room. */
  if (gu_start(text_list, sizeof text_list) < 0) {
    pending_count = 0;
    return;
  }
  gu_set_enabled_states(1u << GU_SCISSOR_TEST | 1u << GU_BLEND | 1u << GU_TEXTURE_2D);
  gu_blend(GU_BLEND_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0);
  gu_tex_mode(GU_PSM_4444, 0, 0);
  gu_tex_image(font_texture, kFontWidth, kFontHeight, kFontWidth);
  gu_tex_func(GU_TFX_MODULATE, GU_TCC_RGBA);
  gu_tex_filter(GU_NEAREST, GU_NEAREST);
  put_sprites(gu_list());
  gu_set_enabled_states(states);
  gu_finish();
  gu_sync();
  pending_count = 0;
}
