/*
 * Creates the glyph atlas as a texture pack, feeds texts to the glyph cache that fills it, and
 * draws rectangles of it as 2D sprites. FontTextureCreate has to run before glyphs are cached or
 * drawn, since it opens the fonts and hands them the atlas pixels; FontTextureRelease undoes this.
 * The pack id kept in GameTextTexture is what links a blit to the atlas. UTF-8 and Shift JIS texts
 * are converted to UCS-2 before they reach the cache.
 */
#include "text/text_draw.h"

#include "core/base/heap.h"
#include "files/tex_dict.h"
#include "files/tex_slots.h"
#include "render3d/image/img_texture.h"
#include "sdk/string.h"
#include "text/text_codes.h"
#include "ui2d/draw2d_sprite.h"
#include "ui2d/font.h"
#include "ui2d/tex_packs.h"

TextTextureState GameTextTexture = {0, nullptr, -1};

namespace {

constexpr uint32_t kPaletteColours = 256;
constexpr uint32_t kLongTextBytes = 0x10000;
constexpr uint32_t kSjisSlack = 4;

// The UTF-8 texts' UCS-2 (at most 32,767 characters and the terminator).
uint16_t GameGlyphText[kLongTextBytes / 2];

// White with alpha i.
void fill_palette(ImgTexture* texture) {
  auto* colours = static_cast<uint32_t*>(ImgGetPaletteLevel(texture, 0));
  if (colours == nullptr) return;
  // Index 0x80 becomes 0x80FFFFFF: the atlas byte acts as coverage and the sprite's colour
  // supplies the tint.
  for (uint32_t i = 0; i < kPaletteColours; ++i) colours[i] = i << 24 | 0xFFFFFF;
}

TexDict* one_entry_dictionary(void) {
  auto* dict = static_cast<TexDict*>(HeapAllocTop(&MainHeap, sizeof(TexDict)));
  auto* count = static_cast<uint32_t*>(HeapAlloc(&MainHeap, sizeof(uint32_t)));
  auto* item = static_cast<TexDictItem*>(HeapAllocTop(&MainHeap, sizeof(TexDictItem)));
  // The three blocks are separate, so a partial failure has to give back whichever ones were
  // obtained.
  if (dict == nullptr || count == nullptr || item == nullptr) {
    if (dict != nullptr) HeapFree(&MainHeap, dict);
    if (count != nullptr) HeapFree(&MainHeap, count);
    if (item != nullptr) HeapFree(&MainHeap, item);
    return nullptr;
  }
  *count = 1;
  memset(item, 0, sizeof *item);
  // No slot is assigned until the caller has created the picture.
  item->slot = -1;
  dict->count = count;
  dict->items = item;
  return dict;
}

void blit(int x, int y, int layer, int u, int v, int w, int h, uint32_t colour, int offset, float scale,
          uint32_t mode) {
  // With offset 5 and h 20 the corners run from 12 to 32, and a scale of 0.5 makes that 6 to 16.
  // The position itself is passed on unscaled.
  const float top = static_cast<float>(static_cast<int>(kTextLineTop) - offset);
  const float left = 0.0f, right = static_cast<float>(w), bottom = static_cast<float>(h) + top;
  const float positions[8] = {left * scale,  top * scale,    left * scale,  bottom * scale,
                              right * scale, top * scale,    right * scale, bottom * scale};
  const float u0 = static_cast<float>(u), v0 = static_cast<float>(v);
  const float u1 = static_cast<float>(u + w), v1 = static_cast<float>(v + h);
  // Same corner order as the positions: left top, left bottom, right top, right bottom. A
  // different order would twist the picture.
  const float uvs[8] = {u0, v0, u0, v1, u1, v0, u1, v1};
  const uint32_t colours[4] = {colour, colour, colour, colour};
  Draw2dSprite(positions, uvs, 0, colours, static_cast<int32_t>(GameTextTexture.id << 16), mode,
               static_cast<uint32_t>(layer), static_cast<float>(x), static_cast<float>(y), 1.0f, 1.0f);
}

}  // namespace

extern "C" {

// The blank's texture is taken by its number: the name argument of the slot lookup is no
// slot number.
int FontTextureCreate(uint32_t id, int value) {
  TextTextureState& t = GameTextTexture;
  FontInit();
  t.id = id;
  t.dict = one_entry_dictionary();
  void* picture[2];
  t.blank = t.dict != nullptr ? TexCreatePicture(kTextTextureSize, kTextTextureSize, kTextTextureFlags, picture) : -1;
  // The return value is the same on failure; a negative GameTextTexture.blank is what shows that
  // there is no atlas.
  if (t.blank < 0) return value;
  ImgTexture* texture = TexSlotTexture(nullptr, t.blank);
  t.dict->items[0].texture = texture;
  t.dict->items[0].slot = t.blank;
  TexRegisterPack(id, t.dict, static_cast<TexImage*>(picture[0]), 1);
  fill_palette(texture);
  // The atlas is set before any glyph is cached, because caching fills its pixels.
  FontSetAtlas(static_cast<uint8_t*>(ImgGetPictureLevel(texture, 0)));
  FontCacheReset();
  const uint16_t ellipsis[2] = {kEllipsis, 0};
  // Comes after the reset, which would otherwise drop the ellipsis again.
  FontCacheGlyphs(ellipsis);
  return value;
}

int FontTextureInit(int ignored, uint32_t id, int value) {
  (void)ignored;
  return FontTextureCreate(id, value);
}

void FontTextureRelease(void) {
  TextTextureState& t = GameTextTexture;
  TexClearImages(t.id);
  TexDictFree(t.dict, 1);
  t.dict = nullptr;
  t.blank = -1;
  // Takes the atlas pointer away from the font code, since its pixels went with the pack.
  FontSetAtlas(nullptr);
  FontTerm();
}

int GlyphCacheUcs2(const uint16_t* text) { return FontCacheGlyphs(text); }

int GlyphCacheText(const char* text) {
  if (text == nullptr || text[0] == '\0') return 0;
  // The converter writes no terminator. Clearing the buffer supplies it and removes the rest of a
  // longer earlier text; the limit of 32,767 characters leaves the last of the 32,768 units zero.
  memset(GameGlyphText, 0, sizeof GameGlyphText);
  CodeUtf8ToUcs2Max(reinterpret_cast<uint8_t*>(GameGlyphText), text, kTextMaxCharacters);
  return FontCacheGlyphs(GameGlyphText);
}

int GlyphCacheDataText(const char* text) {
  // CodeSjisToUcs2 stops at the first single-byte character, so each character it writes took two
  // bytes and gives two. The output is thus no longer than the text, and the slack stays zero as
  // its terminator.
  const uint32_t bytes = static_cast<uint32_t>(strlen(text)) + kSjisSlack;
  auto* block = static_cast<uint8_t*>(HeapAlloc(&MainHeap, bytes));
  if (block == nullptr) return 0;
  memset(block, 0, bytes);
  CodeSjisToUcs2(block, text);
  const int added = FontCacheGlyphs(reinterpret_cast<const uint16_t*>(block));
  HeapFree(&MainHeap, block);
  return added;
}

void TextBlit(int x, int y, int layer, int ignored, int u, int v, int w, int h, uint32_t colour,
              int ignored2, int offset) {
  (void)ignored, (void)ignored2;
  blit(x, y, layer, u, v, w, h, colour, offset, 1.0f, 0);
}

void TextBlitScaled(int x, int y, int layer, int ignored, int u, int v, int w, int h, uint32_t colour,
                    int ignored2, int offset, int scale) {
  (void)ignored, (void)ignored2;
  // The scale is a percentage: 150 draws at 1.5 times the size.
  blit(x, y, layer, u, v, w, h, colour, offset, static_cast<float>(scale) * 0.01f, kTextScaledMode);
}

void TextNullHook(void) {}

}  // extern "C"
