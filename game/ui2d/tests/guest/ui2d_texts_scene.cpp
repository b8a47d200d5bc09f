// The texts scene: the text renderers' strings of the system fonts' glyphs drawn in one of
// the game's frames: a line, laid-out texts (wrapped at the screen's edge, clipped, culled off
// its left, limited with the ellipsis, and marquees after 0, 45 and 60 frames) and a scaled
// text. The glyph atlas is registered under slot id 9.
#include "guest_test.h"
#include "sdk/string.h"
#include "tests/guest/scene_2d_start.h"
#include "text/text_draw.h"
#include "ui2d/draw2d.h"
#include "ui2d/text_render.h"
#include "ui2d_scenes.h"

namespace {

constexpr uint32_t kAtlasId = 9;
constexpr uint32_t kFrames = 61;  // frames 0 to 60
constexpr int32_t kLayer = 2;
constexpr uint32_t kWhite = 0xFFFFFFFF, kYellow = 0xFF00FFFF, kCyan = 0xFFFFFF00, kHalfCyan = 0x80FFFF00;
// After the ellipsis (cached first), "i" second, so that it breaks the scaled text's lines.
const char kGlyphs[] = "iABH";
const char kLong[] = "ABHABHABHABHABHABHABH";

struct Marquee {
  uint32_t first_frame;  // the frame it is first drawn in
  int32_t y;
  int32_t options[12];
};

// Window 30 wide at x, one pixel a frame after the 45 frames' pause.
Marquee marquees[] = {{60, 160, {}}, {15, 175, {}}, {0, 190, {}}};

void draw_marquees(uint32_t frame) {
  for (Marquee& m : marquees) {
    if (frame < m.first_frame) continue;
    if (m.options[0] == 0) {
      const int32_t words[] = {kTextMarquee, 0, 30, 0, 1, 0, 0};
      memcpy(m.options, words, sizeof words);
    }
    TextDrawLaidOut(kLong, 0, 20, m.y, kCyan, kLayer, m.options);
  }
}

void draw_texts(void) {
  TextDrawLine("ABHi ABHi", 20, 20, kWhite, kLayer);
  int32_t wrap[12] = {kTextWrap};
  TextDrawLaidOut(kLong, 0, 440, 20, kYellow, kLayer, wrap);
  int32_t clip[12] = {kTextClip, 0, 22, 73, 20, 3};  // x 22-41 and the glyphs' rows 1-3
  TextDrawLaidOut(kLong, 0, 20, 60, kYellow, kLayer, clip);
  int32_t cull[12] = {kTextCull};
  TextDrawLaidOut(kLong, 0, -30, 80, kYellow, kLayer, cull);
  TextDrawLaidOut(kLong, 6, 20, 100, kWhite, kLayer, nullptr);  // five glyphs and the ellipsis
  TextDrawScaled("ABiHB", 200, 60, kHalfCyan, kLayer, 400);     // three characters: 'i' breaks the line
}

}  // namespace

void Ui2dTextsScene(uint8_t*, uint32_t) {
  Scene2dWorld();
  result_put(static_cast<uint32_t>(FontTextureCreate(kAtlasId, 0)));
  result_put(static_cast<uint32_t>(GlyphCacheText(kGlyphs)));
  for (uint32_t frame = 0; frame < kFrames; ++frame) {
    Draw2dReset();
    draw_marquees(frame);
  }
  for (const Marquee& m : marquees) result_put(static_cast<uint32_t>(m.options[5]));
  draw_texts();
  Scene2dDrawFrame();
  FontTextureRelease();
  Draw2dTerm();
}
