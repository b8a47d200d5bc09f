// The laid-out text renderer: UTF-8 lines broken at CR, LF or CR LF (and at the clip edge when
// wrapping), glyphs culled to the screen or cut to a clip window, a character limit closed by
// an ellipsis, and a marquee that scrolls one line through its window.
#include "core/base/heap.h"
#include "text/text_codes.h"
#include "text/text_draw.h"
#include "ui2d/font.h"
#include "ui2d/text_render.h"

namespace {

constexpr uint32_t kLongBufferBytes = 0x10000;
constexpr uint32_t kLongCharacters = kLongBufferBytes / 2;
constexpr uint32_t kShortCharacters = kFontConversionBytes / 2;
constexpr int32_t kScreenWidth = 480, kScreenHeight = 272;
constexpr int32_t kBaseline = 17;
constexpr int32_t kMarqueePause = 45, kMarqueeGap = 30;
constexpr uint32_t kCarriageReturn = 0x0D, kLineFeed = 0x0A;

struct TextPen {
  uint32_t options;
  int32_t x;  // where lines start
  int32_t left, top, right, bottom;
  int32_t layer;
  uint32_t colour;
  // The pen, the current line's top and height, and what was measured.
  int32_t pen, y, y0, line_height;
  int32_t width, height;
};

void new_line(TextPen& l) {
  l.y += l.line_height;
  l.pen = l.x;
}

// One glyph at the pen: broken to a new line when wrapping, culled or cut, then advanced by
// its whole width.
void place(TextPen& l, const GlyphEntry& g) {
  if ((l.options & kTextWrap) != 0 && l.pen + g.width >= l.right) new_line(l);
  int32_t x = l.pen, y = l.y, u = g.x, v = g.y, w = g.width, h = g.height;
  bool visible = true;
  if ((l.options & kTextCull) != 0) {
    visible = x < kScreenWidth + 1 && y < kScreenHeight + 1 && x + w > 0 && y + kBaseline - g.top + h > 0;
  }
  if ((l.options & (kTextMarquee | kTextClip)) != 0) {
    visible = visible && x + w > l.left && x < l.right;
    if (x < l.left) u += l.left - x, w -= l.left - x, x = l.left;
    if (x + w > l.right) w = l.right - x;
  }
  if ((l.options & kTextClip) != 0) {
    const int32_t glyph_top = y + kBaseline - g.top;
    visible = visible && glyph_top + h > l.top && glyph_top < l.bottom;
    if (glyph_top < l.top) v += l.top - glyph_top, h -= l.top - glyph_top, y += l.top - glyph_top;
    if (y + kBaseline - g.top + h > l.bottom) h = l.bottom - (y + kBaseline - g.top);
  }
  if (visible && w > 0 && h > 0) TextBlit(x, y, l.layer, 0, u, v, w, h, l.colour, 0, g.top);
  l.pen += g.width;
  if (l.pen - l.x > l.width) l.width = l.pen - l.x;
}

// The characters drawn from the pen; the line height grows with every cached character.
void draw_pass(TextPen& l, const uint16_t* text, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    const GlyphEntry* g = FontFindGlyph(text[i]);
    if (g == nullptr) continue;
    if (g->height > l.line_height) l.line_height = g->height;
    if (text[i] == kCarriageReturn || text[i] == kLineFeed) {
      if (text[i] == kCarriageReturn && i + 1 < count && text[i + 1] == kLineFeed) ++i;
      new_line(l);
    } else {
      place(l, *g);
    }
    if (l.y - l.y0 + l.line_height > l.height) l.height = l.y - l.y0 + l.line_height;
  }
}

// After the pass: the pause counts up, a text that fits rests at 0, a longer one is drawn
// again after a gap and scrolls on, wrapping back to a new pause.
void marquee(TextPen& l, int32_t* o, const uint16_t* text, uint32_t count) {
  if (o[6] < kMarqueePause) {
    ++o[6];
  } else if (l.width < o[2] + o[3]) {
    o[5] = 0;
  } else {
    const int32_t cycle = l.width + kMarqueeGap;
    TextPen again = l;
    again.x = again.pen = l.x + cycle;
    again.y = l.y0;
    draw_pass(again, text, count);
    o[5] += o[4];
    if (o[5] >= cycle) {
      o[5] -= cycle;
      o[6] = 0;
    }
  }
}

}  // namespace

extern "C" {

void TextDrawLaidOut(const char* text, int32_t limit, int32_t x, int32_t y, uint32_t colour, int32_t layer,
                     int32_t* options) {
  if (text == nullptr || text[0] == '\0') return;
  const uint32_t bits = options != nullptr ? static_cast<uint32_t>(options[0]) : 0;
  TextPen l = {bits, x, 0, 0, kScreenWidth, kScreenHeight, layer, colour, x, y, y, 0, 0, 0};
  if ((bits & kTextMarquee) != 0) {
    l.x = l.pen = x - options[5];
    l.left = x + options[3];
    l.right = l.left + options[2];
  }
  if ((bits & kTextClip) != 0) {
    l.left = options[2];
    l.top = options[3];
    l.right = options[2] + options[4];
    l.bottom = options[3] + options[5];
  }
  const bool long_text = (bits & kTextLong) != 0;
  auto* buffer = long_text ? static_cast<uint16_t*>(HeapAlloc(&MainHeap, kLongBufferBytes)) : GameFont.conversion;
  if (buffer == nullptr) return;
  uint32_t count = CodeUtf8ToUcs2Max(reinterpret_cast<uint8_t*>(buffer), text,
                                     long_text ? kLongCharacters : kShortCharacters) / 2;
  const bool cut = limit >= 3 && static_cast<uint32_t>(limit) < count;
  if (cut) count = static_cast<uint32_t>(limit) - 1;
  draw_pass(l, buffer, count);
  if ((bits & kTextMarquee) != 0) marquee(l, options, buffer, count);
  if (cut) {
    if (const GlyphEntry* ellipsis = FontFindGlyph(kEllipsis)) place(l, *ellipsis);
  }
  if ((bits & kTextMeasure) != 0) {
    options[10] = l.width;
    options[11] = l.height;
  }
  if (long_text) HeapFree(&MainHeap, buffer);
}

}  // extern "C"
