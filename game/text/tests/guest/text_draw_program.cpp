// The text texture on the booted kernel with the host's font library: made, filled by the
// glyph cache from a UTF-8 text, blitted plain and scaled into the 2D queue and drawn in one
// of the game's frames, in which a dictionary's texture (from the pack in text_pack) is also
// drawn 1:1 by DrawVertsTex at (kPictureX, kPictureY); then released and made again; last, a
// text longer than the glyph cache's limit is cached. Result words: the values below in
// order, the glyph entries, the queued sprites' words, the heap's block counts and the long
// text's words.
#include "core/base/heap.h"
#include "core/platform/platform.h"
#include "files/draw_verts.h"
#include "files/tex_dict.h"
#include "guest_test.h"
#include "render3d/image/img_texture.h"
#include "sdk/gu.h"
#include "sdk/gum.h"
#include "sdk/string.h"
#include "sdk/thread.h"
#include "shared/ge_commands.h"
#include "tests/guest/scene_2d_start.h"
#include "text/text_draw.h"
#include "ui2d/draw2d.h"
#include "ui2d/draw2d_sprite.h"
#include "ui2d/font.h"

extern "C" {
uint32_t text_frame_buffer;  // the drawn frame's offset in video memory
uint8_t text_atlas[kFontAtlasWidth * kFontGlyphAreaHeight];  // the glyph area once filled
uint8_t text_pack[0x10000] __attribute__((aligned(16)));     // a pack holding "2d/p.ttd"
uint32_t text_pack_size;
uint32_t text_glyph_buffer;       // the address of the UTF-8 texts' UCS-2 buffer, set by the test
uint32_t text_glyph_buffer_size;  // and its size in bytes
}

namespace {

constexpr uint32_t kPackId = 7;
constexpr uint32_t kYellow = 0xFF00FFFF;
constexpr uint32_t kHalfCyan = 0x80FFFF00;

void put_glyphs(void) {
  result_put(GameGlyphs.count);
  for (uint32_t i = 0; i < GameGlyphs.count && i < kGlyphEntries; ++i) {
    const GlyphEntry& g = GameGlyphs.entries[i];
    const int32_t words[] = {static_cast<int32_t>(g.code), g.x, g.y, g.width, g.height, g.left, g.top};
    for (const int32_t w : words) result_put(static_cast<uint32_t>(w));
  }
}

// Every queued sprite's words, layer by layer.
void put_sprites(void) {
  uint32_t count = 0;
  for (uint32_t layer = 0; layer < GameDraw2d.layer_count; ++layer) {
    for (const Draw2dCommand* c = GameDraw2d.front[layer].first; c != nullptr; c = c->next) ++count;
  }
  result_put(count);
  for (uint32_t layer = 0; layer < GameDraw2d.layer_count; ++layer) {
    for (const Draw2dCommand* c = GameDraw2d.front[layer].first; c != nullptr; c = c->next) {
      result_put(layer);
      const auto* words = reinterpret_cast<const uint32_t*>(c + 1);
      for (uint32_t i = 0; i < (sizeof(Draw2dSpriteCommand) - sizeof(Draw2dCommand)) / 4; ++i) result_put(words[i]);
    }
  }
}

// A glyph's quad at (x, y): its atlas rectangle, its top as the offset.
void blit(uint32_t code, int x, int y, int layer, uint32_t colour, int scale) {
  const GlyphEntry* g = FontFindGlyph(code);
  if (g == nullptr) return;
  if (scale == 0) {
    TextBlit(x, y, layer, 0, g->x, g->y, g->width, g->height, colour, 0, g->top);
  } else {
    TextBlitScaled(x, y, layer, 0, g->x, g->y, g->width, g->height, colour, 0, g->top, scale);
  }
}

constexpr float kPictureX = 300, kPictureY = 150;

// The pack banked and open, its dictionary loaded; the picture named "pic" or null.
ImgTexture* dictionary_picture(void) {
  if (!Scene2dOpenPack("fpack/t.fpk", text_pack, text_pack_size)) return nullptr;
  const TexDict* dict = TexDictLoadFile("2d/p.ttd", 0);
  const TexDictItem* item = TexDictFind("pic", dict);
  return item != nullptr ? item->texture : nullptr;
}

// Screen pixels as coordinates: x and y through an orthographic projection onto 480 x 272.
void screen_matrices(void) {
  static const SdkMat4 kOrtho = {{{2.0f / 480, 0, 0, 0}, {0, -2.0f / 272, 0, 0}, {0, 0, 1, 0}, {-1, 1, 0, 1}}};
  gum_matrix_mode(GUM_PROJECTION);
  gum_load_matrix(&kOrtho);
  gum_matrix_mode(GUM_VIEW);
  gum_load_identity();
  gum_matrix_mode(GUM_MODEL);
  gum_load_identity();
  gum_update();
}

// The texture replaces the colour, one texel a pixel.
void draw_picture(ImgTexture* texture) {
  struct Vertex {
    float u, v;
    uint32_t colour;
    float x, y, z;
  };
  if (texture == nullptr) return;
  const float w = texture->picture->width, h = texture->picture->height;
  static Vertex strip[4];
  const Vertex corners[4] = {{0, 0, 0xFFFFFFFF, kPictureX, kPictureY, 0},
                             {0, 1, 0xFFFFFFFF, kPictureX, kPictureY + h, 0},
                             {1, 0, 0xFFFFFFFF, kPictureX + w, kPictureY, 0},
                             {1, 1, 0xFFFFFFFF, kPictureX + w, kPictureY + h, 0}};
  memcpy(strip, corners, sizeof strip);
  static const int kOff[] = {GU_DEPTH_TEST, GU_BLEND, GU_COLOR_TEST, GU_ALPHA_TEST, GU_CULL_FACE, GU_LIGHTING};
  for (const int state : kOff) gu_disable(state);
  screen_matrices();
  gu_enable(GU_TEXTURE_2D);
  ImgBindTexture(texture);
  gu_tex_func(GU_TFX_REPLACE, GU_TCC_RGBA);
  gu_tex_filter(GU_NEAREST, GU_NEAREST);
  gu_tex_wrap(GU_CLAMP, GU_CLAMP);
  // Texture coordinates as given: scale 1, offset 0.
  ge_list_float(gu_list(), GE_CMD_TEXTURE_SCALE_U, 1.0f);
  ge_list_float(gu_list(), GE_CMD_TEXTURE_SCALE_U + 1, 1.0f);
  ge_list_float(gu_list(), GE_CMD_TEXTURE_OFFSET_U, 0.0f);
  ge_list_float(gu_list(), GE_CMD_TEXTURE_OFFSET_U + 1, 0.0f);
  sceKernelDcacheWritebackAll();
  DrawVertsTex(strip, GE_PRIM_TRIANGLE_STRIP, 4);
}

constexpr uint32_t kPastLimit = 64;  // characters beyond the limit
char long_text[kTextMaxCharacters + kPastLimit + 1];

// A text of 'A's whose last character within the limit is 'B', then 'H's past it, cached by
// a fresh text texture. Words: the glyphs added, 1 when the bytes after the buffer are
// unchanged, the buffer's last two characters.
void put_long_text(void) {
  memset(long_text, 'A', kTextMaxCharacters - 1);
  long_text[kTextMaxCharacters - 1] = 'B';
  memset(long_text + kTextMaxCharacters, 'H', kPastLimit);
  long_text[kTextMaxCharacters + kPastLimit] = '\0';
  const auto* buffer = reinterpret_cast<const uint8_t*>(text_glyph_buffer);
  const uint8_t* after = buffer + text_glyph_buffer_size;
  FontTextureCreate(kPackId, 0);
  uint8_t saved[kPastLimit * 2 + 2];
  memcpy(saved, after, sizeof saved);
  result_put(static_cast<uint32_t>(GlyphCacheText(long_text)));
  result_put(memcmp(saved, after, sizeof saved) == 0 ? 1 : 0);
  const auto* last = reinterpret_cast<const uint16_t*>(after) - 2;
  result_put(last[0]);
  result_put(last[1]);
  FontTextureRelease();
}

}  // namespace

extern "C" void test_main(void) {
  Scene2dStart();
  ImgTexture* picture = dictionary_picture();
  result_put(picture != nullptr ? 1 : 0);
  const uint32_t before = HeapUsedBlocks(&MainHeap);
  result_put(static_cast<uint32_t>(FontTextureCreate(kPackId, 55)));
  const uint32_t made = HeapUsedBlocks(&MainHeap);
  result_put(static_cast<uint32_t>(GlyphCacheText("ABAi")));
  result_put(static_cast<uint32_t>(GlyphCacheText("")));
  put_glyphs();
  memcpy(text_atlas, GameFont.atlas, sizeof text_atlas);
  blit('A', 100, 50, 3, kYellow, 0);
  blit('B', 105, 50, 3, kYellow, 0);
  blit('i', 110, 50, 1, kYellow, 0);  // a lower layer: drawn first
  blit('A', 100, 100, 3, kHalfCyan, 400);
  put_sprites();
  SysFrameBegin();
  draw_picture(picture);
  Draw2dFlushFront();
  SysFrameFlush();
  gu_sync();
  text_frame_buffer = gu_draw_buffer_offset();
  Draw2dReset();
  FontTextureRelease();
  result_put(before);
  result_put(HeapUsedBlocks(&MainHeap));
  FontTextureCreate(kPackId, 0);
  result_put(made);
  result_put(HeapUsedBlocks(&MainHeap));
  FontTextureRelease();
  result_put(HeapUsedBlocks(&MainHeap));
  put_long_text();
}
